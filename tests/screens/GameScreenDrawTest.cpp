// The bag, the tile draw and the exchange on the game screen.
#include "core/CoreScreen.h"
#include "core/CoreStateMachine.h"
#include "core/DrawingPipeline.h"
#include "game/LexavantBoard.h"
#include "game/NetworkEngine.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "game/Rack.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysListRows.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/LocalGameStart.h"
#include "screens/NetworkSetupState.h"
#include "screens/ScreenServices.h"
#include "tests/screens/GameScreenSetup.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenLooks.h"
#include "tests/screens/ScreenQueries.h"
#include "tests/screens/ScriptedCoreNet.h"
#include "wordgame/GameController.h"
#include "wordgame/Referee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Each draw comes off the bag once: after the person's GRID and draw and the computer's answer
// the bag counts, and shows as icons, the tiles the bag holds.
TEST(GameScreenTest, TheBagShowsTheTilesLeftAfterEachDraw)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    harness.ClickAt(kCentreX, kCentreY);
    harness.Type("GRID");
    harness.Frames(2);
    harness.Key("Return");
    ASSERT_TRUE(WaitFor(harness, [] { return Shown(3); })) << "the picker";
    harness.Click(3, 101);
    COrvexGameEventHandler& game = *harness.Application().GetGameHandler();
    ASSERT_TRUE(WaitFor(
        harness, [&]
        { return RefereeGame(harness).GetMoveCount() == 2 && game.GetRequest(REQUEST_GET_MOVE); }))
        << "the computer answered and the person is asked again";
    const CGameState state = RefereeGame(harness);
    int32_t bag = 100;
    for (int32_t row = 0; row < kBoardCells; ++row)
        for (int32_t column = 0; column < kBoardCells; ++column)
            bag -= state.GetLetter(row, column) != 0 ? 1 : 0;
    for (int32_t seat = 0; seat < state.GetPlayerCount(); ++seat)
        bag -= int32_t(std::strlen(state.GetRack(seat)));
    int32_t icons = 0;
    for (int16_t icon = 1; icon <= kBagIcons; ++icon)
        icons += Shown(3, icon) ? 1 : 0;
    EXPECT_EQ(Interface(harness).GetBagCount(), bag);
    EXPECT_EQ(icons, bag);
}

// The draw lands on the person's own leave, and the rack never shows more than seven tiles
// through the draw and the computer's turn, whether it shows the computer's tiles or not.
TEST(GameScreenTest, TheRackShowsAtMostSevenTilesThroughTheComputersTurn)
{
    for (const bool showComputersTiles : {false, true})
    {
        SCOPED_TRACE(showComputersTiles ? "computer's tiles shown" : "person's tiles only");
        CScreenHarness harness;
        ASSERT_TRUE(StartSeededGame(harness, 0));
        COrvexGameEventHandler& game = *harness.Application().GetGameHandler();
        game.SetShowOrvexsTiles(showComputersTiles ? 1 : 0);
        harness.ClickAt(kCentreX, kCentreY);
        harness.Type("GRID");
        harness.Frames(2);
        harness.Key("Return");
        ASSERT_TRUE(WaitFor(harness, [] { return Shown(3); })) << "the picker";
        EXPECT_EQ(SortedRack(harness), "ikt") << "the person's leave";
        int32_t most = 0;
        harness.Click(3, 101);
        ASSERT_TRUE(WaitFor(harness,
                            [&]
                            {
                                most = std::max(most, Rack(harness).CountTiles());
                                return RefereeGame(harness).GetMoveCount() == 2 &&
                                       game.GetRequest(REQUEST_GET_MOVE);
                            }))
            << "the computer answered and the person is asked again";
        EXPECT_LE(most, 7);
        std::string rack = RefereeGame(harness).GetRack(0);
        std::replace(rack.begin(), rack.end(), '?', '{');
        std::sort(rack.begin(), rack.end());
        EXPECT_EQ(SortedRack(harness), rack);
    }
}

// The blank chooser: item 7 makes the blank a "g"; a move notification while it is open makes
// it an "a".
TEST(GameScreenTest, TheBlankChooserGivesItsLetterOrAOnANotification)
{
    for (const bool notified : {false, true})
    {
        SCOPED_TRACE(notified ? "notified" : "item 7");
        CScreenHarness harness;
        ASSERT_TRUE(StartSeededGame(harness, 0));
        CGameInterface& ui = Interface(harness);
        Rack(harness).SetTilesFromLeft("{");
        harness.Frame();
        harness.ClickAt(SlotX(harness, SlotOf(harness, '{')), kRackY);
        harness.ClickAt(kCentreX, kCentreY);
        ASSERT_TRUE(Shown(16)) << "a blank dropped on the board opens the chooser";
        EXPECT_FALSE(Board(harness).IsInputEnabled());
        if (notified)
            ui.CloseBlankChooser();
        else
            harness.Click(16, 7);
        EXPECT_FALSE(Shown(16));
        EXPECT_TRUE(Board(harness).IsBlank(kCentre, kCentre));
        EXPECT_EQ(Board(harness).GetLetter(kCentre, kCentre), notified ? 'a' : 'g');
        EXPECT_TRUE(Board(harness).IsInputEnabled());
        EXPECT_FALSE(ui.GetGameBar().IsPopupOpen());
    }
}

TEST(GameScreenTest, AnExchangeConfirmedGivesTheChosenLettersToTheReferee)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    harness.Click(2, 9);
    ASSERT_TRUE(Shown(15));
    EXPECT_FALSE(Shown(15, 1)) << "no confirm before a tile is chosen";
    harness.ClickAt(SlotX(harness, SlotOf(harness, 'k')), kRackY);
    EXPECT_TRUE(Shown(15, 1));
    harness.ClickAt(SlotX(harness, SlotOf(harness, 'd')), kRackY);
    harness.Click(15, 1);
    EXPECT_FALSE(Shown(15));
    ASSERT_TRUE(WaitFor(harness, [&] { return RefereeGame(harness).GetMoveCount() >= 1; }));
    const CGameState game = RefereeGame(harness);
    const CMove* move = game.GetMove(0);
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->IsExchange());
    EXPECT_STREQ(move->m_word, "kd");
}

TEST(GameScreenTest, PickingThreeIconsForAbcPutsCThenBThenAOnTheRack)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    CGameInterface& ui = Interface(harness);
    Rack(harness).Clear();
    ui.BeginTileDraw("abc");
    ASSERT_TRUE(WaitFor(harness, [] { return Shown(3); })) << "the picker, once the board rests";
    const int32_t bag = ui.GetBagCount();
    std::string order;
    for (int32_t pick = 0; pick < 3; ++pick)
    {
        const int16_t icon = FirstShownIcon();
        ASSERT_NE(icon, 0);
        harness.Click(3, icon);
        EXPECT_FALSE(Shown(3, icon));
        const std::string slots = SortedRack(harness);
        for (char letter : std::string("abc"))
            if (slots.find(letter) != std::string::npos && order.find(letter) == std::string::npos)
                order += letter;
    }
    EXPECT_EQ(order, "cba");
    EXPECT_EQ(ui.GetBagCount(), bag - 3);
    EXPECT_FALSE(Shown(3)) << "the last pick closes the picker";
    EXPECT_FALSE(ui.GetGameBar().IsPopupOpen());
}

// A drawn blank comes off the laid rack like any tile: while the player draws, the rack holds
// only the tiles kept, and once drawn it holds one blank, not a second faceless ghost.
TEST(GameScreenTest, ADrawnBlankArrivesOnceOnTheRack)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    CGameInterface& ui = Interface(harness);
    Rack(harness).SetTiles("de?ab");
    ui.BeginTileDraw("?ab");
    ASSERT_TRUE(WaitFor(harness, [] { return Shown(3); }));
    EXPECT_EQ(SortedRack(harness), "de") << "the drawn tiles wait in the bag";
    harness.Click(3, 101);
    EXPECT_EQ(SortedRack(harness), "abde{");
}

TEST(GameScreenTest, AnEmptyBagFinishesTheDrawWithoutThePicker)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    CGameInterface& ui = Interface(harness);
    ui.SetBagCount(0);
    ui.BeginTileDraw("ab");
    harness.Frames(30);
    EXPECT_FALSE(Shown(3));
    EXPECT_FALSE(ui.GetGameBar().IsPopupOpen());
}

// "Always draw all" draws the rest at once and marks the player, whose next game comes up on
// the board file without the picker.
TEST(GameScreenTest, AlwaysDrawAllMarksThePlayerAndTheNextGameHasNoPicker)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    CGameInterface& ui = Interface(harness);
    Rack(harness).Clear();
    ui.BeginTileDraw("abc");
    ASSERT_TRUE(WaitFor(harness, [] { return Shown(3); }));
    harness.Click(3, 102);
    EXPECT_EQ(SortedRack(harness), "abc");
    EXPECT_FALSE(Shown(3));
    CPlayerDatabase* players = harness.Application().GetPlayerDatabase();
    EXPECT_TRUE(players->GetFlagA(players->FindByName("Ada")));
    int32_t x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(ScreenItemRect(3, 1, &x, &y, &width, &height)) << "this game's file has the bag";
    ASSERT_TRUE(
        StartLocalGameAgainstComputer(harness.Application().GetStateMachine(), "Ada", kStrength));
    harness.Frames(3);
    EXPECT_FALSE(ScreenItemRect(3, 1, &x, &y, &width, &height)) << "no bag menu";
    EXPECT_TRUE(ScreenItemRect(2, 1, &x, &y, &width, &height));
}

// A cancelled exchange gives the board its input back and the bar its buttons.
TEST(GameScreenTest, ACancelledExchangeLeavesTheBoardLive)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 1000));
    harness.Click(2, 9);
    ASSERT_TRUE(Shown(15));
    EXPECT_FALSE(Board(harness).IsInputEnabled());
    harness.ClickAt(SlotX(harness, SlotOf(harness, 'k')), kRackY);
    harness.Click(15, 2);
    EXPECT_FALSE(Shown(15));
    EXPECT_TRUE(Board(harness).IsInputEnabled());
    EXPECT_FALSE(Interface(harness).GetGameBar().IsPopupOpen());
}

// With the words popup following the plays, the tile draw after a play shows it with the
// words, rather than closing it with the other popups.
TEST(GameScreenTest, TheTileDrawShowsAFollowingWordsPopup)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    CGameInterface& ui = Interface(harness);
    ui.SetWordsAutoUpdate(true);
    ui.AddPlayedWord("grid");
    ASSERT_STRNE(ui.GetWordsPlayed(), "");
    Rack(harness).Clear();
    ui.BeginTileDraw("abc");
    EXPECT_TRUE(Shown(18));
    EXPECT_EQ(ItemText(18, 1), "GRID");
}
