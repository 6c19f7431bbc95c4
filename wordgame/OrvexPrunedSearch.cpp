#include "wordgame/OrvexMoveGenerator.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/RackEvaluator.h"

#include <algorithm>
#include <bit>
#include <cstring>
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

// Every anchor of the board with its first bound, in the order the exhaustive walk takes them.
void COrvexMoveGenerator::AddEveryAnchorBound()
{
    CPrunedSearch& pruned = *m_pruned;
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
}

void COrvexMoveGenerator::GenerateBestMoves()
{
    if (!m_pruned)
        m_pruned = std::make_unique<CPrunedSearch>();
    CPrunedSearch& pruned = *m_pruned;
    SetAcceptMove(AddLeaveValue, nullptr);
    PrepareBounds();
    m_candidateOrders.assign(static_cast<size_t>(m_candidateCapacity), 0);
    AddEveryAnchorBound();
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
    m_pruning = true;
    m_countsUnscored = m_gameRules->m_requiredWord[0] == 0 && !m_gameRules->m_bingosOnly &&
                       m_rackCounts[Code(kBlankTile)] <= 2;
    m_walkedLine = nullptr;
    int32_t index = 0;
    while (index < anchorCount)
    {
        const float worst = WorstListedTotal();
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
        WalkPrunedAnchor(anchors(index++), worst);
    }
    m_pruning = false;
    m_walkedLine = nullptr;
    m_lineSquares.m_valid = false;
}

// The moves through an anchor whose bound reaches the list, bounded again by the tiles each move
// may lay: the anchor may fall short after all. Where no move laying a blank can reach the list,
// the walk leaves the blanks on the rack: it then finds the moves without them in the order it
// finds them with them.
void COrvexMoveGenerator::WalkPrunedAnchor(const CAnchorBound& anchor, float worst)
{
    const CPrunedSearch& pruned = *m_pruned;
    const CPrunedLine& read = pruned.m_lines[anchor.m_line];
    if (m_walkedLine != &read)
    {
        std::memcpy(m_lineMasks, read.m_masks, sizeof m_lineMasks);
        m_lineSquares = read.m_squares;
        m_walkedLine = &read;
        m_current.m_across = read.m_squares.m_across;
        m_current.m_line = read.m_squares.m_line;
    }
    m_walkOrder = anchor.m_order;
    const int32_t size = m_gameRules->m_boardSize;
    uint16_t& blankCount = m_workCounts[Code(kBlankTile)];
    const uint16_t blanks = blankCount;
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
                return;
        }
        blankCount = layingBlank < worst ? 0 : blanks;
        m_cursor->EnumerateFrom(m_workCounts, read.m_pattern, OnPrunedWord, this, anchor.m_start,
                                m_lineMasks, false, size);
        blankCount = blanks;
        return;
    }
    // Left parts only as long as their bound can still reach the list.
    uint32_t reaching = 0;
    // The lengths whose moves may lay a blank.
    uint32_t blankReaching = 0;
    for (int32_t length = 1; length <= anchor.m_leftParts; ++length)
    {
        if (anchor.m_leftBounds[length - 1] < worst)
            continue;
        const bool kept =
            pruned.m_leftEndsOrder == anchor.m_order && (pruned.m_leftEndsKept & 1u << length) != 0;
        BoundByTilesLaid(read, anchor.m_position - length, anchor.m_position, worst, &keepingBlanks,
                         &layingBlank, kept ? &pruned.m_leftEnds[length - 1] : nullptr);
        if (std::max(keepingBlanks, layingBlank) >= worst)
            reaching |= 1u << length;
        if (layingBlank >= worst)
            blankReaching |= 1u << length;
    }
    if (reaching == 0)
        return;
    const bool laysBlank = blankReaching != 0;
    const int32_t longest = std::bit_width(reaching) - 1;
    blankCount = laysBlank ? blanks : 0;
    // Shorter left parts whose bound falls short are passed over too, and the lengths whose
    // moves laying a blank all fall short are walked without the blanks.
    const uint32_t skipped = ((1u << longest) - 2u) & ~reaching;
    m_cursor->EnumeratePattern(m_workCounts, read.m_pattern, OnPrunedWord, this, anchor.m_position,
                               longest, m_lineMasks, false, size, skipped,
                               laysBlank ? reaching & ~blankReaching : 0);
    blankCount = blanks;
}
