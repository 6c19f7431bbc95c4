// Speed of the board screen on the program folder (SDL's dummy video driver unless told
// otherwise), in a game of a person against the computer: entering the screen (its menu file
// loaded, the game shown and the first frame drawn) and an idle frame of it; and the start-up
// that comes before it, from nothing to the main menu's first frame (the game objects with
// their tile set and pictures made). Goals: entering in 150 ms or less, an idle frame in 1 ms
// or less.

#include "core/CoreStateMachine.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "screens/InterfaceStateIds.h"
#include "screens/LocalGameStart.h"
#include "tests/screens/ScreenHarness.h"
#include "wordgame/GameController.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace
{
constexpr int32_t kComputerStrength = 20;
constexpr int32_t kSettleFrames = 200;

// One harness for every benchmark: its game waits for the person, who moves first with the
// seeded deal, so nothing changes between the frames measured. It is taken down before the
// program ends, while the engine's process-wide state its threads wait on still exists.
std::unique_ptr<CScreenHarness> g_harness;

void Headless()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LEXAVANT_HEADLESS", "1", 0);
}

CScreenHarness* BoardScreen()
{
    if (g_harness)
        return g_harness->State() == INTERFACE_GAME ? g_harness.get() : nullptr;
    Headless();
    g_harness = std::make_unique<CScreenHarness>();
    if (!g_harness->StartAtMainMenu())
        return nullptr;
    g_harness->Application().GetGameHandler()->GetGameController()->SeedGenerator(1);
    if (!StartLocalGameAgainstComputer(g_harness->Application().GetStateMachine(), "Ada",
                                       kComputerStrength))
        return nullptr;
    g_harness->Frames(kSettleFrames);
    return g_harness->State() == INTERFACE_GAME ? g_harness.get() : nullptr;
}

// Runs before the board benchmarks make their harness: one engine at a time.
void BM_StartToMainMenu(benchmark::State& state)
{
    Headless();
    for (auto _ : state)
    {
        // Timed by hand so that taking the engine down again is not counted.
        CScreenHarness harness;
        const auto start = std::chrono::steady_clock::now();
        const bool started = harness.StartAtMainMenu();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!started)
        {
            state.SkipWithError("the main menu did not come up");
            return;
        }
    }
}
BENCHMARK(BM_StartToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EnterBoardScreen(benchmark::State& state)
{
    CScreenHarness* harness = BoardScreen();
    if (!harness)
    {
        state.SkipWithError("the board screen did not come up");
        return;
    }
    for (auto _ : state)
    {
        harness->Request(INTERFACE_GAME, CORE_TRANSITION_CHANGE);
        harness->Frame();
    }
    harness->Frames(kSettleFrames);
}
BENCHMARK(BM_EnterBoardScreen)->Unit(benchmark::kMillisecond);

void BM_IdleBoardScreenFrame(benchmark::State& state)
{
    CScreenHarness* harness = BoardScreen();
    if (!harness)
    {
        state.SkipWithError("the board screen did not come up");
        return;
    }
    for (auto _ : state)
        harness->Frame();
}
BENCHMARK(BM_IdleBoardScreenFrame)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_harness.reset();
    return 0;
}
