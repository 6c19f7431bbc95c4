// The challenge button looks usable exactly when a click on it challenges something.

#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "screens/ScreenServices.h"
#include "tests/screens/GameScreenSetup.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenLooks.h"
#include "tests/screens/ScreenQueries.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
constexpr int16_t kGameBar = 2;
constexpr int16_t kShuffleButton = 5;
constexpr int16_t kChallengeButton = 8;
constexpr int16_t kPassButton = 12;
constexpr int64_t kUsableWarmth = 50;

// How warm the button is drawn, from the screen's pixels: the usable picture is warm wood, the
// unusable one grey.
int64_t Warmth(CScreenHarness& harness, int16_t button)
{
    int32_t left = 0, top = 0, width = 0, height = 0;
    if (!ScreenItemRect(kGameBar, button, &left, &top, &width, &height) || width <= 0)
        return -999;
    return AverageWarmth(ScreenPart(harness, left, top, width, height));
}

// Against the computer the button is drawn unusable on the person's turn (a computer's play is
// never challenged) and while the computer thinks, with the pointer resting on it too.
TEST(ChallengeButtonTest, AgainstTheComputerItIsDrawnUnusableOnBothTurns)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 600000));
    COrvexGameEventHandler& game = *harness.Application().GetGameHandler();
    int32_t x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(ScreenItemRect(kGameBar, kChallengeButton, &x, &y, &width, &height));
    harness.Frames(5);
    EXPECT_LT(Warmth(harness, kChallengeButton), kUsableWarmth) << "on the person's turn";
    harness.Click(kGameBar, kPassButton);
    ASSERT_TRUE(harness.FramesUntil([&] { return game.GetCurrentPlayer() == 1; }, 3000));
    harness.MoveTo(x + width / 2, y + height / 2);
    harness.Frames(5);
    EXPECT_FALSE(Shown(kGameBar, kChallengeButton));
    EXPECT_LT(Warmth(harness, kChallengeButton), kUsableWarmth) << "while the computer thinks";
    EXPECT_GT(Warmth(harness, kShuffleButton), kUsableWarmth) << "beside a usable button";
}
} // namespace
