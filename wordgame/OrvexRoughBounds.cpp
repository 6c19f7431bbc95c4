#include "wordgame/OrvexMoveGenerator.h"

#include "wordgame/BingoTable.h"
#include "wordgame/GameRules.h"

#include <algorithm>
#include <limits>

// The words with a left part are bounded roughly first, from the ends of the words that start on
// the anchor, and exactly (one sweep of the line for each length) only once they are the best
// anchor left: many fall short of the list on their rough bound alone.

namespace
{
constexpr int32_t kRackTiles = 7;
constexpr float kNoMove = -std::numeric_limits<float>::infinity();

// What the squares of a left part add to a word's score: the parts that add up over the squares,
// the word factor, and the highest letter multiplier and cross weight, which bound every
// square's weight.
struct CLeftSpan
{
    int32_t m_count = 0;
    int32_t m_wordFactor = 1;
    int32_t m_crossWords = 0;
    int32_t m_byLetter = 0;
    int32_t m_byCross = 0;
    int32_t m_letterMultiplier = 0;
    int32_t m_crossWeight = 0;
};

} // namespace

// Each square's weight is at most the left part's word factor times the highest weight right of
// the anchor, or the left part's highest; the tiles then add at most that weight times the
// highest values, and never more than the best rack letter each square allows.
void COrvexMoveGenerator::RoughLeftBounds(CPrunedLine* read, int32_t position, int32_t leftParts,
                                          const CWordEnds& ends, float* bounds) const
{
    const CPrunedSearch& pruned = *m_pruned;
    const CLineSquares& squares = read->m_squares;
    const int32_t rackTiles = std::min(m_rackLength, kRackTiles);
    const CTileBound& any =
        pruned.m_layBlank.m_mostTiles > 0 ? pruned.m_layBlank : pruned.m_keepBlanks;
    auto bound = [&](const CLeftSpan& left, const CWordEnd& right)
    {
        const int32_t count = left.m_count + right.m_count;
        if (count == kRackTiles && pruned.m_bingoTable &&
            !MayMakeWord(any.m_rackKey + right.m_boardKey, any.m_rackBlanks))
            return kNoMove;
        const int32_t wordFactor = left.m_wordFactor * right.m_wordFactor;
        const int32_t weight = std::max(left.m_wordFactor * right.m_weights[0],
                                        left.m_letterMultiplier * wordFactor + left.m_crossWeight);
        const int32_t byLetter = wordFactor * (left.m_byLetter + right.m_byLetter[1]) +
                                 left.m_byCross + right.m_byCross[1];
        const int32_t crossWords =
            right.m_fixed - right.m_boardSum * right.m_wordFactor + left.m_crossWords;
        int32_t score = right.m_boardSum * wordFactor + crossWords +
                        std::min(byLetter, weight * pruned.m_valueSums[count]);
        if (count == kRackTiles)
            score += m_gameRules->m_bingoBonus;
        return static_cast<float>(score) + pruned.m_bestLeave[rackTiles - count];
    };
    std::fill(bounds, bounds + leftParts, kNoMove);
    for (int32_t length = 1; length <= leftParts; ++length)
        ClearedEndBounds(read, position - length);
    // The squares left of the anchor are empty.
    CLeftSpan left;
    for (int32_t length = 1; length <= leftParts; ++length)
    {
        const int32_t square = position - length;
        if (left.m_count == any.m_mostTiles || (read->m_masks[square] & any.m_letters) == 0)
            return;
        const int32_t letterMultiplier = squares.m_letterMultiplier[square];
        const int32_t wordMultiplier = squares.m_wordMultiplier[square];
        const int32_t crossWeight =
            squares.m_beside[square] ? letterMultiplier * wordMultiplier : 0;
        if (squares.m_beside[square])
            left.m_crossWords += squares.m_crossSum[square] * wordMultiplier;
        left.m_byLetter += letterMultiplier * read->m_highestValue[square];
        left.m_byCross += crossWeight * read->m_highestValue[square];
        left.m_wordFactor *= wordMultiplier;
        left.m_letterMultiplier = std::max(left.m_letterMultiplier, letterMultiplier);
        left.m_crossWeight = std::max(left.m_crossWeight, crossWeight);
        ++left.m_count;
        float* const endBounds = read->m_endBounds[square];
        for (int32_t index = 0;
             index < ends.m_count && left.m_count + ends.m_ends[index].m_count <= any.m_mostTiles;
             ++index)
        {
            const CWordEnd& right = ends.m_ends[index];
            const float endBound = bound(left, right);
            endBounds[position + right.m_count + right.m_boardTiles - 1] = endBound;
            bounds[length - 1] = std::max(bounds[length - 1], endBound);
        }
    }
}

void COrvexMoveGenerator::BoundExactly(CAnchorBound* anchor, float reach)
{
    CPrunedSearch& pruned = *m_pruned;
    CPrunedLine& read = pruned.m_lines[anchor->m_line];
    anchor->m_settled = true;
    anchor->m_bound = kNoMove;
    pruned.m_leftEndsOrder = anchor->m_order;
    pruned.m_leftEndsKept = 0;
    for (int32_t length = 1; length <= anchor->m_leftParts; ++length)
    {
        float& bound = anchor->m_leftBounds[length - 1];
        if (bound >= reach)
        {
            CWordEnds* ends =
                pruned.m_endsServeTilesLaid ? &pruned.m_leftEnds[length - 1] : nullptr;
            const int32_t start = anchor->m_position - length;
            bound = BoundWordsFrom(read, start, anchor->m_position, ClearedEndBounds(&read, start),
                                   ends);
            pruned.m_leftEndsKept |= ends ? 1u << length : 0u;
        }
        anchor->m_bound = std::max(anchor->m_bound, bound);
    }
}
