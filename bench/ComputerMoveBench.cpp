// Full move generation with leave valuation, as the computer player's static strategy does it,
// over a fixed corpus of mid-game positions from self-play with the real full word list (the
// program folder's): blank-free racks and racks holding a blank apart, and each blank-free rack
// with one tile turned into a blank. Each position is set on the player just before its one
// timed move, as a player waits for it. Reports per position the median, mean, 90th and 99th
// percentiles, and the moves found per second. Also the two uses that repeat generation most:
// self-play games of static players per second, and the simulation's two-ply rollouts per second on
// one thread.

#include "bench/BenchSupport.h"
#include "tools/selfplay/CgpPosition.h"
#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/RegistryValue.h"
#include "wordgame/SimulationDealer.h"
#include "wordgame/SubtractiveRng.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <numeric>
#include <string_view>
#include <vector>

namespace
{
constexpr int kCorpusGames = 24;
// Mid-game: past the opening moves, with the bag still well filled.
constexpr int kFirstMove = 4;
constexpr int kLeastUnseen = 30;

const std::vector<CBenchPosition>& Corpus()
{
    static const std::vector<CBenchPosition> corpus =
        TopRatedPositions(kCorpusGames,
                          [](const CGameState& position, int32_t seat)
                          {
                              uint16_t unseen[kTileCodes];
                              return position.GetMoveCount() >= kFirstMove &&
                                     position.GetUnseenTiles(seat, unseen) >= kLeastUnseen;
                          });
    return corpus;
}

bool HoldsBlank(const CBenchPosition& position)
{
    return std::strchr(position.game.GetRack(position.seat), kBlankTile) != nullptr;
}

std::vector<CBenchPosition> CorpusWhere(bool blank)
{
    std::vector<CBenchPosition> kept;
    for (const CBenchPosition& position : Corpus())
        if (HoldsBlank(position) == blank)
            kept.push_back(position);
    return kept;
}

const std::vector<CBenchPosition>& BlankFreeCorpus()
{
    static const std::vector<CBenchPosition> corpus = CorpusWhere(false);
    return corpus;
}

const std::vector<CBenchPosition>& BlankCorpus()
{
    static const std::vector<CBenchPosition> corpus = CorpusWhere(true);
    return corpus;
}

// The blank-free racks with their last tile turned into a blank.
const std::vector<CBenchPosition>& OneBlankCorpus()
{
    static const std::vector<CBenchPosition> corpus = []
    {
        std::vector<CBenchPosition> blanked;
        for (const CBenchPosition& position : BlankFreeCorpus())
        {
            char rack[16] = {};
            std::strncpy(rack, position.game.GetRack(position.seat), sizeof rack - 1);
            const size_t length = std::strlen(rack);
            if (length == 0)
                continue;
            rack[length - 1] = kBlankTile;
            blanked.push_back(position);
            blanked.back().game.SetRack(position.seat, rack);
        }
        return blanked;
    }();
    return corpus;
}

// Each position's static best move, the player set on the position just before it is timed.
void TimeStaticMoves(benchmark::State& state, const std::vector<CBenchPosition>& corpus)
{
    if (corpus.empty())
    {
        state.SkipWithError("no positions: is the program folder built?");
        return;
    }
    const std::unique_ptr<COrvexPlayer> player = BenchPlayer(false, false, false);
    int64_t moves = 0;
    const std::vector<double> seconds =
        TimePositionMoves(state, *player, corpus,
                          [&](COrvexPlayer& moved)
                          {
                              moves += moved.Generator().GetMovesConsidered();
                              return true;
                          });
    const double total = std::accumulate(seconds.begin(), seconds.end(), 0.0);
    state.counters["positions"] = static_cast<double>(corpus.size());
    ReportMedianAndP99(state, seconds);
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty())
    {
        state.counters["mean_ms"] = 1000 * total / static_cast<double>(sorted.size());
        state.counters["p90_ms"] = 1000 * sorted[sorted.size() * 9 / 10];
    }
    state.counters["moves_per_s"] = static_cast<double>(moves) / total;
}

void BM_StaticMoveGeneration(benchmark::State& state)
{
    TimeStaticMoves(state, BlankFreeCorpus());
}
BENCHMARK(BM_StaticMoveGeneration)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_StaticMoveGenerationBlank(benchmark::State& state)
{
    TimeStaticMoves(state, BlankCorpus());
}
BENCHMARK(BM_StaticMoveGenerationBlank)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_StaticMoveGenerationOneBlank(benchmark::State& state)
{
    TimeStaticMoves(state, OneBlankCorpus());
}
BENCHMARK(BM_StaticMoveGenerationOneBlank)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Whole games between two full-strength players that always play their static best move (the
// full word list, every move kept, no deeper search), the argument's number of games at once.
void BM_SelfPlayStaticGames(benchmark::State& state)
{
    BenchRules();
    const int32_t ratings[2] = {2100, 2100};
    CSelfPlaySeat seats[2];
    for (CSelfPlaySeat& seat : seats)
        seat.m_limits = COrvexSearchLimits{0, 0, false, false, false};
    const int32_t jobs = static_cast<int32_t>(state.range(0));
    const int32_t games = 4 * jobs;
    uint32_t seed = 1;
    int64_t played = 0;
    double seconds = 0;
    for (auto _ : state)
    {
        CMatchResult result;
        seconds += BenchSeconds([&] { PlayMatch(ratings, games, seed, jobs, &result, seats); });
        if (!result.m_error.empty())
        {
            state.SkipWithError(result.m_error.c_str());
            return;
        }
        played += result.m_games;
        seed += static_cast<uint32_t>(games / 2);
    }
    state.counters["games_per_s"] = static_cast<double>(played) / seconds;
}
BENCHMARK(BM_SelfPlayStaticGames)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// The simulation's short rollouts (the candidate, the opponent's static reply, the own static
// answer) of each corpus position's static best move, with racks dealt as the simulation does.
void BM_TwoPlyRollouts(benchmark::State& state)
{
    const std::vector<CBenchPosition>& corpus = Corpus();
    if (corpus.empty())
    {
        state.SkipWithError("no positions: is the program folder built?");
        return;
    }
    std::vector<std::unique_ptr<COrvexPlayer>> players;
    for (const CBenchPosition& position : corpus)
    {
        players.push_back(BenchPlayer(false, false, false));
        players.back()->SetGameState(position.game, BenchRules(), position.seat);
    }
    std::vector<CMove> candidates(corpus.size());
    std::vector<CSimulationDealer> dealers;
    for (size_t index = 0; index < corpus.size(); ++index)
    {
        players[index]->Think(&candidates[index], nullptr, nullptr, 1);
        uint16_t unseen[kTileCodes];
        corpus[index].game.GetUnseenTiles(corpus[index].seat, unseen);
        dealers.emplace_back(unseen, BenchRules()->m_tileLetters);
    }
    CSubtractiveRng rng(1);
    size_t next = 0;
    int64_t rollouts = 0;
    double seconds = 0;
    for (auto _ : state)
    {
        char opponentRack[CSimulationDealer::kRackTiles + 1];
        char ownDraw[CSimulationDealer::kRackTiles + 1];
        dealers[next].Deal(rng, opponentRack, ownDraw);
        float result = 0;
        seconds += BenchSeconds(
            [&]
            {
                result = players[next]->Rollout(&candidates[next], opponentRack, ownDraw, 2, false,
                                                1.0f, rng);
            });
        benchmark::DoNotOptimize(result);
        ++rollouts;
        next = (next + 1) % corpus.size();
    }
    state.counters["rollouts_per_s"] = static_cast<double>(rollouts) / seconds;
}
BENCHMARK(BM_TwoPlyRollouts)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
} // namespace

// With --write-positions FILE the program writes the corpus in the one-line position notation
// (bench/positions.cgp, for lexa bench-positions and other engines) and runs nothing.
int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--write-positions")
    {
        std::ofstream file(argv[2]);
        for (const CBenchPosition& position : Corpus())
            file << WriteCgpPosition(position.game) << '\n';
        return file ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
