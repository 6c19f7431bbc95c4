#include "core/CoreRect.h"
#include "core/CoreStateMachine.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/LexavantCursor.h"
#include "game/Rack.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysMenuAccess.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenQueries.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int16_t kBestMovesMenu = 20;
constexpr int16_t kUnseenMenu = 10;
constexpr int16_t kHintMenu = 56;

// A best-play round with the best moves popup open, as the guides' menu opens it.
bool OpenBestMoves(CScreenHarness& harness)
{
    if (!StartBestPlayRound(harness))
        return false;
    Interface(harness).OnGuidesMenuEvent(1);
    harness.Frames(3);
    return Shown(kBestMovesMenu);
}
} // namespace

// Without a move asked for, best moves only puts the carried tile back on the rack.
TEST(TutorPopupsTest, BestMovesWithoutAMoveRequestOnlyReturnsTheCarriedTile)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    harness.Request(INTERFACE_GAME, CORE_TRANSITION_PUSH);
    harness.Frames(3);
    ASSERT_EQ(harness.State(), INTERFACE_GAME);
    CPlaySurface& surface = harness.Application().GetPlaySurface();
    surface.m_cursor->SetHeldTile('q');
    Interface(harness).OnGuidesMenuEvent(1);
    EXPECT_EQ(surface.m_cursor->GetHeldTile(), 0);
    EXPECT_TRUE(surface.m_rack->Contains('q'));
    EXPECT_FALSE(Shown(kBestMovesMenu));
}

// The first row is chosen at once; a click on another row moves the choice, a second click on
// the chosen row lays its move on the board; close forgets the choice.
TEST(TutorPopupsTest, BestMovesChooseThenUseARow)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    ui.OnGuidesMenuEvent(1);
    ASSERT_TRUE(Shown(kBestMovesMenu));
    EXPECT_EQ(ui.GetSelectedBestMove(), 0);
    EXPECT_TRUE(Shown(kBestMovesMenu, 33));
    EXPECT_FALSE(ItemText(kBestMovesMenu, 3).empty());
    EXPECT_FALSE(ItemText(kBestMovesMenu, 4).empty()) << "the score";
    CRack& rack = *harness.Application().GetPlaySurface().m_rack;
    const int32_t tiles = rack.CountTiles();
    ui.OnBestMovesEvent(7);
    EXPECT_EQ(ui.GetSelectedBestMove(), 1);
    EXPECT_FALSE(Shown(kBestMovesMenu, 33));
    EXPECT_TRUE(Shown(kBestMovesMenu, 34));
    EXPECT_EQ(rack.CountTiles(), tiles) << "choosing lays nothing";
    ui.OnBestMovesEvent(6);
    EXPECT_LT(rack.CountTiles(), tiles) << "the second click lays the move";
    ui.OnBestMovesEvent(1);
    EXPECT_FALSE(Shown(kBestMovesMenu));
    EXPECT_EQ(ui.GetSelectedBestMove(), -1);
}

// The chosen row reads at a glance: its three texts take the chosen rows' colour, the others
// keep the title's, and closing leaves no row coloured.
TEST(TutorPopupsTest, TheChosenBestMoveSpeaksInTheChosenColour)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    const auto colour = [](int16_t item)
    {
        uint32_t value = 0;
        GetMenuItemValue(kBestMovesMenu, item, 25, &value);
        return value;
    };
    const uint32_t plain = colour(43);
    const auto rowColours = [&](int32_t row)
    {
        return std::vector<uint32_t>{colour(int16_t(3 * row + 3)), colour(int16_t(3 * row + 4)),
                                     colour(int16_t(3 * row + 5))};
    };
    const std::vector<uint32_t> plainRow(3, plain);
    ui.OnGuidesMenuEvent(1);
    ASSERT_TRUE(Shown(kBestMovesMenu));
    EXPECT_NE(rowColours(0), plainRow) << "the first row is chosen at once";
    EXPECT_EQ(rowColours(0)[0], rowColours(0)[2]);
    EXPECT_EQ(rowColours(1), plainRow);
    ui.OnBestMovesEvent(7);
    EXPECT_EQ(rowColours(0), plainRow);
    EXPECT_NE(rowColours(1), plainRow);
    ui.OnBestMovesEvent(1);
    for (int32_t row = 0; row < 10; ++row)
        EXPECT_EQ(rowColours(row), plainRow) << row;
}

// A row is the player's to click where it stands: the pointer on the second row chooses it,
// on it again lays its move.
TEST(TutorPopupsTest, BestMovesRowsTakeThePointersClicks)
{
    CScreenHarness harness;
    ASSERT_TRUE(OpenBestMoves(harness));
    CGameInterface& ui = Interface(harness);
    CRack& rack = *harness.Application().GetPlaySurface().m_rack;
    const int32_t tiles = rack.CountTiles();
    // The second row's move, score and leave lie at y 112-138.
    harness.ClickAt(300, 125);
    harness.Frames(3);
    EXPECT_EQ(ui.GetSelectedBestMove(), 1);
    EXPECT_TRUE(Shown(kBestMovesMenu, 34));
    harness.ClickAt(430, 125);
    harness.Frames(3);
    EXPECT_LT(rack.CountTiles(), tiles) << "the second click lays the move";
}

// The popup lies over the board, so using a move, by its button or by a second click on the
// chosen row, takes the popup away and shows the move where it was laid, free of the typing arrow.
TEST(TutorPopupsTest, UsingABestMoveLaysItAndClosesThePopup)
{
    for (const bool byButton : {true, false})
    {
        SCOPED_TRACE(byButton ? "the use button" : "a second click on the row");
        CScreenHarness harness;
        ASSERT_TRUE(OpenBestMoves(harness));
        CGameInterface& ui = Interface(harness);
        CRack& rack = *harness.Application().GetPlaySurface().m_rack;
        const int32_t tiles = rack.CountTiles();
        ASSERT_TRUE(harness.Application().GetPlaySurface().m_board->IsWordCursorShown())
            << "the chosen row's typing arrow";
        if (byButton)
            harness.Click(kBestMovesMenu, 2);
        else
            harness.ClickAt(300, 97);
        harness.Frames(3);
        EXPECT_FALSE(Shown(kBestMovesMenu));
        EXPECT_EQ(ui.GetSelectedBestMove(), -1);
        EXPECT_LT(rack.CountTiles(), tiles) << "the move lies on the board";
        EXPECT_FALSE(harness.Application().GetPlaySurface().m_board->IsWordCursorShown())
            << "the typing arrow would lie over the move's first letter";
    }
}

// The tutor's hints add rows until the whole move is given; then use replaces next.
TEST(TutorPopupsTest, HintsRunToTheWholeMove)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    ui.ClearHintList();
    EXPECT_TRUE(Shown(kHintMenu, 23));
    EXPECT_FALSE(Shown(kHintMenu, 24));
    ui.OnHintListEvent(23);
    EXPECT_GT(CountListRows(kHintMenu), 0);
    for (int32_t step = 0; step < kHintCount && Shown(kHintMenu, 23); ++step)
        ui.OnHintListEvent(23);
    EXPECT_FALSE(Shown(kHintMenu, 23));
    EXPECT_TRUE(Shown(kHintMenu, 24));
    ui.ClearHintList();
    EXPECT_EQ(CountListRows(kHintMenu), 0);
    EXPECT_TRUE(Shown(kHintMenu, 23));
}

// "Use it" lays the tutor's move and takes the list, which lies over the board, away.
TEST(TutorPopupsTest, UsingTheHintLaysTheMoveAndClosesTheList)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    harness.Click(2, 10);
    ASSERT_TRUE(Shown(kHintMenu));
    CGameInterface& ui = Interface(harness);
    for (int32_t step = 0; step < kHintCount && Shown(kHintMenu, 23); ++step)
        ui.OnHintListEvent(23);
    ASSERT_TRUE(Shown(kHintMenu, 24));
    CRack& rack = *harness.Application().GetPlaySurface().m_rack;
    const int32_t tiles = rack.CountTiles();
    harness.Click(kHintMenu, 24);
    EXPECT_FALSE(Shown(kHintMenu));
    EXPECT_LT(rack.CountTiles(), tiles) << "the tutor's move lies on the board";
}

// The hint list lies beside the board: every square a hint marks stays in view while the hints
// are read, step by step.
TEST(TutorPopupsTest, TheHintsLeaveTheSquaresTheyMarkInView)
{
    // The round of this seed has a hint that marks a column of the board.
    constexpr uint32_t kMarkingSeed = 2;
    CRecordedMessageBoxes boxes;
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness, kMarkingSeed));
    harness.Click(2, 10);
    ASSERT_TRUE(Shown(kHintMenu));
    const int16_t entry = whichloc(GUISYS_FIELD_MENU_ID, kHintMenu, 1);
    ASSERT_GE(entry, 0);
    CCoreRect popup;
    ASSERT_TRUE(MenuRect(&GuiSysContext().m_drawStack[entry], &popup));
    const CLexavantBoard& board = *harness.Application().GetPlaySurface().m_board;
    const auto covered = [&](int32_t row, int32_t col)
    {
        const CCoreRect cell = board.CellRect(row, col);
        return CoreRectsOverlap(&cell, &popup);
    };
    int32_t marked = 0;
    for (int32_t step = 0; step < kHintCount && Shown(kHintMenu, 23); ++step)
    {
        for (int32_t row = 0; row < kBoardCells; ++row)
            for (int32_t col = 0; col < kBoardCells; ++col)
                if (board.IsHighlighted(row, col))
                {
                    ++marked;
                    EXPECT_FALSE(covered(row, col)) << "step " << step << " " << row << "," << col;
                }
        harness.Click(kHintMenu, 23);
    }
    EXPECT_GT(marked, 0) << "some hint marked squares";
    EXPECT_TRUE(boxes.m_boxes.empty()) << "every row of the list fits its lines";
}

// A letter of which no tile is left unseen shows an empty count, not "0".
TEST(TutorPopupsTest, UnseenTilesShowEmptyForNone)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    Interface(harness).OnInfoMenuEvent(3);
    ASSERT_TRUE(Shown(kUnseenMenu));
    const uint16_t* counts = GetUnseenTileCounts(*harness.Application().GetPlaySurface().m_board);
    int32_t none = 0;
    for (int16_t kind = 0; kind < 27; ++kind)
    {
        const std::string expected = counts[kind] ? std::to_string(counts[kind]) : "";
        EXPECT_EQ(ItemText(kUnseenMenu, int16_t(2 + kind)), expected) << "kind " << kind;
        none += counts[kind] == 0 ? 1 : 0;
    }
    EXPECT_GT(none, 0) << "the round's board uses up some letter";
    EXPECT_EQ(ItemText(kUnseenMenu, 29), std::to_string(Interface(harness).GetBagCount()));
}

TEST(TutorPopupsTest, RackOrderSortsTheRack)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CRack& rack = *harness.Application().GetPlaySurface().m_rack;
    Interface(harness).OnRackOrderEvent(1);
    harness.Frames(60);
    std::string letters = rack.SlotText();
    std::erase(letters, '.');
    EXPECT_TRUE(std::is_sorted(letters.begin(), letters.end())) << letters;
    EXPECT_FALSE(Shown(8));
}

// The game bar's hint button opens the list with its first hint; a second press closes it.
TEST(TutorPopupsTest, TheHintButtonOpensTheListWithItsFirstHint)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    ui.CloseAllPopups();
    ui.ClearHintList();
    ui.OnGameBarButton(10, nullptr);
    EXPECT_TRUE(Shown(kHintMenu));
    EXPECT_GT(CountListRows(kHintMenu), 0);
    ui.OnGameBarButton(10, nullptr);
    EXPECT_FALSE(Shown(kHintMenu));
}

// Enter in the look-up looks the word up and does not play the tiles on the board.
TEST(TutorPopupsTest, EnterGoesToTheLookUpBeforeThePlay)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    ui.OnGuidesMenuEvent(3);
    ASSERT_TRUE(Shown(23));
    EndTextEdit();
    SetMenuItemText(23, 1, "cat");
    harness.Key("Return");
    harness.Frames(2);
    EXPECT_NE(ItemText(21, 4), "");
    EXPECT_TRUE(Shown(23));
    EXPECT_TRUE(harness.Application().GetSchoolHandler()->GetRequest(REQUEST_GET_MOVE));
}

// A click on a popup item that lies over the board is the popup's alone, and letters typed
// into the look-up stay off the board.
TEST(TutorPopupsTest, TypingALookUpLaysNoTiles)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CLexavantBoard& board = *harness.Application().GetPlaySurface().m_board;
    CRack& rack = *harness.Application().GetPlaySurface().m_rack;
    const int32_t tiles = rack.CountTiles();
    harness.Click(2, 3);
    ASSERT_TRUE(Shown(5));
    harness.Click(5, 3);
    ASSERT_TRUE(Shown(21));
    EXPECT_FALSE(board.IsWordCursorShown());
    harness.Type(rack.SlotText().c_str());
    harness.Frames(2);
    EXPECT_EQ(rack.CountTiles(), tiles);
}

// The hint list closed with the other popups takes the board's typing cursor with it, as its
// own close does.
TEST(TutorPopupsTest, ClosingEveryPopupHidesTheHintsTypingCursor)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    harness.Click(2, 10);
    ASSERT_TRUE(Shown(kHintMenu));
    CLexavantBoard& board = *harness.Application().GetPlaySurface().m_board;
    board.ShowWordCursor(true);
    Interface(harness).CloseAllPopups();
    EXPECT_FALSE(Shown(kHintMenu));
    EXPECT_FALSE(board.IsWordCursorShown());
}
