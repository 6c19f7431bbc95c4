#include "CoreNetTestSupport.h"

#include "plat/PlatNetProviders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// A member of the session that speaks the service directly and sends what no CoreNet peer
// would: every one of these must be dropped without a trace.

namespace
{
std::vector<uint8_t> Message(uint32_t type, uint32_t from, uint32_t payloadSize,
                             uint32_t claimedSize)
{
    SCoreNetMessageHeader header;
    header.type = type;
    header.from = from;
    header.size = payloadSize;
    std::vector<uint8_t> payload(payloadSize, 0);
    std::vector<uint8_t> bytes = CoreNetEncodeMessage(header, payload.data());
    for (int i = 0; i < 4; ++i)
        bytes[24 + i] = static_cast<uint8_t>(claimedSize >> (8 * i));
    return bytes;
}

std::vector<uint8_t> NodeMessage(uint32_t type, uint32_t from, uint32_t id)
{
    CoreNetNodeRecord record{};
    record.id = id;
    record.host = 1;
    SCoreNetMessageHeader header;
    header.type = type;
    header.from = from;
    header.size = CORENET_NODE_RECORD_SIZE;
    uint8_t payload[CORENET_NODE_RECORD_SIZE];
    CoreNetEncodeNodeRecord(record, payload);
    return CoreNetEncodeMessage(header, payload);
}

std::vector<uint8_t> RemovalMessage(uint32_t from, uint32_t id)
{
    std::vector<uint8_t> removal = Message(CORENET_MESSAGE_NODE_REMOVED, from, 4, 4);
    std::memcpy(&removal[28], &id, 4);
    return removal;
}

std::vector<uint8_t> NotJoinableMessage(uint32_t from)
{
    std::vector<uint8_t> settings =
        Message(CORENET_MESSAGE_SETTINGS, from, CORENET_SETTINGS_MESSAGE_SIZE,
                CORENET_SETTINGS_MESSAGE_SIZE);
    settings[28] = CORENET_SETTINGS_JOINABLE;
    return settings;
}

// A member that joins through the service alone and sends whatever the test hands it.
struct CRawMember
{
    explicit CRawMember(const SPlatNetSettings& settings) : session(settings) {}

    bool Join(const SPlatNetGuid& application, bool withPlayer = true)
    {
        if (session.InitializeConnection({PLATNET_PROVIDER_TCPIP, {{}}}) != PLATNET_OK)
            return false;
        SPlatNetSessionDesc criteria;
        criteria.application = application;
        SPlatNetSessionDesc found;
        bool seen = NetWaitUntil(
            [&]
            {
                bool any = false;
                session.EnumSessions(criteria, PLATNET_ENUM_ALL | PLATNET_ENUM_ASYNC,
                                     [&](const SPlatNetSessionDesc* entry, bool)
                                     {
                                         if (entry != nullptr)
                                         {
                                             found = *entry;
                                             any = true;
                                         }
                                         return false;
                                     });
                return any;
            },
            3000);
        return seen && session.Open(found, PLATNET_OPEN_JOIN) == PLATNET_OK &&
               (!withPlayer ||
                session.CreatePlayer(u"raw", nullptr, 0, &event, &player) == PLATNET_OK);
    }

    bool Send(const std::vector<uint8_t>& message)
    {
        return session.Send(player, PLATNET_ALL_PLAYERS, PLATNET_SEND_GUARANTEED, message.data(),
                            static_cast<uint32_t>(message.size())) == PLATNET_OK;
    }

    // A user message "ok": once a node has it, it has handled everything sent before.
    bool SendMarker()
    {
        SCoreNetMessageHeader header;
        header.from = player;
        header.size = 2;
        return Send(CoreNetEncodeMessage(header, reinterpret_cast<const uint8_t*>("ok")));
    }

    CPlatNetSession session;
    CPlatEvent event{false, false};
    uint32_t player = 0;
};

bool HasNodes(CCoreNetTestNode& node, size_t count)
{
    return NetWaitUntil([&] { return node.engine.Nodes()->GetNodeCount() == count; }, 3000);
}

bool ReceivesMarker(CCoreNetTestNode& node)
{
    node.received.clear();
    return NetWaitUntil(
        [&]
        {
            node.Pump();
            return !node.received.empty() && node.received.back().text == "ok";
        },
        3000);
}

bool Joinable(CCoreNetTestNode& node)
{
    CoreNetSessionSettings settings{};
    node.engine.Connections()->GetSessionSettings(&settings);
    return settings.joinable != 0;
}

// Every test here plays one application's session on the test settings.
class CoreNetHostileTest : public testing::Test
{
protected:
    std::unique_ptr<CCoreNetTestNode> MakeNode() const
    {
        auto node = std::make_unique<CCoreNetTestNode>(settings, application);
        EXPECT_EQ(node->Initialize(), CORENET_OK);
        EXPECT_EQ(node->SelectSearch(), CORENET_OK);
        return node;
    }

    const SPlatNetSettings settings = NetTestSettings();
    const SPlatNetGuid application = NetTestGuid();
};
} // namespace

TEST_F(CoreNetHostileTest, MalformedAndMisaddressedMessagesAreDropped)
{
    CCoreNetTestNode host(settings, application);
    ASSERT_EQ(host.Initialize(), CORENET_OK);
    ASSERT_EQ(host.SelectSearch(), CORENET_OK);
    ASSERT_EQ(host.Host(u"Room"), CORENET_OK);
    CRawMember raw(settings);
    ASSERT_TRUE(raw.Join(application));
    ASSERT_TRUE(HasNodes(host, 2));

    const uint32_t player = raw.player;
    const std::vector<uint8_t> hostile[] = {
        {1, 2, 3},                                              // shorter than a type
        std::vector<uint8_t>(20, 0),                            // shorter than a header
        Message(CORENET_MESSAGE_USER, player, 10, 100),         // payload past the end
        Message(CORENET_MESSAGE_USER, player, 10, 0xFFFFFFF0u), // a size that wraps
        Message(CORENET_MESSAGE_USER, 0x1234, 4, 4),            // a forged sender
        Message(CORENET_MESSAGE_NODE, player, 100, 100),        // a short record
        NodeMessage(CORENET_MESSAGE_NODE, player, 0x7777),      // a record not from the host
        NodeMessage(CORENET_MESSAGE_NEW_HOST, player, 0x7777),  // host claimed for another
        Message(CORENET_MESSAGE_NEW_HOST, player, 4, 4),        // a short host record
        RemovalMessage(player, host.LocalId()),                 // removal not from the host
        NotJoinableMessage(player),                             // settings not from the host
        Message(CORENET_MESSAGE_SETTINGS, player, 100, 100),    // short settings
        Message(9, player, 4, 4),                               // an unknown type
    };
    for (const std::vector<uint8_t>& message : hostile)
        ASSERT_TRUE(raw.Send(message));
    ASSERT_TRUE(raw.SendMarker());

    ASSERT_TRUE(ReceivesMarker(host));
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0].from, player);
    EXPECT_EQ(host.engine.State(), CORENET_STATE_IN_SESSION);
    EXPECT_EQ(host.engine.Nodes()->GetNodeCount(), 2);
    EXPECT_EQ(host.engine.Nodes()->GetNodeById(0x7777), nullptr);
    EXPECT_FALSE(host.engine.Nodes()->IsHostNode(player));
    EXPECT_EQ(host.Added().size(), 2u);
    EXPECT_TRUE(host.Removed().empty());
    EXPECT_TRUE(Joinable(host));

    // Its own removal is a member's to announce.
    ASSERT_TRUE(raw.Send(RemovalMessage(player, player)));
    ASSERT_TRUE(HasNodes(host, 1));
    ASSERT_EQ(host.Removed().size(), 1u);
    EXPECT_EQ(host.Removed()[0].id, player);
}

// A member makes itself host and removes the others: nothing of it holds while the host is
// here. Once the host has gone and the session elects that member, it is obeyed, even though
// its claim came before this machine saw the host go.
TEST_F(CoreNetHostileTest, AMemberIsHostOnlyOnceTheHostHasLeftAndTheSessionElectedIt)
{
    auto host = MakeNode();
    ASSERT_EQ(host->Host(u"Room"), CORENET_OK);
    CRawMember raw(settings);
    ASSERT_TRUE(raw.Join(application));
    ASSERT_TRUE(HasNodes(*host, 2));
    auto client = MakeNode();
    ASSERT_EQ(client->Join(u"client"), CORENET_OK);
    ASSERT_TRUE(HasNodes(*host, 3));
    ASSERT_TRUE(HasNodes(*client, 3));

    ASSERT_TRUE(raw.Send(NodeMessage(CORENET_MESSAGE_NEW_HOST, raw.player, raw.player)));
    ASSERT_TRUE(raw.Send(RemovalMessage(raw.player, client->LocalId())));
    ASSERT_TRUE(raw.Send(RemovalMessage(raw.player, host->LocalId())));
    ASSERT_TRUE(raw.Send(NotJoinableMessage(raw.player)));
    ASSERT_TRUE(raw.SendMarker());
    ASSERT_TRUE(ReceivesMarker(*host));
    ASSERT_TRUE(ReceivesMarker(*client));
    for (CCoreNetTestNode* node : {host.get(), client.get()})
    {
        EXPECT_EQ(node->engine.State(), CORENET_STATE_IN_SESSION);
        EXPECT_EQ(node->engine.Nodes()->GetNodeCount(), 3);
        EXPECT_FALSE(node->engine.Nodes()->IsHostNode(raw.player));
        EXPECT_TRUE(node->engine.Nodes()->IsHostNode(host->LocalId()));
        EXPECT_TRUE(node->Removed().empty());
        EXPECT_TRUE(Joinable(*node));
    }

    host->engine.Kill();
    ASSERT_TRUE(NetWaitUntil([&] { return client->engine.Nodes()->IsHostNode(raw.player); }, 3000));
    EXPECT_EQ(client->Migrations(), 0);
    ASSERT_TRUE(raw.Send(NotJoinableMessage(raw.player)));
    ASSERT_TRUE(raw.SendMarker());
    ASSERT_TRUE(ReceivesMarker(*client));
    EXPECT_FALSE(Joinable(*client));
}

// After the host has gone, a claim from any member but the elected successor is refused,
// whether it came before or after the departure; the successor's removals are obeyed.
TEST_F(CoreNetHostileTest, OnlyTheElectedSuccessorTakesOver)
{
    auto host = MakeNode();
    ASSERT_EQ(host->Host(u"Room"), CORENET_OK);
    CRawMember successor(settings);
    ASSERT_TRUE(successor.Join(application));
    ASSERT_TRUE(HasNodes(*host, 2));
    auto client = MakeNode();
    ASSERT_EQ(client->Join(u"client"), CORENET_OK);
    CRawMember usurper(settings);
    ASSERT_TRUE(usurper.Join(application));
    ASSERT_TRUE(HasNodes(*client, 4));
    const std::vector<uint8_t> claim =
        NodeMessage(CORENET_MESSAGE_NEW_HOST, usurper.player, usurper.player);

    ASSERT_TRUE(usurper.Send(claim));
    ASSERT_TRUE(usurper.SendMarker());
    ASSERT_TRUE(ReceivesMarker(*client));
    host->engine.Kill();
    ASSERT_TRUE(HasNodes(*client, 3));
    ASSERT_TRUE(usurper.Send(claim));
    ASSERT_TRUE(usurper.Send(NotJoinableMessage(usurper.player)));
    ASSERT_TRUE(usurper.SendMarker());
    ASSERT_TRUE(ReceivesMarker(*client));
    EXPECT_FALSE(client->engine.Nodes()->IsHostNode(usurper.player));
    EXPECT_TRUE(Joinable(*client));

    ASSERT_TRUE(
        successor.Send(NodeMessage(CORENET_MESSAGE_NEW_HOST, successor.player, successor.player)));
    ASSERT_TRUE(successor.Send(RemovalMessage(successor.player, usurper.player)));
    ASSERT_TRUE(successor.SendMarker());
    ASSERT_TRUE(ReceivesMarker(*client));
    EXPECT_TRUE(client->engine.Nodes()->IsHostNode(successor.player));
    EXPECT_EQ(client->engine.Nodes()->GetNodeById(usurper.player), nullptr);
    EXPECT_EQ(client->Migrations(), 0);
}

// A member that joined first and never made a player is no node; when the host goes, the
// machines with players agree on one of them.
TEST_F(CoreNetHostileTest, AnOldMemberWithoutAPlayerIsNotElectedHost)
{
    auto host = MakeNode();
    ASSERT_EQ(host->Host(u"Room"), CORENET_OK);
    CRawMember playerless(settings);
    ASSERT_TRUE(playerless.Join(application, false));
    auto first = MakeNode();
    ASSERT_EQ(first->Join(u"first"), CORENET_OK);
    auto second = MakeNode();
    ASSERT_EQ(second->Join(u"second"), CORENET_OK);
    ASSERT_TRUE(HasNodes(*second, 3));

    host->engine.Kill();
    ASSERT_TRUE(NetWaitUntil([&] { return first->Migrations() == 1; }, 3000));
    EXPECT_TRUE(
        NetWaitUntil([&] { return second->engine.Nodes()->IsHostNode(first->LocalId()); }, 3000));
    EXPECT_EQ(second->Migrations(), 0);
}

// Nodes come and go; what is kept of those gone stays bounded.
TEST_F(CoreNetHostileTest, WhatIsKeptOfDepartedNodesIsBounded)
{
    auto host = MakeNode();
    ASSERT_EQ(host->Host(u"Room"), CORENET_OK);
    CCoreNetNodeManager& nodes = *host->engine.Nodes();
    for (uint32_t id = 1000; id < 1100; ++id)
    {
        SPlatNetSystemMessage message;
        message.type = PLATNET_SYS_CREATEPLAYER;
        message.player = id;
        message.name = u"passing";
        nodes.HandleSystemMessage(message);
        message.type = PLATNET_SYS_DESTROYPLAYER;
        nodes.HandleSystemMessage(message);
    }
    EXPECT_EQ(nodes.GetNodeCount(), 1);
    EXPECT_EQ(host->Removed().size(), 100u);
    EXPECT_LE(nodes.RetiredCount(), 16u);
}
