/*
 * Drives the preferences screen through a headless-style harness: options are put into the running
 * game, the screen is opened over them, boxes are clicked, and the result is read in three places.
 * Those places are the ticks on the screen, the options of the game handler and the stored
 * registry values. The screen edits a working copy, so a test compares ticks with running options
 * before leaving, and running options with stored ones after OK. A fake network engine stands in
 * for a session; it has to be set up before the screen opens, because what is locked or offered is
 * settled on entry.
 */
#include "core/CoreStateMachine.h"
#include "game/CustomDictionary.h"
#include "game/GameOptions.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlaySurfaceFiles.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "plat/PlatFile.h"
#include "plat/PlatRegistryStore.h"
#include "screens/InterfaceStateIds.h"
#include "screens/PreferencesNetwork.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenLooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using COptions = std::array<uint8_t, GAME_OPTION_COUNT>;

// The check box of each option, in the options' order.
constexpr int16_t kBoxes[GAME_OPTION_COUNT] = {1, 2, 3, 4, 5, 6, 7, 11, 8};
// The value attribute 7 of a box has while its option is locked, in the same order as kBoxes.
// Option 7 is the eighth entry in each table, so its box is item 11, its locked picture 70 and its
// mark item 20.
constexpr int16_t kLockedPictures[GAME_OPTION_COUNT] = {46, 49, 52, 58, 55, 61, 64, 70, 67};
// Items of menu 2 that are shown beside the boxes only while the options are locked. The last two
// are out of numeric order because the boxes they belong to are too.
constexpr int16_t kLockMarks[GAME_OPTION_COUNT] = {12, 13, 14, 15, 16, 17, 18, 20, 19};
constexpr int16_t kCancel = 9;
constexpr int16_t kOk = 10;
constexpr int16_t kNetworkNote = 69;
// On are the challenge penalty, the timers, the timer penalty and the tournament option itself;
// the other five are off.
constexpr COptions kTournament = {0, 0, 1, 1, 1, 0, 0, 0, 1};

// The value starts at -1, so an attribute the call leaves unwritten cannot pass for the 0 or 1
// that most checks expect.
int16_t Attribute(int16_t menuId, int16_t itemId, int16_t code)
{
    int16_t value = -1;
    GetMenuAttribute(menuId, itemId, code, &value);
    return value;
}

// Reads the ticks on menu 2, which show the screen's working copy and not the options the game is
// running with.
COptions Boxes()
{
    COptions boxes{};
    for (int32_t option = 0; option < GAME_OPTION_COUNT; ++option)
        boxes[option] = IsItemValueSet(2, kBoxes[option]) ? 1 : 0;
    return boxes;
}

// Reads the options the game is running with. Compared with Boxes(), it tells whether a click has
// already reached the game or is still held by the screen.
COptions Running(COrvexGameEventHandler& game)
{
    COptions options{};
    for (int32_t option = 0; option < GAME_OPTION_COUNT; ++option)
        options[option] = game.GetOption(EGameOption(option));
    return options;
}

// Goes straight to the game handler, past the screen and its rules between options, so a test can
// also change the options while the screen is open.
void SetRunning(COrvexGameEventHandler& game, const COptions& options)
{
    for (int32_t option = 0; option < GAME_OPTION_COUNT; ++option)
        game.SetOption(EGameOption(option), options[option]);
}

// Returned as a std::string, so the text outlives the local path. ReadOptionDwordIfPresent takes
// this key as it is, while a direct query of the store has to append "\Options".
std::string OptionsKey(CScreenHarness& harness)
{
    CCoreString path = harness.Application().GetSettings().m_registryKeyPath;
    return path.GetAnsi();
}

// The network engine as the preferences screen sees it, set by the test.
class CFakeNetwork : public IPreferencesNetwork
{
public:
    // The object registers itself, so a test only has to declare one before it opens the screen.
    CFakeNetwork() { SetPreferencesNetworkForTests(this); }
    // Takes the pointer back before the object goes. The fake is a local of the test body and the
    // harness a member of the fixture, so the harness outlives it.
    ~CFakeNetwork() override { SetPreferencesNetworkForTests(nullptr); }

    bool IsInSession() override { return m_inSession; }
    // A host outside a session is not a host: m_host alone answers false.
    bool IsSessionHost() override { return m_inSession && m_host; }
    // Reads and clears in one step, as the next one does, so one arrival is reported to one poll
    // only. A test sees that the screen polled by finding the flag false again.
    bool TakeOptionsReceived() override { return std::exchange(m_optionsReceived, false); }
    bool TakeSetupChanged() override { return std::exchange(m_setupChanged, false); }
    void SendGameOptions() override { ++m_optionsSent; }
    void BroadcastSetupState() override { ++m_setupsBroadcast; }

    bool m_inSession = false;
    bool m_host = false;
    bool m_optionsReceived = false;
    bool m_setupChanged = false;
    int32_t m_optionsSent = 0;
    int32_t m_setupsBroadcast = 0;
};

class Preferences : public testing::Test
{
protected:
    // Every test starts with all nine options off. A failed assertion here makes GoogleTest skip
    // the test body, so no test runs without the main menu.
    void SetUp() override
    {
        ASSERT_TRUE(m_harness.StartAtMainMenu());
        SetRunning(Game(), COptions{});
    }

    COrvexGameEventHandler& Game() { return *m_harness.Application().GetGameHandler(); }

    // The options have to be set before the request, since the screen takes its working copy on
    // entry. The sounds made by opening are thrown away, so later counts hold clicks alone. The
    // fatal assertion ends only this method; the calling test carries on.
    void Open(const COptions& options)
    {
        SetRunning(Game(), options);
        m_harness.Request(INTERFACE_PREFERENCES, CORE_TRANSITION_PUSH);
        m_harness.Frames(2);
        ASSERT_EQ(m_harness.State(), INTERFACE_PREFERENCES);
        m_harness.TakeSounds();
    }

    // Opened from a stand-in for the network lobby.
    void OpenFromLobby(const COptions& options)
    {
        m_harness.StandIn(INTERFACE_NETWORK_LOBBY);
        m_harness.Request(INTERFACE_NETWORK_LOBBY, CORE_TRANSITION_PUSH);
        m_harness.Frame();
        Open(options);
    }

    // Clicks OK or Cancel and runs the frame in which the state changes. Callers read the running
    // options afterwards, when OK has passed the working copy on.
    void Leave(int16_t item)
    {
        m_harness.Click(2, item);
        m_harness.Frame();
        ASSERT_NE(m_harness.State(), INTERFACE_PREFERENCES);
    }

    void WriteDictionary(const std::string& name)
    {
        // An output stream does not create folders; without this the file would silently not be
        // written.
        PlatCreateFolders(CustomDictionaryFolder());
        std::ofstream(PlatJoinPath(CustomDictionaryFolder(), name)) << "zorp\n";
    }

    CScreenHarness m_harness;
};

// Clicks on the boxes from a start, with the rules between them: the timer penalty needs the
// timers, and the tournament option is on exactly when the other eight are the tournament's.
TEST_F(Preferences, EveryToggleKeepsTheRulesBetweenTheOptions)
{
    struct SCase
    {
        // The clicks are item numbers of menu 2, while start and after are in the options' order:
        // item 11 is entry 7 and item 8 is entry 8.
        const char* name;
        COptions start;
        std::vector<int16_t> clicks;
        COptions after;
    };
    // In "by hand", item 3 turns on the challenge penalty and item 5 the timer penalty, which
    // brings the timers. The first eight are then 0,0,1,1,1,0,0,0, and the tournament option comes
    // on without being clicked. In "timers off leave the tournament", one click clears entries 3,
    // 4 and 8 and leaves the challenge penalty.
    const std::vector<SCase> cases = {
        {"each plain option on", {}, {1, 2, 3, 6, 7}, {1, 1, 1, 0, 0, 1, 1, 0, 0}},
        {"each plain option off", {1, 1, 1, 0, 0, 1, 1, 0, 0}, {1, 2, 3, 6, 7}, {}},
        {"timers on alone", {}, {4}, {0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"the penalty brings the timers", {}, {5}, {0, 0, 0, 1, 1, 0, 0, 0, 0}},
        {"timers off take the penalty", {0, 0, 0, 1, 1, 0, 0, 0, 0}, {4}, {}},
        {"penalty off keeps the timers",
         {0, 0, 0, 1, 1, 0, 0, 0, 0},
         {5},
         {0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"tournament on imposes its settings", {1, 1, 0, 0, 0, 1, 1, 0, 0}, {8}, kTournament},
        {"tournament off changes nothing else", kTournament, {8}, {0, 0, 1, 1, 1, 0, 0, 0, 0}},
        {"the tournament's settings by hand", {}, {3, 5}, kTournament},
        {"a change away from them", kTournament, {6}, {0, 0, 1, 1, 1, 1, 0, 0, 0}},
        {"timers off leave the tournament", kTournament, {4}, {0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"no dictionary to use", {}, {11}, {}},
    };
    for (const SCase& toggles : cases)
    {
        SCOPED_TRACE(toggles.name);
        Open(toggles.start);
        EXPECT_EQ(Boxes(), toggles.start);
        for (int16_t item : toggles.clicks)
            m_harness.Click(2, item);
        EXPECT_EQ(Boxes(), toggles.after);
        EXPECT_EQ(Running(Game()), toggles.start) << "nothing changes before OK";
        // Each click makes one sound, except the one on the dictionary box, which is refused
        // because there is no dictionary and stays silent.
        const size_t heard = toggles.clicks == std::vector<int16_t>{11} ? 0 : toggles.clicks.size();
        EXPECT_EQ(m_harness.TakeSounds(), std::vector<std::string>(heard, "PopupButton"));
        Leave(kOk);
        EXPECT_EQ(Running(Game()), toggles.after);
        // OK also stores every option under its own name, including those the clicks did not
        // touch.
        for (int32_t option = 0; option < GAME_OPTION_COUNT; ++option)
            EXPECT_EQ(ReadOptionDwordIfPresent(OptionsKey(m_harness),
                                               GameOptionName(EGameOption(option))),
                      toggles.after[option])
                << GameOptionName(EGameOption(option));
    }
}

TEST_F(Preferences, CancelKeepsTheRunningOptions)
{
    // Item 1 turns one option off, item 4 turns the timers off and item 8 imposes the tournament's
    // settings, so the working copy is far from the start when Cancel drops it.
    const COptions start = {1, 0, 0, 1, 0, 0, 1, 0, 0};
    Open(start);
    for (int16_t item : {1, 4, 8})
        m_harness.Click(2, item);
    Leave(kCancel);
    EXPECT_EQ(Running(Game()), start);
    // Three box clicks and the click on Cancel itself make four sounds.
    EXPECT_EQ(m_harness.TakeSounds(), std::vector<std::string>(4, "PopupButton"));
}

// What is locked, marked and offered in each of the situations fixed on entry.
TEST_F(Preferences, TheEntrySituations)
{
    struct SCase
    {
        const char* name;
        // These are set up before the screen opens, since it does not look at them again to decide
        // what is locked.
        bool fromLobby, inSession, host, gameInProgress;
        // Options locked, with their marks shown.
        std::vector<EGameOption> locked;
        // OK is offered where something can still be edited, the note in every session, and the
        // opener of the dictionary list only in the local case with no game in progress.
        bool okShown, noteShown, openerShown;
        // Counted right after entry and before any click, so these are sends caused by opening the
        // screen.
        int32_t optionsSent;
        // The running UseCustomDictionary after entry: switched off when only looking, and on
        // again where the automatic challenge is forced off with the working copy.
        uint8_t customDictionary;
    };
    const std::vector<EGameOption> all = {OPTION_SHOW_ORVEXS_TILES,
                                          OPTION_AUTO_CHALLENGE,
                                          OPTION_CHALLENGE_PENALTY,
                                          OPTION_TIMERS,
                                          OPTION_TIMER_PENALTY,
                                          OPTION_HINTS,
                                          OPTION_GUIDES,
                                          OPTION_USE_CUSTOM_DICTIONARY,
                                          OPTION_TOURNAMENT_MODE};
    const std::vector<SCase> cases = {
        {"local", false, false, false, false, {}, true, false, true, 0, 1},
        {"local, a game in progress", false, false, false, true, all, false, false, false, 0, 0},
        {"hosting, from the lobby",
         true,
         true,
         true,
         false,
         {OPTION_USE_CUSTOM_DICTIONARY, OPTION_AUTO_CHALLENGE},
         true,
         true,
         false,
         1,
         1},
        {"joined, from the lobby", true, true, false, false, all, false, true, false, 0, 1},
        {"hosting, a game in progress", false, true, true, true, all, false, true, false, 1, 1},
    };
    for (const SCase& situation : cases)
    {
        SCOPED_TRACE(situation.name);
        // A new fake for each case, so the counters start at zero.
        CFakeNetwork network;
        network.m_inSession = situation.inSession;
        network.m_host = situation.host;
        Game().SetGameInProgress(situation.gameInProgress);
        // On are the automatic challenge and the custom dictionary, the two options that entering
        // the screen can itself switch off.
        const COptions start = {0, 1, 0, 0, 0, 0, 0, 1, 0};
        if (situation.fromLobby)
            OpenFromLobby(start);
        else
            Open(start);
        for (int32_t option = 0; option < GAME_OPTION_COUNT; ++option)
        {
            const bool locked = std::find(situation.locked.begin(), situation.locked.end(),
                                          EGameOption(option)) != situation.locked.end();
            SCOPED_TRACE(GameOptionName(EGameOption(option)));
            EXPECT_EQ(Attribute(2, kBoxes[option], 7) == kLockedPictures[option], locked);
            EXPECT_EQ(Attribute(2, kLockMarks[option], 0), locked ? 1 : 0);
        }
        EXPECT_EQ(Attribute(2, kOk, 0), situation.okShown ? 1 : 0);
        EXPECT_EQ(Attribute(2, kNetworkNote, 0), situation.noteShown ? 1 : 0);
        EXPECT_EQ(Attribute(4, 2, 0), situation.openerShown ? 1 : 0);
        EXPECT_EQ(network.m_optionsSent, situation.optionsSent);
        // The trailing underscore keeps the name apart from the fake above.
        const bool network_ = situation.inSession || situation.fromLobby;
        EXPECT_EQ(Game().GetOption(OPTION_AUTO_CHALLENGE), network_ ? 0 : 1)
            << "a network game has no automatic challenge";
        EXPECT_EQ(IsItemValueSet(2, kBoxes[OPTION_AUTO_CHALLENGE]), !network_);
        EXPECT_EQ(Game().GetOption(OPTION_USE_CUSTOM_DICTIONARY), situation.customDictionary);
        EXPECT_EQ(ReadOptionDwordIfPresent(OptionsKey(m_harness), "UseCustomDictionary"),
                  situation.customDictionary);
        EXPECT_TRUE(IsItemValueSet(2, kBoxes[OPTION_USE_CUSTOM_DICTIONARY]))
            << "the working copy keeps it";
        // A locked box does not change.
        const COptions shown = Boxes();
        m_harness.Click(2, kBoxes[OPTION_HINTS]);
        // Hints stand for the ordinary boxes. They change when nothing is locked, and also for a
        // host in the lobby, where two other options are locked but OK is shown; in the remaining
        // cases everything is locked and the click does nothing.
        EXPECT_EQ(Boxes()[OPTION_HINTS] != shown[OPTION_HINTS],
                  situation.locked.empty() || situation.okShown);
        Leave(kCancel);
        Game().SetGameInProgress(false);
        m_harness.Request(INTERFACE_MAIN_MENU, CORE_TRANSITION_CHANGE);
        m_harness.Frame();
    }
}

// Locked during a game, every box keeps its frame, greyed as one that cannot be changed, with
// its tick inside; its lock mark is a word beside it, not a plate to press. Editable boxes are
// not greyed.
TEST_F(Preferences, ALockedBoxIsGreyedInItsFrameAndItsMarkReadsAsALabel)
{
    // Timers and hints are on, so both ticked and empty boxes are looked at in each round.
    const COptions start = {0, 0, 0, 1, 0, 1, 0, 0, 0};
    for (const bool locked : {false, true})
    {
        SCOPED_TRACE(locked ? "locked" : "editable");
        Game().SetGameInProgress(locked);
        Open(start);
        m_harness.Frames(2);
        for (int32_t option = 0; option < GAME_OPTION_COUNT; ++option)
        {
            SCOPED_TRACE(GameOptionName(EGameOption(option)));
            const SSocketLook socket = CheckBoxSocket(m_harness, 2, kBoxes[option]);
            EXPECT_TRUE(socket.framed);
            EXPECT_FALSE(socket.round);
            EXPECT_EQ(socket.greyed, locked);
            EXPECT_EQ(socket.ticked, start[option] != 0);
            // The marks are hidden while the boxes can be edited, so their look is examined only
            // in the locked round.
            EXPECT_FALSE(locked && DrawnAsButton(m_harness, 2, kLockMarks[option]));
        }
        Leave(kCancel);
        Game().SetGameInProgress(false);
    }
}

// A joined machine's boxes follow the options the host sends, without a click; a host's lobby
// changes are broadcast from here.
TEST_F(Preferences, AJoinedMachineFollowsTheHostsOptions)
{
    CFakeNetwork network;
    network.m_inSession = true;
    OpenFromLobby({});
    // Changes the running options under the open screen, as an arriving message would, but without
    // the flag that announces it.
    SetRunning(Game(), kTournament);
    m_harness.Frame();
    EXPECT_EQ(Boxes(), COptions{}) << "until the engine says options arrived";
    // With the flag up, the next frame copies the running options into the boxes and uses the flag
    // up.
    network.m_optionsReceived = true;
    m_harness.Frame();
    EXPECT_EQ(Boxes(), kTournament);
    EXPECT_FALSE(network.m_optionsReceived);
    network.m_setupChanged = true;
    m_harness.Frame();
    EXPECT_EQ(network.m_setupsBroadcast, 0) << "only the host broadcasts the setup";
    Leave(kCancel);
}

TEST_F(Preferences, AHostBroadcastsSetupChangesAndSendsTheOptionsOnOk)
{
    CFakeNetwork network;
    network.m_inSession = true;
    network.m_host = true;
    OpenFromLobby({});
    network.m_setupChanged = true;
    m_harness.Frame();
    EXPECT_EQ(network.m_setupsBroadcast, 1);
    EXPECT_FALSE(network.m_setupChanged);
    m_harness.Click(2, kBoxes[OPTION_HINTS]);
    m_harness.Click(2, kBoxes[OPTION_AUTO_CHALLENGE]);
    EXPECT_FALSE(IsItemValueSet(2, kBoxes[OPTION_AUTO_CHALLENGE])) << "locked for a host";
    Leave(kOk);
    // The fake has counted since before the screen opened, so this one send is the total for
    // entry, clicks and OK together.
    EXPECT_EQ(network.m_optionsSent, 1);
    EXPECT_EQ(Game().GetOption(OPTION_HINTS), 1);
}

// The dictionary list: ".txt" files only, by name without letter case; only the names are read.
TEST_F(Preferences, TheDictionaryListAndTheChosenName)
{
    // 251 bytes and the extension make 255, the usual limit for one file name on Linux file
    // systems. The bytes lie above ASCII, so the name sorts after the letters.
    const std::string longName = std::string(251, '\xe9') + ".txt";
    for (const std::string& name :
         {std::string("b.txt"), std::string("A.txt"), std::string("Zed.txt"),
          std::string("upper.TXT"), std::string("notes"), std::string("c.txt.bak"), longName})
        WriteDictionary(name);
    Game().SetCustomDictionaryFile("Zed.txt");
    Open({});
    ASSERT_EQ(CountListRows(3), 4);
    // Four of the seven files remain: "upper.TXT" is out because the extension is matched with its
    // case. The order ignores case, or "Zed.txt" would come before "b.txt".
    const std::vector<std::string> expected = {"A.txt", "b.txt", "Zed.txt", longName};
    for (int16_t row = 1; row <= 4; ++row)
    {
        char text[GUISYS_ROW_TEXT_SIZE] = {};
        GetListRowText(3, row, text, sizeof text);
        EXPECT_EQ(text, expected[size_t(row - 1)]) << row;
    }
    EXPECT_EQ(Attribute(4, 1, 40), 3) << "the chosen file's row";
    // The first round uses the screen that is already open; the second opens it again, because OK
    // has closed it.
    for (const bool useIt : {false, true})
    {
        SCOPED_TRACE(useIt);
        if (useIt)
            Open({});
        // The opener brings up the list, and row 2 of the list is "b.txt".
        m_harness.Click(4, 2);
        m_harness.Frame();
        m_harness.Click(3, 2);
        m_harness.Frame();
        if (useIt)
            m_harness.Click(2, kBoxes[OPTION_USE_CUSTOM_DICTIONARY]);
        EXPECT_EQ(IsItemValueSet(2, kBoxes[OPTION_USE_CUSTOM_DICTIONARY]), useIt);
        Leave(kOk);
        EXPECT_EQ(Game().GetOptions().m_customDictionaryFile, useIt ? "b.txt" : "Zed.txt")
            << "the name is stored only with the box on";
    }
    CPlatRegistryValue stored;
    ASSERT_TRUE(CPlatRegistryStore::Machine().QueryValue(OptionsKey(m_harness) + "\\Options",
                                                         "CustomDictionaryFile", &stored));
    // The store returns raw bytes; comparing them as a C string relies on the terminating zero
    // having been stored with the name.
    EXPECT_STREQ(reinterpret_cast<const char*>(stored.data.data()), "b.txt");
}
} // namespace
