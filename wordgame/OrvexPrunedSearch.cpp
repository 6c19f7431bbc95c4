#include "wordgame/OrvexMoveGenerator.h"

#include "wordgame/BingoTable.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/OrvexBoardCache.h"
#include "wordgame/RackEvaluator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>

// The static search for the best moves prunes exactly: before any word is walked, every anchor
// gets an upper bound on the total (score plus leave value) of the moves through it. Anchors are
// walked best bound first, and the search stops at the first anchor whose bound is below the
// worst move the full list keeps. Each move is listed where the exhaustive walk would have left
// it (by total, then by its place in that walk), so the list equals the exhaustive one.

namespace
{
constexpr int32_t kRackTiles = 7;
constexpr float kNoMove = -std::numeric_limits<float>::infinity();
// The place in the walk's order: the anchor in the high bits, the move through it in the low.
constexpr int32_t kMoveOrderBits = 22;

unsigned char Code(char c)
{
    return static_cast<unsigned char>(c) & 127;
}

uint32_t LetterBit(char letter)
{
    return letter >= 'a' && letter <= 'z' ? 1u << (letter - 'a') : 0;
}

// The number of tiles in each set of seven (a table: the portable build has no population count
// instruction).
constexpr std::array<uint8_t, 128> kSlotCounts = []
{
    std::array<uint8_t, 128> counts{};
    for (uint32_t mask = 1; mask < counts.size(); ++mask)
        counts[mask] = static_cast<uint8_t>(counts[mask & (mask - 1)] + 1);
    return counts;
}();

// Sorts the few tiles of a rack, keeping the order of those neither comes before: without the
// buffer a stable sort asks for.
template <class T, class TBefore> void SortTiles(T* first, T* last, TBefore before)
{
    for (T* next = first; next < last; ++next)
    {
        const T tile = *next;
        T* place = next;
        for (; place > first && before(tile, place[-1]); --place)
            *place = place[-1];
        *place = tile;
    }
}

} // namespace

bool COrvexMoveGenerator::CanPruneStaticSearch() const
{
    return m_cursor && DrawKeepsEveryMove() && m_pickIndex < 0 && m_candidateCapacity >= 1 &&
           m_gameRules->m_gameType != GAME_STACKING && m_gameRules->m_gameType != GAME_TERRITORY &&
           m_gameRules->m_stackLimit <= 1 && m_gameRules->m_boardSize <= 16 &&
           !m_gameState->IsBoardEmpty();
}

void COrvexMoveGenerator::FindStaticBestMove()
{
    if (!CanPruneStaticSearch())
    {
        FindEveryStaticMove();
        return;
    }
    m_evaluator->EvaluateLeaves(m_rackCounts, m_unseenCounts);
    EvaluatePassAndExchange();
    GenerateBestMoves();
}

void COrvexMoveGenerator::FindEveryStaticMove()
{
    m_evaluator->EvaluateLeaves(m_rackCounts, m_unseenCounts);
    EvaluatePassAndExchange();
    GenerateMoves(AddLeaveValue, nullptr);
}

// What the bounds share: for the moves that keep every blank and for those that lay one, the
// best leave of each size and the tile values highest first. A blank adds nothing where its
// square weighs what the letter scores there, as on boards whose squares multiply either letters
// or words; elsewhere it may add up to the highest value.
void COrvexMoveGenerator::PrepareBounds()
{
    CPrunedSearch& pruned = *m_pruned;
    CTileBound& keep = pruned.m_keepBlanks;
    CTileBound& lay = pruned.m_layBlank;
    uint32_t blankSlots = 0;
    for (int32_t slot = 0; slot < kRackTiles && m_evaluator->m_rackString[slot]; ++slot)
        blankSlots |= m_evaluator->m_rackString[slot] == kBlankTile ? 1u << slot : 0u;
    for (CTileBound* kind : {&keep, &lay})
    {
        std::fill(std::begin(kind->m_bestLeave), std::end(kind->m_bestLeave), kNoMove);
        std::fill(std::begin(kind->m_tileValues), std::end(kind->m_tileValues), 0);
    }
    for (int32_t index = 0; index < m_evaluator->m_subsetCount; ++index)
    {
        const uint16_t subset = m_evaluator->m_subsets[index];
        const int32_t kept = subset < CRackEvaluator::kSubsets
                                 ? kSlotCounts[subset]
                                 : std::popcount(static_cast<uint32_t>(subset));
        const float value =
            subset < CRackEvaluator::kSubsets ? m_evaluator->m_leaveValue[subset] : 0;
        CTileBound& kind = (subset & blankSlots) == blankSlots ? keep : lay;
        if (kept <= kRackTiles)
            kind.m_bestLeave[kept] = std::max(kind.m_bestLeave[kept], value);
    }
    const int32_t size = m_gameRules->m_boardSize;
    // Every square is looked at, without a branch: most boards have none such.
    int32_t blankGains = 0;
    int32_t highest = 0;
    for (int32_t row = 0; row < size; ++row)
        for (int32_t column = 0; column < size; ++column)
            blankGains |= static_cast<int32_t>(m_gameRules->m_letterMultiplier[row][column] > 1) &
                          static_cast<int32_t>(m_gameRules->m_wordMultiplier[row][column] > 1);
    for (int32_t code = 0; code < kTileCodes; ++code)
        highest = std::max(highest, m_gameRules->m_letterValue[code]);
    pruned.m_blankValue = blankGains ? highest : 0;
    const int32_t rackTiles = std::min(m_rackLength, kRackTiles);
    pruned.m_leftEndsKept = 0;
    keep.m_mostTiles = 0;
    keep.m_letters = 0;
    lay.m_mostTiles = blankSlots ? rackTiles : 0;
    lay.m_letters = m_rackLetterMask;
    for (int32_t slot = 0; slot < rackTiles; ++slot)
    {
        const bool blank = m_rack[slot] == kBlankTile;
        const int32_t value =
            blank ? pruned.m_blankValue : m_gameRules->m_letterValue[Code(m_rack[slot])];
        lay.m_tileValues[slot] = value;
        if (!blank)
        {
            keep.m_letters |= LetterBit(m_rack[slot]);
            keep.m_tileValues[keep.m_mostTiles++] = value;
        }
    }
    SortTiles(keep.m_tileValues, keep.m_tileValues + keep.m_mostTiles, std::greater<>());
    SortTiles(lay.m_tileValues, lay.m_tileValues + rackTiles, std::greater<>());
    pruned.m_valueSums[0] = 0;
    for (int32_t count = 0; count < kRackTiles; ++count)
        pruned.m_valueSums[count + 1] = pruned.m_valueSums[count] + lay.m_tileValues[count];
    for (int32_t kept = 0; kept <= kRackTiles; ++kept)
        pruned.m_bestLeave[kept] = std::max(keep.m_bestLeave[kept], lay.m_bestLeave[kept]);
    keep.m_rackKey = 0;
    for (int32_t slot = 0; slot < rackTiles; ++slot)
        keep.m_rackKey += m_rack[slot] == kBlankTile ? 0 : CBingoTable::LetterKey(m_rack[slot]);
    lay.m_rackKey = keep.m_rackKey;
    keep.m_rackBlanks = 0;
    lay.m_rackBlanks = rackTiles - keep.m_mostTiles;
    keep.m_mayLayBlanks = false;
    keep.m_blankOnLeast = false;
    lay.m_mayLayBlanks = true;
    lay.m_blankOnLeast = pruned.m_blankValue == 0;
    // The first bounds walk the tile-set bounds' word ends where they take the same squares.
    const CTileBound& swept = lay.m_mostTiles > 0 ? lay : keep;
    pruned.m_endsServeTilesLaid =
        swept.m_mostTiles == rackTiles && swept.m_letters == m_rackLetterMask;
    pruned.m_letterCount = 0;
    for (int32_t slot = 0; slot < m_rackLength; ++slot)
        if (m_rack[slot] != kBlankTile)
            pruned.m_lettersByValue[pruned.m_letterCount++] = {
                LetterBit(m_rack[slot]), m_gameRules->m_letterValue[Code(m_rack[slot])]};
    SortTiles(pruned.m_lettersByValue, pruned.m_lettersByValue + pruned.m_letterCount,
              [](const CRackLetter& a, const CRackLetter& b) { return a.m_value > b.m_value; });
    // Asked for at every search, never kept: a graph freed and loaded again drops its table.
    pruned.m_bingoTable = BingoTableOf(*m_cursor);
    // A new search, whose answers are not yet known.
    if (++pruned.m_search == 0)
    {
        std::fill(std::begin(pruned.m_answers), std::end(pruned.m_answers),
                  CPrunedSearch::CWordAnswer{});
        pruned.m_search = 1;
    }
    PrepareTilesLaid();
}

bool COrvexMoveGenerator::MayMakeWord(uint64_t key, int32_t blanks) const
{
    CPrunedSearch& pruned = *m_pruned;
    if (blanks > 1)
        return true;
    CPrunedSearch::CWordAnswer& answer =
        pruned.m_answers[(key >> 58 ^ static_cast<uint64_t>(blanks)) % std::size(pruned.m_answers)];
    if (answer.m_search != pruned.m_search || answer.m_key != key || answer.m_blanks != blanks)
        answer = {key, pruned.m_search, blanks, pruned.m_bingoTable->MayMakeWord(key, blanks)};
    return answer.m_mayMakeWord;
}

// The shorter words' filters stay in the cache: they are asked directly.
bool COrvexMoveGenerator::MaySpell(const CTilesLaid& laid, const CWordEnd& word) const
{
    if (word.m_count + word.m_boardTiles < CBingoTable::kShortestWord)
        return m_pruned->m_bingoTable->MayMakeShortWord(laid.m_key + word.m_boardKey,
                                                        laid.m_blanks);
    return MayMakeWord(laid.m_key + word.m_boardKey, laid.m_blanks);
}

// The sets of tiles laid are the rack less the leaves the evaluator values, those of each size
// best leave first. Their tiles are taken highest value first, so that their values come in
// order: the rack's tiles are ranked by value once, and each set is the ranks it lays.
void COrvexMoveGenerator::PrepareTilesLaid()
{
    CPrunedSearch& pruned = *m_pruned;
    const char* slots = m_evaluator->m_rackString;
    const int32_t rackTiles =
        std::min(static_cast<int32_t>(std::strlen(slots)), static_cast<int32_t>(kRackTiles));
    const uint32_t rackSlots = (1u << rackTiles) - 1;
    const uint32_t absent = 127 & ~rackSlots;
    int32_t values[kRackTiles];
    int32_t byValue[kRackTiles];
    for (int32_t slot = 0; slot < rackTiles; ++slot)
    {
        values[slot] = slots[slot] == kBlankTile ? pruned.m_blankValue
                                                 : m_gameRules->m_letterValue[Code(slots[slot])];
        byValue[slot] = slot;
    }
    SortTiles(byValue, byValue + rackTiles,
              [&](int32_t a, int32_t b) { return values[a] > values[b]; });
    int32_t rankValues[kRackTiles];
    uint64_t rankKeys[kRackTiles];
    uint32_t rankBlanks = 0;
    uint32_t rankOfSlot[kRackTiles];
    for (int32_t rank = 0; rank < rackTiles; ++rank)
    {
        const int32_t slot = byValue[rank];
        const bool blank = slots[slot] == kBlankTile;
        rankValues[rank] = values[slot];
        rankKeys[rank] = blank ? 0 : CBingoTable::LetterKey(slots[slot]);
        rankBlanks |= blank ? 1u << rank : 0u;
        rankOfSlot[slot] = 1u << rank;
    }
    // Each set's ranks, and how many tiles it lays, before the sets are placed by that count.
    uint8_t laidRanks[CRackEvaluator::kSubsets];
    uint16_t leaves[CRackEvaluator::kSubsets];
    int32_t counts[kRackTiles + 2] = {};
    int32_t sets = 0;
    for (int32_t index = 0; index < m_evaluator->m_subsetCount; ++index)
    {
        const uint32_t kept = m_evaluator->m_subsets[index];
        if (kept >= CRackEvaluator::kSubsets || (kept & absent) != absent)
            continue;
        uint32_t ranks = 0;
        for (uint32_t laid = rackSlots & ~kept; laid != 0; laid &= laid - 1)
            ranks |= rankOfSlot[std::countr_zero(laid)];
        laidRanks[sets] = static_cast<uint8_t>(ranks);
        leaves[sets++] = static_cast<uint16_t>(kept);
        ++counts[kSlotCounts[ranks] + 1];
    }
    for (int32_t count = 0; count <= kRackTiles; ++count)
        counts[count + 1] += counts[count];
    std::copy(std::begin(counts), std::end(counts), pruned.m_laidFrom);
    for (int32_t index = 0; index < sets; ++index)
    {
        const uint32_t ranks = laidRanks[index];
        CTilesLaid& set = pruned.m_laid[counts[kSlotCounts[ranks]]++];
        set.m_key = 0;
        set.m_blanks = kSlotCounts[ranks & rankBlanks];
        set.m_leave = m_evaluator->m_leaveValue[leaves[index]];
        int32_t count = 0;
        for (uint32_t left = ranks; left != 0; left &= left - 1)
        {
            const int32_t rank = std::countr_zero(left);
            set.m_key += rankKeys[rank];
            set.m_values[count++] = rankValues[rank];
        }
    }
    for (int32_t count = 0; count <= kRackTiles; ++count)
        std::sort(pruned.m_laid + pruned.m_laidFrom[count],
                  pruned.m_laid + pruned.m_laidFrom[count + 1],
                  [](const CTilesLaid& a, const CTilesLaid& b) { return a.m_leave > b.m_leave; });
}

void COrvexMoveGenerator::ReadPrunedLine(CPrunedLine* read, int32_t line, bool across,
                                         uint32_t beside)
{
    BuildLineMasks(line, across, beside);
    std::memcpy(read->m_masks, m_lineMasks, sizeof read->m_masks);
    ReadLineSquares(&read->m_squares, line, across, beside);
    // The board cache read the squares just now: its letters are the line's.
    std::memcpy(read->m_pattern, m_board->Line(line, across).m_letters,
                COrvexBoardCache::CLine::kSquares);
    std::fill(std::begin(read->m_pattern) + COrvexBoardCache::CLine::kSquares,
              std::end(read->m_pattern), 0);
    read->m_tilesBefore[0] = 0;
    for (int32_t position = 0; position < m_gameRules->m_boardSize; ++position)
        read->m_tilesBefore[position + 1] =
            read->m_tilesBefore[position] + (read->m_pattern[position] != 0 ? 1 : 0);
    const CPrunedSearch& pruned = *m_pruned;
    const bool blank = m_rackCounts[Code(kBlankTile)] > 0;
    for (int32_t position = 0; position < m_gameRules->m_boardSize; ++position)
    {
        // The bounds weigh rack tiles on the empty squares only.
        if (read->m_pattern[position] != 0)
            continue;
        int32_t highest = 0;
        for (int32_t index = 0; index < pruned.m_letterCount; ++index)
        {
            const CRackLetter& letter = pruned.m_lettersByValue[index];
            if (read->m_masks[position] & letter.m_bit)
            {
                highest = letter.m_value;
                break;
            }
        }
        read->m_highestLetterValue[position] = highest;
        read->m_highestValue[position] = blank ? std::max(highest, pruned.m_blankValue) : highest;
    }
}

// The squares of the words from the start square through the anchor, end by end: for each last
// square such a word may cover, what its score is made of.
template <class TOnEnd>
void COrvexMoveGenerator::ForEachWordEnd(const CPrunedLine& read, int32_t start, int32_t position,
                                         int32_t mostTiles, uint32_t letters,
                                         uint32_t narrowLetters, TOnEnd&& onEnd) const
{
    const CLineSquares& squares = read.m_squares;
    const char* pattern = read.m_pattern;
    const int32_t size = m_gameRules->m_boardSize;
    CWordEnd word = {};
    word.m_wordFactor = 1;
    word.m_narrowFits = true;
    int32_t crossWords = 0;
    // Of the squares the rack covers so far: each square's letter multiplier and what its cross
    // word adds to its weight.
    int32_t letterMultipliers[kRackTiles];
    int32_t crossWeights[kRackTiles];
    auto insertWeight = [&](int32_t index)
    {
        const int32_t weight = letterMultipliers[index] * word.m_wordFactor + crossWeights[index];
        int32_t slot = index;
        for (; slot > 0 && word.m_weights[slot - 1] < weight; --slot)
            word.m_weights[slot] = word.m_weights[slot - 1];
        word.m_weights[slot] = weight;
    };
    for (int32_t end = start; end < size; ++end)
    {
        if (pattern[end] != 0)
        {
            if (!squares.m_blank[end])
                word.m_boardSum += m_gameRules->m_letterValue[Code(pattern[end])];
            word.m_boardKey += CBingoTable::LetterKey(pattern[end]);
            ++word.m_boardTiles;
        }
        else
        {
            const int32_t count = word.m_count;
            if (count == mostTiles || (read.m_masks[end] & letters) == 0)
                break;
            word.m_narrowFits = word.m_narrowFits && (read.m_masks[end] & narrowLetters) != 0;
            const int32_t letterMultiplier = squares.m_letterMultiplier[end];
            const int32_t wordMultiplier = squares.m_wordMultiplier[end];
            const int32_t crossWeight =
                squares.m_beside[end] ? letterMultiplier * wordMultiplier : 0;
            if (squares.m_beside[end])
                crossWords += squares.m_crossSum[end] * wordMultiplier;
            letterMultipliers[count] = letterMultiplier;
            crossWeights[count] = crossWeight;
            for (const bool blanks : {false, true})
            {
                const int32_t highest =
                    blanks ? read.m_highestValue[end] : read.m_highestLetterValue[end];
                word.m_byLetter[blanks] += letterMultiplier * highest;
                word.m_byCross[blanks] += crossWeight * highest;
            }
            // A new word multiplier changes every weight; otherwise only the new one joins.
            word.m_wordFactor *= wordMultiplier;
            for (int32_t index = wordMultiplier == 1 ? count : 0; index <= count; ++index)
                insertWeight(index);
            ++word.m_count;
        }
        if (end < position || (end + 1 < size && pattern[end + 1] != 0))
            continue;
        word.m_fixed = word.m_boardSum * word.m_wordFactor + crossWords;
        if (!onEnd(word))
            return;
    }
}

// The score of a word end with tiles of the values given, highest first, on its weights: the
// values on the weights, highest on highest, and no square more than the best rack letter it
// allows both bound what the tiles add.
int32_t COrvexMoveGenerator::ScoreBound(const CWordEnd& word, const int32_t* values, int32_t valued,
                                        bool blanks) const
{
    int32_t byRack = 0;
    for (int32_t index = 0; index < valued; ++index)
        byRack += word.m_weights[index] * values[index];
    const int32_t score =
        word.m_fixed +
        std::min(byRack, word.m_wordFactor * word.m_byLetter[blanks] + word.m_byCross[blanks]);
    return word.m_count == kRackTiles ? score + m_gameRules->m_bingoBonus : score;
}

// The best total of a word from the start square through the anchor: over every last square it
// may cover, the highest rack values laid on the squares that count most, the board's letters
// and cross words as they stand, and the best leave of the tiles kept.
float COrvexMoveGenerator::BoundWordsFrom(const CPrunedLine& read, int32_t start, int32_t position,
                                          float* endBounds, CWordEnds* ends) const
{
    const CPrunedSearch& pruned = *m_pruned;
    const CTileBound& keep = pruned.m_keepBlanks;
    const CTileBound& lay = pruned.m_layBlank;
    const bool blanks = lay.m_mostTiles > 0;
    const int32_t rackTiles = std::min(m_rackLength, kRackTiles);
    if (ends)
        ends->m_count = 0;
    auto bound = [&](const CWordEnd& word, const CTileBound& tiles)
    {
        // A move of all seven tiles forms a word of them and of the board letters it passes.
        if (word.m_count == kRackTiles && pruned.m_bingoTable &&
            !MayMakeWord(tiles.m_rackKey + word.m_boardKey, tiles.m_rackBlanks))
            return kNoMove;
        // A blank laid at no value takes the least weight.
        const int32_t score = ScoreBound(word, tiles.m_tileValues,
                                         tiles.m_blankOnLeast ? word.m_count - 1 : word.m_count,
                                         tiles.m_mayLayBlanks);
        return static_cast<float>(score) + tiles.m_bestLeave[rackTiles - word.m_count];
    };
    float best = kNoMove;
    auto noteEnd = [&](const CWordEnd& word, float bound)
    {
        endBounds[start + word.m_count + word.m_boardTiles - 1] = bound;
        best = std::max(best, bound);
        if (ends)
            ends->m_ends[ends->m_count++] = word;
        return true;
    };
    if (!blanks)
    {
        ForEachWordEnd(read, start, position, keep.m_mostTiles, keep.m_letters, keep.m_letters,
                       [&](const CWordEnd& word) { return noteEnd(word, bound(word, keep)); });
        return best;
    }
    // The moves laying a blank reach every word end of those keeping the blanks, and further.
    ForEachWordEnd(read, start, position, lay.m_mostTiles, lay.m_letters, keep.m_letters,
                   [&](const CWordEnd& word)
                   {
                       const float laying = bound(word, lay);
                       return noteEnd(word, word.m_count <= keep.m_mostTiles && word.m_narrowFits
                                                ? std::max(laying, bound(word, keep))
                                                : laying);
                   });
    return best;
}

// The bounds again, for an anchor about to be walked, tile set by tile set: each set of tiles
// laid with the leave it keeps, and not at all where the filters say the set and the board
// letters make no word. Word ends whose first bound falls short of the total to reach are passed
// over, and the search ends once the moves keeping the blanks and those laying one (with blanks
// on the rack) are both known to reach it.
void COrvexMoveGenerator::BoundByTilesLaid(const CPrunedLine& read, int32_t start, int32_t position,
                                           float reach, float* keepingBlanks, float* layingBlank,
                                           const CWordEnds* ends) const
{
    const CPrunedSearch& pruned = *m_pruned;
    const int32_t rackTiles = std::min(m_rackLength, kRackTiles);
    const CTileBound& lay = pruned.m_layBlank;
    const CTileBound& keep = pruned.m_keepBlanks;
    const bool blanks = lay.m_mostTiles > 0;
    *keepingBlanks = kNoMove;
    *layingBlank = kNoMove;
    auto onEnd = [&](const CWordEnd& word)
    {
        const int32_t count = word.m_count;
        const CTileBound& any = blanks ? lay : keep;
        const float bestLeave =
            std::max(keep.m_bestLeave[rackTiles - count], lay.m_bestLeave[rackTiles - count]);
        const auto highest = static_cast<float>(ScoreBound(word, any.m_tileValues, count, blanks));
        if (highest + bestLeave < reach)
            return true;
        // Without filters the first bounds of both kinds stand.
        if (!pruned.m_bingoTable)
        {
            if (count <= keep.m_mostTiles)
                *keepingBlanks =
                    std::max(*keepingBlanks,
                             static_cast<float>(ScoreBound(word, keep.m_tileValues, count, false)) +
                                 keep.m_bestLeave[rackTiles - count]);
            if (blanks)
                *layingBlank = std::max(
                    *layingBlank,
                    static_cast<float>(ScoreBound(word, lay.m_tileValues,
                                                  lay.m_blankOnLeast ? count - 1 : count, true)) +
                        lay.m_bestLeave[rackTiles - count]);
            return *keepingBlanks < reach || (blanks && *layingBlank < reach);
        }
        const int32_t first = pruned.m_laidFrom[count];
        const int32_t last = pruned.m_laidFrom[count + 1];
        // The long words' filters are far from the cache: their lookups start together. The
        // shorter words' filters stay in it.
        if (count + word.m_boardTiles >= CBingoTable::kShortestWord)
            for (int32_t index = first;
                 index < last && highest + pruned.m_laid[index].m_leave >= reach; ++index)
                pruned.m_bingoTable->Prefetch(pruned.m_laid[index].m_key + word.m_boardKey,
                                              pruned.m_laid[index].m_blanks);
        for (int32_t index = first; index < last; ++index)
        {
            const CTilesLaid& laid = pruned.m_laid[index];
            // The sets come best leave first: the rest fall short too.
            if (highest + laid.m_leave < reach)
                break;
            float& into = laid.m_blanks > 0 ? *layingBlank : *keepingBlanks;
            if (into >= reach)
                continue;
            if (!MaySpell(laid, word))
                continue;
            const float total =
                static_cast<float>(ScoreBound(word, laid.m_values, count, laid.m_blanks > 0)) +
                laid.m_leave;
            into = std::max(into, total);
        }
        return *keepingBlanks < reach || (blanks && *layingBlank < reach);
    };
    if (!ends)
    {
        ForEachWordEnd(read, start, position, rackTiles, m_rackLetterMask, m_rackLetterMask, onEnd);
        return;
    }
    int32_t index = 0;
    while (index < ends->m_count && onEnd(ends->m_ends[index]))
        ++index;
}

float* COrvexMoveGenerator::ClearedEndBounds(CPrunedLine* read, int32_t start)
{
    float* const endBounds = read->m_endBounds[start];
    std::fill(endBounds, endBounds + std::size(read->m_endBounds[start]),
              std::numeric_limits<float>::infinity());
    return endBounds;
}

// An anchor is walked in two parts, each with its bound: the words that start on it (or on the
// run of tiles before it), and the words with a left part before it. Their places in the walk's
// order follow the exhaustive walk, which finds the first before the second. The second is bounded
// roughly until it is the best anchor left. Without blanks on the rack its rough bound stands: the
// walk bounds each length by its tile sets first, tighter and at about the cost of an exact bound.
void COrvexMoveGenerator::AddAnchorBounds(CPrunedLine& read, int32_t lineIndex, int32_t position,
                                          int32_t leftParts, uint32_t order)
{
    CPrunedSearch& pruned = *m_pruned;
    const char* pattern = read.m_pattern;
    int32_t start = position;
    if (position > 0 && pattern[position - 1] != 0)
    {
        while (start > 0 && pattern[start - 1] != 0)
            --start;
        leftParts = 0;
    }
    CWordEnds ends;
    CAnchorBound& from = pruned.m_anchors[pruned.m_anchorCount++];
    from.m_bound = BoundWordsFrom(read, start, position, ClearedEndBounds(&read, start),
                                  leftParts > 0 ? &ends : nullptr);
    from.m_order = order;
    from.m_line = static_cast<uint8_t>(lineIndex);
    from.m_position = static_cast<uint8_t>(position);
    from.m_start = static_cast<uint8_t>(start);
    from.m_leftParts = 0;
    from.m_settled = true;
    if (leftParts == 0)
        return;
    CAnchorBound& left = pruned.m_anchors[pruned.m_anchorCount++];
    left = from;
    left.m_order = order | 1u << (kMoveOrderBits - 1);
    left.m_leftParts = static_cast<uint8_t>(leftParts);
    left.m_settled = pruned.m_layBlank.m_mostTiles == 0;
    RoughLeftBounds(&read, position, leftParts, ends, left.m_leftBounds);
    left.m_bound = *std::max_element(left.m_leftBounds, left.m_leftBounds + leftParts);
}

void COrvexMoveGenerator::GenerateBestMoves()
{
    if (!m_pruned)
        m_pruned = std::make_unique<CPrunedSearch>();
    CPrunedSearch& pruned = *m_pruned;
    SetAcceptMove(AddLeaveValue, nullptr);
    PrepareBounds();
    m_candidateOrders.assign(static_cast<size_t>(m_candidateCapacity), 0);
    const int32_t size = m_gameRules->m_boardSize;
    int32_t lines = 0;
    uint32_t anchorOrder = 0;
    pruned.m_anchorCount = 0;
    const CBoardTiles board = ReadBoardTiles();
    for (const bool across : {true, false})
    {
        for (int32_t line = size - 1; line >= 0; --line)
        {
            const uint32_t anchors = AnchorsOf(board, line, across);
            if (anchors == 0)
                continue;
            CPrunedLine& read = pruned.m_lines[lines];
            ReadPrunedLine(&read, line, across, board.Beside(line, across));
            int32_t previousAnchor = -1;
            for (int32_t position = 0; position < size; ++position)
            {
                if (!(anchors & (1u << position)))
                    continue;
                if (read.m_masks[position] != 0)
                    AddAnchorBounds(read, lines, position,
                                    std::min(position - previousAnchor - 1, kRackTiles),
                                    ++anchorOrder << kMoveOrderBits);
                previousAnchor = position;
            }
            ++lines;
        }
    }
    // Best bound first, ties in walk order, which is the order the anchors were added in: each
    // anchor sorts by one number, its bound (flipped to order as unsigned) over its index. An
    // anchor that comes first on a rough bound not yet settled is bounded exactly and takes its
    // place again among those still to come. Any order of the anchors ends with the same list:
    // the list ranks its moves by total, then by their place in the exhaustive walk.
    CAnchorBound* const added = pruned.m_anchors;
    const int32_t anchorCount = pruned.m_anchorCount;
    auto rankOf = [added](int32_t index)
    {
        const auto bits = std::bit_cast<uint32_t>(added[index].m_bound + 0.0f);
        const uint32_t ascending = bits & 0x80000000u ? ~bits : bits | 0x80000000u;
        return static_cast<uint64_t>(~ascending) << 32 | static_cast<uint32_t>(index);
    };
    uint64_t ranking[sizeof pruned.m_anchors / sizeof pruned.m_anchors[0]];
    for (int32_t index = 0; index < anchorCount; ++index)
        ranking[index] = rankOf(index);
    std::sort(ranking, ranking + anchorCount);
    auto anchors = [&](int32_t rank) -> CAnchorBound&
    { return added[static_cast<uint32_t>(ranking[rank])]; };
    // The total a move must beat to enter the list; none while the list has room.
    auto worstListed = [this]
    {
        if (m_candidateCount < m_candidateCapacity)
            return kNoMove;
        const CMove& worst = m_candidates[m_candidateCount - 1];
        return static_cast<float>(worst.m_score) + worst.m_value;
    };
    m_pruning = true;
    m_countsUnscored = m_gameRules->m_requiredWord[0] == 0 && !m_gameRules->m_bingosOnly &&
                       m_rackCounts[Code(kBlankTile)] <= 2;
    // Where no move laying a blank can reach the list, the walk leaves the blanks on the rack: it
    // then finds the moves without them in the order it finds them with them.
    uint16_t& blankCount = m_workCounts[Code(kBlankTile)];
    const uint16_t blanks = blankCount;
    int32_t current = -1;
    int32_t index = 0;
    while (index < anchorCount)
    {
        const float worst = worstListed();
        if (anchors(index).m_bound < worst)
            break;
        if (!anchors(index).m_settled)
        {
            BoundExactly(&anchors(index), worst);
            const uint64_t rank =
                rankOf(static_cast<int32_t>(static_cast<uint32_t>(ranking[index])));
            uint64_t* const place =
                std::upper_bound(ranking + index + 1, ranking + anchorCount, rank);
            std::rotate(ranking + index, ranking + index + 1, place);
            *(place - 1) = rank;
            continue;
        }
        const CAnchorBound& anchor = anchors(index++);
        const CPrunedLine& read = pruned.m_lines[anchor.m_line];
        if (current != anchor.m_line)
        {
            current = anchor.m_line;
            std::memcpy(m_lineMasks, read.m_masks, sizeof m_lineMasks);
            m_lineSquares = read.m_squares;
            m_walkedLine = &read;
            m_current.m_across = read.m_squares.m_across;
            m_current.m_line = read.m_squares.m_line;
        }
        m_walkOrder = anchor.m_order;
        // Bounded again by the tiles each move may lay, the anchor may fall short after all.
        float keepingBlanks = kNoMove;
        float layingBlank = kNoMove;
        if (anchor.m_leftParts == 0)
        {
            // Without blanks, the words from one square are walked about as fast as bounded.
            if (blanks > 0)
            {
                BoundByTilesLaid(read, anchor.m_start, anchor.m_position, worst, &keepingBlanks,
                                 &layingBlank);
                if (std::max(keepingBlanks, layingBlank) < worst)
                    continue;
            }
            blankCount = layingBlank < worst ? 0 : blanks;
            m_cursor->EnumerateFrom(m_workCounts, read.m_pattern, OnPrunedWord, this,
                                    anchor.m_start, m_lineMasks, false, size);
            blankCount = blanks;
            continue;
        }
        // Left parts only as long as their bound can still reach the list.
        uint32_t reaching = 0;
        // The lengths whose moves may lay a blank.
        uint32_t blankReaching = 0;
        for (int32_t length = 1; length <= anchor.m_leftParts; ++length)
        {
            if (anchor.m_leftBounds[length - 1] < worst)
                continue;
            const bool kept = pruned.m_leftEndsOrder == anchor.m_order &&
                              (pruned.m_leftEndsKept & 1u << length) != 0;
            BoundByTilesLaid(read, anchor.m_position - length, anchor.m_position, worst,
                             &keepingBlanks, &layingBlank,
                             kept ? &pruned.m_leftEnds[length - 1] : nullptr);
            if (std::max(keepingBlanks, layingBlank) >= worst)
                reaching |= 1u << length;
            if (layingBlank >= worst)
                blankReaching |= 1u << length;
        }
        if (reaching == 0)
            continue;
        const bool laysBlank = blankReaching != 0;
        const int32_t longest = std::bit_width(reaching) - 1;
        blankCount = laysBlank ? blanks : 0;
        // Shorter left parts whose bound falls short are passed over too, and the lengths whose
        // moves laying a blank all fall short are walked without the blanks.
        const uint32_t skipped = ((1u << longest) - 2u) & ~reaching;
        m_cursor->EnumeratePattern(m_workCounts, read.m_pattern, OnPrunedWord, this,
                                   anchor.m_position, longest, m_lineMasks, false, size, skipped,
                                   laysBlank ? reaching & ~blankReaching : 0);
        blankCount = blanks;
    }
    m_pruning = false;
    m_walkedLine = nullptr;
    m_lineSquares.m_valid = false;
}
