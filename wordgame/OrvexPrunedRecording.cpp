#include "wordgame/OrvexMoveGenerator.h"

#include "wordgame/GameRules.h"
#include "wordgame/RackEvaluator.h"

#include <algorithm>
#include <cstring>

// The pruned walk finds many moves that cannot enter a full list; its moves are valued by their
// leave alone. With no word required, no bingos demanded and at most two blanks on the rack, the
// rules refuse only moves of one tile: any other move whose word end the anchors' bounds put below
// the worst listed move is counted and left unscored. Blanks only lower a score: a move whose
// total with its blanks at full value ranks below the worst listed move is not finished.

namespace
{
constexpr int32_t kRackTiles = 7;
} // namespace

int32_t COrvexMoveGenerator::OnPrunedWord(const char* word, int32_t start, void* argument)
{
    static_cast<COrvexMoveGenerator*>(argument)->RecordPrunedMove(word, start);
    return 0;
}

void COrvexMoveGenerator::RecordPrunedMove(const char* word, int32_t start)
{
    const int32_t length = static_cast<int32_t>(std::strlen(word));
    const int32_t end = start + length - 1;
    const CPrunedLine& line = *m_walkedLine;
    const int32_t tiles = length - (line.m_tilesBefore[end + 1] - line.m_tilesBefore[start]);
    const bool unrefused = m_countsUnscored && tiles != 1;
    if (unrefused && line.m_endBounds[start][end] < WorstListedTotal())
    {
        ++m_movesConsidered;
        ++m_walkOrder;
        return;
    }
    m_current.m_tilesPlaced = 0;
    m_current.m_blank1 = m_current.m_blank2 = -1;
    m_evaluator->m_currentSubset = static_cast<uint16_t>(m_evaluator->m_fullSubset);
    CLaidBlanks blanks;
    ScoreOnSquares(m_lineSquares, word, start, &blanks);
    m_current.m_wholeRack = m_current.m_tilesPlaced == m_rackLength ? 1 : 0;
    if (m_current.m_tilesPlaced == kRackTiles)
        m_current.m_score += m_gameRules->m_bingoBonus;
    bool refused = false;
    if (unrefused)
        ++m_movesConsidered;
    else
        refused = RejectMove(word, start, m_current.m_across != 0);
    if (!refused)
    {
        m_current.m_evaluation = LeaveValue();
        if (MayEnterWalkOrder(static_cast<float>(m_current.m_score) + m_current.m_evaluation))
        {
            if (blanks.m_count > 0)
                PlaceBlanks(m_lineSquares, word, start, blanks);
            InsertInWalkOrder(word, start);
        }
    }
    ++m_walkOrder;
    // The walk spells its words of the letters alone: only they and the blanks were taken.
    std::fill(m_usedCounts + 'a', m_usedCounts + 'z' + 1, 0);
    m_usedCounts[static_cast<unsigned char>(kBlankTile)] = 0;
}
