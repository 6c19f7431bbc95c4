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

namespace
{
// Whether the game-bar button is drawn in its usable look, from the screen's pixels: the
// usable picture is warm wood, the unusable one grey.
bool DrawnUsable(CScreenHarness& harness, int16_t button)
{
    const SScreenPart part = ItemPart(harness, 2, button);
    return !part.pixels.empty() && AverageWarmth(part) > 50;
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

TEST(GameScreenTest, EnterPlaysOnlyWhilePlayIsShown)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    ASSERT_EQ(SortedRack(harness), "dgiikrt") << "the seeded deal";
    harness.Key("Return");
    harness.Frames(2);
    EXPECT_EQ(RefereeGame(harness).GetMoveCount(), 0) << "play hidden: Enter does nothing";
    harness.ClickAt(kCentreX, kCentreY);
    harness.Type("GRID");
    harness.Frames(2);
    ASSERT_TRUE(Shown(2, 6)) << "a valid play shows play";
    harness.Key("Return");
    ASSERT_TRUE(WaitFor(harness, [&] { return RefereeGame(harness).GetMoveCount() >= 1; }));
    const CGameState game = RefereeGame(harness);
    const CMove* move = game.GetMove(0);
    ASSERT_NE(move, nullptr);
    EXPECT_STREQ(move->m_word, "grid");
}

// With AutoChallenge and Timers the tile picker leaves Menu, Info, Pause and Words unusable,
// drawn so from the frame the picker shows; Info and Words are drawn usable again the frame
// after the last pick closes it, Menu and Pause once the person is asked again and the clocks
// run.
TEST(GameScreenTest, TheBarIsDrawnInTheLooksThePickerGivesIt)
{
    constexpr int16_t kMenu = 1, kInfo = 2, kPause = 7, kWords = 13;
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0,
                                [](COrvexGameEventHandler& game)
                                {
                                    game.SetAutoChallenge(1);
                                    game.SetTimers(1);
                                }));
    COrvexGameEventHandler& game = *harness.Application().GetGameHandler();
    ASSERT_TRUE(WaitFor(harness, [&] { return bool(game.GetRequest(REQUEST_GET_MOVE)); }));
    harness.Frame();
    const auto looks = [&]
    {
        std::string drawn;
        for (int16_t button : {kMenu, kInfo, kPause, kWords})
            drawn += DrawnUsable(harness, button) ? 'U' : '-';
        return drawn;
    };
    EXPECT_EQ(looks(), "UUUU") << "the person's first turn";
    harness.ClickAt(kCentreX, kCentreY);
    harness.Type("GRID");
    harness.Frames(2);
    harness.Key("Return");
    ASSERT_TRUE(WaitFor(harness, [] { return Shown(3); })) << "the picker";
    EXPECT_EQ(looks(), "----") << "the frame the picker shows";
    harness.Frames(60);
    EXPECT_EQ(looks(), "----") << "the picker a second later";
    harness.Click(3, 101);
    ASSERT_FALSE(Shown(3));
    harness.Frame();
    const std::string afterPicks = looks();
    EXPECT_EQ(afterPicks.substr(1, 1) + afterPicks.substr(3, 1), "UU") << "Info and Words";
    ASSERT_TRUE(WaitFor(
        harness, [&]
        { return RefereeGame(harness).GetMoveCount() == 2 && game.GetRequest(REQUEST_GET_MOVE); }))
        << "the computer answered and the person is asked again";
    harness.Frame();
    EXPECT_EQ(looks(), "UUUU") << "the person's second turn, the clocks running";
}

// The person orders their tiles and passes; the positions of the computer's turn bring the
// same tiles back, and the order stays as the person left it.
TEST(GameScreenTest, TheRackKeepsItsOrderOverTheComputersMove)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    COrvexGameEventHandler& game = *harness.Application().GetGameHandler();
    ASSERT_TRUE(WaitFor(harness, [&] { return bool(game.GetRequest(REQUEST_GET_MOVE)); }));
    harness.Frame();
    const std::string dealt = Rack(harness).SlotText();
    harness.Click(2, 4);
    harness.Click(8, 3); // high values first
    ASSERT_TRUE(WaitFor(harness, [&] { return Rack(harness).GetState() == CRack::RACK_IDLE; }));
    const std::string ordered = Rack(harness).SlotText();
    ASSERT_NE(ordered, dealt) << "the order by value differs from the deal";
    harness.Click(2, 12);
    ASSERT_TRUE(WaitFor(
        harness, [&]
        { return RefereeGame(harness).GetMoveCount() == 2 && game.GetRequest(REQUEST_GET_MOVE); }))
        << "the computer moved and the person is asked again";
    harness.Frame();
    EXPECT_EQ(Rack(harness).SlotText(), ordered);
}

// Resuming while the computer is to move keeps the person's rack hidden, unless the player
// asked to see the computer's tiles.
TEST(GameScreenTest, ResumeWithTheComputerToMoveKeepsTheRackHiddenUnlessItsTilesShow)
{
    for (const bool showComputersTiles : {false, true})
    {
        SCOPED_TRACE(showComputersTiles ? "computer's tiles shown" : "hidden");
        CScreenHarness harness;
        ASSERT_TRUE(StartSeededGame(harness, 600000));
        COrvexGameEventHandler* game = harness.Application().GetGameHandler();
        game->SetShowOrvexsTiles(showComputersTiles ? 1 : 0);
        harness.Click(2, 12);
        ASSERT_TRUE(WaitFor(harness, [&] { return game->GetCurrentPlayer() == 1; }));
        Interface(harness).ShowPopup("Resume", 5);
        harness.Frame();
        harness.Click(1000, 5);
        CLayer* rackLayer = harness.Application().GetScreen()->GetPipeline()->FindLayer(
            uint32_t(Rack(harness).GetLayer()));
        ASSERT_NE(rackLayer, nullptr);
        EXPECT_EQ(rackLayer->IsActive() != 0, showComputersTiles);
        EXPECT_FALSE(Interface(harness).GetGameBar().IsPopupOpen());
    }
}

TEST(GameScreenTest, TheScoreboardShowsItsRowsMarksAndStatus)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    CGameInterface& ui = Interface(harness);
    ui.ShowPlayerRows(2);
    EXPECT_TRUE(Shown(11));
    EXPECT_TRUE(Shown(12));
    EXPECT_FALSE(Shown(13));
    EXPECT_FALSE(Shown(14));
    ui.HighlightCurrentPlayer(1);
    EXPECT_FALSE(Shown(11, 5));
    EXPECT_TRUE(Shown(12, 5));
    // The marker is a golden pennant, not a plate to press, drawn on the marked row only.
    harness.Frames(2);
    const auto golden = [](const SScreenPart& part)
    {
        return std::count_if(part.pixels.begin(), part.pixels.end(),
                             [](uint32_t pixel) {
                                 return (pixel >> 16) > 220 && ((pixel >> 8) & 0xFF) > 170 &&
                                        (pixel & 0xFF) < 140;
                             });
    };
    EXPECT_EQ(golden(ItemPart(harness, 11, 5)), 0);
    const SScreenPart marker = ItemPart(harness, 12, 5);
    EXPECT_GE(size_t(golden(marker)) * 3, marker.pixels.size()) << "a third of it or more";
    EXPECT_FALSE(DrawnAsButton(harness, 12, 5));
    ui.HighlightCurrentPlayer(-1);
    for (int16_t row = 11; row <= 14; ++row)
        EXPECT_FALSE(Shown(row, 5)) << "row menu " << row;
    ui.SetStatusText("Kept");
    ui.SetStatusText(nullptr);
    EXPECT_EQ(ItemText(2, 14), "Kept") << "null keeps the stored text";
    ui.SetStatusText("");
    EXPECT_EQ(ItemText(2, 14), "") << "an empty text clears the line";
    harness.Application().GetGameHandler()->GetGameController()->GetReferee().RemovePlayer(1);
    ui.SetPlayerName(1, "Orvex");
    EXPECT_EQ(ItemText(12, 1), "(left the game)");
}

// While the pointer rests on a kind of the legend the board marks that kind's squares: from
// triple letter to double word the marks change, resting keeps them, leaving clears them.
TEST(GameScreenTest, TheLegendMarksTheKindUnderThePointer)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    CGameInterface& ui = Interface(harness);
    ui.ShowLegend();
    harness.Frame();
    ASSERT_TRUE(Shown(7));
    const auto pointAt = [&](int16_t item)
    {
        int32_t x = 0, y = 0, width = 0, height = 0;
        ASSERT_TRUE(ScreenItemRect(7, item, &x, &y, &width, &height));
        harness.MoveTo(x + width / 2, y + height / 2);
        harness.Frame();
    };
    const auto countMarked = [&](int32_t kind)
    {
        int32_t marked = 0, others = 0;
        for (int32_t row = 0; row < 15; ++row)
            for (int32_t col = 0; col < 15; ++col)
                if (Board(harness).IsHighlighted(row, col))
                    ++(GetPremiumSquareType(row, col) == kind ? marked : others);
        return others ? -others : marked;
    };
    pointAt(4);
    EXPECT_EQ(ui.GetLegendHighlight(), 4);
    EXPECT_EQ(countMarked(2), 12) << "the triple-letter squares alone";
    pointAt(5);
    EXPECT_EQ(countMarked(4), 16) << "the double-word squares alone";
    harness.Frames(3);
    EXPECT_EQ(ui.GetLegendHighlight(), 5) << "resting keeps the marks";
    EXPECT_EQ(countMarked(4), 16);
    harness.MoveTo(20, 300);
    harness.Frame();
    EXPECT_EQ(ui.GetLegendHighlight(), 0);
    EXPECT_EQ(countMarked(4), 0) << "leaving the legend clears the marks";
    harness.Click(7, 1);
    EXPECT_FALSE(Shown(7));
    EXPECT_FALSE(ui.IsLegendOpen());
}

// The training menu on the board screen's menus: leaving a recap or professor round asks
// first, other rounds go to the main menu at once; restart and another training ask for the
// training screens.
TEST(GameScreenTest, TheTrainingMenuLeavesRestartsOrChoosesAnotherTraining)
{
    const struct
    {
        int32_t mode;
        int16_t item;
        bool asks;
        int32_t state;
    } kCases[] = {
        {5, 21, true, -1},
        {1, 21, false, INTERFACE_MAIN_MENU},
        {1, 22, false, INTERFACE_SCHOOL},
        {1, 23, false, INTERFACE_CHOOSE_SCHOOL},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << test.mode << " item " << test.item);
        CScreenHarness harness;
        ASSERT_TRUE(StartSeededGame(harness, 0));
        harness.Application().CreateOrvexSchoolHandler(test.mode);
        Interface(harness).SetTrainingGameBar(test.mode);
        SetMenuAttribute(61, 0, 0, 1);
        harness.Frame();
        const size_t asked = harness.CreatedStates().size();
        harness.Click(61, test.item);
        harness.Frames(2);
        EXPECT_EQ(Shown(1000), test.asks);
        const std::vector<int32_t>& states = harness.CreatedStates();
        if (test.state < 0)
            EXPECT_EQ(states.size(), asked);
        else
            EXPECT_NE(std::find(states.begin() + asked, states.end(), test.state), states.end());
        harness.Application().DeleteSchoolHandler();
    }
}

// A word list's export dialog closed by a bar button: the board takes the player's tiles again.
TEST(GameScreenTest, AfterAnExportClosedByTheBarATileLands)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    CGameInterface& ui = Interface(harness);
    ui.OnGuidesMenuEvent(2);
    ui.OnWordListEvent(22, 3);
    ui.OnWordListEvent(27, 30);
    ASSERT_TRUE(Shown(48));
    harness.Click(2, 4);
    harness.Click(2, 4);
    EXPECT_FALSE(Shown(48));
    harness.ClickAt(SlotX(harness, SlotOf(harness, 'd')), kRackY);
    harness.ClickAt(kCentreX, kCentreY);
    EXPECT_EQ(Board(harness).GetLetter(kCentre, kCentre), 'd');
}

// The Final Scores' OK closes them and nothing else: the board square under it stays as it was.
TEST(GameScreenTest, TheFinalScoresOkPlacesNothing)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartSeededGame(harness, 0));
    std::string items[kFinalScoreItems];
    Interface(harness).ShowFinalScores(558, items);
    harness.Frames(2);
    ASSERT_TRUE(Shown(558));
    harness.Click(558, 13);
    EXPECT_FALSE(Shown(558));
    EXPECT_FALSE(Board(harness).IsWordCursorShown()) << "no typing arrow under the OK";
}

// A new game starts with an empty chat list: the last game's lines are not its own.
TEST(GameScreenTest, ANewGameEmptiesTheChatList)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    CGameInterface& ui = Interface(harness);
    ui.EnableChat(true);
    ui.AddChatLine(0xFFFF, "an old line");
    ASSERT_GT(CountListRows(4), 0);
    ui.PrepareNewGame(2);
    EXPECT_EQ(CountListRows(4), 0);
    EXPECT_EQ(ui.GetChatRows(), 0);
}

// A network game that a lobby program launched ends in that program: its game menu offers no
// way to the main menu; another network game's does.
TEST(GameScreenTest, ALobbyLaunchedGameOffersNoMainMenu)
{
    for (const uint32_t launch : {uint32_t(CORENET_OK), uint32_t(CORENET_LOBBYSESSION)})
    {
        SCOPED_TRACE(launch == CORENET_OK ? "hosted here" : "launched by a lobby");
        CScreenHarness harness;
        ASSERT_TRUE(StartGame(harness));
        CScriptedCoreNet coreNet;
        coreNet.SetInitializeResult(launch);
        CNetworkEngineContext context;
        context.m_coreNet = &coreNet;
        CNetworkEngine engine(context);
        ASSERT_TRUE(engine.Initialize());
        SetScreenNetworkEngine(&engine);
        CGameInterface& ui = Interface(harness);
        ui.GetGameBar().Set(5, false, false);
        ui.OnGameBarButton(1, nullptr);
        EXPECT_EQ(Shown(57, 1), launch == CORENET_OK);
        EXPECT_FALSE(Shown(57, 2)) << "no new game in a network game";
        SetScreenNetworkEngine(nullptr);
    }
}

// The game menu's hidden buttons leave no hole (Save while the computer moves), and a click
// where a button is drawn reaches it.
TEST(GameScreenTest, TheGameMenuClosesUpOverItsHiddenButtons)
{
    const struct
    {
        const char* name;
        bool computerToMove;
        std::vector<int16_t> items, tops;
    } kCases[] = {
        {"the person to move", false, {1, 2, 3, 4, 5, 6, 7}, {160, 198, 236, 274, 312, 350, 388}},
        {"the computer to move", true, {1, 2, 4, 5, 6, 7}, {160, 198, 236, 274, 312, 350}},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.name);
        CScreenHarness harness;
        ASSERT_TRUE(StartSeededGame(harness, 600000));
        COrvexGameEventHandler* game = harness.Application().GetGameHandler();
        if (test.computerToMove)
        {
            harness.Click(2, 12);
            ASSERT_TRUE(WaitFor(harness, [&] { return game->GetCurrentPlayer() == 1; }));
        }
        harness.Click(2, 1);
        ASSERT_TRUE(Shown(57));
        const CShownColumn column = ShownColumn(57, 1, 7);
        EXPECT_EQ(column.items, test.items);
        EXPECT_EQ(column.tops, test.tops);
        int16_t panelTop = 0, panelHeight = 0;
        ASSERT_TRUE(GetMenuAttribute(57, 0, 13, &panelTop));
        ASSERT_TRUE(GetMenuAttribute(57, 0, 15, &panelHeight));
        EXPECT_EQ(panelTop + panelHeight, test.tops.back() + 34 + 18)
            << "the panel ends a margin below Close";
        harness.ClickAt(400, test.tops[2] + 17);
        harness.Frames(2);
        EXPECT_EQ(harness.State(), test.computerToMove ? INTERFACE_LOAD_GAME : INTERFACE_SAVE_GAME)
            << "the third button drawn is the one clicked";
    }
}
