/*
 * Runs two or three engines in one process through whole sessions: joining, messages, settings,
 * passwords, host migration, removal, encryption and shutdown. The nodes of a test share settings
 * and an application id, which lets them find each other, and the host must be up before the
 * others join. Node lists and settings reach the other nodes some time after the call that changed
 * them, so the tests wait for a state before they check it. Received messages are gathered by
 * pumping a node, while node reports arrive without it.
 */
#include "CoreNetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
constexpr uint32_t kWaitMs = 3000;

class CoreNetSessionTest : public ::testing::Test
{
protected:
    std::unique_ptr<CCoreNetTestNode> MakeNode()
    {
        // The checks are EXPECT because ASSERT returns from the function without a value, which
        // does not compile where a node must be returned.
        auto node = std::make_unique<CCoreNetTestNode>(m_settings, m_application);
        EXPECT_EQ(node->Initialize(), CORENET_OK);
        EXPECT_EQ(node->SelectSearch(), CORENET_OK);
        return node;
    }

    // Waits for the exact count, so it serves for nodes that leave as well as for nodes that join.
    static bool HasNodes(CCoreNetTestNode& node, size_t count)
    {
        return NetWaitUntil([&] { return node.engine.Nodes()->GetNodeCount() == count; }, kWaitMs);
    }

    // The count covers everything the node has gathered since it was made, not just what arrives
    // during this call.
    static bool Receives(CCoreNetTestNode& node, size_t count)
    {
        return NetWaitUntil(
            [&]
            {
                node.Pump();
                return node.received.size() >= count;
            },
            kWaitMs);
    }

    // GoogleTest makes a new fixture for each test, so both values are common to the nodes of one
    // test only.
    SPlatNetSettings m_settings = NetTestSettings();
    SPlatNetGuid m_application = NetTestGuid();
};

// Returns a count so that the tests can tell a node reported once from one reported twice.
size_t CountId(const std::vector<CoreNetNodeRecord>& records, uint32_t id)
{
    return static_cast<size_t>(std::count_if(records.begin(), records.end(),
                                             [id](const CoreNetNodeRecord& record)
                                             { return record.id == id; }));
}
} // namespace

TEST_F(CoreNetSessionTest, ThreeNodesKnowEachOtherAndExchangeMessages)
{
    auto host = MakeNode();
    auto bee = MakeNode();
    auto cee = MakeNode();
    ASSERT_EQ(host->Host(u"Room"), CORENET_OK);
    EXPECT_EQ(host->engine.State(), CORENET_STATE_IN_SESSION);
    EXPECT_TRUE(host->engine.Nodes()->IsHost());
    ASSERT_EQ(bee->Join(u"bee"), CORENET_OK);
    ASSERT_EQ(cee->Join(u"cee"), CORENET_OK);
    EXPECT_FALSE(cee->engine.Nodes()->IsHost());
    // Everyone must know all three before messages go out, or the one sent to every node could
    // miss a late one.
    for (CCoreNetTestNode* node : {host.get(), bee.get(), cee.get()})
        ASSERT_TRUE(HasNodes(*node, 3));

    // The last to join hears of the others from the host: each once, none of them local.
    std::vector<CoreNetNodeRecord> added = cee->Added();
    ASSERT_EQ(added.size(), 3u);
    for (const CoreNetNodeRecord& record : added)
    {
        EXPECT_EQ(record.local, record.id == cee->LocalId() ? 1 : 0);
        EXPECT_EQ(record.host, record.id == host->LocalId() ? 1 : 0);
    }
    EXPECT_EQ(CoreNetText(cee->engine.Nodes()->GetNodeById(bee->LocalId())->name, 65), u"bee");

    // To every node: the sender's own copy names the sender as destination.
    ASSERT_EQ(bee->SendText(0, "hello"), CORENET_OK);
    ASSERT_TRUE(Receives(*bee, 1));
    EXPECT_EQ(bee->received[0].to, bee->LocalId());
    for (CCoreNetTestNode* node : {host.get(), cee.get()})
    {
        ASSERT_TRUE(Receives(*node, 1));
        EXPECT_EQ(node->received[0].text, "hello");
        EXPECT_EQ(node->received[0].from, bee->LocalId());
        // The other nodes see destination 0, as it was sent; only the sender's own copy is
        // changed.
        EXPECT_EQ(node->received[0].to, 0u);
    }

    // A buffer one byte short leaves the message at the head.
    ASSERT_EQ(host->SendText(cee->LocalId(), "0123456789"), CORENET_OK);
    uint32_t size = 0;
    // Asking for the size leaves the message in the queue. The node is not pumped here, since that
    // would take the message before the calls below.
    ASSERT_TRUE(NetWaitUntil(
        [&] { return cee->engine.Messages()->GetMessageSize(&size) == CORENET_OK; }, kWaitMs));
    EXPECT_EQ(size, 10u);
    char buffer[10];
    uint32_t from = 0;
    uint32_t to = 0;
    EXPECT_EQ(cee->engine.Messages()->Receive(&from, &to, 9, buffer), CORENET_BUFFERTOOSMALL);
    // The refusal for the null pointer must leave the message in place too, as the next call still
    // gets all 10 bytes.
    EXPECT_EQ(cee->engine.Messages()->Receive(&from, nullptr, 10, buffer), CORENET_INVALIDARGUMENT);
    ASSERT_EQ(cee->engine.Messages()->Receive(&from, &to, 10, buffer), CORENET_OK);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(to, cee->LocalId());

    // A message of 5000 bytes on the wire grows the receive buffer once.
    std::string big(5000 - CoreNetMessageSize(0) + 1, 'b');
    ASSERT_EQ(CoreNetMessageSize(static_cast<uint32_t>(big.size())), 5000u);
    ASSERT_EQ(host->SendText(cee->LocalId(), big), CORENET_OK);
    ASSERT_EQ(host->SendText(cee->LocalId(), big), CORENET_OK);
    // "hello" is already gathered at index 0 and the ten digits were taken by hand, so a count of
    // 2 means that the first big message is at index 1.
    ASSERT_TRUE(Receives(*cee, 2));
    EXPECT_EQ(cee->received[1].text, big);
    EXPECT_EQ(cee->LogCount("Resizing receive buffer from 4096 to 5000"), 1u);
    EXPECT_EQ(cee->LogCount("Resizing receive buffer"), 1u);

    // Refusals: unknown node, encryption off, a size past what the service carries.
    EXPECT_EQ(host->SendText(0x7777, "x"), CORENET_UNKNOWNNODE);
    EXPECT_EQ(host->SendText(0, "x", true), CORENET_INVALIDARGUMENT);
    // The buffer holds far fewer bytes than the size given, so the refusal has to come before the
    // payload is read.
    EXPECT_EQ(host->engine.Messages()->Send(CORENET_MESSAGE_USER, host->LocalId(), 0, false, true,
                                            0xFFFFFFF0u, big.data()),
              CORENET_SENDFAILED);
    EXPECT_EQ(host->engine.Messages()->Send(CORENET_MESSAGE_USER, host->LocalId(), 0, false, true,
                                            4, nullptr),
              CORENET_INVALIDARGUMENT);
}

TEST_F(CoreNetSessionTest, SettingsComeFromTheHostOnly)
{
    auto host = MakeNode();
    auto bee = MakeNode();
    auto cee = MakeNode();
    ASSERT_EQ(host->Host(u"Room", 4), CORENET_OK);
    ASSERT_EQ(bee->Join(u"bee"), CORENET_OK);
    ASSERT_EQ(cee->Join(u"cee"), CORENET_OK);
    for (CCoreNetTestNode* node : {host.get(), bee.get(), cee.get()})
        ASSERT_TRUE(HasNodes(*node, 3));

    CoreNetSessionSettings settings{};
    ASSERT_EQ(host->engine.Connections()->GetSessionSettings(&settings), CORENET_OK);
    EXPECT_EQ(CoreNetText(settings.name, 64), u"Room");
    EXPECT_EQ(settings.maxNodes, 4);
    EXPECT_EQ(settings.currentNodes, 3);
    EXPECT_EQ(settings.joinable, 1);
    EXPECT_EQ(bee->engine.Connections()->SetSessionSettings(&settings, CORENET_SETTINGS_NAME),
              CORENET_NOTHOST);
    // Without a flag there is no field to change, which counts as a bad argument and not as a call
    // that does nothing.
    EXPECT_EQ(host->engine.Connections()->SetSessionSettings(&settings, 0),
              CORENET_INVALIDARGUMENT);
    // Three nodes are in the session, so a limit of 2 is below the current count and is refused.
    settings.maxNodes = 2;
    EXPECT_EQ(host->engine.Connections()->SetSessionSettings(&settings, CORENET_SETTINGS_MAXNODES),
              CORENET_INVALIDARGUMENT);

    // Joining closed, with a new name that is not flagged: only the joinable byte moves.
    settings.joinable = 0;
    CoreNetCopyText(settings.name, 64, u"Other");
    // The record still holds the refused limit of 2 as well as the new name. Neither is flagged,
    // so the others must go on seeing 4 and "Room".
    ASSERT_EQ(host->engine.Connections()->SetSessionSettings(&settings, CORENET_SETTINGS_JOINABLE),
              CORENET_OK);
    CoreNetSessionSettings seen{};
    // The guest answers from its own copy of the settings, which changes only when the host's
    // update reaches it.
    ASSERT_TRUE(NetWaitUntil(
        [&]
        {
            bee->engine.Connections()->GetSessionSettings(&seen);
            return seen.joinable == 0;
        },
        kWaitMs));
    EXPECT_EQ(CoreNetText(seen.name, 64), u"Room");
    EXPECT_EQ(seen.maxNodes, 4);
    EXPECT_EQ(bee->LogCount("Maximum nodes is now"), 0u);
    EXPECT_EQ(bee->LogCount("Joining is now NOT allowed."), 1u);
}

TEST_F(CoreNetSessionTest, AWrongPasswordIsReportedAndTheSelectionStays)
{
    auto host = MakeNode();
    auto bee = MakeNode();
    ASSERT_EQ(host->Host(u"Locked", 0, true, u"secret"), CORENET_OK);
    EXPECT_EQ(bee->Join(u"bee", u"wrong"), CORENET_INVALIDPASSWORD);
    // The way back to the selected state may finish after Join has returned, so it is waited for
    // before the second try.
    EXPECT_TRUE(NetWaitUntil(
        [&] { return bee->engine.State() == CORENET_STATE_CONNECTION_SELECTED; }, kWaitMs));
    // Joins without selecting again, which works only if the failed join kept the connection.
    EXPECT_EQ(bee->Join(u"bee", u"secret"), CORENET_OK);
}

TEST_F(CoreNetSessionTest, WhenTheHostLeavesExactlyOneSurvivorTakesOver)
{
    auto host = MakeNode();
    auto bee = MakeNode();
    auto cee = MakeNode();
    ASSERT_EQ(host->Host(u"Room"), CORENET_OK);
    ASSERT_EQ(bee->Join(u"bee"), CORENET_OK);
    ASSERT_EQ(cee->Join(u"cee"), CORENET_OK);
    for (CCoreNetTestNode* node : {host.get(), bee.get(), cee.get()})
        ASSERT_TRUE(HasNodes(*node, 3));
    // Kept before Kill, while the host still has its place in the session.
    uint32_t old = host->LocalId();
    host->engine.Kill();
    // Kill reports every node as removed, the local one included, and has done so by the time it
    // returns: host, bee and cee make 3.
    EXPECT_EQ(host->Removed().size(), 3u);

    for (CCoreNetTestNode* node : {bee.get(), cee.get()})
        ASSERT_TRUE(HasNodes(*node, 2));
    EXPECT_EQ(CountId(bee->Removed(), old), 1u);
    EXPECT_EQ(CountId(cee->Removed(), old), 1u);
    // The oldest survivor takes over, tells the other, which sets the flag without a report.
    ASSERT_TRUE(NetWaitUntil([&] { return bee->Migrations() == 1; }, kWaitMs));
    EXPECT_TRUE(bee->engine.Nodes()->IsHost());
    ASSERT_TRUE(
        NetWaitUntil([&] { return cee->engine.Nodes()->IsHostNode(bee->LocalId()); }, kWaitMs));
    EXPECT_EQ(cee->Migrations(), 0);
    EXPECT_FALSE(cee->engine.Nodes()->IsHost());

    // A message to every node must still arrive, which shows that the session goes on under the
    // new host.
    ASSERT_EQ(cee->SendText(0, "still here"), CORENET_OK);
    ASSERT_TRUE(Receives(*bee, 1));
    EXPECT_EQ(bee->received[0].text, "still here");
}

TEST_F(CoreNetSessionTest, ALocalNodeTakenOutIsReportedOnceAndCanJoinAgain)
{
    auto host = MakeNode();
    auto bee = MakeNode();
    ASSERT_EQ(host->Host(u"Room"), CORENET_OK);
    ASSERT_EQ(bee->Join(u"bee"), CORENET_OK);
    ASSERT_TRUE(HasNodes(*host, 2));
    ASSERT_TRUE(HasNodes(*bee, 2));
    uint32_t id = bee->LocalId();
    // The id goes out lowest byte first: 0x01020304 becomes 04 03 02 01.
    uint8_t payload[4] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                          static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 24)};
    // The message goes only to bee and names bee itself, so bee has to treat its own removal as
    // the end of the session.
    ASSERT_EQ(host->engine.Messages()->Send(CORENET_MESSAGE_NODE_REMOVED, host->LocalId(), id,
                                            false, true, sizeof payload, payload),
              CORENET_OK);
    ASSERT_TRUE(NetWaitUntil(
        [&] { return bee->engine.State() == CORENET_STATE_CONNECTION_SELECTED; }, kWaitMs));
    EXPECT_EQ(CountId(bee->Removed(), id), 1u);
    // Leaving empties the list, so the host is reported as removed too, although it is still
    // running.
    EXPECT_EQ(CountId(bee->Removed(), host->LocalId()), 1u);
    EXPECT_EQ(bee->engine.Nodes()->GetNodeCount(), 0);
    ASSERT_TRUE(HasNodes(*host, 1));

    ASSERT_EQ(bee->Join(u"bee"), CORENET_OK);
    EXPECT_TRUE(HasNodes(*bee, 2));
}

TEST_F(CoreNetSessionTest, SelectingAConnectionLeavesTheSession)
{
    auto host = MakeNode();
    auto bee = MakeNode();
    ASSERT_EQ(host->Host(u"Room"), CORENET_OK);
    ASSERT_EQ(bee->Join(u"bee"), CORENET_OK);
    ASSERT_TRUE(HasNodes(*bee, 2));
    ASSERT_EQ(bee->SelectSearch(), CORENET_OK);
    EXPECT_EQ(bee->engine.State(), CORENET_STATE_CONNECTION_SELECTED);
    // Bee reports itself and the host. There is no wait, since the reports are made before the
    // selection returns.
    EXPECT_EQ(bee->Removed().size(), 2u);
    EXPECT_EQ(bee->engine.Nodes()->GetNodeCount(), 0);
    EXPECT_TRUE(HasNodes(*host, 1));
}

TEST_F(CoreNetSessionTest, FlaggedPayloadsAreEncipheredWithTheSessionKey)
{
    auto host = MakeNode();
    auto bee = MakeNode();
    // The remaining bytes of the key are zero; it only has to differ from the key the other nodes
    // use.
    uint8_t otherKey[CORENET_CIPHER_KEY_SIZE] = {1, 2, 3};
    CCoreNetTestNode stranger(m_settings, m_application);
    ASSERT_EQ(stranger.Initialize(CORENET_LOOK_FOR_TCPIP, nullptr, otherKey), CORENET_OK);
    ASSERT_EQ(stranger.SelectSearch(), CORENET_OK);
    ASSERT_EQ(host->Host(u"Room", 0, true, u"", CORENET_ENCRYPTION_CAST256), CORENET_OK);
    ASSERT_EQ(bee->Join(u"bee", u"", CORENET_ENCRYPTION_CAST256), CORENET_OK);
    // Joining succeeds with the other key: the key has no part in the join and shows only in
    // flagged payloads.
    ASSERT_EQ(stranger.Join(u"stranger", u"", CORENET_ENCRYPTION_CAST256), CORENET_OK);
    ASSERT_TRUE(HasNodes(*bee, 3));

    const std::string secret = "thirty-seven bytes: two blocks + tail";
    ASSERT_EQ(bee->SendText(0, secret, true), CORENET_OK);
    ASSERT_EQ(bee->SendText(0, "plain", false), CORENET_OK);
    ASSERT_TRUE(Receives(*host, 2));
    EXPECT_EQ(host->received[0].text, secret);
    EXPECT_EQ(host->received[1].text, "plain");
    ASSERT_TRUE(Receives(stranger, 2));
    // CAST-256 works on blocks of 16 bytes. Of the 37 bytes the first 32 fill two blocks and come
    // out wrong under the other key, while the last 5 are no full block and arrive as they were
    // sent.
    EXPECT_NE(stranger.received[0].text.substr(0, 32), secret.substr(0, 32));
    EXPECT_EQ(stranger.received[0].text.substr(32), secret.substr(32));
    EXPECT_EQ(stranger.received[1].text, "plain");
}

TEST_F(CoreNetSessionTest, CallbacksMayCallTheEngineAgain)
{
    auto host = MakeNode();
    // Set before hosting, because Host already adds the host's own node and calls this.
    host->onAdded = [&](CoreNetNodeRecord* record)
    {
        // Compares pointers, not contents: the callback gets the very record that the node list
        // holds, and it can already be found by id.
        ASSERT_EQ(host->engine.Nodes()->GetNodeById(record->id), record);
        CoreNetSessionSettings settings{};
        settings.userData[0] = record->id;
        // This call goes back into the engine while it is still reporting the node, so the engine
        // must not hold a lock that the call needs.
        host->engine.Connections()->SetSessionSettings(&settings, CORENET_SETTINGS_USERDATA);
    };
    ASSERT_EQ(host->Host(u"Room"), CORENET_OK);
    auto bee = MakeNode();
    ASSERT_EQ(bee->Join(u"bee"), CORENET_OK);
    CoreNetSessionSettings seen{};
    EXPECT_TRUE(NetWaitUntil(
        [&]
        {
            bee->engine.Connections()->GetSessionSettings(&seen);
            // Each added node overwrites the value, first the host and then bee, so bee's id is
            // the one that stays.
            return seen.userData[0] == bee->LocalId();
        },
        kWaitMs));
}

TEST_F(CoreNetSessionTest, KillWhileTheReceiveThreadDrains)
{
    auto host = MakeNode();
    auto bee = MakeNode();
    ASSERT_EQ(host->Host(u"Room"), CORENET_OK);
    ASSERT_EQ(bee->Join(u"bee"), CORENET_OK);
    ASSERT_TRUE(HasNodes(*host, 2));
    ASSERT_TRUE(HasNodes(*bee, 2));
    std::string line(200, 'x');
    // 2000 messages of 200 bytes make 400,000 bytes, enough to keep the host's receive thread
    // busy. The host is never pumped, so its queue only grows.
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(bee->SendText(host->LocalId(), line), CORENET_OK);
    // One queued message is enough to go on: Kill should come while others may still be on their
    // way.
    ASSERT_TRUE(NetWaitUntil(
        [&]
        {
            uint32_t size = 0;
            return host->engine.Messages()->GetMessageSize(&size) == CORENET_OK;
        },
        kWaitMs));
    EXPECT_EQ(host->engine.Kill(), CORENET_OK);
    EXPECT_EQ(host->engine.State(), CORENET_STATE_NONE);
    // Messages left in the queue must not disturb the reports: the host and bee are each removed
    // once.
    EXPECT_EQ(host->Removed().size(), 2u);
}
