/*
 * Turns one self-play game into samples for a calibration round. Positions and moves are first
 * collected while PlaySelfPlayGame runs, and only then walked through, because each sample needs
 * the final scores or a turn played later. CTableView supplies what the current table predicts, in
 * two forms: LeaveValue asks the evaluator itself, RackValue rebuilds a simpler sum for positions
 * near the end. CGameMeasure receives outcome less prediction, so the later fit looks for changes
 * to the table and not for its values afresh.
 */
#include "tools/mkrack/RackGameMeasure.h"

#include "tools/mkrack/RackLeaveTerms.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/TileCounts.h"

#include <cstring>
#include <set>
#include <sstream>
#include <stdexcept>

namespace
{
// The look-ahead runs with 8 to 16 unseen tiles, so the timing tables are read from positions
// where the side to move sees at most 16.
constexpr int kLookAheadUnseen = 16;

// What one position before a move shows.
struct CSnapshot
{
    int32_t m_seat = 0;
    // Index 0 of the racks and scores is the side to move and index 1 its opponent, whichever seat
    // that is.
    std::string m_rack[2];
    uint16_t m_unseen[kTileCodes] = {};
    int32_t m_unseenCount = 0;
    int32_t m_scores[2] = {};
    bool m_boardEmpty = false;
};
} // namespace

// `text` has to describe the same values as `table`: LeaveValue works from the evaluator loaded
// with the text, Pattern and RackValue from the table. The table is held by reference and must
// outlive the view.
CTableView::CTableView(const CRackTableValues& table, const std::string& text,
                       const CGameRules* rules)
    : m_table(table), m_evaluator(nullptr, rules)
{
    std::istringstream in(text);
    m_evaluator.ReplaceTables(in, "calibration table");
    for (const auto& [pattern, value] : table.m_patterns)
        m_values[pattern] = value;
}

// Has the evaluator value the subsets of the rack, then finds the subset that is the leave by
// starting from the full rack and masking out one slot for each tile not kept. This overwrites the
// evaluator's results, hence no const.
double CTableView::LeaveValue(const std::string& rack, const std::string& leave,
                              const uint16_t* unseen)
{
    uint16_t rackCounts[kTileCodes];
    CountLetters(rackCounts, rack.c_str());
    m_evaluator.EvaluateLeaves(rackCounts, unseen);
    uint16_t left[kTileCodes];
    CountLetters(left, leave.c_str());
    uint16_t taken[kTileCodes] = {};
    uint32_t subset = m_evaluator.m_fullSubset;
    for (int code = 0; code < kTileCodes; ++code)
    {
        // With rack "aab" and leave "a", one "a" slot and the "b" slot are masked out. `taken`
        // moves on to the next slot of the same letter, so that no slot is cleared twice.
        while (rackCounts[code] > left[code] + taken[code])
            subset &= m_evaluator.m_slotMask[code][taken[code]++];
    }
    return subset < CRackEvaluator::kSubsets ? m_evaluator.m_leaveValue[subset] : 0.0;
}

double CTableView::RackValue(const std::string& rack, const uint16_t* unseen, int total,
                             bool countQ) const
{
    if (total <= 0)
        return 0;
    // The summed one-tile values of the unseen tiles, "q" left out; divided by `total` it is what
    // an average unseen tile is worth.
    double patternSum = 0;
    for (int tile = 0; tile < kTileKinds; ++tile)
    {
        if (kTiles[tile] != 'q')
            patternSum += TileCount(unseen, kTiles[tile]) * Pattern(std::string(1, kTiles[tile]));
    }
    std::set<std::string> patterns;
    SubPatterns(rack, &patterns);
    double value = 0;
    for (const std::string& pattern : patterns)
    {
        // A lone "q" counts as one point less than the average unseen tile, but never above -1: an
        // average of 3 gives -1, an average of -0.5 gives -1.5. Longer patterns with "q" add
        // nothing.
        if (pattern.find('q') == std::string::npos)
            value += Pattern(pattern);
        else if (pattern == "q" && countQ)
            value += std::min((patternSum - total) / total, -1.0);
    }
    double weights[8];
    int row = 0;
    TilesBalanceWeights(rack, 0, unseen, total, m_table, weights, &row);
    return value + DotRow(weights, m_table.m_vcb[row]);
}

void MeasureGame(int32_t rating, uint32_t seed, const CLeaveModel& model,
                 const CSelfPlaySeat* seats, const CGameRules& rules, CTableView* view,
                 CGameMeasure* measure)
{
    std::vector<CSnapshot> snapshots;
    std::vector<CMove> moves;
    auto observe = [&](const CGameState& game, int32_t seat)
    {
        // The first call, before any move, stores only a snapshot and each later one first stores
        // the move just made. So moves[i] was played from snapshots[i], and snapshots[i + 1] shows
        // the position after it.
        if (game.GetMoveCount() > 0)
            moves.push_back(*game.GetMove(game.GetMoveCount() - 1));
        CSnapshot snapshot;
        snapshot.m_seat = seat;
        snapshot.m_rack[0] = game.GetRack(seat);
        snapshot.m_rack[1] = game.GetRack(1 - seat);
        snapshot.m_unseenCount = game.GetUnseenTiles(seat, snapshot.m_unseen);
        snapshot.m_scores[0] = game.GetPlayerScore(seat);
        snapshot.m_scores[1] = game.GetPlayerScore(1 - seat);
        snapshot.m_boardEmpty = game.IsBoardEmpty();
        snapshots.push_back(snapshot);
    };
    const int32_t ratings[2] = {rating, rating};
    CSelfPlayGame game;
    if (!PlaySelfPlayGame(ratings, seed, &game, observe, nullptr, seats))
        throw std::runtime_error("game " + std::to_string(seed) + ": " + game.m_error);
    for (size_t turn = 0; turn < snapshots.size(); ++turn)
    {
        const CSnapshot& now = snapshots[turn];
        const int32_t seat = now.m_seat;
        const int32_t finalSpread = game.m_scores[seat] - game.m_scores[1 - seat];
        const int32_t total = now.m_unseenCount;
        if (total <= kLookAheadUnseen)
        {
            CTimingPosition position;
            position.m_moverTiles = static_cast<int>(now.m_rack[0].size());
            position.m_waiterTiles = static_cast<int>(now.m_rack[1].size());
            // The side to move cannot see the bag or the opponent's rack, so 16 unseen tiles
            // against a rack of 7 leave 9 in the bag.
            position.m_bag = total - position.m_waiterTiles;
            const bool moverQ = now.m_rack[0].find('q') != std::string::npos;
            const bool waiterQ = now.m_rack[1].find('q') != std::string::npos;
            // The racks are tested before the unseen tiles, as a "q" on the opponent's rack is
            // unseen too and would otherwise be taken for one in the bag.
            position.m_q = moverQ                         ? Q_MOVER
                           : waiterQ                      ? Q_WAITER
                           : TileCount(now.m_unseen, 'q') ? Q_BAG
                                                          : Q_PLAYED;
            position.m_moverU = now.m_rack[0].find('u') != std::string::npos;
            position.m_waiterU = now.m_rack[1].find('u') != std::string::npos;
            position.m_moverBlank = now.m_rack[0].find('?') != std::string::npos;
            position.m_waiterBlank = now.m_rack[1].find('?') != std::string::npos;
            position.m_blankValue = view->Pattern("?");
            const double offset = view->RackValue(now.m_rack[0], now.m_unseen, total, true) -
                                  view->RackValue(now.m_rack[1], now.m_unseen, total, false);
            // What the mover still gains from here, less what the racks explain: 10 ahead now, 25
            // ahead at the end and an offset of 4 give 11.
            position.m_residual = finalSpread - (now.m_scores[0] - now.m_scores[1]) - offset;
            measure->m_timing.push_back(position);
        }
        // The last snapshot has no move after it and serves the timing tables only.
        if (turn >= moves.size())
            continue;
        const CMove& move = moves[turn];
        ++measure->m_turns;
        if (move.IsPassOrExchange())
            ++measure->m_passesAndExchanges;
        // With 7 or fewer unseen tiles the opponent's rack may hold them all, so there is no draw
        // to value. Features also relies on at least 8.
        if (total <= kRackTiles || !(move.IsPlacement() || move.IsPassOrExchange()))
            continue;
        const CSnapshot& next = snapshots[turn + 1];
        // The next snapshot is the opponent's, so the player who just moved is at index 1.
        const int32_t spreadAfter = next.m_scores[1] - next.m_scores[0];
        std::string leave(move.m_leave, strnlen(move.m_leave, kMoveTilesSize));
        // What the leave is worth: the own next turn, its score and the value of what it keeps,
        // while the bag lasts that long; else the rest of the game.
        double outcome = finalSpread - spreadAfter;
        bool toTheEnd = true;
        // Two turns on, the same player moves again. That turn is used only if it is an ordinary
        // move with more than 7 tiles unseen, the condition for valuing its own leave.
        if (turn + 2 < moves.size() && snapshots[turn + 2].m_unseenCount > kRackTiles &&
            (moves[turn + 2].IsPlacement() || moves[turn + 2].IsPassOrExchange()))
        {
            const CSnapshot& own = snapshots[turn + 2];
            const CMove& ownMove = moves[turn + 2];
            const std::string ownLeave(ownMove.m_leave, strnlen(ownMove.m_leave, kMoveTilesSize));
            // The opponent's reply in between is not subtracted; the means fitted per unseen count
            // take up what is common to such turns.
            outcome = ownMove.m_score + view->LeaveValue(own.m_rack[0], ownLeave, own.m_unseen);
            toTheEnd = false;
        }
        CLeaveTurn sample;
        std::map<int, double> x;
        model.Features(leave, now.m_unseen, rules, toTheEnd, &x);
        sample.m_x.assign(x.begin(), x.end());
        sample.m_residual = outcome - view->LeaveValue(now.m_rack[0], leave, now.m_unseen);
        if (now.m_boardEmpty)
            sample.m_openingTiles = move.IsPlacement() ? move.m_tileCount : 0;
        measure->m_leaves.push_back(std::move(sample));
    }
}
