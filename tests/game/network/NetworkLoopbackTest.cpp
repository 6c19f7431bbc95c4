/*
 * Runs whole lobby sessions inside one process: several machines, each with its own network
 * library engine, host, find and join a session over loopback and then exchange seats, chat and
 * hand-built messages. No machine advances by itself; the test thread runs their frames through
 * FramesUntil, so whatever must react has to be in the list passed there. Joining builds on that,
 * since the host has to keep running while the newcomer connects. The tests then read the results
 * from three places: the seats of the game setup, the lines kept by the lobby, and what the
 * machine recorded or queued.
 */
#include "game/NetworkMessages.h"
#include "tests/game/network/NetworkTestMachine.h"
#include "tests/plat/NetTestIds.h"
#include "wordgame/GameSetup.h"
#include "wordgame/LittleEndian.h"
#include "wordgame/RequestMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
// Stands in for the lobby screen and keeps each line as "player: text", so a test can compare the
// seat number and the words in one string. The number is printed as it arrives, which is why
// system lines show up as "65535: ...".
class CLobbyChat : public INetworkLobbyChat
{
public:
    void AddChatLine(int32_t player, const char* text) override
    {
        m_lines.push_back(std::to_string(player) + ": " + text);
    }
    std::vector<std::string> m_lines;
};

// A machine of the test's session on its own library engine, at the lobby screen.
struct CLoopbackMachine
{
    // Must stay declared before the machine: members are built in this order and destroyed in
    // reverse, and the machine is handed this object's address.
    CEngineCoreNet coreNet;
    CNetworkTestMachine machine;
    CLobbyChat lobby;

    CLoopbackMachine(const SPlatNetSettings& settings, const std::string& player)
        : coreNet(settings), machine("loopback " + player, player, &coreNet)
    {
        machine.m_harness.m_context.m_screenWithoutMachine = kNetworkLobbyState;
        // The engine is told its own seat by looking the player's name up in the machine's player
        // list.
        machine.m_engine->SetOwnPlayerIndex(machine.m_players.FindByName(player.c_str()));
        machine.m_engine->SetLobbyScreen(&lobby);
    }
    // Picks the first TCP/IP entry in the library's connection list and gives its index to the
    // engine together with the address. Returns false when the list has no such entry.
    bool SelectTcpIp(const char* address)
    {
        for (uint8_t index = 0; index < coreNet.GetConnectionCount(); ++index)
        {
            const CoreNetConnectionEntry* entry = coreNet.GetConnection(index);
            if (!entry || entry->type != CORENET_CONNECTION_TCPIP)
                continue;
            CoreNetTcpIpData data{};
            // Widens the text one character at a time. The cast to unsigned char keeps characters
            // above 127 from being sign-extended, and the zeroed structure supplies the
            // terminator, so the address has to be shorter than the field.
            for (size_t unit = 0; address[unit] != 0; ++unit)
                data.address[unit] = static_cast<unsigned char>(address[unit]);
            return machine.m_engine->SelectConnection(index, &data);
        }
        return false;
    }
    // Returns a reference to the handler's setup, so a condition that calls this on each poll sees
    // seats change as frames run.
    const CGameSetup& Seats() { return machine.m_harness.m_handler->GetNextGameSetup(); }
};

// Enumeration callback that counts sessions in the int32_t behind the context pointer. It can be
// called with a null session, which is not counted.
bool OnSession(const CoreNetSessionSettings* session, int32_t, void* context)
{
    if (session != nullptr)
        ++*static_cast<int32_t*>(context);
    return true;
}

// Runs every machine's frame until the condition holds (at most 10 s).
bool FramesUntil(std::vector<CLoopbackMachine*> machines, const std::function<bool()>& done)
{
    // Each poll gives every listed machine one frame before testing the condition, so the
    // condition sees the effects of that same round.
    return NetWaitUntil(
        [&]
        {
            for (CLoopbackMachine* machine : machines)
                machine->machine.m_engine->Process();
            return done();
        },
        10000);
}

// Takes a joiner from start-up to connected: initialize, select the connection, search, join the
// first session found, then run frames. The list of others must contain the host, or nobody would
// answer in the last step. It is a by-value copy, so the joiner added here does not appear in the
// caller's list.
bool Join(CLoopbackMachine& joiner, std::vector<CLoopbackMachine*> others)
{
    if (!joiner.machine.m_engine->Initialize() || !joiner.SelectTcpIp("127.0.0.1"))
        return false;
    CoreNetSessionSettings criteria{};
    // Restricts the search to sessions that carry this game's application id.
    std::memcpy(criteria.application, CNetworkEngine::kApplicationId, 16);
    int32_t found = 0;
    NetWaitUntil(
        [&]
        {
            // The callback only adds, so the count restarts on each poll; otherwise it would add
            // up the same session over several searches.
            found = 0;
            joiner.coreNet.EnumSessions(&criteria, OnSession, &found);
            return found > 0;
        },
        5000);
    if (found == 0 || !joiner.machine.m_engine->JoinSession(0))
        return false;
    others.push_back(&joiner);
    return FramesUntil(others, [&]
                       { return joiner.machine.m_engine->GetConnectState() == kConnectConnected; });
}

// Counts the seats that are not PT_EMPTY, whether the player is local or remote.
int32_t Occupied(const CGameSetup& setup)
{
    return static_cast<int32_t>(std::count_if(std::begin(setup.m_seats), std::end(setup.m_seats),
                                              [](const CGameSetupSeat& seat)
                                              { return seat.m_kind != PT_EMPTY; }));
}
} // namespace

// Follows a session from one machine to four and back to three. Seats are given in order of
// joining, so Hana has 0, Ari 1 and Bo 2, and the later checks rely on these numbers.
TEST(NetworkLoopbackTest, FourMachinesFillTheSeatsTalkAndSeeOneLeave)
{
    const SPlatNetSettings settings = NetTestSettings();
    CLoopbackMachine hana(settings, "Hana");
    // Held by pointer so that this machine can be destroyed in the middle of the test while the
    // others go on.
    auto ari = std::make_unique<CLoopbackMachine>(settings, "Ari");
    CLoopbackMachine bo(settings, "Bo");
    ASSERT_TRUE(hana.machine.m_engine->Initialize());
    ASSERT_TRUE(hana.SelectTcpIp(""));
    ASSERT_TRUE(hana.machine.m_engine->HostSession("Evening"));
    ASSERT_TRUE(FramesUntil(
        {&hana}, [&] { return hana.machine.m_engine->GetConnectState() == kConnectConnected; }));
    ASSERT_TRUE(Join(*ari, {&hana}));
    ASSERT_TRUE(Join(bo, {&hana, ari.get()}));
    std::vector<CLoopbackMachine*> all = {&hana, ari.get(), &bo};

    // The host seats each machine as it comes; a client's statistics follow it.
    ASSERT_TRUE(FramesUntil(all, [&] { return Occupied(hana.Seats()) == 3; }));
    EXPECT_TRUE(hana.machine.m_engine->IsHost());
    EXPECT_FALSE(ari->machine.m_engine->IsHost());
    EXPECT_STREQ(hana.Seats().m_seats[0].m_name, "Hana");
    EXPECT_EQ(hana.Seats().m_seats[0].m_kind, PT_HUMAN);
    EXPECT_STREQ(hana.Seats().m_seats[2].m_name, "Bo");
    // On the host's own setup only its own seat is PT_HUMAN; a player on another machine is
    // PT_REMOTE and carries that machine's node id.
    EXPECT_EQ(hana.Seats().m_seats[2].m_kind, PT_REMOTE);
    EXPECT_EQ(hana.Seats().m_seats[2].m_node, bo.machine.m_engine->GetLocalNodeId());
    EXPECT_TRUE(
        hana.machine.m_engine->IsNodeVersionCompatible(bo.machine.m_engine->GetLocalNodeId()));

    ASSERT_TRUE(hana.machine.m_engine->BroadcastSetupState());
    ASSERT_TRUE(
        FramesUntil(all, [&] { return Occupied(ari->Seats()) == 3 && Occupied(bo.Seats()) == 3; }));
    EXPECT_EQ(ari->Seats().m_seats[1].m_node, ari->machine.m_engine->GetLocalNodeId());

    // The 2 is Bo's own seat. The line must reach all three lobbies, the sender's included.
    ASSERT_TRUE(bo.machine.m_engine->SendChat("evening, all", 2));
    ASSERT_TRUE(FramesUntil(all,
                            [&]
                            {
                                return hana.lobby.m_lines.size() == 1 &&
                                       ari->lobby.m_lines.size() == 1 &&
                                       bo.lobby.m_lines.size() == 1;
                            }));
    EXPECT_EQ(ari->lobby.m_lines[0], "2: evening, all");

    // Bo writes the host's node into the headers: neither the options nor the record count.
    const uint32_t hanaNode = hana.machine.m_engine->GetLocalNodeId();
    // The messages go straight to Bo's library engine with Bo's real node as the sender, so the
    // library's sender and the node in the header disagree.
    const uint32_t boNode = bo.machine.m_engine->GetLocalNodeId();
    // All ones, so that applied options would differ from the 0 expected for OPTION_HINTS below.
    const uint8_t options[kNetOptionBytes] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::vector<uint8_t> forgedOptions = BuildGameMessage(
        kLexavantNetworkOptionsMessage, 0, 0, hanaNode, 0, options, sizeof options);
    const uint8_t record[68] = {};
    const std::vector<uint8_t> forgedRecord =
        BuildChannelMessage(hanaNode, 0, kNetKindMove, record, sizeof record, CHANNEL_MOVE)
            ->m_bytes;
    for (const std::vector<uint8_t>* forged : {&forgedOptions, &forgedRecord})
        ASSERT_EQ(bo.coreNet.Send(boNode, 0, false, true, uint32_t(forged->size()), forged->data()),
                  uint32_t(CORENET_OK));
    // Sent after the two forged messages, this line marks when to look. Without it the checks
    // below could pass merely because nothing had arrived yet.
    ASSERT_TRUE(bo.machine.m_engine->SendChat("done", 2));
    ASSERT_TRUE(FramesUntil(all, [&] { return ari->lobby.m_lines.size() == 2; }));
    EXPECT_FALSE(ari->machine.m_engine->TakeOptionsReceived());
    EXPECT_EQ(ari->machine.m_harness.m_handler->GetOption(OPTION_HINTS), 0);
    EXPECT_EQ(ari->machine.m_mailbox.QueuedCount(), 0u);

    // The fourth machine closes the session; a departure opens it again.
    CLoopbackMachine cy(settings, "Cy");
    ASSERT_TRUE(Join(cy, all));
    // Join worked on its own copy of the list, so Cy has to be added here to get frames from now
    // on.
    all.push_back(&cy);
    ASSERT_TRUE(FramesUntil(all, [&] { return Occupied(hana.Seats()) == 4; }));
    CoreNetSessionSettings session{};
    ASSERT_TRUE(FramesUntil(all,
                            [&]
                            {
                                hana.coreNet.GetSessionSettings(&session);
                                return session.joinable == 0;
                            }));

    // Ari's machine goes: the host frees the seat and says so here.
    ari.reset();
    // The list is spelled out because "all" still holds the pointer to the destroyed machine.
    ASSERT_TRUE(FramesUntil({&hana, &bo, &cy}, [&] { return Occupied(hana.Seats()) == 3; }));
    // The seats close up after a departure: Bo moves from seat 2 to seat 1.
    EXPECT_STREQ(hana.Seats().m_seats[1].m_name, "Bo");
    hana.coreNet.GetSessionSettings(&session);
    EXPECT_EQ(session.joinable, 1);
    EXPECT_NE(std::find(hana.lobby.m_lines.begin(), hana.lobby.m_lines.end(),
                        "65535: Ari has left the game."),
              hana.lobby.m_lines.end());
}

// A member of the session, over the real library, speaks for others: in the host's seat, as the
// system, as the new host and with a game state. None of it holds; a real migration does.
TEST(NetworkLoopbackTest, AHostileMemberSpeaksForNobodyButItself)
{
    const SPlatNetSettings settings = NetTestSettings();
    // The host is held by pointer so that it can be destroyed later to force a migration.
    auto hana = std::make_unique<CLoopbackMachine>(settings, "Hana");
    CLoopbackMachine ari(settings, "Ari");
    CLoopbackMachine bo(settings, "Bo");
    CLoopbackMachine cy(settings, "Cy");
    ASSERT_TRUE(hana->machine.m_engine->Initialize());
    ASSERT_TRUE(hana->SelectTcpIp(""));
    ASSERT_TRUE(hana->machine.m_engine->HostSession("Evening"));
    ASSERT_TRUE(
        FramesUntil({hana.get()}, [&]
                    { return hana->machine.m_engine->GetConnectState() == kConnectConnected; }));
    ASSERT_TRUE(Join(ari, {hana.get()}));
    ASSERT_TRUE(Join(bo, {hana.get(), &ari}));
    ASSERT_TRUE(Join(cy, {hana.get(), &ari, &bo}));
    std::vector<CLoopbackMachine*> all = {hana.get(), &ari, &bo, &cy};
    ASSERT_TRUE(FramesUntil(all, [&] { return Occupied(hana->Seats()) == 4; }));
    ASSERT_TRUE(hana->machine.m_engine->BroadcastSetupState());
    ASSERT_TRUE(FramesUntil(all, [&] { return Occupied(cy.Seats()) == 4; }));
    for (CLoopbackMachine* machine : all)
        machine->machine.m_engine->SetGameStarted(true);

    const uint32_t hanaNode = hana->machine.m_engine->GetLocalNodeId();
    const uint32_t ariNode = ari.machine.m_engine->GetLocalNodeId();
    const uint32_t boNode = bo.machine.m_engine->GetLocalNodeId();
    // Sends raw bytes past the engine but under the sender's true node id. Unlike in the test
    // above, the header is honest here and only the claim in the message is not.
    auto send = [](CLoopbackMachine& from, const std::vector<uint8_t>& bytes)
    {
        return from.coreNet.Send(from.machine.m_engine->GetLocalNodeId(), 0, false, true,
                                 uint32_t(bytes.size()), bytes.data()) == CORENET_OK;
    };
    // Builds an announcement in which the named sender and the new host in the payload are the
    // same node. The payload is the node, low byte first: 0x01020304 becomes 04 03 02 01.
    auto newHost = [](uint32_t node)
    {
        uint8_t payload[4];
        PutLe32(payload, node);
        return BuildChannelMessage(node, 0, kNetKindNewHost, payload, 4, CHANNEL_REMOTE_MIGRATEHOST)
            ->m_bytes;
    };
    const char* state = "a game of Bo's own";
    // Seat 0 is Hana's and the next line claims to be the system's. SendChat returns true for
    // both, which says nothing about whether the receivers show them.
    ASSERT_TRUE(bo.machine.m_engine->SendChat("I am Hana", 0));
    ASSERT_TRUE(bo.machine.m_engine->SendChat("Hana has left the game.", kSystemLinePlayer));
    ASSERT_TRUE(send(bo, newHost(boNode)));
    ASSERT_TRUE(send(bo, BuildChannelMessage(boNode, 0, kNetKindState, state,
                                             uint32_t(std::strlen(state)), CHANNEL_STATE)
                             ->m_bytes));
    // The one honest line goes last, so its arrival tells when the earlier messages can be judged.
    ASSERT_TRUE(bo.machine.m_engine->SendChat("Bo here", 2));
    ASSERT_TRUE(FramesUntil(all,
                            [&]
                            {
                                return !hana->lobby.m_lines.empty() && !ari.lobby.m_lines.empty() &&
                                       !cy.lobby.m_lines.empty();
                            }));
    for (CLoopbackMachine* machine : all)
    {
        // The whole list is compared, so a refused line would show up here, on Bo's own screen as
        // well.
        EXPECT_EQ(machine->lobby.m_lines, std::vector<std::string>{"2: Bo here"});
        EXPECT_TRUE(machine->machine.m_nodeChanges.empty());
    }
    EXPECT_EQ(hana->machine.m_mailbox.QueuedCount(), 0u);

    // The host goes: the library elects Ari, whose announcement Cy follows, and Bo's not.
    hana.reset();
    // The list is replaced before the next frame because the old one still points to the destroyed
    // host.
    all = {&ari, &bo, &cy};
    ASSERT_TRUE(FramesUntil(all, [&] { return ari.machine.m_engine->IsHost(); }));
    // Bo's announcement goes out first, so following whoever speaks first would put Bo's node into
    // Cy's changes.
    ASSERT_TRUE(send(bo, newHost(boNode)));
    ASSERT_TRUE(send(ari, newHost(ariNode)));
    // The order counts: the old host's removal is recorded before the change to Ari.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{KUJM_REMOVE_PLAYER, hanaNode},
                                                                 {KUJM_CHANGE_HOST, ariNode}};
    ASSERT_TRUE(FramesUntil(all, [&] { return cy.machine.m_nodeChanges.size() >= 2; }));
    EXPECT_EQ(cy.machine.m_nodeChanges, expected);
    // The kind of line that was refused from Bo is shown when it comes from Ari, who is now the
    // host.
    ASSERT_TRUE(ari.machine.m_engine->SendChat("Ari is the new host.", kSystemLinePlayer));
    ASSERT_TRUE(FramesUntil(all, [&] { return cy.lobby.m_lines.size() >= 3; }));
    EXPECT_EQ(cy.lobby.m_lines.back(), "65535: Ari is the new host.");
    // Compared again after more frames, so that a late reaction to Bo's announcement would also be
    // caught.
    EXPECT_EQ(cy.machine.m_nodeChanges, expected);
}
