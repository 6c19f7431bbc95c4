/*
 * Plays one round of self-play with a table and derives the next table from the outcomes. Worker
 * threads measure the games of a block, then a single thread adds the measures up in game order
 * into a least-squares system for the changes of the leave values. The opening values come from
 * what those changes leave unexplained, so they can be worked out only after the system is solved.
 * The timing tables are filled last, from the positions gathered over all blocks.
 */
#include "tools/mkrack/RackCalibration.h"

#include "tools/mkrack/RackGameMeasure.h"
#include "tools/mkrack/RackLeaveModel.h"
#include "tools/mkrack/RackLeaveTerms.h"
#include "tools/mkrack/RackTimingFit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
// Pseudo-openings that pull a sparse opening length towards the average opening.
constexpr double kFirstPrior = 200;
// Games are measured in blocks, in game order, so that the sums do not depend on the threads.
constexpr int32_t kBlockGames = 500;
} // namespace

CRackTableValues CalibrateRound(const CRackTableValues& table, const CCalibrationRound& round,
                                CCalibrationReport* report)
{
    *report = CCalibrationReport();
    CGameRulesPtr rules(CreateStandardRulesB());
    const CLeaveModel model(table, *rules);
    const int n = model.Dimension();
    // An n by n matrix stored row by row; the sums over all turns go into it directly, so the
    // leave turns themselves need not be kept.
    std::vector<double> normal(static_cast<size_t>(n) * n);
    std::vector<double> right(static_cast<size_t>(n));
    std::vector<int64_t> support(static_cast<size_t>(n));
    std::vector<CLeaveTurn> openings;
    std::vector<CTimingPosition> timing;
    double squares = 0;
    CSelfPlaySeat seats[2];
    seats[0].m_rackTable = seats[1].m_rackTable = WriteRackTable(table, {});

    for (int32_t first = 0; first < round.m_games; first += kBlockGames)
    {
        const int32_t count = std::min(kBlockGames, round.m_games - first);
        std::vector<CGameMeasure> measures(static_cast<size_t>(count));
        // Hands out each game of the block once. A thread writes only to the slot of its own game,
        // so measures needs no lock.
        std::atomic<int32_t> nextGame{0};
        std::string failure;
        std::atomic<bool> failed{false};
        auto work = [&]
        {
            // Each thread has its own rules and table view, while the model is shared by all.
            CGameRulesPtr ownRules(CreateStandardRulesB());
            CTableView view(table, seats[0].m_rackTable, ownRules.get());
            for (int32_t game = nextGame++; game < count && !failed; game = nextGame++)
            {
                try
                {
                    MeasureGame(round.m_rating, round.m_seed + static_cast<uint32_t>(first + game),
                                model, seats, *ownRules, &view,
                                &measures[static_cast<size_t>(game)]);
                }
                catch (const std::exception& error)
                {
                    // exchange returns the old value, so only the first failing thread writes the
                    // text; it is read after the joins. The other threads stop before their next
                    // game.
                    if (!failed.exchange(true))
                        failure = error.what();
                }
            }
        };
        std::vector<std::thread> threads;
        // Starts at 1 because the calling thread works too: 4 jobs mean 3 extra threads.
        for (int32_t job = 1; job < std::max(round.m_jobs, 1); ++job)
            threads.emplace_back(work);
        work();
        for (std::thread& thread : threads)
            thread.join();
        if (failed)
            throw std::runtime_error(failure);
        // Floating-point sums depend on the order of adding, so they are formed here and not in
        // the threads.
        for (const CGameMeasure& measure : measures)
        {
            report->m_turns += measure.m_turns;
            report->m_passesAndExchanges += measure.m_passesAndExchanges;
            for (const CLeaveTurn& turn : measure.m_leaves)
            {
                squares += turn.m_residual * turn.m_residual;
                for (const auto& [i, xi] : turn.m_x)
                {
                    right[static_cast<size_t>(i)] += xi * turn.m_residual;
                    // Only patterns, whose indexes come before the model's other terms, gather
                    // support, and only from turns where their factor is at least 1.
                    if (i < model.PatternCount() && xi >= 1)
                        ++support[static_cast<size_t>(i)];
                    for (const auto& [j, xj] : turn.m_x)
                    {
                        // Fills the upper triangle only, as the matrix is symmetric; the entries
                        // below the diagonal stay 0.
                        if (j >= i)
                            normal[static_cast<size_t>(i) * n + j] += xi * xj;
                    }
                }
                if (turn.m_openingTiles >= 0)
                    openings.push_back(turn);
            }
            report->m_leaveTurns += static_cast<int64_t>(measure.m_leaves.size());
            timing.insert(timing.end(), measure.m_timing.begin(), measure.m_timing.end());
        }
    }
    const std::vector<double> change = SolveRidge(normal, right, n, model);
    CRackTableValues next = model.Apply(change, support);

    // Openings: what is left of their outcome once the fitted leave values are taken off.
    CMeanCell lengths[8];
    for (const CLeaveTurn& turn : openings)
    {
        double left = turn.m_residual;
        for (const auto& [i, xi] : turn.m_x)
            left -= xi * change[static_cast<size_t>(i)];
        // Openings of 7 or more tiles share the last cell.
        lengths[std::min(turn.m_openingTiles, 7)].Add(left);
    }
    for (int tiles = 0; tiles < 8; ++tiles)
        next.m_first[tiles] = ClampTableValue(
            lengths[tiles].m_sum / (static_cast<double>(lengths[tiles].m_count) + kFirstPrior));

    FillTimingTables(timing, &next);
    report->m_timingPositions = static_cast<int64_t>(timing.size());
    if (report->m_leaveTurns > 0)
        report->m_residual = std::sqrt(squares / static_cast<double>(report->m_leaveTurns));
    return next;
}
