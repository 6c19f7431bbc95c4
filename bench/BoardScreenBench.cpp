// Speed of the board screen on the program folder (SDL's dummy video driver unless told
// otherwise), in a game of a person against the computer: entering the screen (its menu file
// loaded, the game shown and the first frame drawn) and an idle frame of it. Goals: entering
// in 150 ms or less, an idle frame in 1 ms or less.

#include "core/CoreStateMachine.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "screens/InterfaceStateIds.h"
#include "screens/LocalGameStart.h"
#include "tests/screens/ScreenHarness.h"
#include "wordgame/GameController.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
constexpr int32_t kComputerStrength = 20;
constexpr int32_t kSettleFrames = 200;

// One harness for every benchmark: its game waits for the person, who moves first with the
// seeded deal, so nothing changes between the frames measured.
CScreenHarness* BoardScreen()
{
    static CScreenHarness* harness = []() -> CScreenHarness*
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LEXAVANT_HEADLESS", "1", 0);
        auto* made = new CScreenHarness();
        if (!made->StartAtMainMenu())
            return nullptr;
        made->Application().GetGameHandler()->GetGameController()->SeedGenerator(1);
        if (!StartLocalGameAgainstComputer(made->Application().GetStateMachine(), "Ada",
                                           kComputerStrength))
            return nullptr;
        made->Frames(kSettleFrames);
        return made->State() == INTERFACE_GAME ? made : nullptr;
    }();
    return harness;
}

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

BENCHMARK_MAIN();
