// The cost of recording a finished game, with few and with many games already recorded: an
// append writes only the new record and its index entry, so the two stay the same. Goal: the
// append after 1,000 records costs no more than twice the append after 10.
#include "game/GameDatabase.h"
#include "tests/support/TemporaryFolder.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace
{
void BM_AppendGame(benchmark::State& state)
{
    const std::unique_ptr<CGameRules> rules(CreateStandardRulesB());
    CGameState game;
    game.Init(rules.get(), 1);
    std::ifstream in(LEXAVANT_SOURCE_DIR "/tests/fixtures/wordgame/game-endgame.txt",
                     std::ios::binary);
    if (!game.Load(in))
    {
        state.SkipWithError("the recorded game does not load");
        return;
    }
    CTemporaryFolder folder;
    CGameDatabase records;
    if (!records.Open(folder.File("GameDatabase.dat").c_str()))
    {
        state.SkipWithError("the game records do not open");
        return;
    }
    for (int64_t record = 0; record < state.range(0); ++record)
        records.AppendGame(game);
    for (auto _ : state)
        benchmark::DoNotOptimize(records.AppendGame(game));
    state.counters["records"] = double(records.GetRecordCount());
}
BENCHMARK(BM_AppendGame)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
