/*
 * Averages the residuals of measured positions into table cells, in two passes over the same list.
 * The first pass sorts them by tiles in the bag and by the sizes of both racks, and its shrunk
 * means are stored in next. The second pass measures what a blank adds, reading the finished no-q
 * table back from next as its baseline, so the passes cannot be swapped.
 */
#include "tools/mkrack/RackTimingFit.h"

#include "tools/mkrack/RackLeaveTerms.h"

void FillTimingTables(const std::vector<CTimingPosition>& positions, CRackTableValues* next)
{
    CMeanCell preEndgame[3][10];
    CMeanCell preEndgameAll[3];
    CMeanCell timing[7][8][8];
    CMeanCell timingAll[7];
    for (const CTimingPosition& p : positions)
    {
        if (p.m_bag >= 0 && p.m_bag < 10 && p.m_q != Q_BAG)
        {
            const int table = p.m_q == Q_PLAYED  ? PRE_ENDGAME_NO_Q
                              : p.m_q == Q_MOVER ? PRE_ENDGAME_MOVING_Q
                                                 : PRE_ENDGAME_NOT_MOVING_Q;
            preEndgame[table][p.m_bag].Add(p.m_residual);
            preEndgameAll[table].Add(p.m_residual);
        }
        // A position with an empty bag has already counted in row 0 of a pre-endgame table and may
        // count here too. The size limits keep the indexes inside the 8 x 8 cells.
        if (p.m_bag != 0 || p.m_moverTiles > 7 || p.m_waiterTiles > 7)
            continue;
        // Stays -1, and the position is left out, when the q was played and the mover holds a
        // blank; the second pass takes those.
        int table = -1;
        double value = p.m_residual;
        if (p.m_q == Q_MOVER)
            table = p.m_moverU ? TIMING_MOVING_QU : TIMING_MOVING_Q;
        else if (p.m_q == Q_WAITER)
            table = p.m_waiterU ? TIMING_NOT_MOVING_QU : TIMING_NOT_MOVING_Q;
        else if (p.m_q == Q_PLAYED && !p.m_moverBlank)
            table = TIMING_NO_Q;
        if (table >= 0)
        {
            timing[table][p.m_moverTiles][p.m_waiterTiles].Add(value);
            timingAll[table].Add(value);
        }
    }
    for (int table = 0; table < CRackTableValues::kPreEndgameTables; ++table)
    {
        // For example, 10 positions summing to 100 in a table with mean 4 give (100 + 30 x 4) /
        // (10 + 30) = 5.5. A cell without positions takes the table's mean.
        for (int bag = 0; bag < 10; ++bag)
            next->m_preEndgame[table][bag] =
                ClampTableValue(preEndgame[table][bag].Shrunk(preEndgameAll[table].Mean()));
    }
    for (int table : {TIMING_NO_Q, TIMING_MOVING_Q, TIMING_NOT_MOVING_Q, TIMING_MOVING_QU,
                      TIMING_NOT_MOVING_QU})
    {
        for (int a = 0; a < 8; ++a)
        {
            for (int b = 0; b < 8; ++b)
                next->m_timing[table][a][b] =
                    ClampTableValue(timing[table][a][b].Shrunk(timingAll[table].Mean()));
        }
    }
    // A blank held once the bag is empty, beyond what the racks without the "q" are worth.
    CMeanCell blank[2][8][8];
    for (const CTimingPosition& p : positions)
    {
        if (p.m_bag != 0 || p.m_q != Q_PLAYED || p.m_moverTiles > 7 || p.m_waiterTiles > 7)
            continue;
        const double base = next->m_timing[TIMING_NO_Q][p.m_moverTiles][p.m_waiterTiles];
        // The blank's value is added for the mover and taken off for the waiter. If both hold one,
        // the position counts for the mover.
        if (p.m_moverBlank)
            blank[0][p.m_moverTiles][p.m_waiterTiles].Add(p.m_residual + p.m_blankValue - base);
        else if (p.m_waiterBlank)
            blank[1][p.m_moverTiles][p.m_waiterTiles].Add(p.m_residual - p.m_blankValue - base);
    }
    for (int a = 0; a < 8; ++a)
    {
        for (int b = 0; b < 8; ++b)
        {
            // Shrunk towards zero because these cells hold a difference from the baseline; an
            // empty cell becomes 0.
            next->m_timing[TIMING_MOVING_BLANK][a][b] = ClampTableValue(blank[0][a][b].Shrunk(0));
            next->m_timing[TIMING_NOT_MOVING_BLANK][a][b] =
                ClampTableValue(blank[1][a][b].Shrunk(0));
        }
    }
}
