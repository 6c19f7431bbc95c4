/*
 * Drives the network engine of one machine against a scripted network library and checks which
 * events change seats, screen, mailbox and controller. Nodes and messages are queued on the
 * scripted library, and nothing reaches the game until Process runs on the machine's engine, so
 * the order of queuing and the place of each Process call are part of what a test states. Results
 * are read from the handler's next setup, the interface log, the mailbox, the recorded node
 * changes and the bytes sent. Most tests here start from a client already seated between a host
 * and a peer.
 */
#include "core/CoreRegistry.h"
#include "game/GameDatabase.h"
#include "game/NetworkMessages.h"
#include "plat/PlatClock.h"
#include "plat/PlatUserHome.h"
#include "tests/game/GameTexts.h"
#include "tests/game/network/NetworkTestMachine.h"
#include "tests/game/network/SetupOfThree.h"
#include "wordgame/GameController.h"
#include "wordgame/GameSetup.h"
#include "wordgame/GameState.h"
#include "wordgame/LittleEndian.h"
#include "wordgame/Referee.h"
#include "wordgame/RequestMessages.h"
#include "wordgame/Vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
// Node ids are kept apart from seat numbers: in the client tests kHost holds seat 0, kAri seat 1
// and kBo seat 2. A message carries both, and the engine has to check one against the other.
constexpr uint32_t kHost = 0x1001;
constexpr uint32_t kAri = 0x2002;
constexpr uint32_t kBo = 0x3003;
constexpr uint32_t kCy = 0x4004;

// The braces pick the initializer-list constructor and give one byte of this value. With
// parentheses the value would be taken as a length, so 1 would give a single zero byte.
std::vector<uint8_t> Byte(uint8_t value)
{
    return {value};
}

// Four bytes, lowest first, whatever the byte order of the test machine: 61000 is 0xEE48 and
// becomes 48 EE 00 00.
std::vector<uint8_t> Word(uint32_t value)
{
    std::vector<uint8_t> bytes(4);
    PutLe32(bytes.data(), value);
    return bytes;
}

// Counts by kind and not by name or node, so a local human and a remote player both count, and the
// position of an empty seat does not matter.
int32_t Occupied(const CGameSetup& setup)
{
    return static_cast<int32_t>(std::count_if(std::begin(setup.m_seats), std::end(setup.m_seats),
                                              [](const CGameSetupSeat& seat)
                                              { return seat.m_kind != PT_EMPTY; }));
}

// A client "Ari" in a session of the host "Hana" and "Bo", with the host's setup of the three.
struct CClientInSession
{
    // Declared before the machine because the machine is given its address: members are built in
    // this order and destroyed in reverse, so the scripted library outlives the engine that uses
    // it.
    CScriptedCoreNet coreNet;
    CNetworkTestMachine machine;

    // The player names the one in the machine's own database, while the node is "Ari" in every
    // case. The initialization result lets a test pretend that the program was launched from a
    // lobby.
    explicit CClientInSession(const std::string& player = "Ari", uint32_t initResult = CORENET_OK)
        : machine("client " + player, player, &coreNet)
    {
        // Has to be set before Initialize, which is where the engine meets this result.
        coreNet.m_initResult = initResult;
        machine.m_engine->Initialize();
        coreNet.AddNode(kHost, "Hana", true, false);
        coreNet.AddNode(kAri, "Ari", false, true);
        coreNet.AddNode(kBo, "Bo", false, false);
        coreNet.Connect(kAri);
        // This first frame takes in the nodes and the connection, so the host is known before its
        // setup arrives; a setup is accepted from the host alone.
        machine.m_engine->Process();
        coreNet.Arrive(kHost, SetupOfThreeMessage(kHost, kAri, kBo));
        machine.m_engine->Process();
        // Joining itself sends a message and may write to the log. Both are emptied so that a test
        // finds just what it caused, as where it expects exactly one sent message.
        coreNet.m_sent.clear();
        Interface().ClearLog();
    }

    // Sends with the same node as transport sender and as header sender, then runs a frame, so the
    // effect can be checked on return. Tests that need the two senders to differ, or several
    // events in one frame, use coreNet.Arrive directly.
    void Arrive(uint32_t sender, uint32_t type, uint16_t player,
                const std::vector<uint8_t>& payload)
    {
        coreNet.Arrive(sender, GameMessageBytes(type, player, sender, payload));
        machine.m_engine->Process();
    }
    CRecordingGameInterface& Interface() { return machine.m_harness.m_interface; }
    COrvexGameEventHandler& Handler() { return *machine.m_harness.m_handler; }
    // Returned by reference because tests use it both ways: they put the machine on a screen
    // before a message and read afterwards where the engine has moved it.
    int32_t& Screen() { return machine.m_harness.m_context.m_screenWithoutMachine; }
};
} // namespace

TEST(NetworkEngineTest, AClientWithoutAPlayerFindsOrAddsOneByItsNodeNameBeforeItsStatistics)
{
    // An empty name stands for a machine that has no such player yet, so one must be added; with
    // "Bartholome" present the player must be found and the count must stay the same.
    for (const std::string& existing : {std::string(), std::string("Bartholome")})
    {
        CScriptedCoreNet coreNet;
        CNetworkTestMachine machine("statistics", existing, &coreNet);
        const int32_t before = machine.m_players.GetActiveCount();
        machine.m_engine->Initialize();
        coreNet.AddNode(kHost, "Hana", true, false);
        // The node name is longer than the player name that comes of it: its first ten characters,
        // "Bartholome", are what the database is searched for.
        coreNet.AddNode(kAri, "Bartholomew the Long", false, true);
        coreNet.Connect(kAri);
        machine.m_engine->Process();
        const int32_t id = machine.m_players.FindByName("Bartholome");
        ASSERT_GE(id, 0) << "existing '" << existing << "'";
        EXPECT_EQ(machine.m_engine->GetOwnPlayerIndex(), id);
        EXPECT_EQ(machine.m_players.GetActiveCount(), existing.empty() ? before + 1 : before);
        ASSERT_EQ(coreNet.m_sent.size(), 1u);
        // The rating is read at offset 36, which is 12 bytes into the payload, as the payload
        // starts at offset 24. It must belong to the player just found or added, so that choice
        // has to come before the message is built.
        const std::vector<uint8_t>& sent = coreNet.m_sent[0].m_bytes;
        EXPECT_EQ(GetLe32(sent.data()), uint32_t(kLexavantNetworkStatisticsMessage));
        EXPECT_EQ(GetLe32(sent.data() + 12), 16u);
        EXPECT_EQ(GetLe32(sent.data() + 36), uint32_t(machine.m_players.GetRating(id)));
        EXPECT_EQ(machine.m_engine->GetConnectState(), uint32_t(kConnectConnected));
    }
}

TEST(NetworkEngineTest, TheHostClosesItsSessionAtFourSeatsAndReopensItWhenOneLeaves)
{
    CScriptedCoreNet coreNet;
    CNetworkTestMachine host("four seats", "Hana", &coreNet);
    host.m_harness.m_context.m_screenWithoutMachine = kNetworkLobbyState;
    host.m_engine->SetOwnPlayerIndex(host.m_players.FindByName("Hana"));
    host.m_engine->Initialize();
    coreNet.AddNode(kHost, "Hana", true, true);
    coreNet.Connect(kHost);
    coreNet.AddNode(kAri, "Ari", false, false);
    coreNet.AddNode(kBo, "Bo", false, false);
    // Host, Ari and Bo make three seats after this frame, so the session still has room and stays
    // joinable.
    host.m_engine->Process();
    EXPECT_EQ(coreNet.m_joinable, 1);
    coreNet.AddNode(kCy, "Cy", false, false);
    host.m_engine->Process();
    // A reference and not a copy: the checks after Bo has left read the same object and see the
    // changed seats.
    const CGameSetup& setup = host.m_harness.m_handler->GetNextGameSetup();
    EXPECT_EQ(Occupied(setup), 4);
    EXPECT_EQ(setup.m_seats[0].m_kind, PT_HUMAN);
    EXPECT_EQ(setup.m_seats[3].m_kind, PT_REMOTE);
    EXPECT_EQ(setup.m_hostNode, kHost);
    EXPECT_EQ(coreNet.m_joinable, 0);
    // Clears the mark left by the joins; otherwise the check after Bo's departure would pass even
    // if that departure had set nothing.
    host.m_engine->TakeSeatsChanged();

    coreNet.RemoveNode(kBo);
    host.m_engine->Process();
    EXPECT_EQ(Occupied(setup), 3);
    // The seats close up: Cy moves from seat 3 to seat 2 when Bo's seat is given up, so no gap is
    // left between occupied seats.
    EXPECT_STREQ(setup.m_seats[2].m_name, "Cy");
    EXPECT_EQ(coreNet.m_joinable, 1);
    EXPECT_TRUE(host.m_engine->TakeSeatsChanged());
    // Taking the mark also resets it, so one change is reported once.
    EXPECT_FALSE(host.m_engine->TakeSeatsChanged());
}

TEST(NetworkEngineTest, TheHostsMessagesAreTakenOnlyFromTheHostAndNeverByTheHost)
{
    CClientInSession client;
    COrvexGameEventHandler& handler = client.Handler();
    // A copy, so it keeps the state from before the forged messages while the handler's own setup
    // could change.
    const CGameSetup before = handler.GetNextGameSetup();
    // The lobby is where a start or a removal would show on the screen, so an unchanged screen
    // here means that neither was followed.
    client.Screen() = kNetworkLobbyState;
    const uint8_t options[kNetOptionBytes] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::vector<uint8_t> optionBytes(options, options + kNetOptionBytes);
    uint8_t setup[kGameSetupWireSize];
    EncodeGameSetup(CGameSetup(), setup);
    const std::vector<uint8_t> setupBytes(setup, setup + sizeof setup);

    // From Bo, and from Bo writing the host's node into the header.
    for (uint32_t named : {kBo, kHost})
    {
        const struct
        {
            uint32_t type;
            std::vector<uint8_t> payload;
        } messages[] = {{kLexavantNetworkStartGameMessage, Byte(0)},
                        {kLexavantNetworkSetupStateMessage, setupBytes},
                        {kLexavantNetworkOptionsMessage, optionBytes},
                        {kLexavantNetworkRemovedMessage, Byte(0)}};
        for (const auto& message : messages)
        {
            client.coreNet.Arrive(kBo, BuildGameMessage(message.type, 0, 0, named, 0,
                                                        message.payload.data(),
                                                        uint32_t(message.payload.size())));
            client.machine.m_engine->Process();
        }
        EXPECT_FALSE(client.machine.m_engine->HasGameStarted());
        EXPECT_EQ(Occupied(handler.GetNextGameSetup()), Occupied(before));
        EXPECT_FALSE(client.machine.m_engine->TakeOptionsReceived());
        EXPECT_EQ(handler.GetOption(OPTION_HINTS), 0);
        EXPECT_EQ(client.Screen(), kNetworkLobbyState);
    }

    // The host's own setup message comes back to it and changes nothing there.
    CScriptedCoreNet hostNet;
    CNetworkTestMachine host("host of setup", "Hana", &hostNet);
    host.m_engine->Initialize();
    hostNet.AddNode(kHost, "Hana", true, true);
    hostNet.Connect(kHost);
    hostNet.AddNode(kAri, "Ari", false, false);
    host.m_engine->Process();
    hostNet.Arrive(kHost,
                   GameMessageBytes(kLexavantNetworkSetupStateMessage, 0, kHost, setupBytes));
    host.m_engine->Process();
    // Two seats, Hana's and Ari's, are what the host itself had filled from its nodes; taking the
    // echoed setup would have replaced them.
    EXPECT_EQ(Occupied(host.m_harness.m_handler->GetNextGameSetup()), 2);
}

TEST(NetworkEngineTest, AStartOutsideTheLobbyIsNotFollowedAndARemovedMachineLeavesTheLobby)
{
    CClientInSession client;
    // Any screen other than the lobby serves here.
    client.Screen() = 5;
    client.Arrive(kHost, kLexavantNetworkStartGameMessage, 0, Byte(0));
    // The engine notes the start and fills in the local and host nodes, but the handler begins no
    // game and the screen stays. Having started and being in progress are therefore two separate
    // states.
    EXPECT_TRUE(client.machine.m_engine->HasGameStarted());
    EXPECT_FALSE(client.Handler().IsGameInProgress());
    EXPECT_EQ(client.Screen(), 5);
    EXPECT_EQ(client.Handler().GetNextGameSetup().m_localNode, kAri);
    EXPECT_EQ(client.Handler().GetNextGameSetup().m_hostNode, kHost);

    client.Screen() = kNetworkLobbyState;
    client.Arrive(kHost, kLexavantNetworkRemovedMessage, 0, Byte(0));
    // Removal empties the whole setup, not just the seat of this machine, because the client no
    // longer belongs to the session.
    EXPECT_EQ(Occupied(client.Handler().GetNextGameSetup()), 0);
    EXPECT_EQ(client.Screen(), kConnectionChoiceState);
    EXPECT_FALSE(client.machine.m_quit);

    // A machine launched from a lobby has no connection choice to go back to: the same message
    // makes it quit, and its screen is left alone.
    CClientInSession launched("Ari", CORENET_LOBBYSESSION);
    EXPECT_TRUE(launched.machine.m_engine->IsLobbyLaunch());
    launched.Screen() = kNetworkLobbyState;
    launched.Arrive(kHost, kLexavantNetworkRemovedMessage, 0, Byte(0));
    EXPECT_TRUE(launched.machine.m_quit);
    EXPECT_EQ(launched.Screen(), kNetworkLobbyState);
}

// Two checks meet here: the seat must exist in the setup of three, and it must belong to the node
// that sent the message. Player 0xFFFF is the exception, a system line with no seat, accepted from
// the host alone.
TEST(NetworkEngineTest, SeatsAndSendersOfChatClockPauseAndSoundAreChecked)
{
    CClientInSession client;
    client.Screen() = kGameScreenState;
    // An empty message is taken off the queue and dropped; what follows it still arrives.
    client.coreNet.Arrive(kBo, {});
    client.Arrive(kBo, kLexavantNetworkChatMessage, 2, {'o', 'n', 0});
    EXPECT_EQ(client.Interface().GetLog(), std::vector<std::string>{"chat 2: on"});
    // Each case names seat and sender so that one rule decides it. Seat 3 fails because it is
    // empty in a setup of three, seat 4 because it lies past the last seat, and seat 0 from Bo
    // because it is Hana's. 0xFFFE is refused even from the host, so a large number alone does not
    // make a system line.
    const struct
    {
        const char* what;
        uint32_t sender;
        uint32_t type;
        uint16_t player;
        std::vector<uint8_t> payload;
        const char* line; // null: nothing shown
    } cases[] = {
        {"chat of seat 2", kBo, kLexavantNetworkChatMessage, 2, {'h', 'i', 0}, "chat 2: hi"},
        {"chat of seat 3 of three", kBo, kLexavantNetworkChatMessage, 3, {'h', 0}, nullptr},
        {"chat of seat 4", kBo, kLexavantNetworkChatMessage, 4, {'h', 0}, nullptr},
        {"quick chat of seat 4", kBo, kLexavantNetworkQuickChatMessage, 4, {'h', 0}, nullptr},
        {"chat of seat 0xFFFE", kBo, kLexavantNetworkChatMessage, 0xFFFE, {'h', 0}, nullptr},
        {"system line of seat 0xFFFE from the host",
         kHost,
         kLexavantNetworkChatMessage,
         0xFFFE,
         {'h', 0},
         nullptr},
        {"chat of Hana's seat from Bo", kBo, kLexavantNetworkChatMessage, 0, {'h', 0}, nullptr},
        {"quick chat of Ari's seat from Bo",
         kBo,
         kLexavantNetworkQuickChatMessage,
         1,
         {'h', 0},
         nullptr},
        {"own chat", kAri, kLexavantNetworkChatMessage, 1, {'m', 'e', 0}, "chat 1: me"},
        {"system line",
         kHost,
         kLexavantNetworkChatMessage,
         0xFFFF,
         {'o', 'k', 0},
         "chat 65535: ok"},
        {"system line from Bo", kBo, kLexavantNetworkChatMessage, 0xFFFF, {'o', 0}, nullptr},
        {"clock of Bo's seat", kBo, kLexavantNetworkClockMessage, 2, Word(61000), "clock 2: 01:01"},
        {"clock of Ari's seat from Bo", kBo, kLexavantNetworkClockMessage, 1, Word(5000), nullptr},
        {"clock of seat 4", kBo, kLexavantNetworkClockMessage, 4, Word(5000), nullptr},
        {"pause of Bo", kBo, kLexavantNetworkPauseMessage, 2, Byte(1),
         "status: Bo has paused the game."},
        {"pause of Hana from Bo", kBo, kLexavantNetworkPauseMessage, 0, Byte(0), nullptr},
        {"own pause", kAri, kLexavantNetworkPauseMessage, 1, Byte(1), nullptr},
        {"pause of seat 3 of three", kBo, kLexavantNetworkPauseMessage, 3, Byte(1), nullptr},
    };
    for (const auto& sample : cases)
    {
        // Emptied for each case, so a line shown for an earlier case cannot satisfy or spoil this
        // one.
        client.Interface().ClearLog();
        client.Arrive(sample.sender, sample.type, sample.player, sample.payload);
        const std::vector<std::string>& log = client.Interface().GetLog();
        // An accepted message must show its line, though others may stand beside it; a refused one
        // must leave the log entirely empty.
        if (sample.line)
            EXPECT_NE(std::find(log.begin(), log.end(), sample.line), log.end())
                << sample.what << ": " << (log.empty() ? "nothing" : log[0]);
        else
            EXPECT_TRUE(log.empty()) << sample.what << ": " << (log.empty() ? "" : log[0]);
    }
    // 61000 milliseconds are one minute and one second, shown as 01:01 above. Bo's 5000 for Ari's
    // seat must be missing from the stored clock as well as from the display.
    EXPECT_EQ(client.Handler().GetClock(2), 61000u);
    EXPECT_EQ(client.Handler().GetClock(1), 0u);

    // Both sounds come from the rightful seat, so only the number decides: 9 is played and 10 is
    // dropped.
    client.Arrive(kBo, kLexavantNetworkQuickSoundMessage, 2, Word(9));
    client.Arrive(kBo, kLexavantNetworkQuickSoundMessage, 2, Word(10));
    EXPECT_EQ(client.machine.m_sounds, std::vector<std::string>{"QuickSound9"});
}

TEST(NetworkEngineTest, ARecordWhoseHeaderNamesAnotherSenderIsDropped)
{
    CClientInSession client;
    const uint8_t record[68] = {};
    // Both records arrive from the host. The one naming Bo is dropped and the one naming the host
    // is kept, so exactly one can be taken from the channel.
    for (uint32_t named : {kBo, kHost})
    {
        CNetMessagePtr message =
            BuildChannelMessage(named, kAri, kNetKindMove, record, sizeof record, CHANNEL_MOVE);
        client.coreNet.Arrive(kHost, message->m_bytes);
    }
    client.machine.m_engine->Process();
    CNetMessagePtr taken;
    ASSERT_TRUE(client.machine.m_mailbox.TakeNetMessage(taken, CHANNEL_MOVE));
    EXPECT_EQ(taken->Sender(), kHost);
    EXPECT_FALSE(client.machine.m_mailbox.TakeNetMessage(taken, CHANNEL_MOVE));
}

TEST(NetworkEngineTest, AClientQueuesOnlyItsHostsMoveRecordsAndAPeersWaitForItsHostChange)
{
    CClientInSession client;
    client.Arrive(kHost, kLexavantNetworkStartGameMessage, 0, Byte(0));
    const uint8_t record[68] = {};
    // Queues without running a frame, so the whole flood and the host's single record are judged
    // together in one Process call.
    auto arriveRecord = [&](uint32_t sender, int32_t channel)
    {
        client.coreNet.Arrive(
            sender, BuildChannelMessage(sender, kAri, kNetKindMove, record, sizeof record, channel)
                        ->m_bytes);
    };
    for (int32_t count = 0; count < 2000; ++count)
        for (int32_t channel = CHANNEL_MOVE; channel <= CHANNEL_MOVE_THREE; ++channel)
            arriveRecord(kBo, channel);
    arriveRecord(kHost, CHANNEL_MOVE_TWO);
    client.machine.m_engine->Process();
    CNetworkMailbox& mailbox = client.machine.m_mailbox;
    // Bo's records are held back and do not count as queued; the one record here is the host's.
    // Its channel lies between others that Bo has filled, so a flood does not push it out.
    ASSERT_EQ(mailbox.QueuedCount(), 1u);

    // The host leaves and Bo takes over: a few of what Bo sent before are Bo's relays now.
    client.coreNet.RemoveNode(kHost);
    client.coreNet.MigrateTo(kBo);
    // The vector made by Word lives until the end of this whole statement, which covers both the
    // building of the message and its arrival.
    client.coreNet.Arrive(kBo, BuildChannelMessage(kBo, kAri, kNetKindNewHost, Word(kBo).data(), 4,
                                                   CHANNEL_REMOTE_MIGRATEHOST)
                                   ->m_bytes);
    client.machine.m_engine->Process();
    ASSERT_EQ(client.machine.m_engine->GetHostNodeId(), kBo);
    EXPECT_GT(mailbox.QueuedCount(), 0u);
    // Of the thousands Bo sent, at most 16 become available, so a peer cannot make a client store
    // records without limit while it waits to become host.
    EXPECT_LE(mailbox.QueuedCount(), 16u);
    std::vector<std::pair<int32_t, CNetMessagePtr>> queued;
    CNetMessagePtr taken;
    for (int32_t channel = CHANNEL_MOVE; channel <= CHANNEL_MOVE_THREE; ++channel)
        while (mailbox.TakeNetMessage(taken, channel))
        {
            // Holds for the host's earlier record too: it was queued before the change and must be
            // gone by now, or a record with the old host as sender would turn up here.
            EXPECT_EQ(taken->Sender(), kBo) << "channel " << channel;
            queued.emplace_back(channel, std::move(taken));
        }
    // Counting the senders emptied the mailbox. The records are put back so that Bo's departure
    // has something to remove; without this the final zero would prove nothing.
    for (auto& [channel, message] : queued)
        mailbox.DeliverNetMessage(channel, std::move(message));

    // What a machine that left had sent goes with it.
    client.coreNet.RemoveNode(kBo);
    client.machine.m_engine->Process();
    EXPECT_EQ(mailbox.QueuedCount(), 0u);
}

TEST(NetworkEngineTest, DuringAGameADepartureGoesToTheControllerAndAModemHostsToo)
{
    for (uint32_t type : {uint32_t(CORENET_CONNECTION_TCPIP), uint32_t(CORENET_CONNECTION_MODEM)})
    {
        CClientInSession client;
        client.coreNet.m_connectionType = type;
        // Selecting after the type is set makes the engine work with that connection; the session
        // was set up by the fixture before the type was changed.
        client.machine.m_engine->SelectConnection(0, nullptr);
        client.Arrive(kHost, kLexavantNetworkStartGameMessage, 0, Byte(0));
        client.coreNet.RemoveNode(kBo);
        client.coreNet.RemoveNode(kHost);
        client.machine.m_engine->Process();
        // Order matters in this comparison: the departures come in the order in which the nodes
        // left, and over a modem the host's migration follows its removal. The TCP/IP case reports
        // no migration at this point.
        std::vector<std::pair<uint32_t, uint32_t>> expected = {{KUJM_REMOVE_PLAYER, kBo},
                                                               {KUJM_REMOVE_PLAYER, kHost}};
        if (type == CORENET_CONNECTION_MODEM)
            expected.emplace_back(KUJM_MIGRATE_HOST, kHost);
        EXPECT_EQ(client.machine.m_nodeChanges, expected) << "connection type " << type;
        // The seats of the game are the controller's: the next game's stay as they were.
        EXPECT_EQ(Occupied(client.Handler().GetNextGameSetup()), 3);
        // Only TCP/IP exists here to be selected again.
        EXPECT_EQ(client.machine.m_engine->ReselectConnection(), type == CORENET_CONNECTION_TCPIP);
    }
}

TEST(NetworkEngineTest, AHostChangeIsTakenOnlyFromTheNewHostOfAReportedMigration)
{
    CClientInSession client;
    client.Arrive(kHost, kLexavantNetworkStartGameMessage, 0, Byte(0));
    // Sender and announced host are separate arguments, so an announcement can name a node other
    // than its sender. Each call runs its own frame.
    auto announce = [&](uint32_t sender, uint32_t named)
    {
        client.coreNet.Arrive(sender,
                              BuildChannelMessage(sender, kAri, kNetKindNewHost, Word(named).data(),
                                                  4, CHANNEL_REMOTE_MIGRATEHOST)
                                  ->m_bytes);
        client.machine.m_engine->Process();
    };
    // While the host is here, neither a peer nor the host itself changes it.
    announce(kBo, kBo);
    announce(kHost, kHost);
    EXPECT_TRUE(client.machine.m_nodeChanges.empty());
    // The host leaves and the library makes Bo host: Bo's announcement, which came before,
    // is taken now, and only Bo's.
    announce(kBo, kHost);
    client.coreNet.RemoveNode(kHost);
    client.coreNet.MigrateTo(kBo);
    client.machine.m_engine->Process();
    // The removal of the old host must be reported before the change to the new one. The list also
    // shows that none of the earlier announcements had an effect while the host was present.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{KUJM_REMOVE_PLAYER, kHost},
                                                                 {KUJM_CHANGE_HOST, kBo}};
    EXPECT_EQ(client.machine.m_nodeChanges, expected);
    EXPECT_EQ(client.machine.m_engine->GetHostNodeId(), kBo);
    // Once taken, a second announcement changes nothing.
    announce(kBo, kBo);
    EXPECT_EQ(client.machine.m_nodeChanges, expected);
}

// The host's last words, sent just before it left, count as the host's: the survivors start
// the game and follow the new host, whichever of the two the library saw first.
TEST(NetworkEngineTest, WhatTheHostSentBeforeItLeftIsJudgedAsTheHosts)
{
    CClientInSession client;
    client.Screen() = kNetworkLobbyState;
    // Everything up to the migration is queued before a single frame, so by the time the messages
    // are handled the library already reports the host as gone and Bo as its successor.
    client.coreNet.Arrive(kHost, GameMessageBytes(kLexavantNetworkChatMessage, kSystemLinePlayer,
                                                  kHost, {'g', 'o', 0}));
    client.coreNet.Arrive(kHost,
                          GameMessageBytes(kLexavantNetworkStartGameMessage, 0, kHost, Byte(0)));
    client.coreNet.RemoveNode(kHost);
    client.coreNet.MigrateTo(kBo);
    client.machine.m_engine->Process();
    EXPECT_TRUE(client.Handler().IsGameInProgress());
    EXPECT_EQ(client.Screen(), kGameScreenState);
    // The game starts with the old host in its setup. The change to Bo is a separate step,
    // reported once Bo's own announcement arrives.
    EXPECT_EQ(client.Handler().GetNextGameSetup().m_hostNode, kHost);
    const std::vector<std::string>& log = client.Interface().GetLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "chat 65535: go"), log.end());
    std::vector<std::pair<uint32_t, uint32_t>> expected = {{KUJM_REMOVE_PLAYER, kHost}};
    EXPECT_EQ(client.machine.m_nodeChanges, expected);

    client.coreNet.Arrive(kBo, BuildChannelMessage(kBo, kAri, kNetKindNewHost, Word(kBo).data(), 4,
                                                   CHANNEL_REMOTE_MIGRATEHOST)
                                   ->m_bytes);
    client.machine.m_engine->Process();
    expected.emplace_back(KUJM_CHANGE_HOST, kBo);
    EXPECT_EQ(client.machine.m_nodeChanges, expected);
    // Gone, the old host speaks for nobody.
    client.Interface().ClearLog();
    client.Arrive(kHost, kLexavantNetworkChatMessage, kSystemLinePlayer, {'x', 0});
    EXPECT_TRUE(client.Interface().GetLog().empty());
}

TEST(NetworkEngineTest, AHostChangeNamingAPeerTheLibraryDidNotElectIsNotTaken)
{
    CClientInSession client;
    client.Arrive(kHost, kLexavantNetworkStartGameMessage, 0, Byte(0));
    client.coreNet.RemoveNode(kHost);
    // The library elects this machine, so Bo's later announcement contradicts it even though Bo is
    // a real peer and names itself.
    client.coreNet.MigrateToHere(kAri);
    client.machine.m_engine->Process();
    // Drops what the host's departure and the migration reported, so that anything found later
    // comes from Bo's announcement.
    client.machine.m_nodeChanges.clear();
    client.coreNet.Arrive(kBo, BuildChannelMessage(kBo, kAri, kNetKindNewHost, Word(kBo).data(), 4,
                                                   CHANNEL_REMOTE_MIGRATEHOST)
                                   ->m_bytes);
    client.machine.m_engine->Process();
    EXPECT_TRUE(client.machine.m_nodeChanges.empty());
    EXPECT_TRUE(client.machine.m_engine->IsHost());
}

TEST(NetworkEngineTest, AGameCountsForThisMachinesPlayerAloneInStatisticsGamesAndVocabulary)
{
    CTemporaryFolder home;
    const std::string previousHome = PlatUserHome();
    // Set before the client is built, so files written under the user home go to the temporary
    // folder. The inner block ends before the old home is restored, so the client and the records
    // are closed while that folder is still the home.
    PlatSetUserHome(home.Path());
    {
        CClientInSession client;
        CPlayerDatabase& players = client.machine.m_players;
        const int32_t ari = players.FindByName("Ari");
        // A namesake of the host's player in this machine's database is not the host's player.
        const int32_t hana = players.AddPlayer("Hana");
        client.machine.m_engine->SetOwnPlayerIndex(ari);
        CGameDatabase records;
        ASSERT_TRUE(records.Open(home.File("GameDatabase.dat").c_str()));
        client.machine.m_harness.m_context.m_gameDatabase = &records;
        client.Screen() = kNetworkLobbyState;
        client.Arrive(kHost, kLexavantNetworkStartGameMessage, 0, Byte(0));
        COrvexGameEventHandler& handler = client.Handler();
        ASSERT_TRUE(handler.IsGameInProgress());
        EXPECT_EQ(handler.GetCurrentUser(), ari);
        // Remote seats get -1 even where the local database knows the name, as with Hana here.
        // Results are booked through this index, so a match by name would credit the wrong person.
        EXPECT_EQ(handler.GetSeatDatabaseIndex(0), -1);
        EXPECT_EQ(handler.GetSeatDatabaseIndex(1), ari);
        EXPECT_EQ(handler.GetSeatDatabaseIndex(2), -1);

        CGameState final = handler.GetGameController()->GetReferee().CopyGameState();
        final.AppendMove(CMove(""));
        final.AppendMove(CMove("cat", -1, -1, 7, 6, true, 5, 0, false, 3));
        // Loaded for player -1 first, so finding Ari's id afterwards shows that the end of the
        // game switched the shared vocabulary to him.
        CVocabulary::Instance().Load("", -1);
        CHandlerRequest end;
        // The request is given the address of the local state, which therefore has to live until
        // HandleMessage returns.
        end.m_player = MakeRequest(KUJM_END_OF_GAME, 0, &final);
        handler.HandleMessage(KUJM_END_OF_GAME, end);
        EXPECT_FALSE(handler.IsGameInProgress());
        EXPECT_EQ(players.GetGamesPlayed(ari), 1);
        EXPECT_EQ(players.GetGamesPlayed(hana), 0);
        int32_t game = -1, seat = -1;
        // The reference leads to game 0 of the records opened above and to seat 1, Ari's seat in
        // the session; Hana's entry has no reference at all.
        EXPECT_TRUE(players.ReadNextGameRef(ari, &game, &seat, true));
        EXPECT_EQ(game, 0);
        EXPECT_EQ(seat, 1);
        EXPECT_FALSE(players.ReadNextGameRef(hana, &game, &seat, true));
        EXPECT_EQ(CVocabulary::Instance().GetPlayerId(), ari)
            << "the words went to Ari's vocabulary";
        // The records are declared after the client and so are destroyed before it; the context
        // must not keep their address past that point.
        client.machine.m_harness.m_context.m_gameDatabase = nullptr;
    }
    CVocabulary::Instance().Shutdown();
    PlatSetUserHome(previousHome);
}

TEST(NetworkEngineTest, ANewHostBeforeTheGameTakesTheFirstSeatAndSaysSo)
{
    CClientInSession client;
    client.Screen() = kNetworkLobbyState;
    client.coreNet.RemoveNode(kHost);
    client.coreNet.MigrateToHere(kAri);
    client.machine.m_engine->Process();
    EXPECT_TRUE(client.machine.m_engine->IsHost());
    const CGameSetup& setup = client.Handler().GetNextGameSetup();
    // Hana's seat is given up and the others move forward: Ari, now the host, takes seat 0 as the
    // local human and Bo follows as remote in seat 1.
    EXPECT_EQ(Occupied(setup), 2);
    EXPECT_STREQ(setup.m_seats[0].m_name, "Ari");
    EXPECT_EQ(setup.m_seats[0].m_kind, PT_HUMAN);
    EXPECT_EQ(setup.m_seats[1].m_kind, PT_REMOTE);
    ASSERT_EQ(client.coreNet.m_sent.size(), 1u);
    const std::vector<uint8_t>& line = client.coreNet.m_sent[0].m_bytes;
    // The low half of this word is 0xFFFF, the player of a system line. It is the same number that
    // clients accept from their host alone, so the announcement relies on this machine already
    // being host.
    EXPECT_EQ(GetLe32(line.data() + 4), 0x2FFFFu);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.data() + 24)), "Ari is the new host.");
    EXPECT_EQ(client.coreNet.m_joinable, 1);
}

TEST(NetworkEngineTest, CallbacksOnOtherThreadsOnlyQueueWorkForTheFrame)
{
    CScriptedCoreNet coreNet;
    CNetworkTestMachine host("threads", "Hana", &coreNet);
    host.m_engine->Initialize();
    coreNet.AddNode(kHost, "Hana", true, true);
    coreNet.Connect(kHost);
    std::atomic<bool> done{false};
    // Plays the part of the library's own thread: nodes come and go while the main thread runs
    // frames. Ari ends up removed in every round, so Bo is the one guest left.
    std::thread library(
        [&]
        {
            for (int32_t round = 0; round < 200; ++round)
            {
                coreNet.AddNode(kAri, "Ari", false, false);
                coreNet.RemoveNode(kAri);
            }
            coreNet.AddNode(kBo, "Bo", false, false);
            done = true;
        });
    // The limit keeps the loop from running forever; if it is reached first, the join below still
    // waits for the thread to end.
    for (int32_t frame = 0; frame < 100000 && !done; ++frame)
        host.m_engine->Process();
    library.join();
    // Nodes added after the last frame of the loop are still queued, so one more frame is needed
    // once the thread has finished.
    host.m_engine->Process();
    const CGameSetup& setup = host.m_harness.m_handler->GetNextGameSetup();
    EXPECT_EQ(Occupied(setup), 2);
    EXPECT_STREQ(setup.m_seats[1].m_name, "Bo");
}

TEST(NetworkEngineTest, QuickChatsComeFromTheRegistryOrItsDefaultsAndAreBounded)
{
    CGameTexts texts;
    CScriptedCoreNet coreNet;
    // A key of this run's own: the registry outlives the test.
    CNetworkTestMachine host("quick chats " + std::to_string(PlatTickCount()), "Hana", &coreNet);
    const std::string key = host.m_harness.m_context.m_registryKeyPath + "\\QuickChat";
    CCoreRegistry registry;

    // No key yet: the ten defaults, written back.
    host.m_engine->LoadQuickChat();
    EXPECT_STREQ(host.m_engine->GetQuickChat(0), "Hello!");
    EXPECT_STREQ(host.m_engine->GetQuickChat(9), "Thanks, bye!");
    char stored[80] = {};
    // Read straight from the registry, since the engine's own getter could return a default that
    // was never stored.
    ASSERT_EQ(registry.Open(key.c_str(), false), CORE_REGISTRY_OK);
    registry.GetString("QuickChat8", stored, sizeof stored);
    EXPECT_STREQ(stored, "Good game!");

    // A value longer than a chat entry is not taken; an empty one stays empty.
    registry.SetString("QuickChat1", std::string(500, 'x').c_str());
    registry.SetString("QuickChat2", "");
    // Closed before loading again, so the engine reads the values under its own handle.
    registry.Close();
    host.m_engine->LoadQuickChat();
    EXPECT_STREQ(host.m_engine->GetQuickChat(1), "");
    EXPECT_STREQ(host.m_engine->GetQuickChat(2), "");
    // A rejected or empty entry affects its own slot alone. Valid slots run from 0 to 9, and slot
    // 10 gives null and not an empty text.
    EXPECT_STREQ(host.m_engine->GetQuickChat(3), "Well played.");
    EXPECT_EQ(host.m_engine->GetQuickChat(10), nullptr);

    host.m_engine->Initialize();
    coreNet.AddNode(kHost, "Hana", true, true);
    coreNet.Connect(kHost);
    host.m_engine->Process();
    host.m_engine->SaveQuickChat(4, "Back in a minute");
    // Becoming host may have sent messages already; clearing makes the quick chat the first entry.
    coreNet.m_sent.clear();
    ASSERT_TRUE(host.m_engine->SendQuickChat(4, 0));
    const std::vector<uint8_t>& sent = coreNet.m_sent.at(0).m_bytes;
    // The text travels as an ordinary chat message, so a receiver does not need the sender's list.
    // It is the newly saved text, which shows that saving changes the loaded list as well as the
    // registry.
    EXPECT_EQ(GetLe32(sent.data()), uint32_t(kLexavantNetworkChatMessage));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.data() + 24)), "Back in a minute");
    ASSERT_EQ(registry.Open(key.c_str(), false), CORE_REGISTRY_OK);
    registry.GetString("QuickChat4", stored, sizeof stored);
    EXPECT_STREQ(stored, "Back in a minute");
}
