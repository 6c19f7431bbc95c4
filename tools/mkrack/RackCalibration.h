#pragma once

#include "tools/mkrack/RackTable.h"

#include <cstdint>
#include <string>

// One round of calibration: games of the given rung against itself, both seats on the table
// given, measured into the next table.
struct CCalibrationRound
{
    int32_t m_games = 0;
    uint32_t m_seed = 1;
    int32_t m_rating = 2064;
    int32_t m_jobs = 1;
};

struct CCalibrationReport
{
    int64_t m_leaveTurns = 0;
    int64_t m_timingPositions = 0;
    int64_t m_turns = 0;
    int64_t m_passesAndExchanges = 0;
    // The root mean square of the outcome less the played table's value of the leave.
    double m_residual = 0;
};

// Plays the round's games with `table` and returns the table they measure:
//  - the leave values (patterns, "vcb", "ulessq", "Turnover" and the empty-bag difference)
//    move by a ridge-regularised least-squares fit of what each leave is worth against the
//    value the current table gives it: the player's next turn, its score plus the current
//    value of what that turn keeps (or, when the bag runs out first, the spread from the move
//    to the end of the game), with one mean per number of unseen tiles standing for the
//    average leave;
//  - "first" is the mean outcome, beyond its leave, of openings of each number of tiles;
//  - the timing tables are the mean outcome from the position of the side to move, beyond the
//    pattern values of both racks, by tiles in the bag (pre-endgame tables) or by both racks'
//    sizes once the bag is empty, apart by where the "q" (and the blank) is.
CRackTableValues CalibrateRound(const CRackTableValues& table, const CCalibrationRound& round,
                                CCalibrationReport* report);
