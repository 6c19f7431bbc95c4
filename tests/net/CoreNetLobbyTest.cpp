/*
 * Starts engines with and without lobby arguments and checks what Initialize alone brings about.
 * With them, Initialize hosts or joins by itself and returns CORENET_LOBBYSESSION; the host
 * therefore has to be initialized before the guest, which looks for it at a fixed address and
 * port. Without them, Initialize only lists the connection types and leaves the selection to the
 * caller.
 */
#include "CoreNetTestSupport.h"

#include "plat/PlatNetSocket.h"

#include <gtest/gtest.h>

// Programs started by a lobby are in their session when CoreNet_Initialize returns.

TEST(CoreNetLobbyTest, ALobbyPairEndsInOneSession)
{
    SPlatNetSettings settings = NetTestSettings();
    {
        // Port 0 lets the system pick a free port, which is written to sessionPort. The inner
        // block closes the probe again so that the host can listen on that port.
        CPlatSocket probe = PlatNetListen(PLATNET_IP_LOOPBACK, 0, false, &settings.sessionPort);
    }
    SPlatNetGuid application = NetTestGuid();
    SPlatNetLobbyArguments hostArguments;
    hostArguments.host = true;
    hostArguments.sessionName = u"Lobby room";
    hostArguments.playerName = u"Ann";
    SPlatNetLobbyArguments joinArguments;
    joinArguments.join = true;
    joinArguments.address = "127.0.0.1";
    joinArguments.playerName = u"Ben";
    CoreNetSessionOptions options{1, 4, 1};

    CCoreNetTestNode host(settings, application, hostArguments);
    ASSERT_EQ(host.Initialize(CORENET_LOOK_FOR_TCPIP, &options), CORENET_LOBBYSESSION);
    EXPECT_EQ(host.Statuses(), std::vector<uint32_t>{CORENET_LOBBYSESSION});
    CCoreNetTestNode guest(settings, application, joinArguments);
    ASSERT_EQ(guest.Initialize(CORENET_LOOK_FOR_TCPIP, &options), CORENET_LOBBYSESSION);

    for (CCoreNetTestNode* node : {&host, &guest})
    {
        EXPECT_EQ(node->engine.State(), CORENET_STATE_IN_SESSION);
        // The lobby connection is the only entry, although TCP/IP was asked for.
        ASSERT_EQ(node->engine.Connections()->ConnectionCount(), 1u);
        EXPECT_EQ(node->engine.Connections()->Connection(0)->type, CORENET_CONNECTION_LOBBY);
        // Each side learns of the other through messages, so the count of 2 may come only after
        // Initialize has returned.
        EXPECT_TRUE(NetWaitUntil([&] { return node->engine.Nodes()->GetNodeCount() == 2; }, 3000));
    }
    EXPECT_TRUE(host.engine.Nodes()->IsHost());
    EXPECT_FALSE(guest.engine.Nodes()->IsHost());
    EXPECT_EQ(CoreNetText(guest.engine.Nodes()->GetNodeById(host.LocalId())->name, 65), u"Ann");
    CoreNetSessionSettings session{};
    ASSERT_EQ(host.engine.Connections()->GetSessionSettings(&session), CORENET_OK);
    EXPECT_EQ(CoreNetText(session.name, 64), u"Lobby room");
    EXPECT_EQ(session.hostMigration, 1);
}

TEST(CoreNetLobbyTest, WithoutALobbyTheConnectionTypesAreListed)
{
    CoreNetSessionOptions options{1, 0, 0};
    CCoreNetTestNode node(NetTestSettings(), NetTestGuid());
    ASSERT_EQ(node.Initialize(CORENET_LOOK_FOR_TCPIP, &options), CORENET_OK);
    EXPECT_EQ(node.LogCount("Not launched via lobby."), 1u);
    EXPECT_EQ(node.engine.Connections()->Connection(0)->type, CORENET_CONNECTION_TCPIP);
    // Status reports belong to the lobby start; an ordinary Initialize makes none.
    EXPECT_TRUE(node.Statuses().empty());
}
