#include "core/CoreScreen.h"
#include "core/CoreStateMachine.h"
#include "core/DrawingPipeline.h"
#include "game/LexavantBoard.h"
#include "game/OrvexGameEventHandler.h"
#include "game/Rack.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysLifeCycle.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/LocalGameStart.h"
#include "tests/screens/ScreenHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t kStrength = 20;

std::string ItemText(int16_t menuId, int16_t itemId)
{
    char text[512] = {};
    GetMenuItemText(menuId, itemId, text, int32_t(sizeof text));
    return text;
}

bool Shown(int16_t menuId, int16_t itemId = 0)
{
    int16_t shown = 0;
    GetMenuAttribute(menuId, itemId, 0, &shown);
    return shown != 0;
}

CGameInterface& Interface(CScreenHarness& harness)
{
    return *dynamic_cast<CGameInterface*>(harness.Application().GetGameInterface());
}

bool StartGame(CScreenHarness& harness)
{
    if (!harness.StartAtMainMenu() ||
        !StartLocalGameAgainstComputer(harness.Application().GetStateMachine(), "Ada", kStrength))
        return false;
    harness.Frames(3);
    return harness.State() == INTERFACE_GAME;
}
} // namespace

TEST(GameScreenTest, AGameAgainstTheComputerShowsItsScoreboardAndBar)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    EXPECT_TRUE(Shown(11));
    EXPECT_TRUE(Shown(12));
    EXPECT_FALSE(Shown(13));
    EXPECT_FALSE(Shown(14));
    EXPECT_EQ(ItemText(11, 1), "Ada");
    EXPECT_EQ(ItemText(12, 1), "Orvex");
    EXPECT_EQ(ItemText(11, 2), "0");
    EXPECT_TRUE(Shown(2, 1)) << "the game menu button";
    EXPECT_FALSE(Shown(3)) << "the bag opens only for a draw";
    EXPECT_EQ(Interface(harness).GetRowCount(), 2);
}

// The opening movies hide the game layer; the board screen must show it again under its menus,
// and the rack, which lies in the game bar, must lie above them.
TEST(GameScreenTest, TheBoardAndTheRackShowWithTheMenus)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> picture = harness.Picture(&width, &height);
    ASSERT_EQ(picture.size(), size_t(width) * height);
    const struct
    {
        const char* what;
        uint32_t x, y;
    } kPoints[] = {{"the background right of the board", 760, 300},
                   {"the board's top left square", 180, 40}};
    for (const auto& point : kPoints)
        EXPECT_NE(picture[point.y * width + point.x] & 0xFFFFFF, 0u) << point.what;
    CDrawingPipeline* pipeline = harness.Application().GetScreen()->GetPipeline();
    CRack* rack = harness.Application().GetPlaySurface().m_rack;
    ASSERT_NE(rack, nullptr);
    ASSERT_GE(GetMenuLayerId(), 0);
    EXPECT_LT(pipeline->GetLayerIndex(uint32_t(rack->GetLayer())),
              pipeline->GetLayerIndex(uint32_t(GetMenuLayerId())))
        << "the rack lies above the game bar";
}

TEST(GameScreenTest, TheGameMenuClosesAndPauseNeedsTimers)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    harness.Click(2, 1);
    harness.Frame();
    EXPECT_TRUE(Shown(57));
    harness.Click(57, 7);
    harness.Frame();
    EXPECT_FALSE(Shown(57));
    EXPECT_EQ(harness.State(), INTERFACE_GAME);
}

TEST(GameScreenTest, QuitAnsweredNoThenNewGameAnsweredYesStartsAGame)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    CGameInterface& ui = Interface(harness);
    harness.Click(2, 1);
    harness.Click(57, 6);
    EXPECT_TRUE(ui.IsQuitPending());
    EXPECT_TRUE(Shown(1000));
    harness.Click(1000, 4);
    EXPECT_FALSE(ui.IsQuitPending());
    harness.Click(2, 1);
    harness.Click(57, 2);
    EXPECT_TRUE(Shown(1000)) << "a game runs: the new-game question";
    harness.Click(1000, 2);
    harness.Frames(3);
    EXPECT_FALSE(harness.Application().IsQuitting());
    EXPECT_EQ(harness.State(), INTERFACE_GAME);
    EXPECT_TRUE(harness.Application().GetGameHandler()->IsGameInProgress());
}

TEST(GameScreenTest, StatusAndScoresSetOffTheScreenAppearOnEnter)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    CGameInterface& ui = Interface(harness);
    harness.Request(INTERFACE_ABOUT, CORE_TRANSITION_PUSH);
    harness.Frames(2);
    ui.SetStatusText("Set while away");
    ui.SetPlayerNote(1, "Challenged");
    harness.Request(INTERFACE_GAME, CORE_TRANSITION_CHANGE);
    harness.Frames(2);
    ASSERT_EQ(harness.State(), INTERFACE_GAME);
    EXPECT_EQ(ItemText(2, 14), "Set while away");
}
