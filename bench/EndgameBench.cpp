// The computer player's deeper searches with the real full word list of the program folder:
//  - the endgame move-tree search over the fixed set of endgames
//    (tests/fixtures/wordgame/endgames.txt) and over the first endgame of each of 100 seeded
//    static games: the share decided within 2 seconds, and the largest tree in nodes and
//    megabytes (the goal: 95 % within 2 s and 200 MB);
//  - the pre-endgame search over the same endgames: median and 99th percentile per move;
//  - the simulation: iterations and rollouts per second, early (more than 16 tiles unseen,
//    two-ply rollouts) and late (9 to 16 unseen, rollouts played to the end).

#include "bench/BenchSupport.h"
#include "plat/PlatProcessUsage.h"
#include "tests/wordgame/EndgameCorpus.h"
#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/RegistryValue.h"
#include "wordgame/SearchNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr uint32_t kEndgameSeeds = 100;
constexpr double kDecisionSeconds = 2.0;
constexpr int32_t kSimulationIterations = 20;

// Only the total is wanted here; the counts per tile are filled in because the call needs
// somewhere to put them.
int32_t UnseenBy(const CGameState& game, int32_t seat)
{
    uint16_t counts[kTileCodes];
    return game.GetUnseenTiles(seat, counts);
}

// The tiles unseen by the player on turn are the bag plus the other rack, so a total equal to that
// rack means an empty bag. With five tiles on the other rack, five unseen passes, while seven
// means two are still in the bag. Racks of fewer than two tiles are left out.
bool IsEndgame(const CGameState& game)
{
    const int32_t seat = game.GetSeatOnTurn();
    const size_t own = std::strlen(game.GetRack(seat));
    const size_t other = std::strlen(game.GetRack(1 - seat));
    return own >= 2 && other >= 2 && UnseenBy(game, seat) == static_cast<int32_t>(other);
}

// The first position of each seeded game between static rows that the filter keeps.
std::vector<CGameState> FirstPositions(uint32_t seeds,
                                       const std::function<bool(const CGameState&)>& keep)
{
    // Holds at most one position per seed, and fewer when some game never satisfies the filter.
    std::vector<CGameState> positions;
    for (uint32_t seed = 1; seed <= seeds; ++seed)
    {
        const int32_t ratings[2] = {2063, 2063};
        CSelfPlayGame game;
        bool taken = false;
        PlaySelfPlayGame(
            ratings, seed, &game,
            [&](const CGameState& position, int32_t)
            {
                // The callback cannot stop the game, so the flag makes it ignore every position
                // after the first match.
                if (!taken && keep(position))
                {
                    positions.push_back(position);
                    taken = true;
                }
            },
            BenchRules());
    }
    return positions;
}

// Read once and kept. If the file cannot be opened or parsed the list stays empty, which
// TreeSearch reports as an error.
const std::vector<CGameState>& FixedEndgames()
{
    static const std::vector<CGameState> endgames = []
    {
        std::vector<CGameState> positions;
        std::ifstream in(LEXAVANT_SOURCE_DIR "/tests/fixtures/wordgame/endgames.txt");
        std::vector<CEndgameCase> cases;
        if (in && ReadEndgameCorpus(in, BenchRules(), &cases))
        {
            for (const CEndgameCase& endgame : cases)
                positions.push_back(endgame.m_game);
        }
        return positions;
    }();
    return endgames;
}

// Plays the seeded games on the first call only; later callers share the result.
const std::vector<CGameState>& GameEndgames()
{
    static const std::vector<CGameState> endgames = FirstPositions(kEndgameSeeds, IsEndgame);
    return endgames;
}

// Makes a new player for one search, already set on the position for the seat on turn. Callers do
// this outside the timed part, so that no search starts with a tree left over from another
// position.
std::unique_ptr<COrvexPlayer> Player(const CGameState& game, bool quick, bool tree, bool simulate)
{
    std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(2140, 0));
    player->SetStrength(false, 1024, -1, quick, tree, simulate);
    player->SetGameState(game, BenchRules(), game.GetSeatOnTurn());
    return player;
}

// A peak for the whole process: it never falls, and it includes whatever ran before this
// benchmark.
double MaxResidentMegabytes()
{
    return static_cast<double>(PlatPeakResidentKilobytes()) / 1024.0;
}

// One iteration searches the entire set, so the time the library prints is for all endgames
// together, while the counters describe single searches.
void TreeSearch(benchmark::State& state, const std::vector<CGameState>& endgames)
{
    if (endgames.empty())
    {
        state.SkipWithError("no endgames: is the program folder built?");
        return;
    }
    int32_t decided = 0;
    int32_t searched = 0;
    int32_t mostNodes = 0;
    std::vector<double> seconds;
    for (auto _ : state)
    {
        for (const CGameState& game : endgames)
        {
            auto player = Player(game, false, true, false);
            CMove move;
            const double taken = BenchSeconds([&] { player->Think(&move, nullptr, nullptr, 1); });
            benchmark::DoNotOptimize(move);
            const COrvexSearchStats& stats = player->GetLastSearchStats();
            // Counts a search only if it was both decided and quick enough; one decided after 2.5
            // seconds adds nothing.
            decided += stats.m_treeDecided && taken <= kDecisionSeconds;
            mostNodes = std::max(mostNodes, stats.m_treeNodes);
            seconds.push_back(taken);
            ++searched;
        }
    }
    // The median and the maximum below are read by index, so the times must be in order first.
    std::sort(seconds.begin(), seconds.end());
    state.counters["endgames"] = static_cast<double>(endgames.size());
    // The divisor is the number of searches, not of endgames, so the share stays right if the set
    // is run more than once: 190 decided out of 200 gives 95.
    state.counters["decided_2s_pct"] = 100.0 * decided / searched;
    state.counters["median_ms"] = 1000 * seconds[seconds.size() / 2];
    state.counters["max_ms"] = 1000 * seconds.back();
    state.counters["most_nodes"] = mostNodes;
    // Worked out from the largest node count and the size of a node, not measured; memory the
    // nodes point to is not in it.
    state.counters["most_tree_MB"] =
        static_cast<double>(mostNodes) * sizeof(CSearchNode) / (1024.0 * 1024.0);
    state.counters["max_rss_MB"] = MaxResidentMegabytes();
}

void BM_TreeSearchFixedEndgames(benchmark::State& state)
{
    TreeSearch(state, FixedEndgames());
}
// A single iteration is fixed because it already covers the whole set.
BENCHMARK(BM_TreeSearchFixedEndgames)->Unit(benchmark::kSecond)->Iterations(1);

void BM_TreeSearchGameEndgames(benchmark::State& state)
{
    TreeSearch(state, GameEndgames());
}
BENCHMARK(BM_TreeSearchGameEndgames)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PreEndgameSearch(benchmark::State& state)
{
    // A copy, because the endgames from the games are appended and the cached list must stay as it
    // is.
    std::vector<CGameState> endgames = FixedEndgames();
    endgames.insert(endgames.end(), GameEndgames().begin(), GameEndgames().end());
    std::vector<double> seconds;
    size_t next = 0;
    for (auto _ : state)
    {
        // Takes one endgame per iteration, the fixed ones first, and wraps round. How many are
        // visited, and how often, depends on the iteration count the library settles on.
        const CGameState& game = endgames[next];
        next = (next + 1) % endgames.size();
        auto player = Player(game, true, false, false);
        CMove move;
        seconds.push_back(BenchSeconds([&] { player->Think(&move, nullptr, nullptr, 1); }));
        benchmark::DoNotOptimize(move);
    }
    state.counters["endgames"] = static_cast<double>(endgames.size());
    ReportMedianAndP99(state, seconds);
}
BENCHMARK(BM_PreEndgameSearch)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// Adds up the search's own counts and divides them by the seconds spent in Think. A rate over the
// loop's time would also include making a player for every iteration.
void Simulation(benchmark::State& state, const std::vector<CGameState>& positions)
{
    int64_t iterations = 0;
    int64_t rollouts = 0;
    double seconds = 0;
    size_t next = 0;
    for (auto _ : state)
    {
        const CGameState& game = positions[next];
        next = (next + 1) % positions.size();
        auto player = Player(game, false, false, true);
        // Must come before Think; it caps the work per move by iterations, so every position gets
        // a comparable load.
        player->SetSearchLimits({kSimulationIterations, 0});
        CMove move;
        seconds += BenchSeconds([&] { player->Think(&move, nullptr, nullptr, 1); });
        iterations += player->GetLastSearchStats().m_simulationIterations;
        rollouts += player->GetLastSearchStats().m_rollouts;
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["iterations_per_s"] = static_cast<double>(iterations) / seconds;
    state.counters["rollouts_per_s"] = static_cast<double>(rollouts) / seconds;
}

void BM_SimulationEarly(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count, and the games should be played only once. A position needs at least four
    // moves made and more than 30 tiles unseen, well clear of the late set.
    static const std::vector<CGameState> positions =
        FirstPositions(12, [](const CGameState& g)
                       { return g.GetMoveCount() >= 4 && UnseenBy(g, g.GetSeatOnTurn()) > 30; });
    Simulation(state, positions);
}
BENCHMARK(BM_SimulationEarly)->Unit(benchmark::kMillisecond)->MinTime(10.0);

void BM_SimulationLate(benchmark::State& state)
{
    static const std::vector<CGameState> positions =
        FirstPositions(12,
                       [](const CGameState& g)
                       {
                           const int32_t unseen = UnseenBy(g, g.GetSeatOnTurn());
                           // The other rack is part of the unseen count: against a rack of seven,
                           // 9 unseen leaves two tiles in the bag and 16 leaves nine. The lower
                           // bound therefore keeps the bag from being empty against such a rack.
                           return unseen > 8 && unseen <= 16;
                       });
    Simulation(state, positions);
}
BENCHMARK(BM_SimulationLate)->Unit(benchmark::kMillisecond)->MinTime(10.0);
} // namespace

BENCHMARK_MAIN();
