#include "wordgame/OrvexMoveGenerator.h"

#include "wordgame/BingoTable.h"
#include "wordgame/GameRules.h"

#include <algorithm>
#include <iterator>
#include <limits>

// The bounds of the pruned search: for the words from a start square through an anchor, the best
// total any of them can reach, first from the rack's best tiles on the squares' weights, then set
// of tiles by set where the word filters say which sets can make a word there.

namespace
{
constexpr int32_t kRackTiles = 7;
constexpr float kNoMove = -std::numeric_limits<float>::infinity();

unsigned char Code(char c)
{
    return static_cast<unsigned char>(c) & 127;
}

} // namespace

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
