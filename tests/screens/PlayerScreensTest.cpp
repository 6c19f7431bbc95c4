/*
 * Drives the player options and the player statistics screens through a screen harness, with real
 * clicks on menu items, and checks what the menus show and what the player database holds
 * afterwards. The tests open a screen with Push, click, run a frame so that the change of state
 * takes effect, and then read attributes, cells, sounds or pixels. The PlayerOptions fixture
 * supplies one current player, while the statistics tests add their own players and finished
 * games.
 */
#include "core/CoreStateMachine.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "plat/PlatFile.h"
#include "plat/PlatUserHome.h"
#include "screens/InterfaceStateIds.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenLooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr int32_t kNetworkMode = 2;

int16_t Attribute(int16_t menuId, int16_t itemId, int16_t code)
{
    // Starts at -1 so that a value left unwritten does not pass for a 0 or a 1.
    int16_t value = -1;
    GetMenuAttribute(menuId, itemId, code, &value);
    return value;
}

// Opens a screen and drops the sounds made so far, so a later TakeSounds gives only those of the
// test's own clicks. A failed ASSERT here ends this helper and not the calling test, which is why
// OpenWithElevenPlayers looks at the state again.
void Push(CScreenHarness& harness, int32_t id, int32_t parameter = 0)
{
    if (parameter)
        harness.RequestWithParameter(id, CORE_TRANSITION_PUSH, parameter);
    else
        harness.Request(id, CORE_TRANSITION_PUSH);
    harness.Frames(2);
    ASSERT_EQ(harness.State(), id);
    harness.TakeSounds();
}

std::string DatabasePath()
{
    return PlatJoinPath(PlatUserHome(), "Data/PlayerDataBase.dat");
}

// Contents and write time together: a save that writes the same bytes again still shows in the
// time.
struct SFileState
{
    std::vector<uint8_t> bytes;
    std::filesystem::file_time_type time;
    bool operator==(const SFileState&) const = default;
};

SFileState DatabaseFile()
{
    SFileState state;
    PlatReadWholeFile(DatabasePath(), state.bytes);
    state.time = std::filesystem::last_write_time(DatabasePath());
    return state;
}

// Player options of a player with flag A off and flag B on, as a new player has them.
class PlayerOptions : public testing::Test
{
protected:
    // The player is made the current user before any screen opens, since the options shown are
    // those of the current user.
    void SetUp() override
    {
        ASSERT_TRUE(m_harness.StartAtMainMenu());
        m_players = m_harness.Application().GetPlayerDatabase();
        m_ann = m_players->AddPlayer("Ann");
        ASSERT_GE(m_ann, 0);
        m_harness.Application().GetGameHandler()->SetCurrentUser(m_ann);
    }

    CScreenHarness m_harness;
    // Taken from the harness's application in SetUp and not owned here.
    CPlayerDatabase* m_players = nullptr;
    int32_t m_ann = -1;
};

TEST_F(PlayerOptions, ShowsThePlayerAndOkWritesTheBoxesAsShown)
{
    struct SCase
    {
        const char* name;
        std::vector<int16_t> clicks;
        bool flagA, flagB;
    };
    // Item 2 is the box of flag A and item 3 that of flag B. Two clicks on one box bring it back,
    // so the flags end as they began.
    for (const SCase& clicks :
         {SCase{"nothing changed", {}, false, true}, SCase{"each box once", {2, 3}, true, false},
          SCase{"a box twice", {2, 2}, false, true}})
    {
        SCOPED_TRACE(clicks.name);
        Push(m_harness, INTERFACE_PLAYER_OPTIONS);
        char name[32] = {};
        GetMenuItemText(2, 1, name, sizeof name);
        EXPECT_STREQ(name, "Ann");
        EXPECT_FALSE(IsItemValueSet(2, 2));
        EXPECT_TRUE(IsItemValueSet(2, 3));
        const SFileState before = DatabaseFile();
        for (int16_t item : clicks.clicks)
            m_harness.Click(2, item);
        m_harness.Click(2, 5);
        m_harness.Frame();
        ASSERT_EQ(m_harness.State(), INTERFACE_MAIN_MENU);
        // One sound for each box clicked and one for OK: two box clicks give three.
        EXPECT_EQ(m_harness.TakeSounds(),
                  std::vector<std::string>(clicks.clicks.size() + 1, "PopupButton"));
        EXPECT_EQ(m_players->GetFlagA(m_ann), clicks.flagA);
        EXPECT_EQ(m_players->GetFlagB(m_ann), clicks.flagB);
        EXPECT_NE(DatabaseFile().time, before.time) << "OK saves the file, changed or not";
        // The cases share one player, so the starting flags are put back for the checks at the top
        // of the next round.
        m_players->SetFlagA(m_ann, false);
        m_players->SetFlagB(m_ann, true);
    }
}

TEST_F(PlayerOptions, CancelLeavesTheDatabaseFileUntouched)
{
    Push(m_harness, INTERFACE_PLAYER_OPTIONS);
    const SFileState before = DatabaseFile();
    // Both boxes are changed before item 4 cancels, so a screen that wrote on each click would be
    // caught.
    m_harness.Click(2, 2);
    m_harness.Click(2, 3);
    m_harness.Click(2, 4);
    m_harness.Frame();
    ASSERT_EQ(m_harness.State(), INTERFACE_MAIN_MENU);
    EXPECT_FALSE(m_players->GetFlagA(m_ann));
    EXPECT_TRUE(m_players->GetFlagB(m_ann));
    EXPECT_TRUE(DatabaseFile() == before);
}

// The login screen's network-game mode is handed back by OK and Cancel; any other mode gives 0,
// which leaves the login screen's mode as it was.
TEST_F(PlayerOptions, TheNetworkModeComesBackFromOkAndCancel)
{
    constexpr int32_t kLocalMode = 1;
    m_harness.StandIn(INTERFACE_LOGIN);
    Push(m_harness, INTERFACE_LOGIN);
    for (const int32_t mode : {kNetworkMode, kLocalMode})
        for (const int16_t leave : {int16_t(4), int16_t(5)})
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", item " << leave);
            Push(m_harness, INTERFACE_PLAYER_OPTIONS, mode);
            m_harness.Click(2, leave);
            m_harness.Frame();
            ASSERT_EQ(m_harness.State(), INTERFACE_LOGIN);
            // Mode 2 comes back as 2, mode 1 as 0.
            EXPECT_EQ(m_harness.StandInParameter(), mode == kNetworkMode ? kNetworkMode : 0);
        }
}

TEST_F(PlayerOptions, TheOptionsMenuOffersThemOnlyWithACurrentPlayer)
{
    // The loop value only picks the case: -1 means no current player, and 0 means Ann, whatever
    // her id is.
    for (const int32_t user : {-1, 0})
    {
        SCOPED_TRACE(user);
        m_harness.Application().GetGameHandler()->SetCurrentUser(user == 0 ? m_ann : -1);
        Push(m_harness, INTERFACE_OPTIONS_MAIN);
        EXPECT_EQ(Attribute(2, 4, 0), user == 0 ? 1 : 0);
        m_harness.Request(-1, CORE_TRANSITION_POP);
        m_harness.Frame();
    }
}

// Finished games of a database: each seat's id and score.
void AddGame(CPlayerDatabase& players, const std::vector<std::pair<int32_t, int32_t>>& seats)
{
    GameResultsRecord results;
    for (size_t seat = 0; seat < seats.size(); ++seat)
    {
        results.m_ids[seat] = seats[seat].first;
        results.m_scores[seat] = seats[seat].second;
        // Ten turns for every seat make the points per move easy to work out: a score of 300 gives
        // "30.00".
        results.m_turns[seat] = 10;
        results.m_ratings[seat] = 1200;
        results.m_bestMoves[seat] = 40;
    }
    players.UpdateAfterGame(results);
}

std::string Cell(int16_t row, int16_t column)
{
    char text[GUISYS_CELL_TEXT_SIZE] = {};
    int16_t value = 0;
    GetListRowCell(3, row, 28, &value, column, text);
    return text;
}

// The row shown by a table line.
int16_t ShownRow(int16_t line)
{
    return Attribute(3, line, 8);
}

TEST(PlayerStatistics, FiguresOfTheTable)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    CPlayerDatabase& players = *harness.Application().GetPlayerDatabase();
    const int32_t ann = players.AddPlayer("Ann");
    const int32_t bo = players.AddPlayer("Bo");
    const int32_t cy = players.AddPlayer("Cy");
    const int32_t di = players.AddPlayer("Di");
    const int32_t eve = players.AddPlayer("Eve");
    // Eve is left out of the game, so her row shows the figures of a player without games.
    AddGame(players, {{ann, 300}, {bo, 200}, {cy, 100}, {di, 400}});
    Push(harness, INTERFACE_PLAYER_DB);
    EXPECT_EQ(Attribute(2, 4, 1), 34);
    EXPECT_EQ(Attribute(2, 4, 7), 34);
    ASSERT_EQ(CountListRows(3), 5);
    // The rows are matched by name, so the test does not depend on the order in which the table
    // sorts them.
    for (int16_t row = 1; row <= 5; ++row)
    {
        const std::string name = Cell(row, 0);
        SCOPED_TRACE(name);
        const int32_t id = players.FindByName(name.c_str());
        ASSERT_GE(id, 0);
        // Share of the opponents beaten, in whole percent with the fraction cut off. Ann's 300
        // beats Bo and Cy, two of three, which gives 66; Bo beats only Cy, which gives 33; Di
        // beats all three. Column 7 counts those three opponents, and column 4 the single game.
        const char* beatenShare = id == bo ? "33" : id == ann ? "66" : id == di ? "100" : "0";
        EXPECT_EQ(Cell(row, 2), beatenShare);
        EXPECT_EQ(Cell(row, 7), id == eve ? "0" : "3");
        EXPECT_EQ(Cell(row, 4), id == eve ? "0" : "1");
        const char* perMove = id == ann  ? "30.00"
                              : id == bo ? "20.00"
                              : id == cy ? "10.00"
                              : id == di ? "40.00"
                                         : "0.00";
        EXPECT_EQ(Cell(row, 3), perMove) << "points in ten moves; none without moves";
    }
    // Each line's cells lie on the pictures of the table's layout.
    for (const auto& [line, column, picture] : {std::tuple{1, 0, 36}, {1, 13, 49}, {10, 13, 175}})
    {
        // The variable carries the column into the call and the picture number out of it.
        int16_t value = int16_t(column);
        GetMenuAttribute(3, int16_t(line), 35, &value);
        EXPECT_EQ(value, picture) << line << ":" << column;
    }
}

// The statistics of eleven players, one more than the table's lines.
bool OpenWithElevenPlayers(CScreenHarness& harness)
{
    if (!harness.StartAtMainMenu())
        return false;
    CPlayerDatabase& players = *harness.Application().GetPlayerDatabase();
    for (int32_t player = 0; player < 11; ++player)
        players.AddPlayer(("Player" + std::to_string(player)).c_str());
    Push(harness, INTERFACE_PLAYER_DB);
    return harness.State() == INTERFACE_PLAYER_DB;
}

// Eleven players: ten lines shown, the eleventh row reached with the list's down arrow.
TEST(PlayerStatistics, ElevenPlayersScrollToTheEleventh)
{
    constexpr int16_t kDownArrow = 12;
    CScreenHarness harness;
    ASSERT_TRUE(OpenWithElevenPlayers(harness));
    ASSERT_EQ(CountListRows(3), 11);
    EXPECT_EQ(ShownRow(1), 1);
    EXPECT_EQ(ShownRow(10), 10);
    harness.Click(3, kDownArrow);
    harness.Frame();
    // One click moves the table by a single row, so the ten lines now show rows 2 to 11.
    EXPECT_EQ(ShownRow(1), 2);
    EXPECT_EQ(ShownRow(10), 11);
}

// The table's ten lines read as one page of figures: at the right end of the lines, clear of
// the figures, each runs into the next with no rim between them.
TEST(PlayerStatistics, TheTableLinesAreOnePage)
{
    CScreenHarness harness;
    ASSERT_TRUE(OpenWithElevenPlayers(harness));
    harness.Frames(2);
    // Eight pixels in from the right end of the first line; the same column is used for all the
    // seams.
    const int16_t right = int16_t(Attribute(3, 1, 12) + Attribute(3, 1, 14) - 8);
    const int16_t height = Attribute(3, 1, 15);
    for (int16_t line = 1; line < 10; ++line)
    {
        SCOPED_TRACE(line);
        // From the middle of the line to the middle of the next.
        const SScreenPart seam =
            ScreenPart(harness, right, Attribute(3, line, 13) + height / 2, 1, height);
        ASSERT_EQ(seam.height, height);
        // The first pixel is the reference. Each colour channel further down may differ from it by
        // at most 8, which allows for shading but not for a rim.
        const uint32_t face = seam.At(0, 0);
        for (int32_t y = 0; y < seam.height; ++y)
            for (int32_t shift : {0, 8, 16})
                EXPECT_LE(std::abs(int32_t((seam.At(0, y) >> shift) & 0xFF) -
                                   int32_t((face >> shift) & 0xFF)),
                          8)
                    << y;
    }
    EXPECT_TRUE(DrawnAsButton(harness, 2, 3)) << "Back is a button";
}

// The buttons switch the block shown; leaving gives back the mode found on entry.
TEST(PlayerStatistics, TheStatisticsModeIsRestoredOnLeaving)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    CPlayerDatabase& players = *harness.Application().GetPlayerDatabase();
    const int32_t ann = players.AddPlayer("Ann");
    const int32_t bo = players.AddPlayer("Bo");
    players.SetStatsMode(true);
    // The game is added while the mode is on, so it counts only among the tournament games. Column
    // 4 then tells the two blocks apart: "1" for the tournament games and "0" for the others.
    AddGame(players, {{ann, 300}, {bo, 200}});
    for (const bool modeOnEntry : {false, true})
    {
        SCOPED_TRACE(modeOnEntry);
        players.SetStatsMode(modeOnEntry);
        Push(harness, INTERFACE_PLAYER_DB);
        // The screen opens on the other games whatever the mode was, so with true on entry the
        // mode has already changed here.
        EXPECT_FALSE(players.GetStatsMode());
        EXPECT_EQ(Cell(1, 4), "0") << "the other games";
        harness.Click(2, 1);
        harness.Frame();
        EXPECT_EQ(Attribute(2, 4, 1), 33);
        EXPECT_EQ(Attribute(2, 4, 7), 33);
        EXPECT_EQ(Cell(1, 4), "1") << "the tournament games";
        harness.Click(2, 2);
        harness.Frame();
        EXPECT_EQ(Attribute(2, 4, 1), 34);
        EXPECT_EQ(Cell(1, 4), "0");
        // Leaves the block opposite to the mode on entry showing. Entry with false ends on the
        // tournament games and entry with true on the others, so the last check passes only if
        // leaving really restores the mode.
        harness.Click(2, modeOnEntry ? 2 : 1);
        harness.Click(2, 3);
        harness.Frame();
        ASSERT_EQ(harness.State(), INTERFACE_MAIN_MENU);
        // Only Back makes a sound; the three clicks that switch the block are silent.
        EXPECT_EQ(harness.TakeSounds(), std::vector<std::string>{"PopupButton"});
        EXPECT_EQ(players.GetStatsMode(), modeOnEntry);
    }
}
} // namespace
