// The two-ply look-ahead per move over the static generator's corpus games (self-play with the
// real full word list of the program folder), at every position where it applies: 8 to 16 tiles
// unseen by the seat on turn. Reports the median and the 99th percentile per move.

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
// The games of the static generator's benchmark.
constexpr int kCorpusGames = 24;
constexpr int kLeastUnseen = 8;
constexpr int kMostUnseen = 16;

const std::vector<CBenchPosition>& Corpus()
{
    static const std::vector<CBenchPosition> corpus =
        TopRatedPositions(kCorpusGames,
                          [](const CGameState& position, int32_t seat)
                          {
                              uint16_t unseen[kTileCodes];
                              const int32_t count = position.GetUnseenTiles(seat, unseen);
                              return count >= kLeastUnseen && count <= kMostUnseen;
                          });
    return corpus;
}

void BM_LookAhead(benchmark::State& state)
{
    const std::vector<CBenchPosition>& corpus = Corpus();
    if (corpus.empty())
    {
        state.SkipWithError("no positions: is the program folder built?");
        return;
    }
    // Row 1 of the ladder: full strength, look-ahead instead of simulation.
    const std::unique_ptr<COrvexPlayer> player = BenchPlayer(false, true, false);
    const std::vector<double> seconds =
        TimePositionMoves(state, *player, corpus,
                          [&](COrvexPlayer& player)
                          {
                              if (player.GetLastStrategy() == EOrvexStrategy::LookAhead)
                                  return true;
                              state.SkipWithError("a corpus position did not look ahead");
                              return false;
                          });
    if (state.error_occurred())
        return;
    state.counters["positions"] = static_cast<double>(corpus.size());
    ReportMedianAndP99(state, seconds);
}
BENCHMARK(BM_LookAhead)->Unit(benchmark::kMillisecond)->MinTime(3.0);
} // namespace

BENCHMARK_MAIN();
