/*
 * Plays the IPX list, the modem answer screen and the modem dial screen against a scripted network
 * library. The fixture builds the application, then an engine on the library, and hands both to
 * the screens. A test scripts the sessions and connection reports, opens a screen with StartAt,
 * clicks, and compares what the library was asked to select, host, search and join. Results of the
 * library reach a screen through the engine, so they need m_engine->Process or a set connect
 * state, and then frames. The dial tests also read and write the file of remembered numbers.
 */
#include "core/CoreFilePaths.h"
#include "core/CoreStateMachine.h"
#include "game/GameTexts.h"
#include "game/NetworkEngine.h"
#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysListRows.h"
#include "plat/PlatFile.h"
#include "screens/InterfaceStateIds.h"
#include "screens/NetworkSetupState.h"
#include "screens/PhoneNumbers.h"
#include "screens/Popup.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenQueries.h"
#include "tests/screens/ScriptedCoreNet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Clicking an item of this menu's list chooses the session in that row. Item 15 joins and shows
// only while a session is chosen.
constexpr int16_t kIpxMenu = 7;
// Hidden until item 2 of the answer menu opens it, and hidden again once a modem is chosen.
constexpr int16_t kAnswerListMenu = 5;
// Item 1 shows the chosen modem, 2 opens the list of modems, 3 answers.
constexpr int16_t kAnswerMenu = 6;
constexpr int16_t kNumberListMenu = 11;
constexpr int16_t kNumberMenu = 12;
// Item 1 shows the chosen modem, 2 opens the modems, 3 opens the remembered numbers, 4 dials and 5
// leaves. Item 4 is hidden while no number is entered.
constexpr int16_t kDialMenu = 13;

std::string RowText(int16_t menuId, int16_t n)
{
    char text[GUISYS_ROW_TEXT_SIZE] = {};
    GetListRowText(menuId, n, text);
    return text;
}

// Gives an empty string while no popup shows, so comparing with "" checks that there is none.
std::string PopupText()
{
    return Shown(kPopupMenu) ? ItemText(kPopupMenu, kPopupText, 400) : std::string();
}

std::string DataFolder()
{
    CCoreString folder;
    g_pFilePaths->GetWrittenFolder(&folder, CORE_FOLDER_DATA);
    return folder.GetAnsi();
}

std::string PhoneFilePath()
{
    return PlatJoinPath(DataFolder(), "PhoneNumbers.dat");
}

// The folder may not exist yet, so it is created first. Call this before the dial screen opens, as
// the screen lists the numbers when it opens.
void WritePhoneFile(const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(PlatCreateFolders(DataFolder()));
    ASSERT_TRUE(PlatWriteFileAtomically(PhoneFilePath(), bytes.data(), bytes.size()));
}

// The IPX and modem screens over the scripted library, which reports those types, with a
// network engine of their own on it; the lobby is a stand-in.
class IpxAndModemScreens : public ::testing::Test
{
protected:
    // The main menu has to be up first, because the engine takes its handler from the running
    // application.
    void SetUp() override
    {
        ASSERT_TRUE(m_harness.StartAtMainMenu());
        // The order gives the index by which the screens select: 1 is IPX, 2 the first modem and 3
        // the second. LastSelection starts with that index.
        m_coreNet.SetConnectionTypes({CORENET_CONNECTION_TCPIP, CORENET_CONNECTION_IPX,
                                      CORENET_CONNECTION_MODEM, CORENET_CONNECTION_MODEM});
        CNetworkEngineContext context;
        context.m_coreNet = &m_coreNet;
        context.m_handler = m_harness.Application().GetGameHandler();
        // Together the three numbers make version 1.0.1. Sessions scripted as 1, 0, 1 can be
        // joined; one scripted as 1, 2, 0 is of another version.
        context.m_majorVersion = 1;
        context.m_minorVersion = 0;
        context.m_zoneVersion = 1;
        m_engine = std::make_unique<CNetworkEngine>(context);
        ASSERT_TRUE(m_engine->Initialize());
        SetScreenCoreNet(&m_coreNet);
        SetScreenNetworkEngine(m_engine.get());
        m_harness.StandIn(INTERFACE_NETWORK_LOBBY);
    }

    // The screens hold plain pointers, so these are taken back while the library and the engine
    // still exist.
    void TearDown() override
    {
        SetScreenNetworkEngine(nullptr);
        SetScreenCoreNet(nullptr);
    }

    // Opens the screen over the main menu and drops the sounds made on the way, so a test sees
    // only its own. Returns false if another screen is current after three frames.
    bool StartAt(int32_t state)
    {
        m_harness.Request(state, CORE_TRANSITION_PUSH);
        m_harness.Frames(3);
        m_harness.TakeSounds();
        return m_harness.State() == state;
    }

    // Fills the seats directly, in place of players arriving over the network: seat 0 is the local
    // player and the others are remote. A count of 1 is a host still alone.
    void PlaceSeats(int32_t count)
    {
        COrvexGameEventHandler* game = m_harness.Application().GetGameHandler();
        game->ResetPlayerList();
        for (int32_t seat = 0; seat < count; ++seat)
            game->AddPlayerToList(seat == 0 ? "Hana" : "Ari",
                                  int32_t(seat == 0 ? PT_HUMAN : PT_REMOTE), 0, 0, UINT32_MAX, 0, 0,
                                  0, 0);
    }

    // What the library was last asked to select: the connection and the number to dial.
    std::string LastSelection()
    {
        // Reads as index, colon, number: "3:55512,3*9" is the second modem dialling, "3:" the same
        // modem without a number. Empty if nothing was selected.
        const auto selections = m_coreNet.Selections();
        return selections.empty()
                   ? std::string()
                   : std::to_string(selections.back().index) + ":" + selections.back().phone;
    }

    // Members go in reverse order, so the engine is destroyed before the library and the handler
    // it was built on.
    CScreenHarness m_harness;
    CScriptedCoreNet m_coreNet;
    std::unique_ptr<CNetworkEngine> m_engine;
};

TEST_F(IpxAndModemScreens, TheIpxListJoinsASessionOfThisVersionAndSearchesAgainEveryFiveSeconds)
{
    // Three sessions are scripted but only two are listed, as the full one is left out. The list
    // has its own order: "Room" is first in the script and second in the list.
    m_coreNet.SetSessions({ScriptedSession("Room", 1, 0, 1), ScriptedSession("Newer", 1, 2, 0),
                           ScriptedSession("Full", 1, 0, 1, 4, 4)});
    ASSERT_TRUE(StartAt(INTERFACE_NETWORK_JOIN_IPX));
    EXPECT_EQ(LastSelection(), "1:") << "the IPX type is selected";
    ASSERT_EQ(CountListRows(kIpxMenu), 2);
    EXPECT_EQ(RowText(kIpxMenu, 2), "Room      V1.0.1");
    EXPECT_FALSE(Shown(kIpxMenu, 15));
    // Row 1 holds the session of the other version. It is listed, but clicking it brings a popup
    // and no join.
    m_harness.Click(kIpxMenu, 1);
    EXPECT_EQ(PopupText(), GetGameText(83));
    m_harness.Click(kPopupMenu, 5);
    m_harness.Click(kIpxMenu, 2);
    EXPECT_TRUE(Shown(kIpxMenu, 15));
    EXPECT_EQ(m_coreNet.SearchCount(), 1);
    m_harness.Clock().Advance(5000);
    m_harness.Frames(2);
    EXPECT_EQ(m_coreNet.SearchCount(), 2);
    EXPECT_TRUE(Shown(kIpxMenu, 15)) << "the selection survives the refresh";
    m_harness.Click(kIpxMenu, 15);
    // The join takes the session's index in the library, 0, and not its row, 2.
    EXPECT_EQ(m_coreNet.Joins(), std::vector<uint32_t>{0});
    // No answer to the join is scripted, so the connected state is set by hand; the screen goes to
    // the lobby on that state.
    m_engine->SetConnectState(kConnectConnected);
    m_harness.Frames(2);
    EXPECT_EQ(m_harness.State(), INTERFACE_NETWORK_LOBBY);
    EXPECT_EQ(m_harness.StandInParameter(), 0);
}

TEST_F(IpxAndModemScreens, AnIpxSearchEndsAtTheFirstStillConnectingReport)
{
    m_coreNet.SetSessions({ScriptedSession("Room", 1, 0, 1)});
    ASSERT_TRUE(StartAt(INTERFACE_NETWORK_JOIN_IPX));
    m_harness.Click(kIpxMenu, 1);
    ASSERT_TRUE(Shown(kIpxMenu, 15));
    // A single report is enough to end an IPX search, so this refresh gives an empty list. The
    // modem tests below differ: there a search goes on through several reports.
    m_coreNet.SetStillConnecting(1);
    m_harness.Clock().Advance(5000);
    m_harness.Frames(2);
    EXPECT_EQ(CountListRows(kIpxMenu), 0);
    EXPECT_FALSE(Shown(kIpxMenu, 15)) << "the chosen session went with the list";
    // Nothing is clicked after this. The screen still remembers which session was chosen and
    // selects it again when a later search finds it.
    m_coreNet.SetStillConnecting(0);
    m_harness.Clock().Advance(5000);
    m_harness.Frames(2);
    EXPECT_TRUE(Shown(kIpxMenu, 15)) << "and comes back with it";
}

TEST_F(IpxAndModemScreens, TheSecondModemChosenAnswersAndTheCallerSeatedOpensTheLobby)
{
    ASSERT_TRUE(StartAt(INTERFACE_MODEM_ANSWER));
    EXPECT_EQ(ItemText(kAnswerMenu, 1), "Modem 1");
    EXPECT_FALSE(Shown(kAnswerListMenu));
    m_harness.Click(kAnswerMenu, 2);
    ASSERT_TRUE(Shown(kAnswerListMenu));
    ASSERT_EQ(CountListRows(kAnswerListMenu), 2);
    m_harness.Click(kAnswerListMenu, 2);
    EXPECT_EQ(ItemText(kAnswerMenu, 1), "Modem 2");
    EXPECT_FALSE(Shown(kAnswerListMenu));
    m_harness.Click(kAnswerMenu, 3);
    // Index 3 is the second modem. An answering side has no number to dial, so nothing follows the
    // colon.
    EXPECT_EQ(LastSelection(), "3:");
    ASSERT_EQ(m_coreNet.Hosts().size(), 1u);
    const CoreNetHostRecord host = m_coreNet.Hosts()[0];
    EXPECT_EQ(NarrowField(host.sessionName, CORENET_NAME_UNITS), "Modem Session");
    EXPECT_EQ(host.maxNodes, 2);
    EXPECT_EQ(host.hostMigration, 0);
    // The three version parts are folded into one number, 1 * 100 + 0 * 10 + 1 = 101. In the
    // session's data they are neighbouring bytes, in the player's data they lie four bytes apart.
    EXPECT_EQ(host.userData[0] * 100 + host.userData[1] * 10 + host.userData[2], 101u);
    EXPECT_EQ(host.playerData[0] * 100 + host.playerData[4] * 10 + host.playerData[8], 101);
    EXPECT_EQ(PopupText(), "Waiting for incoming call.");
    // Cancel abandons the wait on the same modem and leaves the screen ready to answer again.
    m_harness.Click(kPopupMenu, 6);
    // Cancelling shows up as a second selection, made on the modem already in use.
    EXPECT_EQ(m_coreNet.Selections().size(), 2u);
    EXPECT_EQ(LastSelection(), "3:");
    m_harness.Click(kAnswerMenu, 3);
    EXPECT_EQ(m_coreNet.Hosts().size(), 2u);
    m_coreNet.Connect(1, CORENET_OK);
    // The engine has to process the scripted result before the screen can see it in its next
    // frames.
    m_engine->Process();
    // Being connected is not enough for the host. With one seat taken the screen stays, and only
    // the second seat opens the lobby.
    PlaceSeats(1);
    m_harness.Frames(2);
    EXPECT_EQ(m_harness.State(), INTERFACE_MODEM_ANSWER) << "no caller yet";
    PlaceSeats(2);
    m_harness.Frames(2);
    EXPECT_EQ(m_harness.State(), INTERFACE_NETWORK_LOBBY);
    EXPECT_EQ(m_harness.StandInParameter(), 1);
}

TEST_F(IpxAndModemScreens, AnswerDoesNothingWhenRefusedAndStopsWhenTheSessionFails)
{
    ASSERT_TRUE(StartAt(INTERFACE_MODEM_ANSWER));
    m_coreNet.RefuseSelections(true);
    m_harness.Click(kAnswerMenu, 3);
    // The click counts and is heard, but as the selection fails no session is hosted and no popup
    // opens.
    EXPECT_EQ(m_harness.TakeSounds(), std::vector<std::string>{"PopupButton"});
    EXPECT_TRUE(m_coreNet.Hosts().empty());
    EXPECT_EQ(PopupText(), "");
    m_coreNet.RefuseSelections(false);
    m_harness.Click(kAnswerMenu, 3);
    ASSERT_EQ(PopupText(), "Waiting for incoming call.");
    // Here hosting itself fails after the wait has begun, so an open popup has to be closed again.
    m_coreNet.Connect(1, CORENET_HOSTFAILED);
    m_engine->Process();
    m_harness.Frames(2);
    EXPECT_EQ(PopupText(), "") << "the wait ended with the session";
    m_harness.Click(kAnswerMenu, 3);
    EXPECT_EQ(m_coreNet.Hosts().size(), 2u) << "ready to answer again";
}

TEST_F(IpxAndModemScreens, DialRemembersTheNumberAndJoinsTheHostFoundAfterTheCallIsMade)
{
    ASSERT_TRUE(StartAt(INTERFACE_MODEM_DIAL));
    EXPECT_EQ(ItemText(kDialMenu, 1), "Modem 1");
    EXPECT_FALSE(Shown(kDialMenu, 4));
    // The dash, the letter and the blank are dropped. Digits, the comma and the star stay, so
    // "555-12a,3*9 " leaves "55512,3*9".
    m_harness.Type("555-12a,3*9 ");
    m_harness.Frames(2);
    EXPECT_EQ(ItemText(kNumberMenu, 1), "55512,3*9");
    EXPECT_TRUE(Shown(kDialMenu, 4));
    m_harness.Click(kDialMenu, 2);
    // Menu 10 is this screen's list of modems, and item 2 its second row.
    m_harness.Click(10, 2);
    EXPECT_EQ(ItemText(kDialMenu, 1), "Modem 2");
    m_coreNet.SetSessions({ScriptedSession("Modem Session", 1, 0, 1)});
    int32_t reports = 0;
    // The library reports three times that the call is still being made before the sessions come.
    // The screen must hear all three and need only one search for it.
    m_coreNet.SetStillConnecting(3, [&](int32_t) { ++reports; });
    m_harness.Click(kDialMenu, 4);
    m_harness.Frames(2);
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(LastSelection(), "3:55512,3*9");
    EXPECT_EQ(m_coreNet.SearchCount(), 1);
    EXPECT_EQ(m_coreNet.Joins(), std::vector<uint32_t>{0});
    ASSERT_EQ(m_harness.State(), INTERFACE_NETWORK_LOBBY);
    EXPECT_EQ(m_harness.StandInParameter(), 0);
    std::vector<uint8_t> file;
    ASSERT_TRUE(PlatReadWholeFile(PhoneFilePath(), file));
    // The file has a fixed size, 10 entries of 64 bytes, however few numbers are remembered. The
    // newly dialled number is the first entry and ends at its NUL.
    ASSERT_EQ(file.size(), 640u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())), "55512,3*9");
}

TEST_F(IpxAndModemScreens, AHostOfAnotherVersionIsNotJoined)
{
    ASSERT_TRUE(StartAt(INTERFACE_MODEM_DIAL));
    m_harness.Type("5551234");
    m_coreNet.SetSessions({ScriptedSession("Modem Session", 1, 2, 0)});
    m_coreNet.SetStillConnecting(2);
    m_harness.Frame();
    m_harness.Click(kDialMenu, 4);
    m_harness.Frames(2);
    // The same text as for a session of another version in the IPX list. The session is found, but
    // no join is asked for.
    EXPECT_EQ(PopupText(), GetGameText(83));
    EXPECT_TRUE(m_coreNet.Joins().empty());
    EXPECT_EQ(m_harness.State(), INTERFACE_MODEM_DIAL);
}

TEST_F(IpxAndModemScreens, WhileTheCallIsMadeOnlyCancelCountsAndDialAgainRedials)
{
    ASSERT_TRUE(StartAt(INTERFACE_MODEM_DIAL));
    m_harness.Type("5551234");
    m_harness.Frame();
    m_coreNet.SetSessions({ScriptedSession("Modem Session", 1, 0, 1)});
    std::vector<std::string> popups;
    // The reports count from 1 and arrive within the search, so the clicks below run while the
    // click on dial has not returned yet. The first report tries to leave and to dial again, and
    // both must be ignored. The second cancels, so of the five scripted reports the last three do
    // not come.
    m_coreNet.SetStillConnecting(5,
                                 [&](int32_t report)
                                 {
                                     popups.push_back(PopupText());
                                     if (report == 1)
                                     {
                                         m_harness.Click(kDialMenu, 5);
                                         m_harness.Click(kDialMenu, 4);
                                     }
                                     if (report == 2)
                                         m_harness.Click(kPopupMenu, 6);
                                 });
    m_harness.Click(kDialMenu, 4);
    m_harness.Frames(2);
    EXPECT_EQ(popups, (std::vector<std::string>{"Dialing...", "Dialing..."}))
        << "the search stops at the report after the cancel";
    EXPECT_EQ(m_coreNet.SearchCount(), 1) << "no second dial";
    EXPECT_EQ(m_harness.State(), INTERFACE_MODEM_DIAL) << "no leaving";
    EXPECT_TRUE(m_coreNet.Joins().empty());
    EXPECT_EQ(PopupText(), GetGameText(434));
    EXPECT_TRUE(Shown(kPopupMenu, 2));
    EXPECT_TRUE(Shown(kPopupMenu, 4));
    // Index 2 is the first modem. Selecting it without a number is how the call is ended.
    EXPECT_EQ(LastSelection(), "2:") << "the call ended with an empty number";
    // With no reports left the next search finds the session at once. Button 2 of the popup dials
    // again with the number already entered.
    m_coreNet.SetStillConnecting(0);
    m_harness.Click(kPopupMenu, 2);
    m_harness.Frames(2);
    EXPECT_EQ(m_coreNet.Joins(), std::vector<uint32_t>{0});
    EXPECT_EQ(m_harness.State(), INTERFACE_NETWORK_LOBBY);
}

TEST_F(IpxAndModemScreens,
       TheRememberedNumbersComeFromTheFileUpToTheFirstEmptyEntryAndAKnownOneIsKept)
{
    std::vector<uint8_t> file(640, 0);
    const char* numbers[] = {"111", "222", "333", "", "555"};
    // Entry k starts at byte 64 * k, so "555" lies at 256, behind the empty entry at 192. The list
    // stops at the empty one and shows three numbers.
    for (size_t k = 0; k < std::size(numbers); ++k)
        std::copy(numbers[k], numbers[k] + std::strlen(numbers[k]), file.begin() + 64 * k);
    WritePhoneFile(file);
    ASSERT_TRUE(StartAt(INTERFACE_MODEM_DIAL));
    ASSERT_EQ(CountListRows(kNumberListMenu), 3);
    m_harness.Click(kDialMenu, 3);
    ASSERT_TRUE(Shown(kNumberListMenu));
    m_harness.Click(kNumberListMenu, 2);
    EXPECT_EQ(ItemText(kNumberMenu, 1), "222");
    EXPECT_FALSE(Shown(kNumberListMenu));
    m_harness.Frame();
    m_coreNet.SetSessions({ScriptedSession("Modem Session", 1, 0, 1)});
    m_harness.Click(kDialMenu, 4);
    m_harness.Frames(2);
    ASSERT_EQ(m_harness.State(), INTERFACE_NETWORK_LOBBY);
    std::vector<uint8_t> written;
    ASSERT_TRUE(PlatReadWholeFile(PhoneFilePath(), written));
    // The whole file is compared, so "555", which the list never showed, must still be there too.
    EXPECT_EQ(written, file) << "a known number changes nothing";
}

TEST_F(IpxAndModemScreens, ADamagedPhoneNumberFileIsReportedAndLeftAsItIs)
{
    // Damaged in three ways: 700 bytes instead of 640, no entry with a terminator, and a letter
    // within the first number.
    std::vector<uint8_t> damaged(700, '7');
    damaged[5] = 'q';
    WritePhoneFile(damaged);
    ASSERT_TRUE(StartAt(INTERFACE_MODEM_DIAL));
    EXPECT_NE(PopupText().find("PhoneNumbers.dat"), std::string::npos);
    // What can be read is still listed. The first entry ends before the 'q', giving five digits.
    // The others are cut to 63, as an entry of 64 bytes needs room for its end. The 60 bytes past
    // the tenth entry are ignored.
    ASSERT_EQ(CountListRows(kNumberListMenu), 10);
    EXPECT_EQ(RowText(kNumberListMenu, 1), "77777");
    EXPECT_EQ(RowText(kNumberListMenu, 2), std::string(63, '7'));
    // The popup is closed first; item 5 of the dial menu then leaves the screen, and leaving must
    // not write the file anew.
    m_harness.Click(kPopupMenu, 5);
    m_harness.Click(kDialMenu, 5);
    m_harness.Frames(2);
    std::vector<uint8_t> after;
    ASSERT_TRUE(PlatReadWholeFile(PhoneFilePath(), after));
    EXPECT_EQ(after, damaged);
}
} // namespace
