// Full move generation with leave valuation, as the computer player's static strategy does it,
// over a fixed corpus of mid-game positions from self-play with the real full word list (the
// program folder's). Reports per position the median and the 99th percentile, and the moves
// found per second.

#include "bench/BenchSupport.h"
#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/RegistryValue.h"

#include <benchmark/benchmark.h>

#include <memory>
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

void BM_StaticMoveGeneration(benchmark::State& state)
{
    const std::vector<CBenchPosition>& corpus = Corpus();
    if (corpus.empty())
    {
        state.SkipWithError("no positions: is the program folder built?");
        return;
    }
    const std::vector<std::unique_ptr<COrvexPlayer>> players =
        AttachPlayers(corpus, false, false, false);
    int64_t moves = 0;
    const std::vector<double> seconds = TimePlayerMoves(state, players,
                                                        [&](COrvexPlayer& player)
                                                        {
                                                            moves += player.GetMovesConsidered();
                                                            return true;
                                                        });
    double total = 0;
    for (double time : seconds)
        total += time;
    state.counters["positions"] = static_cast<double>(corpus.size());
    ReportMedianAndP99(state, seconds);
    state.counters["moves_per_s"] = static_cast<double>(moves) / total;
}
BENCHMARK(BM_StaticMoveGeneration)->Unit(benchmark::kMillisecond)->MinTime(3.0);
} // namespace

BENCHMARK_MAIN();
