#include "wordgame/OrvexMoveGenerator.h"

#include "wordgame/BingoTable.h"
#include "wordgame/GameRules.h"
#include "wordgame/OrvexBoardCache.h"
#include "wordgame/RackEvaluator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

// What the pruned search prepares once a search: the rack's tiles, values and leaves as the
// bounds read them, and each line of the board.

namespace
{
constexpr int32_t kRackTiles = 7;
constexpr float kNoMove = -std::numeric_limits<float>::infinity();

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
