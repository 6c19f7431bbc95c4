#pragma once

#include "tools/mkrack/RackLeaveModel.h"
#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/RackEvaluator.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What one self-play game of a calibration round measures: each leave's features and outcome
// for the leave fit, and the positions near the end for the timing tables.

struct CLeaveTurn
{
    std::vector<std::pair<int, double>> m_x;
    // The outcome less the current table's value of the leave.
    double m_residual = 0;
    // Tiles of an opening (0 for a pass or exchange on the empty board), else -1.
    int m_openingTiles = -1;
};

enum EQPlace
{
    Q_PLAYED,
    Q_MOVER,
    Q_WAITER,
    Q_BAG,
};

struct CTimingPosition
{
    int m_bag = 0;
    int m_moverTiles = 0;
    int m_waiterTiles = 0;
    EQPlace m_q = Q_PLAYED;
    bool m_moverU = false;
    bool m_waiterU = false;
    bool m_moverBlank = false;
    bool m_waiterBlank = false;
    // The outcome for the side to move less the pattern values of both racks.
    double m_residual = 0;
    double m_blankValue = 0;
};

struct CGameMeasure
{
    std::vector<CLeaveTurn> m_leaves;
    std::vector<CTimingPosition> m_timing;
    int64_t m_turns = 0;
    int64_t m_passesAndExchanges = 0;
};

// The values of the table being played, as the evaluator and the look-ahead see them.
class CTableView
{
public:
    CTableView(const CRackTableValues& table, const std::string& text, const CGameRules* rules);

    double Pattern(const std::string& pattern) const
    {
        const auto found = m_values.find(pattern);
        return found == m_values.end() ? 0.0 : found->second;
    }

    // The evaluator's value of the leave kept from the rack.
    double LeaveValue(const std::string& rack, const std::string& leave, const uint16_t* unseen);

    // A rack as the look-ahead values what is kept: its listed patterns (of the "q" only the
    // lone "q", at most -1) and its balance without a draw; the opponent's "q" not at all.
    double RackValue(const std::string& rack, const uint16_t* unseen, int total, bool countQ) const;

private:
    const CRackTableValues& m_table;
    CRackEvaluator m_evaluator;
    std::map<std::string, double> m_values;
};

// Plays the game of the seed, both seats of the rating on the table being calibrated, and
// measures it.
void MeasureGame(int32_t rating, uint32_t seed, const CLeaveModel& model,
                 const CSelfPlaySeat* seats, const CGameRules& rules, CTableView* view,
                 CGameMeasure* measure);
