/*
 * Drives the main menu, the player picker, the new game screen and the add computer screen through
 * a simulated program, and checks both what is shown and what the seats and the player database
 * hold afterwards. A test that needs the program starts a harness at the main menu, prepares
 * players, seats or files, pushes a screen, clicks items by number and runs frames before it reads
 * the result. Menu 2 carries the items of the current screen, menu 3 the name entry and menu 1000
 * the question box. Seats belong to the game handler, so they can be filled before the screen that
 * shows them opens. Item numbers, pictures and texts are compared exactly and have to change
 * together with the screens.
 */
#include "core/CoreFilePaths.h"
#include "core/CoreStateMachine.h"
#include "game/GameTexts.h"
#include "game/GenericData.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "game/SongPlayer.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysPictures.h"
#include "plat/PlatFile.h"
#include "screens/InterfaceStateIds.h"
#include "screens/InterfaceStateMachine.h"
#include "screens/LocalGameStart.h"
#include "screens/LoginState.h"
#include "screens/MainMenuState.h"
#include "screens/NewGameState.h"
#include "screens/ScreenServices.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenLooks.h"
#include "tests/screens/ScreenQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The result of the lookup is not checked: -1 stays in place if the call writes no value, so a
// test that expects a real picture number then fails by comparison.
int16_t Attribute(int16_t menuId, int16_t itemId, int16_t code)
{
    int16_t value = -1;
    GetMenuAttribute(menuId, itemId, code, &value);
    return value;
}

// The picture an item shows (attribute 1) and its base picture (attribute 7).
int16_t Frame(int16_t itemId)
{
    return Attribute(2, itemId, 1);
}

// An item that is not lit shows its base picture, so comparing Frame with BaseFrame tells whether
// a highlight is on without naming the plain picture.
int16_t BaseFrame(int16_t itemId)
{
    return Attribute(2, itemId, 7);
}

// Aims at the middle of the item's rectangle and runs one frame so that the screen reacts to the
// pointer. A failed ASSERT leaves only this helper, not the test that called it.
void MoveOnto(CScreenHarness& harness, int16_t menuId, int16_t itemId)
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(ScreenItemRect(menuId, itemId, &x, &y, &width, &height));
    harness.MoveTo(x + width / 2, y + height / 2);
    harness.Frame();
}

// Both casts yield null on a mismatch, so the result is null when another screen is current. The
// pointer belongs to the state machine and should be fetched again after a change of screen.
template <typename TState> TState* Current(CScreenHarness& harness)
{
    auto* machine = dynamic_cast<CInterfaceStateMachine*>(harness.Application().GetStateMachine());
    return machine ? dynamic_cast<TState*>(machine->GetCurrentState()) : nullptr;
}

// Several tests dereference the result at once, which needs the login screen to be the current
// one.
CInterfaceLoginState* Login(CScreenHarness& harness)
{
    return Current<CInterfaceLoginState>(harness);
}

// Draws handed out from a list; the last one again once the list is spent.
class CScriptedRand : public CCoreRand
{
public:
    CScriptedRand() : CCoreRand(false) {}
    // Starts the list from its beginning and clears the count, so Taken() afterwards counts only
    // the draws made since this call. The list must not be empty, because Next reads its last
    // entry once it runs out.
    void Script(std::vector<uint32_t> draws)
    {
        m_draws = std::move(draws);
        m_next = 0;
        m_taken = 0;
    }
    // Ignores the range asked for and returns the scripted number as it is, so a script has to
    // hold only values the caller can use.
    uint32_t Next(uint32_t) override
    {
        ++m_taken;
        // With the script {2, 0} the calls return 2, 0, 0, 0 and so on. The index is clamped here
        // while m_next keeps growing.
        const uint32_t draw = m_draws[std::min(m_next, m_draws.size() - 1)];
        ++m_next;
        return draw;
    }
    int32_t Taken() const { return m_taken; }

private:
    // One zero to begin with, so that a draw made before the first Script call still has an entry
    // to read.
    std::vector<uint32_t> m_draws{0};
    size_t m_next = 0;
    int32_t m_taken = 0;
};

COrvexGameEventHandler& Game(CScreenHarness& harness)
{
    return *harness.Application().GetGameHandler();
}

// A parameter of 0 counts as none and takes the plain request, so a screen cannot be pushed with
// an explicit 0 through this helper.
void Push(CScreenHarness& harness, int32_t id, int32_t parameter = 0)
{
    if (parameter)
        harness.RequestWithParameter(id, CORE_TRANSITION_PUSH, parameter);
    else
        harness.Request(id, CORE_TRANSITION_PUSH);
    // The frames carry the change of screen through before the caller looks at it.
    harness.Frames(2);
    // Drops the sounds made so far, so that a later TakeSounds reports only what the test itself
    // caused.
    harness.TakeSounds();
}

void SeatComputer(CScreenHarness& harness, int32_t strength)
{
    // The id -2 marks a strength taken from the presets, while -3 marks a custom rating. The
    // strength passed should therefore equal a preset, or its row gets no name: 1000 reads
    // "Casual" and 1400 reads "Skilled".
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
        // The players were added while the menu was already open. Going to help and back with item
        // 25 brings the menu up anew, with those players in the database.
        Push(harness, INTERFACE_HELP);
        harness.Click(2, 25);
        harness.Frames(2);
        ASSERT_EQ(harness.State(), INTERFACE_MAIN_MENU);
        EXPECT_FALSE(ItemText(2, 1).empty());
        // Each place owns two items: place 0 has 2 and 3, place 9 has 20 and 21. With three
        // players items 2 to 7 carry text and 8 to 21 must be empty; with none all twenty are
        // empty.
        for (int16_t place = 0; place < 10; ++place)
        {
            EXPECT_EQ(ItemText(2, int16_t(2 + 2 * place)).empty(), place >= count) << place;
            EXPECT_EQ(ItemText(2, int16_t(3 + 2 * place)).empty(), place >= count) << place;
        }
    }
}

TEST(MainMenu, TheCriterionRepeatsOnlyAfterElevenEqualDraws)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    auto* menu = Current<CInterfaceMainMenuState>(harness);
    ASSERT_NE(menu, nullptr);
    CScriptedRand draws;
    menu->UseRandomSource(&draws);
    // Start from a known criterion, whatever the program's own draws chose: eleven equal draws
    // are taken whatever the last one was.
    draws.Script(std::vector<uint32_t>(11, 0));
    menu->RefreshPlayerRanking();
    ASSERT_EQ(menu->GetRankingCriterion(), 0);
    struct SCase
    {
        const char* name;
        std::vector<uint32_t> script;
        int32_t criterion, taken;
    };
    // The order matters, as each case starts from the criterion the one before it left. From 0,
    // the draw 2 is taken at once. Eleven more 2s equal the current criterion, so ten are rejected
    // and the eleventh is accepted. Ten 2s followed by 0 end at 0, also after eleven draws, and 3
    // then differs at once.
    const std::vector<SCase> cases = {
        {"a first draw", {2}, 2, 1},
        {"eleven equal draws", std::vector<uint32_t>(11, 2), 2, 11},
        {"ten equal draws, then another", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0}, 0, 11},
        {"a different first draw", {3}, 3, 1},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Resets the draw count as well, so taken is counted per case.
        draws.Script(test.script);
        menu->RefreshPlayerRanking();
        EXPECT_EQ(menu->GetRankingCriterion(), test.criterion);
        EXPECT_EQ(draws.Taken(), test.taken);
    }
}

TEST(MainMenu, TheRankingIsDrawnAgainOncePerPeriod)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    auto* menu = Current<CInterfaceMainMenuState>(harness);
    ASSERT_NE(menu, nullptr);
    CScriptedRand draws;
    // Neighbouring draws differ, so a redraw needs just one number and Taken() counts redraws
    // rather than repeated attempts.
    draws.Script({1, 2, 1, 2, 1, 2});
    menu->UseRandomSource(&draws);
    menu->RefreshPlayerRanking();
    // The division drops a part frame, so the checks keep two frames away from the end of the
    // period instead of hitting it exactly.
    const int32_t periodFrames = g_GenericData.m_rankingIntervalMs / int32_t(kHarnessFrameMs);
    harness.Frames(periodFrames - 2);
    EXPECT_EQ(draws.Taken(), 1) << "within the period";
    harness.Frames(4);
    EXPECT_EQ(draws.Taken(), 2) << "once at its end";
    EXPECT_EQ(menu->GetRankingCriterion(), 2);
    // The total is now (period - 2) + 4 + (period - 4), which is two frames short of two periods,
    // so a second redraw is not yet due.
    harness.Frames(periodFrames - 4);
    EXPECT_EQ(draws.Taken(), 2);
}

TEST(MainMenu, TheMusicStartsComingFromTheMoviesAndNotAfterAPop)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    CSongPlayer* songs = harness.Application().GetSongPlayer();
    ASSERT_NE(songs, nullptr);
    EXPECT_NE(songs->GetPlaying(), CORE_SOUND_NO_HANDLE) << "started from the movies";
    // Silences the player first, so that a song found playing after the return from help could
    // only have been started by that return.
    songs->Stop();
    Push(harness, INTERFACE_HELP);
    harness.Click(2, 25);
    harness.Frames(2);
    ASSERT_EQ(harness.State(), INTERFACE_MAIN_MENU);
    EXPECT_EQ(songs->GetPlaying(), CORE_SOUND_NO_HANDLE) << "a pop leaves it alone";
}

// Items 23 (network game), 25 (back to the game), 26 (resume the automatic save), 27 (save)
// and 28 (load) over what is running and what the "Save" folder holds. This build has no
// network engine, so 23 stays hidden (and no network game can run).
TEST(MainMenu, TheItemsShownFollowTheGameAndTheSaves)
{
    enum class ERunning
    {
        Nothing,
        LocalGame,
        Training,
    };
    struct SCase
    {
        const char* name;
        ERunning running;
        const char* file; // written into the "Save" folder, or null
        bool back, resume, save, load;
        // Cases that leave this out get an ordinary file. It has no effect when file is null.
        const char* form = "file"; // or "named pipe", "folder"
    };
    const SCase cases[] = {
        {"nothing", ERunning::Nothing, nullptr, false, false, false, false},
        // A started game writes its automatic save at once.
        {"a game running", ERunning::LocalGame, nullptr, true, true, true, true},
        {"training", ERunning::Training, nullptr, true, false, false, false},
        {"the automatic save", ERunning::Nothing, "AutoSave.sav", false, true, false, true},
        {"a saved game", ERunning::Nothing, "Mine.sav", false, false, false, true},
        {"another extension", ERunning::Nothing, "Mine.savx", false, false, false, false},
        // Neither is waited on nor offered.
        {"a named pipe as the automatic save", ERunning::Nothing, "AutoSave.sav", false, false,
         false, false, "named pipe"},
        {"a folder as the automatic save", ERunning::Nothing, "AutoSave.sav", false, false, false,
         false, "folder"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        // The file is written after the menu first opened, so the menu has to be entered again
        // below before the shown items are read.
        if (test.file)
        {
            char folder[CORE_MAX_PATH] = {};
            ASSERT_TRUE(GetFolderPath(folder, CORE_FOLDER_SAVE, false));
            std::filesystem::create_directories(folder);
            const std::filesystem::path path = std::filesystem::path(folder) / test.file;
            if (std::string(test.form) == "named pipe")
                ASSERT_TRUE(PlatMakeNamedPipe(path.string()));
            else if (std::string(test.form) == "folder")
                std::filesystem::create_directories(path);
            else
                std::ofstream(path) << "x";
        }
        if (test.running == ERunning::LocalGame)
        {
            // Starting the game leaves the main menu, so here the menu is pushed on top of the
            // running game instead of being reached through help.
            ASSERT_TRUE(StartLocalGameAgainstComputer(harness.Application().GetStateMachine(),
                                                      "Ann", 1000));
            harness.Frames(2);
            Push(harness, INTERFACE_MAIN_MENU);
        }
        else
        {
            if (test.running == ERunning::Training)
            {
                harness.Application().CreateOrvexSchoolHandler(1);
                ASSERT_NE(harness.Application().GetSchoolHandler(), nullptr);
                // Creating the school handler alone is not the state under test: the case needs a
                // lesson in progress, which is set here by hand instead of by playing one.
                harness.Application().GetSchoolHandler()->SetGameInProgress(true);
            }
            Push(harness, INTERFACE_HELP);
            harness.Click(2, 25);
            harness.Frames(2);
        }
        ASSERT_EQ(harness.State(), INTERFACE_MAIN_MENU);
        // The harness's network engine is up: a network game is always offered.
        EXPECT_TRUE(Shown(2, 23));
        EXPECT_EQ(Shown(2, 25), test.back);
        EXPECT_EQ(Shown(2, 26), test.resume);
        EXPECT_EQ(Shown(2, 27), test.save);
        EXPECT_EQ(Shown(2, 28), test.load);
    }
}

TEST(MainMenu, QuitAsksAndOnlyYesEndsTheProgram)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    harness.Click(2, 31);
    harness.Frame();
    EXPECT_TRUE(Shown(1000, 0));
    // Item 4 of the question box is No and item 2 is Yes. No is tried first, since after Yes the
    // program is quitting and nothing more could be asked.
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
    // Leaves a seat filled on purpose, so the null entry at the end shows that the click emptied
    // the seats and not that they were empty all along.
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
    // The parameter is the picker's mode. Mode 1 is the one a new local game from the main menu
    // uses.
    Push(harness, INTERFACE_LOGIN, 1);
    EXPECT_TRUE(Shown(3, 1));
    harness.Key("Escape");
    harness.Frame();
    EXPECT_TRUE(Shown(3, 1)) << "without a player the entry opens again";
    // Four characters are sent and the exclamation mark is dropped, which leaves the three letters
    // of "Ann".
    harness.Type("An!n");
    harness.Frame();
    EXPECT_EQ(ItemText(3, 1), "Ann") << "punctuation cannot be typed";
    harness.Key("Return");
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_NEW_GAME);
    CPlayerDatabase* players = harness.Application().GetPlayerDatabase();
    EXPECT_EQ(players->GetActiveCount(), 1);
    // FindByName gives the player's index, so 0 is the first entry and means found.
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
    // With a player in the database the entry stays closed until item 4 asks for it, and Escape
    // can then close it for good, unlike with an empty database.
    harness.Click(2, 4);
    harness.Frame();
    ASSERT_TRUE(Shown(3, 1));
    harness.Key("Escape");
    harness.Frame();
    EXPECT_FALSE(Shown(3, 1)) << "Escape closes the entry";
    EXPECT_TRUE(Shown(2, 4));
    EXPECT_TRUE(Shown(2, 6));
    harness.Click(2, 4);
    harness.Frame();
    ASSERT_TRUE(Shown(3, 1));
    // Differs from the stored "Ann" in the case of every letter. The refusal must leave the picker
    // open and the count at 1.
    harness.Type("aNN");
    harness.Key("Return");
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_LOGIN);
    EXPECT_TRUE(Shown(1000, 0));
    EXPECT_EQ(ItemText(1000, 7), "That name is taken. Please choose another.");
    EXPECT_EQ(harness.Application().GetPlayerDatabase()->GetActiveCount(), 1);
}

TEST(MainMenu, NewGameOverARunningGameStopsItOnlyWhenAnsweredYes)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    ASSERT_TRUE(
        StartLocalGameAgainstComputer(harness.Application().GetStateMachine(), "Ann", 1000));
    harness.Frames(2);
    ASSERT_EQ(harness.State(), INTERFACE_GAME);
    // Puts the menu over the game without ending it, which is the situation where a new game has
    // to ask first.
    Push(harness, INTERFACE_MAIN_MENU);
    harness.Click(2, 22);
    harness.Frame();
    ASSERT_TRUE(Shown(1000, 0));
    EXPECT_EQ(ItemText(1000, 7), GetGameText(428));
    harness.Click(1000, 4);
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_MAIN_MENU) << "No keeps the game";
    EXPECT_TRUE(Game(harness).IsGameInProgress());
    harness.Click(2, 22);
    harness.Frame();
    harness.Click(1000, 2);
    harness.Frames(2);
    // Yes has three effects, checked in turn: the game stops, its seats are emptied and the picker
    // opens in mode 1.
    EXPECT_FALSE(Game(harness).IsGameInProgress());
    EXPECT_EQ(Game(harness).GetPlayerListEntry(0), nullptr);
    ASSERT_EQ(harness.State(), INTERFACE_LOGIN);
    EXPECT_EQ(Login(harness)->GetMode(), 1);
}

TEST(Login, DeletingTheLastPlayerMovesTheChoiceAndTheOnlyOneOpensTheEntry)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    CPlayerDatabase* players = harness.Application().GetPlayerDatabase();
    for (const char* name : {"Ann", "Bo"})
        players->AddPlayer(name);
    Push(harness, INTERFACE_LOGIN, 1);
    // Item 2 moves the choice on by one, from Ann at index 0 to Bo at index 1, so the first
    // deletion removes the last entry.
    harness.Click(2, 2);
    harness.Frame();
    ASSERT_EQ(Login(harness)->GetChosen(), 1);
    EXPECT_EQ(ItemText(2, 37), "Bo");
    struct SStep
    {
        int32_t count, chosen;
        std::string name;
        bool entry;
    };
    // The second step relies on the first. Deleting Bo leaves index 1 past the end, so the choice
    // falls back to 0, Ann. Deleting Ann leaves no player: the choice stays 0, the name is blank
    // and the entry opens.
    for (const SStep& step : {SStep{1, 0, "Ann", false}, SStep{0, 0, "", true}})
    {
        SCOPED_TRACE(step.count);
        harness.Click(2, 6);
        harness.Frame();
        ASSERT_TRUE(Shown(1000, 0));
        EXPECT_EQ(ItemText(1000, 7), GetGameText(36));
        harness.Click(1000, 2);
        harness.Frames(2);
        EXPECT_EQ(players->GetActiveCount(), step.count);
        EXPECT_EQ(Login(harness)->GetChosen(), step.chosen);
        EXPECT_EQ(ItemText(2, 37), step.name);
        EXPECT_EQ(Shown(3, 1), step.entry);
    }
}

TEST(Login, TheModeAndTheChoiceSurviveACoveringScreen)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    for (const char* name : {"Ann", "Bo"})
        harness.Application().GetPlayerDatabase()->AddPlayer(name);
    SeatHuman(harness, "Cy");
    // Mode 3 and choice 1 both differ from what a freshly opened picker in mode 1 would have, so a
    // picker that was reset on return would be noticed.
    Push(harness, INTERFACE_LOGIN, 3);
    harness.Click(2, 2);
    harness.Click(2, 7);
    harness.Frames(2);
    ASSERT_FALSE(harness.CreatedStates().empty());
    // Looks at the last state asked for rather than the current one, so the click is verified
    // whether or not that screen came up.
    EXPECT_EQ(harness.CreatedStates().back(), INTERFACE_PLAYER_OPTIONS);
    // Where the player options screen is not built yet, help covers the picker instead.
    if (harness.State() != INTERFACE_PLAYER_OPTIONS)
        Push(harness, INTERFACE_HELP);
    harness.RequestWithParameter(-1, CORE_TRANSITION_POP, 0);
    harness.Frames(2);
    ASSERT_EQ(harness.State(), INTERFACE_LOGIN);
    EXPECT_EQ(Login(harness)->GetMode(), 3);
    EXPECT_EQ(Login(harness)->GetChosen(), 1);
    EXPECT_EQ(ItemText(2, 37), "Bo");
}

TEST(Login, APlayerInTheRunningGameCannotBeDeleted)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    ASSERT_TRUE(
        StartLocalGameAgainstComputer(harness.Application().GetStateMachine(), "Ann", 1000));
    harness.Frames(2);
    // Pushed over the running game, in which Ann holds a seat. The picker therefore opens on a
    // player who is in use.
    Push(harness, INTERFACE_LOGIN, 3);
    ASSERT_EQ(ItemText(2, 37), "Ann");
    harness.Click(2, 6);
    harness.Frame();
    ASSERT_TRUE(Shown(1000, 0));
    EXPECT_EQ(ItemText(1000, 7), GetGameText(37));
    // This box only informs and is closed with item 5, in place of the Yes and No of the deletion
    // question.
    harness.Click(1000, 5);
    harness.Frames(2);
    EXPECT_EQ(harness.Application().GetPlayerDatabase()->GetActiveCount(), 1);
}

TEST(Login, TheTitleAndTheSeatPicturesFollowTheSeatsAndTheMode)
{
    struct SCase
    {
        int32_t mode, seated;
        int16_t title, seat;
    };
    // Item 35 keeps its first picture in mode 1, whose seats are emptied.
    const SCase cases[] = {{1, 0, 5, 1}, {3, 2, 6, 3}, {2, 0, 5, 64}, {4, 0, 5, 65}};
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mode);
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        harness.Application().GetPlayerDatabase()->AddPlayer("Ann");
        for (int32_t seat = 0; seat < test.seated; ++seat)
            SeatComputer(harness, 1000);
        Push(harness, INTERFACE_LOGIN, test.mode);
        EXPECT_EQ(Frame(36), test.title);
        EXPECT_EQ(BaseFrame(36), test.title);
        EXPECT_EQ(Frame(35), test.seat);
        EXPECT_EQ(BaseFrame(35), test.seat);
    }
}

TEST(NewGame, TheButtonsFollowTheSeats)
{
    struct SCase
    {
        const char* seats; // h a person, c a computer
        bool addHuman, addComputer, start;
    };
    // Start needs at least one person. Four seats is the limit, and the last one is kept for a
    // person while none is seated: "ccc" still allows a person but no further computer, whereas
    // "hcc" allows both and "hccc" neither.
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
    // Item 6 turns on remove mode, which has nothing to act on while the seats are empty. Push has
    // already cleared older sounds, so an empty list means that this click was silent.
    harness.Click(2, 6);
    harness.Frame();
    EXPECT_TRUE(harness.TakeSounds().empty()) << "remove mode without a seat";
    SeatHuman(harness, "Ann");
    SeatComputer(harness, 1400);
    SeatHuman(harness, "Bo");
    // The seats were filled behind the open screen's back. Opening the add computer screen and
    // cancelling it with item 6 returns to a screen that shows them.
    Push(harness, INTERFACE_ADD_ORVEX);
    harness.Click(2, 6);
    harness.Frames(2);
    ASSERT_EQ(harness.State(), INTERFACE_NEW_GAME);
    EXPECT_EQ(ItemText(2, 18), "Skilled");
    harness.Click(2, 6);
    harness.Frame();
    // Rows lie nine item numbers apart, so names are at 17 for row 1 and 26 for row 2. Removing
    // the computer in row 1 moves Bo from row 2 to row 1 and blanks item 26.
    harness.Click(2, 17);
    harness.Frames(2);
    EXPECT_EQ(ItemText(2, 17), "Bo");
    EXPECT_EQ(ItemText(2, 26), "");
    EXPECT_STREQ(Game(harness).GetPlayerListEntry(1), "Bo");
    harness.Click(2, 3);
    harness.Frames(2);
    EXPECT_EQ(Game(harness).GetPlayerListEntry(0), nullptr);
}

TEST(NewGame, TheHintTheRowPlatesAndTheRemoveGlowFollowTheSeats)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    Push(harness, INTERFACE_NEW_GAME);
    // Item 7 is the hint. Its base picture is 76 with no seats, 26 once there are seats and 25 in
    // remove mode.
    EXPECT_EQ(BaseFrame(7), 76);
    SeatHuman(harness, "Ann");
    SeatComputer(harness, 1000);
    Push(harness, INTERFACE_ADD_ORVEX);
    harness.Click(2, 6);
    harness.Frames(2);
    ASSERT_EQ(harness.State(), INTERFACE_NEW_GAME);
    EXPECT_EQ(BaseFrame(7), 26);
    EXPECT_EQ(BaseFrame(9), 28) << "a person's plate in row 0";
    EXPECT_EQ(Attribute(2, 9, 26), 0);
    EXPECT_EQ(BaseFrame(18), 69) << "a computer's plate in row 1";
    EXPECT_EQ(Attribute(2, 18, 26), 1);
    EXPECT_EQ(BaseFrame(27), 48) << "an empty row's plain plate";
    // The checks above compare picture numbers only. This one makes sure that the pictures
    // themselves have a usable width.
    for (int16_t frame : {25, 26, 28, 38, 48, 58, 68, 69, 70, 71, 72, 73, 74, 75, 76})
        EXPECT_GT(GuiSysPictures()->GetWidth(frame, 0), 1) << "picture " << frame;

    // Hotspot 51 belongs to row 1, whose glow is item 45 with picture 73. The same spot is tried
    // again in remove mode, where it must light.
    MoveOnto(harness, 2, 51);
    EXPECT_NE(Frame(45), 73) << "no glow outside remove mode";
    harness.Click(2, 6);
    harness.Frame();
    EXPECT_EQ(BaseFrame(7), 25);
    struct SPointer
    {
        int16_t hotspot;
        int32_t seat; // -1: no row lit
    };
    // Rows 1 and 0 are taken and row 2 is empty, so hotspot 52 lights nothing. Going from 50 to 52
    // also shows that the earlier glow goes out.
    for (const SPointer& p : {SPointer{51, 1}, SPointer{50, 0}, SPointer{52, -1}})
    {
        SCOPED_TRACE(p.hotspot);
        MoveOnto(harness, 2, p.hotspot);
        // All four rows are checked at each stop, so that two rows lit at once would fail. Seat 0
        // lights item 44 with picture 72, and seat 1 item 45 with 73.
        for (int16_t seat = 0; seat < 4; ++seat)
            EXPECT_EQ(Frame(int16_t(44 + seat)), seat == p.seat ? 72 + seat : BaseFrame(44 + seat))
                << seat;
    }
    harness.Click(2, 51);
    harness.Frames(2);
    EXPECT_EQ(Game(harness).GetPlayerListEntry(1), nullptr);
    EXPECT_EQ(BaseFrame(18), 38) << "the emptied row loses the computer's plate";
    // The hint is back at the picture for seats outside remove mode: one removal ends the mode,
    // and the glow goes with it.
    EXPECT_EQ(BaseFrame(7), 26);
    EXPECT_EQ(Frame(45), BaseFrame(45));
}

// A computer's strength is a word in its row, like a person's figures, not a plate to press.
TEST(NewGame, TheStrengthLabelReadsAsALabel)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    SeatHuman(harness, "Ann");
    SeatComputer(harness, 1000);
    Push(harness, INTERFACE_NEW_GAME);
    harness.Frames(2);
    ASSERT_EQ(ItemText(2, 18), "Casual");
    EXPECT_FALSE(DrawnAsButton(harness, 2, 18));
    EXPECT_TRUE(DrawnAsButton(harness, 2, 5)) << "Start is a button";
}

TEST(NewGame, TheStrengthLabelNamesThePresetOrACustomRating)
{
    // The id decides before the number does. With -2 the rating is looked up among the presets, so
    // 1650 matches none and gives an empty label, while -3 gives "Custom" even for 1400, the
    // rating shown as "Skilled" for a preset.
    EXPECT_EQ(ComputerStrengthLabel(g_GenericData.m_strengthPresets[2], -2), "Skilled");
    EXPECT_EQ(ComputerStrengthLabel(1400, -3), "Custom");
    EXPECT_EQ(ComputerStrengthLabel(1650, -2), "");
}

TEST(AddComputer, TheChosenStrengthShowsItsLitPicture)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    Push(harness, INTERFACE_NEW_GAME);
    Push(harness, INTERFACE_ADD_ORVEX);
    // Items 3, 4, 5, 8 and 9 are the five presets and item 10 is the custom rating. The position
    // in this list, not the item number, picks the lit picture: item 3 lights as 23 and item 10 as
    // 28.
    const int16_t levels[] = {3, 4, 5, 8, 9, 10};
    const auto lit = [&](int16_t chosen)
    {
        for (int16_t level = 0; level < 6; ++level)
        {
            const int16_t item = levels[level];
            EXPECT_EQ(Frame(item), item == chosen ? 23 + level : BaseFrame(item)) << item;
        }
    };
    // No item has number 0, so this expects every button to be unlit before a choice is made.
    lit(0);
    for (int16_t item : levels)
    {
        SCOPED_TRACE(item);
        harness.Click(2, item);
        lit(item);
        EXPECT_TRUE(Shown(2, 7));
        EXPECT_GT(GuiSysPictures()->GetWidth(Frame(item), 0), 1);
    }
    // Stepping the custom rating down with item 2 also chooses it, so the light moves from the
    // preset to item 10.
    harness.Click(2, 3);
    harness.Click(2, 2);
    lit(10);
}

// The rating beside each strength button is the one OK gives the computer, presets included,
// and it follows the tuning values rather than the menu file.
TEST(AddComputer, TheRatingBesideTheChosenButtonIsTheOneSeated)
{
    const int16_t levels[] = {3, 4, 5, 8, 9, 10};
    // Runs parallel to levels, so the preset at item 8 has its rating at item 17 and the custom
    // button at 10 has its rating at 11.
    const int16_t ratings[] = {14, 15, 16, 17, 18, 11};
    for (int16_t level = 0; level < 6; ++level)
    {
        SCOPED_TRACE(levels[level]);
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        // The tuning values are global and outlive the harness, so a copy is kept and put back at
        // the end of each pass.
        const CGenericData tuned = g_GenericData;
        g_GenericData.m_strengthPresets[0] = 650;
        Push(harness, INTERFACE_NEW_GAME);
        Push(harness, INTERFACE_ADD_ORVEX);
        harness.Click(2, levels[level]);
        const std::string shown = ItemText(2, ratings[level]);
        // The custom button has no preset behind it. Untouched, it offers its starting rating of
        // 1600.
        const int32_t expected = level < 5 ? g_GenericData.m_strengthPresets[level] : 1600;
        EXPECT_EQ(shown, std::to_string(expected));
        harness.Click(2, 7);
        harness.Frames(2);
        ASSERT_NE(Game(harness).GetPlayerListEntry(0), nullptr);
        EXPECT_EQ(Game(harness).GetNextGameSetup().m_seats[0].m_strength, expected);
        g_GenericData = tuned;
    }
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
    // Steps are 50 wide and start at 1600. Ten steps up reach 2100 and the eleventh click changes
    // nothing; fourteen down reach 900 and two more are ignored. With {1, 9} the custom figure
    // stays at 1650, but preset 5 is chosen last, so 2100 is seated with id -2.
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
        // OK stays hidden until a strength is chosen, so a computer cannot be added without one.
        EXPECT_FALSE(Shown(2, 7));
        for (int16_t item : test.clicks)
            harness.Click(2, item);
        // Cancelling has already left the screen, where item 11 held the rating, so that case has
        // no rating to compare.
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
        // Both 2100 cases seat the same strength, and only the id tells "Custom" from "Champion".
        EXPECT_EQ(ItemText(2, 9), test.id == -3 ? "Custom" : "Champion");
    }
}
} // namespace

// Each item of the main menu leads to its own screen, clicked as a player clicks it.
TEST(MainMenu, EveryItemLeadsToItsScreen)
{
    // The first three items share the login screen and differ at most in how it is opened, which
    // this test does not look at.
    const struct
    {
        int16_t item;
        int32_t state;
    } kItems[] = {{22, INTERFACE_LOGIN},
                  {23, INTERFACE_LOGIN},
                  {24, INTERFACE_LOGIN},
                  {29, INTERFACE_HELP},
                  {30, INTERFACE_OPTIONS_MAIN}};
    for (const auto& item : kItems)
    {
        SCOPED_TRACE(item.item);
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        ASSERT_TRUE(Shown(2, item.item));
        harness.Click(2, item.item);
        harness.Frames(2);
        EXPECT_EQ(harness.State(), item.state);
    }
}

// Hidden buttons leave no hole: the shown ones close up, a group's wider step kept, and each is
// clicked where it is drawn.
TEST(MainMenu, TheShownButtonsCloseUpOverTheHiddenOnes)
{
    // Items are listed from top to bottom as drawn, not by number. Buttons within a group are 50
    // apart and groups 60: 200 to 260, then 260 to 320. A saved game puts item 28 at 260, which
    // moves 23 to 310 and Quit to 370.
    const struct
    {
        const char* name;
        bool savedGame;
        std::vector<int16_t> items, tops;
    } kCases[] = {
        {"nothing saved", false, {22, 24, 29, 30, 23, 31}, {50, 100, 150, 200, 260, 320}},
        {"a saved game", true, {22, 24, 29, 30, 28, 23, 31}, {50, 100, 150, 200, 260, 310, 370}},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.name);
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        if (test.savedGame)
        {
            char folder[CORE_MAX_PATH] = {};
            ASSERT_TRUE(GetFolderPath(folder, CORE_FOLDER_SAVE, false));
            std::filesystem::create_directories(folder);
            // Any name other than the automatic save's will do. It brings in only item 28 and
            // leaves the resume item 26 hidden.
            std::ofstream(std::filesystem::path(folder) / "Evening.sav") << "x";
            Push(harness, INTERFACE_HELP);
            harness.Click(2, 25);
            harness.Frames(2);
            ASSERT_EQ(harness.State(), INTERFACE_MAIN_MENU);
        }
        const CShownColumn column = ShownColumn(2, 22, 31);
        EXPECT_EQ(column.items, test.items);
        EXPECT_EQ(column.tops, test.tops);
        // Quit sits at 320 in one case and at 370 in the other, so the click has to follow the
        // moved button.
        harness.Click(2, 31);
        harness.Frame();
        EXPECT_TRUE(Shown(1000, 0)) << "Quit asks where it is drawn";
    }
}
