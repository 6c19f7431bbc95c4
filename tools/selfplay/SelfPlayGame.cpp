/*
 * Plays games between two computer players and sums up matches of paired games. PlaySelfPlayGame
 * deals, then lets the seats move in turn until the game ends, a move is refused or the move limit
 * is reached, counting as it goes. PlayMatch spreads such games over threads, which share only a
 * counter and a preallocated array of outcomes. Once the threads are joined, one thread adds up
 * the outcomes in game order, so the floating-point sums don't depend on the number of threads.
 */
#include "tools/selfplay/SelfPlayGame.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/StartingPositions.h"
#include "wordgame/SubtractiveRng.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>

namespace
{
// No game of two players lasts this long; one that does has gone wrong.
constexpr int32_t kMostMoves = 400;

} // namespace

// Returns false with m_error set on a refused move or an overlong game. The counts and moves
// gathered so far then stay in the result, but the scores and the move count are still zero, being
// filled only after the loop.
bool PlaySelfPlayGame(const int32_t ratings[2], uint32_t seed, CSelfPlayGame* result,
                      const SelfPlayObserver& observe, CGameRules* givenRules,
                      const CSelfPlaySeat* seats)
{
    *result = CSelfPlayGame();
    // Declared before the game so that it is destroyed after it: the game works with these rules.
    CGameRulesPtr ownRules(givenRules ? nullptr : CreateStandardRulesB());
    CGameRules* const rules = givenRules ? givenRules : ownRules.get();
    // One stream serves both the deal and the later draws, so an extra or reordered draw would
    // change the rest of the game for a given seed.
    CSubtractiveRng rng(seed);
    CGameState game;
    game.Init(rules, 2);
    DealRacks(rules, &game, &rng);
    std::unique_ptr<COrvexPlayer> players[2] = {
        std::unique_ptr<COrvexPlayer>(CreateOrvexPlayer(ratings[0], 0)),
        std::unique_ptr<COrvexPlayer>(CreateOrvexPlayer(ratings[1], 0))};
    for (int32_t seat = 0; seat < 2 && seats; ++seat)
        if (seats[seat].m_limits)
            players[seat]->SetSearchLimits(*seats[seat].m_limits);
    // The evaluator that last received each seat's table. It is compared by address, so the table
    // is read again only when the generator presents a different evaluator.
    const CRackEvaluator* loaded[2] = {};
    while (!game.IsGameOver())
    {
        if (game.GetMoveCount() >= kMostMoves)
        {
            result->m_error = "the game did not end";
            return false;
        }
        // The seat follows from the parity of the record count: 0, 2, 4 are seat 0's turns, 1, 3,
        // 5 seat 1's.
        const int32_t seat = game.GetMoveCount() % 2;
        if (observe)
            observe(game, seat);
        COrvexPlayer& player = *players[seat];
        player.SetGameState(game, rules, seat);
        COrvexMoveGenerator& generator = player.Generator();
        // Checked on every turn, after SetGameState and before GetMove, so that the move is chosen
        // with the seat's own table even if the evaluator has changed.
        if (seats && !seats[seat].m_rackTable.empty() && generator.GetEvaluator() != loaded[seat])
        {
            std::istringstream text(seats[seat].m_rackTable);
            generator.GetEvaluator()->ReplaceTables(text,
                                                    "rack table of seat " + std::to_string(seat));
            loaded[seat] = generator.GetEvaluator();
        }
        CMove move;
        player.GetMove(&move, nullptr, nullptr);
        // DoMove gets a copy it may alter, so the error text below can still show the move as the
        // player chose it.
        CMove applied = move;
        const int32_t code = game.DoMove(&applied, nullptr);
        if (code != 0)
        {
            char text[256];
            result->m_error = std::string("refused ") + std::to_string(code) + ": " +
                              FormatMove(text, move, false);
            return false;
        }
        game.RefillRack(rng);
        // The statistics and the move text come from the game's own record, not from the player's
        // move.
        const CMove& stored = *game.GetMove(game.GetMoveCount() - 1);
        if (stored.m_line >= 0 && stored.m_tileCount >= 7)
            ++result->m_bingos[seat];
        ++result->m_turns[seat];
        if (stored.IsPassOrExchange())
            ++result->m_passesAndExchanges[seat];
        char text[256];
        result->m_moves.push_back(FormatMove(text, stored, false));
    }
    result->m_moveCount = game.GetMoveCount();
    for (int32_t seat = 0; seat < 2; ++seat)
        result->m_scores[seat] = game.GetPlayerScore(seat);
    return true;
}

// Returns false if some game failed, but the other games are still played and the totals are still
// filled in.
bool PlayMatch(const int32_t ratings[2], int32_t games, uint32_t seed, int32_t jobs,
               CMatchResult* result, const CSelfPlaySeat* seats)
{
    *result = CMatchResult();
    // Sized before the threads start and never resized, so each thread can write its own games'
    // elements without a lock. A negative count gives an empty array.
    std::vector<CSelfPlayGame> played(static_cast<size_t>(std::max(games, 0)));
    std::atomic<int32_t> next{0};
    auto work = [&]
    {
        // The atomic increment hands each game number to one thread; a thread stops at the first
        // number past the end.
        for (int32_t game = next++; game < games; game = next++)
        {
            // The second game of a pair swaps the seats.
            const bool swapped = game % 2 == 1;
            const int32_t seated[2] = {swapped ? ratings[1] : ratings[0],
                                       swapped ? ratings[0] : ratings[1]};
            CSelfPlaySeat seatedSettings[2];
            if (seats)
            {
                seatedSettings[0] = seats[swapped ? 1 : 0];
                seatedSettings[1] = seats[swapped ? 0 : 1];
            }
            // Played apart and moved in at the end: the outcomes lie side by side, and one
            // written move by move would share its cache lines with other threads' games.
            CSelfPlayGame outcome;
            // Halving gives both games of a pair one seed: games 4 and 5 both use seed + 2. With
            // null rules each game makes its own, so threads share none.
            PlaySelfPlayGame(seated, seed + static_cast<uint32_t>(game / 2), &outcome, {}, nullptr,
                             seats ? seatedSettings : nullptr);
            // Turned back from seat order to player order, so index 0 is the first player in both
            // games. The move list stays in playing order.
            if (swapped)
            {
                std::swap(outcome.m_scores[0], outcome.m_scores[1]);
                std::swap(outcome.m_bingos[0], outcome.m_bingos[1]);
                std::swap(outcome.m_turns[0], outcome.m_turns[1]);
                std::swap(outcome.m_passesAndExchanges[0], outcome.m_passesAndExchanges[1]);
            }
            played[static_cast<size_t>(game)] = std::move(outcome);
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: jobs of 4 starts three threads, 1 or less
    // none.
    for (int32_t job = 1; job < std::max(jobs, 1); ++job)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();

    result->m_games = games;
    std::vector<double> pairSpreads;
    int64_t turns[2] = {};
    int64_t passesAndExchanges[2] = {};
    for (int32_t game = 0; game < games; ++game)
    {
        const CSelfPlayGame& outcome = played[static_cast<size_t>(game)];
        // Keeps the error of the lowest-numbered failed game, whichever thread finished first.
        if (!outcome.m_error.empty() && result->m_error.empty())
            result->m_error = "game " + std::to_string(game) + ": " + outcome.m_error;
        const int32_t spread = outcome.m_scores[0] - outcome.m_scores[1];
        result->m_wins[0] += spread > 0 ? 1.0 : spread == 0 ? 0.5 : 0.0;
        result->m_wins[1] += spread < 0 ? 1.0 : spread == 0 ? 0.5 : 0.0;
        for (int seat = 0; seat < 2; ++seat)
        {
            result->m_meanScore[seat] += outcome.m_scores[seat];
            result->m_bingosPerGame[seat] += outcome.m_bingos[seat];
            turns[seat] += outcome.m_turns[seat];
            passesAndExchanges[seat] += outcome.m_passesAndExchanges[seat];
        }
        result->m_meanSpread += spread;
        // An even game opens a pair and the odd one averages into it: spreads of 30 and -10 leave
        // 10. With an odd number of games the last spread stands alone.
        if (game % 2 == 0)
            pairSpreads.push_back(spread);
        else
            pairSpreads.back() = (pairSpreads.back() + spread) / 2;
    }
    if (games > 0)
    {
        result->m_meanSpread /= games;
        for (int seat = 0; seat < 2; ++seat)
        {
            result->m_meanScore[seat] /= games;
            result->m_bingosPerGame[seat] /= games;
            // The floor of 1 avoids dividing by zero when a player had no turns.
            result->m_passExchangeShare[seat] =
                static_cast<double>(passesAndExchanges[seat]) /
                static_cast<double>(std::max<int64_t>(turns[seat], 1));
        }
    }
    // The error of the mean spread is taken over the pairs, whose two games share a deal.
    if (pairSpreads.size() >= 2)
    {
        double mean = 0;
        for (double spread : pairSpreads)
            mean += spread;
        mean /= static_cast<double>(pairSpreads.size());
        double squares = 0;
        for (double spread : pairSpreads)
            squares += (spread - mean) * (spread - mean);
        const double n = static_cast<double>(pairSpreads.size());
        // Sample variance over n, then the root: pair spreads 10, 20, 30 give squares of 200, and
        // 200 / 2 / 3 has a root of about 5.77.
        result->m_spreadError = std::sqrt(squares / (n - 1) / n);
    }
    return result->m_error.empty();
}
