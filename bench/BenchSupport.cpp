/*
 * Supplies benchmarks with positions, players and timings that share one cached set of rules.
 * Positions come from replaying seeded games through a filter; a player is then set on each in
 * turn, and only its Think call is timed. The collected seconds end up as percentile counters on
 * the benchmark state.
 */
#include "bench/BenchSupport.h"

#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/GameRules.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/RegistryValue.h"

#include <algorithm>
#include <chrono>

CGameRules* BenchRules()
{
    static const CGameRulesPtr rules = []
    {
        // Set before the rules are created, so that their creation already sees the build's
        // folder.
        SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
        return CGameRulesPtr(CreateStandardRulesB());
    }();
    return rules.get();
}

std::vector<CBenchPosition>
TopRatedPositions(uint32_t games,
                  const std::function<bool(const CGameState& game, int32_t seat)>& keep)
{
    std::vector<CBenchPosition> positions;
    // This default belongs to the class and not to one player, so it is put back after the games;
    // otherwise the cap would outlast them.
    COrvexPlayer::SetDefaultSearchLimits({4, 50});
    for (uint32_t seed = 1; seed <= games; ++seed)
    {
        const int32_t ratings[2] = {2140, 2140};
        CSelfPlayGame game;
        PlaySelfPlayGame(
            ratings, seed, &game,
            [&](const CGameState& position, int32_t seat)
            {
                // Position and seat are stored by value, as the game moves on after the callback
                // returns.
                if (keep(position, seat))
                    positions.push_back({position, seat});
            },
            BenchRules());
    }
    COrvexPlayer::SetDefaultSearchLimits({});
    return positions;
}

std::unique_ptr<COrvexPlayer> BenchPlayer(bool quickEndgame, bool treeEndgame, bool simulate)
{
    std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(2140, 0));
    player->SetStrength(false, 1024, -1, quickEndgame, treeEndgame, simulate);
    return player;
}

double BenchSeconds(const std::function<void()>& work)
{
    const auto begin = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

std::vector<double> TimePositionMoves(benchmark::State& state, COrvexPlayer& player,
                                      const std::vector<CBenchPosition>& positions,
                                      const std::function<bool(COrvexPlayer& player)>& check)
{
    // There must be at least one position: back() and the modulo below both depend on it.
    std::vector<double> seconds;
    // One move untimed, so that what a run makes once (the word tables) is made.
    player.SetGameState(positions.back().game, BenchRules(), positions.back().seat);
    CMove warmUp;
    player.Think(&warmUp, nullptr, nullptr, 1);
    size_t next = 0;
    for (auto _ : state)
    {
        const CBenchPosition& position = positions[next];
        next = (next + 1) % positions.size();
        player.SetGameState(position.game, BenchRules(), position.seat);
        CMove best;
        // Only Think runs inside the timed lambda; setting the position stays outside it.
        seconds.push_back(BenchSeconds([&] { player.Think(&best, nullptr, nullptr, 1); }));
        benchmark::DoNotOptimize(best);
        if (!check(player))
            break;
    }
    return seconds;
}

void ReportMedianAndP99(benchmark::State& state, std::vector<double> seconds)
{
    if (seconds.empty())
        return;
    std::sort(seconds.begin(), seconds.end());
    // For 200 sorted times the median is element 100, the upper of the middle two, and the 99th
    // percentile is element 198.
    state.counters["median_ms"] = 1000 * seconds[seconds.size() / 2];
    state.counters["p99_ms"] =
        1000 * seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)];
}
