#include "core/CoreStateMachine.h"
#include "game/GenericData.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "screens/InterfaceStateIds.h"
#include "screens/NewGameState.h"
#include "tests/screens/ScreenHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string ItemText(int16_t menuId, int16_t itemId)
{
    char text[256] = {};
    GetMenuItemText(menuId, itemId, text, int32_t(sizeof text));
    return text;
}

bool Shown(int16_t menuId, int16_t itemId)
{
    int16_t shown = 0;
    GetMenuAttribute(menuId, itemId, 0, &shown);
    return shown != 0;
}

COrvexGameEventHandler& Game(CScreenHarness& harness)
{
    return *harness.Application().GetGameHandler();
}

void Push(CScreenHarness& harness, int32_t id, int32_t parameter = 0)
{
    if (parameter)
        harness.RequestWithParameter(id, CORE_TRANSITION_PUSH, parameter);
    else
        harness.Request(id, CORE_TRANSITION_PUSH);
    harness.Frames(2);
    harness.TakeSounds();
}

void SeatComputer(CScreenHarness& harness, int32_t strength)
{
    Game(harness).AddPlayerToList("Orvex", int32_t(PT_AI), strength, -2, UINT32_MAX, -1, -1, -1,
                                  strength);
}

void SeatHuman(CScreenHarness& harness, const char* name)
{
    Game(harness).AddPlayerToList(name, int32_t(PT_HUMAN), 0, 0, UINT32_MAX, 0, 0, 0, 0);
}

TEST(MainMenu, TheRankingShowsThePlayersAndEmptiesTheRowsBelowThem)
{
    for (int32_t count : {0, 3})
    {
        SCOPED_TRACE(count);
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        const char* names[] = {"Ann", "Bo", "Cy"};
        for (int32_t player = 0; player < count; ++player)
            harness.Application().GetPlayerDatabase()->AddPlayer(names[player]);
        Push(harness, INTERFACE_HELP);
        harness.Click(2, 25);
        harness.Frames(2);
        ASSERT_EQ(harness.State(), INTERFACE_MAIN_MENU);
        EXPECT_FALSE(ItemText(2, 1).empty());
        for (int16_t place = 0; place < 10; ++place)
        {
            EXPECT_EQ(ItemText(2, int16_t(2 + 2 * place)).empty(), place >= count) << place;
            EXPECT_EQ(ItemText(2, int16_t(3 + 2 * place)).empty(), place >= count) << place;
        }
    }
}

TEST(MainMenu, QuitAsksAndOnlyYesEndsTheProgram)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    harness.Click(2, 31);
    harness.Frame();
    EXPECT_TRUE(Shown(1000, 0));
    harness.Click(1000, 4);
    harness.Frame();
    EXPECT_FALSE(Shown(1000, 0));
    EXPECT_FALSE(harness.Application().IsQuitting());
    harness.Click(2, 31);
    harness.Frame();
    harness.Click(1000, 2);
    harness.Frame();
    EXPECT_TRUE(harness.Application().IsQuitting());
}

TEST(MainMenu, NewLocalGamePushesThePickerWithEmptySeats)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    SeatHuman(harness, "Old");
    EXPECT_TRUE(Shown(2, 23)) << "the network engine offers the network game";
    harness.Click(2, 22);
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_LOGIN);
    EXPECT_EQ(Game(harness).GetPlayerListEntry(0), nullptr);
}

TEST(Login, AnEmptyDatabaseOpensTheEntryAndANameCreatesThePlayer)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    Push(harness, INTERFACE_LOGIN, 1);
    EXPECT_TRUE(Shown(3, 1));
    harness.Key("Escape");
    harness.Frame();
    EXPECT_TRUE(Shown(3, 1)) << "without a player the entry opens again";
    harness.Type("An!n");
    harness.Frame();
    EXPECT_EQ(ItemText(3, 1), "Ann") << "punctuation cannot be typed";
    harness.Key("Return");
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_NEW_GAME);
    CPlayerDatabase* players = harness.Application().GetPlayerDatabase();
    EXPECT_EQ(players->GetActiveCount(), 1);
    EXPECT_EQ(players->FindByName("Ann"), 0);
    ASSERT_NE(Game(harness).GetPlayerListEntry(0), nullptr);
    EXPECT_STREQ(Game(harness).GetPlayerListEntry(0), "Ann");
}

TEST(Login, ANameDifferingOnlyInLetterCaseIsRefused)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    harness.Application().GetPlayerDatabase()->AddPlayer("Ann");
    Push(harness, INTERFACE_LOGIN, 1);
    EXPECT_FALSE(Shown(3, 1));
    harness.Click(2, 4);
    harness.Frame();
    ASSERT_TRUE(Shown(3, 1));
    harness.Type("aNN");
    harness.Key("Return");
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_LOGIN);
    EXPECT_TRUE(Shown(1000, 0));
    EXPECT_EQ(ItemText(1000, 7), "That name is taken. Please choose another.");
    EXPECT_EQ(harness.Application().GetPlayerDatabase()->GetActiveCount(), 1);
}

TEST(NewGame, TheButtonsFollowTheSeats)
{
    struct SCase
    {
        const char* seats; // h a person, c a computer
        bool addHuman, addComputer, start;
    };
    const SCase cases[] = {
        {"", true, true, false},      {"c", true, true, false},    {"h", true, true, true},
        {"hc", true, true, true},     {"ccc", true, false, false}, {"hcc", true, true, true},
        {"hccc", false, false, true},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.seats);
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        for (const char* seat = test.seats; *seat; ++seat)
            *seat == 'h' ? SeatHuman(harness, "Ann") : SeatComputer(harness, 1000);
        Push(harness, INTERFACE_NEW_GAME);
        EXPECT_EQ(Shown(2, 1), test.addHuman);
        EXPECT_EQ(Shown(2, 2), test.addComputer);
        EXPECT_EQ(Shown(2, 5), test.start);
    }
}

TEST(NewGame, RemovingASeatMovesTheLaterOnesUpAndBackEmptiesEverySeat)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    Push(harness, INTERFACE_NEW_GAME);
    harness.Click(2, 6);
    harness.Frame();
    EXPECT_TRUE(harness.TakeSounds().empty()) << "remove mode without a seat";
    SeatHuman(harness, "Ann");
    SeatComputer(harness, 1400);
    SeatHuman(harness, "Bo");
    Push(harness, INTERFACE_ADD_ORVEX);
    harness.Click(2, 6);
    harness.Frames(2);
    ASSERT_EQ(harness.State(), INTERFACE_NEW_GAME);
    EXPECT_EQ(ItemText(2, 18), "Skilled");
    harness.Click(2, 6);
    harness.Frame();
    harness.Click(2, 17);
    harness.Frames(2);
    EXPECT_EQ(ItemText(2, 17), "Bo");
    EXPECT_EQ(ItemText(2, 26), "");
    EXPECT_STREQ(Game(harness).GetPlayerListEntry(1), "Bo");
    harness.Click(2, 3);
    harness.Frames(2);
    EXPECT_EQ(Game(harness).GetPlayerListEntry(0), nullptr);
}

TEST(NewGame, TheStrengthLabelNamesThePresetOrACustomRating)
{
    EXPECT_EQ(ComputerStrengthLabel(g_GenericData.m_strengthPresets[2], -2), "Skilled");
    EXPECT_EQ(ComputerStrengthLabel(1400, -3), "Custom");
    EXPECT_EQ(ComputerStrengthLabel(1650, -2), "");
}

TEST(AddComputer, TheCustomRatingStopsAtItsEndsAndOkSeatsTheChoice)
{
    struct SCase
    {
        const char* name;
        std::vector<int16_t> clicks;
        std::string rating;
        int32_t strength, id; // strength 0: nothing seated
    };
    const std::vector<SCase> cases = {
        {"ten steps up", std::vector<int16_t>(11, 1), "2100", 2100, -3},
        {"to the bottom", std::vector<int16_t>(16, 2), "900", 900, -3},
        {"custom 1650", {1}, "1650", 1650, -3},
        {"preset 5", {1, 9}, "1650", 2100, -2},
        {"cancel", {4, 6}, "", 0, 0},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        Push(harness, INTERFACE_NEW_GAME);
        Push(harness, INTERFACE_ADD_ORVEX);
        EXPECT_EQ(ItemText(2, 11), "1600");
        EXPECT_FALSE(Shown(2, 7));
        for (int16_t item : test.clicks)
            harness.Click(2, item);
        if (!test.rating.empty())
        {
            EXPECT_EQ(ItemText(2, 11), test.rating);
        }
        if (test.strength)
            harness.Click(2, 7);
        harness.Frames(2);
        EXPECT_EQ(harness.State(), INTERFACE_NEW_GAME);
        COrvexGameEventHandler& game = Game(harness);
        if (!test.strength)
        {
            EXPECT_EQ(game.GetPlayerListEntry(0), nullptr);
            continue;
        }
        ASSERT_NE(game.GetPlayerListEntry(0), nullptr);
        EXPECT_EQ(game.GetNextGameSetup().m_seats[0].m_strength, test.strength);
        EXPECT_EQ(game.GetPlayerListId(0), test.id);
        EXPECT_EQ(ItemText(2, 9), test.id == -3 ? "Custom" : "Champion");
    }
}
} // namespace
