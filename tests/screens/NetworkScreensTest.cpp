/*
 * Tests the screens that lead into a network game, from the connection picker through the host and
 * join screens to a client's lobby, together with the session list and chat lines behind them. The
 * fixture puts a scripted library in place of the program's own; a test sets what that library
 * offers, opens a screen, and reads back its items, rows, sounds and state. Searches for sessions
 * run on a worker, so those tests wait for a condition with a bound instead of counting frames.
 * The plain tests of the list and the chat use no scripted library.
 */
#include "core/CoreStateMachine.h"
#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "screens/ChatHistory.h"
#include "screens/InterfaceStateIds.h"
#include "screens/InterfaceStateMachine.h"
#include "screens/NetworkLobbyState.h"
#include "screens/NetworkSessionList.h"
#include "screens/NetworkSetupState.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenQueries.h"
#include "tests/screens/ScriptedCoreNet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int16_t kChoiceMenu = 2;
constexpr int16_t kJoinMenu = 9;

std::string RowText(int16_t menuId, int16_t n)
{
    // Filled with zeros, so the result is an empty string if the call writes nothing. The tests
    // count rows from 1.
    char text[GUISYS_ROW_TEXT_SIZE] = {};
    GetListRowText(menuId, n, text);
    return text;
}

// Tells which state was requested last, which need not be the one now in front; -1 when the
// machine is of another type.
int32_t LastAsked(CScreenHarness& harness)
{
    auto* machine = dynamic_cast<CInterfaceStateMachine*>(harness.Application().GetStateMachine());
    return machine ? machine->GetLastStateAsked() : -1;
}

// The screens ask the scripted library while the fixture lives.
class NetworkScreens : public ::testing::Test
{
protected:
    // The screens keep a pointer to a member of this fixture, so TearDown must take it back before
    // the member is destroyed.
    void SetUp() override { SetScreenCoreNet(&m_coreNet); }
    void TearDown() override { SetScreenCoreNet(nullptr); }

    bool StartAt(int32_t state)
    {
        if (!m_harness.StartAtMainMenu())
            return false;
        // Pushed on top of the main menu, so that leaving the screen has somewhere to return to.
        m_harness.Request(state, CORE_TRANSITION_PUSH);
        m_harness.Frames(3);
        // Throws away the sounds made on the way here, so a test hears only its own clicks.
        m_harness.TakeSounds();
        return m_harness.State() == state;
    }

    // Declared before the harness, so it outlives it when the fixture is destroyed.
    CScriptedCoreNet m_coreNet;
    CScreenHarness m_harness;
};

TEST_F(NetworkScreens, TcpIpOnlyPreselectsHostingOverItAndTheOtherTypesShowNothing)
{
    // Items 1 and 2 are the choice between hosting and joining, and items 3 to 5 the connection
    // types. A type the library lacks shows no frame, which reads as -1.
    ASSERT_TRUE(StartAt(INTERFACE_NETWORK_CONNECTION));
    EXPECT_EQ(ShownFrame(kChoiceMenu, 1), 4);
    EXPECT_EQ(ShownFrame(kChoiceMenu, 2), 5);
    EXPECT_EQ(ShownFrame(kChoiceMenu, 3), -1);
    EXPECT_EQ(ShownFrame(kChoiceMenu, 4), 16);
    EXPECT_EQ(ShownFrame(kChoiceMenu, 5), -1);
    EXPECT_FALSE(Shown(kChoiceMenu, 3));
    EXPECT_FALSE(Shown(kChoiceMenu, 5));
    // The chosen button and a type the library does not have change nothing but the sound.
    for (int16_t item : {1, 4})
    {
        m_harness.Click(kChoiceMenu, item);
        // Taking the sounds empties them, so each click is held to exactly one.
        EXPECT_EQ(m_harness.TakeSounds(), std::vector<std::string>{"PopupButton"});
    }
    EXPECT_EQ(ShownFrame(kChoiceMenu, 1), 4);
    EXPECT_EQ(ShownFrame(kChoiceMenu, 4), 16);
    // Item 6 continues with the choices as they stand; nothing else was changed, so this is
    // hosting over TCP/IP.
    m_harness.Click(kChoiceMenu, 6);
    m_harness.Frames(2);
    EXPECT_EQ(m_harness.State(), INTERFACE_NETWORK_HOST_TCPIP);
}

TEST_F(NetworkScreens, IpxAndModemOnlyPreselectIpxAndJoiningOverItPushesTheIpxList)
{
    // The modem is named first and IPX is still preselected, so the order of this list does not
    // decide. The next test names them the other way round with the same outcome.
    m_coreNet.SetConnectionTypes({CORENET_CONNECTION_MODEM, CORENET_CONNECTION_IPX});
    ASSERT_TRUE(StartAt(INTERFACE_NETWORK_CONNECTION));
    EXPECT_EQ(ShownFrame(kChoiceMenu, 3), 12);
    EXPECT_EQ(ShownFrame(kChoiceMenu, 4), -1);
    EXPECT_EQ(ShownFrame(kChoiceMenu, 5), 17);
    EXPECT_FALSE(Shown(kChoiceMenu, 4));
    EXPECT_TRUE(Shown(kChoiceMenu, 3) && Shown(kChoiceMenu, 5));
    m_harness.Click(kChoiceMenu, 2);
    // Choosing to join changes both buttons: item 1 goes from frame 4 to 1 and item 2 from 5 to 8.
    EXPECT_EQ(ShownFrame(kChoiceMenu, 1), 1);
    EXPECT_EQ(ShownFrame(kChoiceMenu, 2), 8);
    m_harness.Click(kChoiceMenu, 6);
    m_harness.Frames(2);
    // Checks the request itself and not the state in front, so it holds whether or not the join
    // screen stays up.
    EXPECT_EQ(LastAsked(m_harness), INTERFACE_NETWORK_JOIN_IPX);
}

TEST_F(NetworkScreens, HostingOverIpxContinuesToItsHostScreenAndBackPopsToThePicker)
{
    m_coreNet.SetConnectionTypes({CORENET_CONNECTION_IPX, CORENET_CONNECTION_MODEM});
    ASSERT_TRUE(StartAt(INTERFACE_NETWORK_CONNECTION));
    m_harness.Click(kChoiceMenu, 6);
    m_harness.Frames(2);
    EXPECT_EQ(m_harness.State(), INTERFACE_NETWORK_HOST_IPX);
    // Item 3 of the host screen goes back one step, to the picker below it, where IPX is still the
    // chosen type.
    m_harness.Click(3, 3);
    m_harness.Frames(2);
    ASSERT_EQ(m_harness.State(), INTERFACE_NETWORK_CONNECTION);
    EXPECT_EQ(ShownFrame(kChoiceMenu, 3), 12);
    m_harness.Click(kChoiceMenu, 7);
    m_harness.Frames(2);
    EXPECT_EQ(m_harness.State(), INTERFACE_MAIN_MENU);
}

TEST_F(NetworkScreens, TheHostButtonFollowsTheNameAndTheAddressIsShown)
{
    // Set before the screen opens, so the text shown does not depend on the machine running the
    // test.
    LocalAddressText() = "127.0.0.1";
    ASSERT_TRUE(StartAt(INTERFACE_NETWORK_HOST_TCPIP));
    char address[64] = {};
    GetMenuItemText(4, 2, address, sizeof address);
    EXPECT_STREQ(address, "127.0.0.1");
    EXPECT_FALSE(Shown(4, 3));
    // With no name typed, Return must not start hosting, just as the button is hidden.
    m_harness.Key("Return");
    EXPECT_EQ(m_harness.State(), INTERFACE_NETWORK_HOST_TCPIP);
    m_harness.Type("R");
    m_harness.Frames(2);
    EXPECT_TRUE(Shown(4, 3));
    m_harness.Key("BackSpace");
    m_harness.Frames(2);
    EXPECT_FALSE(Shown(4, 3));
}

// The sessions a search reports, as the join list shows them.
TEST(NetworkSessionList, ListsEachJoinableSessionOnceWithItsVersion)
{
    // The three numbers are the program's own version, against which each session is marked as
    // compatible or not.
    CNetworkSessionList list(1, 0, 1);
    list.Clear();
    // Seven reports leave four rows: the second Room is a repeat, Full has 4 of 4 places taken,
    // and Closed does not accept joining. The name of 80 letters is cut to 63.
    const CoreNetSessionSettings reported[] = {
        ScriptedSession("Room", 1, 0, 1),
        ScriptedSession("Room", 1, 0, 1),
        ScriptedSession("Full", 1, 0, 1, 4, 4),
        ScriptedSession("Closed", 1, 0, 1, 1, 4, 0),
        ScriptedSession("Newer", 1, 2, 0),
        ScriptedSession("Old", 0, 0, 0),
        ScriptedSession(std::string(80, 'n').c_str(), 1, 0, 1),
    };
    for (size_t index = 0; index < std::size(reported); ++index)
        list.Add(reported[index], int32_t(index));
    // What is added stays unseen until it is published, so a reader never gets a half-finished
    // search.
    EXPECT_TRUE(list.Copy().empty());
    list.Publish();
    const std::vector<SFoundSession> shown = list.Copy();
    // The rows come in the reverse of the order added here: the long name, Old, Newer, then Room.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].m_name, std::string(63, 'n'));
    EXPECT_EQ(shown[1].RowText(), "Old      V2.0-2.1");
    EXPECT_FALSE(shown[1].m_compatible);
    EXPECT_EQ(shown[2].RowText(), "Newer      V1.2.0");
    EXPECT_FALSE(shown[2].m_compatible);
    EXPECT_EQ(shown[3].RowText(), "Room      V1.0.1");
    EXPECT_TRUE(shown[3].m_compatible);
    // The repeat was dropped and the first report kept, so the index is 0 and not 1.
    EXPECT_EQ(shown[3].m_index, 0);
}

TEST_F(NetworkScreens, TheChosenSessionStaysChosenAcrossSearchesAndGoesWithIt)
{
    m_coreNet.SetSessions({ScriptedSession("Room", 1, 0, 1), ScriptedSession("Newer", 1, 2, 0)});
    ASSERT_TRUE(StartAt(INTERFACE_NETWORK_JOIN_TCPIP));
    // The rows come from the worker, so the number of frames they take is not fixed; the bound
    // keeps a failure from hanging the test.
    m_harness.FramesUntil([] { return CountListRows(kJoinMenu) >= 2; }, 1000);
    ASSERT_EQ(CountListRows(kJoinMenu), 2);
    EXPECT_EQ(RowText(kJoinMenu, 2), "Room      V1.0.1");
    // Row 1 is Newer, whose version does not fit: a popup comes up and the join button stays
    // hidden. The popup is closed before row 2, Room, is chosen.
    m_harness.Click(kJoinMenu, 1);
    EXPECT_FALSE(Shown(kJoinMenu, 17));
    EXPECT_TRUE(Shown(1000, 0));
    m_harness.Click(1000, 5);
    m_harness.Click(kJoinMenu, 2);
    EXPECT_TRUE(Shown(kJoinMenu, 17));
    const int32_t searches = m_coreNet.SearchCount();
    // Two further searches must begin, so the list is refreshed at least once with the choice in
    // place.
    m_harness.FramesUntil([&] { return m_coreNet.SearchCount() >= searches + 2; }, 1000);
    EXPECT_TRUE(Shown(kJoinMenu, 17));
    m_coreNet.SetSessions({ScriptedSession("Newer", 1, 2, 0)});
    // Room is now gone and Newer remains. The choice must go with its session and not pass to the
    // row that is left.
    m_harness.FramesUntil([] { return CountListRows(kJoinMenu) == 1; }, 1000);
    m_harness.Frames(2);
    EXPECT_FALSE(Shown(kJoinMenu, 17));
}

TEST_F(NetworkScreens, LeavingDuringASearchEndsTheWorker)
{
    // Held before the screen opens, so the first search cannot finish before the test leaves.
    m_coreNet.HoldSearches();
    ASSERT_TRUE(StartAt(INTERFACE_NETWORK_JOIN_TCPIP));
    m_harness.FramesUntil([&] { return m_coreNet.SearchCount() != 0; }, 1000);
    ASSERT_EQ(m_coreNet.SearchCount(), 1);
    // The click has to return while the search is still held; the worker is let go only after it.
    m_harness.Click(kJoinMenu, 18);
    m_coreNet.ReleaseSearch();
    m_harness.Frames(2);
    EXPECT_EQ(m_harness.State(), INTERFACE_MAIN_MENU);
}

TEST(ChatLines, ANamePrefixOnlyForAFilledSeatAndTheTextBounded)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    COrvexGameEventHandler& game = *harness.Application().GetGameHandler();
    game.ResetPlayerList();
    game.AddPlayerToList("Hana", int32_t(PT_HUMAN), 0, 0, UINT32_MAX, 0, 0, 0, 0);
    struct SCase
    {
        int32_t seat;
        std::string text;
        std::string shown;
    };
    // Only seat 0 is filled, so seats 1, 7, 0xFFFF and -1 give no name. Tabs and line breaks
    // become spaces. The limit of 128 applies to the text alone, so the last line is 134
    // characters with its prefix.
    const SCase cases[] = {
        {0, "hello", "Hana: hello"}, {1, "hello", "hello"},
        {7, "hello", "hello"},       {0xFFFF, "Ari left.", "Ari left."},
        {-1, "a\tb\nc", "a b c"},    {0, std::string(200, 'x'), "Hana: " + std::string(128, 'x')},
    };
    for (const SCase& line : cases)
        EXPECT_EQ(ChatLineText(line.seat, line.text.c_str()), line.shown) << line.seat;
}

TEST(ChatLines, TheHistoryKeepsTheLast51Lines)
{
    CChatHistory history;
    // One line more than the history holds, so exactly the oldest is dropped.
    for (int32_t line = 1; line <= 52; ++line)
        history.Add(std::to_string(line));
    ASSERT_EQ(history.Lines().size(), 51u);
    EXPECT_EQ(history.Lines().front(), "2");
    EXPECT_EQ(history.Lines().back(), "52");
}
} // namespace

namespace
{
CNetworkLobbyState* Lobby(CScreenHarness& harness)
{
    auto* machine = dynamic_cast<CInterfaceStateMachine*>(harness.Application().GetStateMachine());
    return machine ? dynamic_cast<CNetworkLobbyState*>(machine->GetCurrentState()) : nullptr;
}

TEST_F(NetworkScreens, AClientLobbyHasNoHostControlsAndItsChatStaysBounded)
{
    // Does not use StartAt, because the player list must be filled between the main menu and the
    // lobby.
    ASSERT_TRUE(m_harness.StartAtMainMenu());
    COrvexGameEventHandler& game = *m_harness.Application().GetGameHandler();
    game.ResetPlayerList();
    game.AddPlayerToList("Hana", int32_t(PT_REMOTE), 0, -1, 7, 0, 0, 0, 0);
    game.AddPlayerToList("Ari", int32_t(PT_HUMAN), 0, 0, UINT32_MAX, 0, 0, 0, 0);
    ScreenChatHistory().Clear();
    m_harness.Request(INTERFACE_NETWORK_LOBBY, CORE_TRANSITION_PUSH);
    m_harness.Frames(3);
    ASSERT_EQ(m_harness.State(), INTERFACE_NETWORK_LOBBY);
    CNetworkLobbyState* lobby = Lobby(m_harness);
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(Shown(3, 39));
    EXPECT_FALSE(Shown(3, 40));
    // A click where the hidden button would be must not start remove mode either.
    m_harness.Click(3, 40);
    EXPECT_FALSE(lobby->IsRemoveMode());

    lobby->AddChatLine(0, "hi");
    lobby->AddChatLine(7, "made up");
    lobby->AddChatLine(0xFFFF, "Bo left.");
    EXPECT_EQ(RowText(4, 1), "Hana: hi");
    EXPECT_EQ(RowText(4, 2), "made up");
    EXPECT_EQ(RowText(4, 3), "Bo left.");
    // Adds 398 lines to the three above, which fills the list to 401 rows.
    for (int32_t line = 4; line <= 401; ++line)
        lobby->AddChatLine(0xFFFF, std::to_string(line).c_str());
    EXPECT_EQ(lobby->GetChatRows(), 401);
    lobby->AddChatLine(0xFFFF, "402");
    EXPECT_EQ(lobby->GetChatRows(), 382);
    EXPECT_EQ(CountListRows(4), 382);
    EXPECT_EQ(RowText(4, 1), "21");
    // The shared history has its own, smaller bound and is cleared so that no later test finds
    // these lines.
    EXPECT_EQ(ScreenChatHistory().Lines().size(), 51u);
    ScreenChatHistory().Clear();
}
} // namespace
