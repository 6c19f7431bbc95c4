/*
 * Runs a host in a child process and two survivors in this one, then kills the child so that it
 * cannot say goodbye. The peer has to be in its session before the others search, hence the wait
 * for its id. After the kill the steps follow the takeover in order: both survivors drop the host,
 * one reports the migration, and the other accepts the new host.
 */
#include "CoreNetPeer.h"
#include "CoreNetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

// A host in another process killed outright: the survivors hear of it through the service's
// keep-alive, and exactly one of them takes over.
TEST(CoreNetPeerTest, AKilledHostIsReplacedByExactlyOneSurvivor)
{
    SPlatNetSettings settings = NetTestSettings();
    SPlatNetGuid application = NetTestGuid();
    CCoreNetPeerProcess peer(settings.discoveryPort, application);
    uint32_t hostId = peer.WaitId(8000);
    ASSERT_NE(hostId, 0u);

    CCoreNetTestNode bee(settings, application);
    CCoreNetTestNode cee(settings, application);
    for (CCoreNetTestNode* node : {&bee, &cee})
    {
        ASSERT_EQ(node->Initialize(), CORENET_OK);
        ASSERT_EQ(node->SelectSearch(), CORENET_OK);
        ASSERT_EQ(node->Join(u"survivor"), CORENET_OK);
    }
    ASSERT_TRUE(NetWaitUntil([&] { return cee.engine.Nodes()->GetNodeCount() == 3; }, 3000));
    EXPECT_TRUE(cee.engine.Nodes()->IsHostNode(hostId));

    peer.Kill();
    // Counts the reports instead of looking for one, so a host removed twice fails the wait below.
    auto removedHost = [hostId](CCoreNetTestNode& node)
    {
        std::vector<CoreNetNodeRecord> removed = node.Removed();
        return std::count_if(removed.begin(), removed.end(),
                             [hostId](const CoreNetNodeRecord& record)
                             { return record.id == hostId; });
    };
    // Silence counts as loss only after lostAfterMs, so the wait has to be longer than that.
    ASSERT_TRUE(NetWaitUntil([&] { return removedHost(bee) == 1 && removedHost(cee) == 1; },
                             settings.lostAfterMs + 3000));
    ASSERT_TRUE(NetWaitUntil([&] { return bee.Migrations() + cee.Migrations() == 1; }, 3000));
    ASSERT_TRUE(NetWaitUntil(
        [&] { return bee.engine.Nodes()->IsHost() != cee.engine.Nodes()->IsHost(); }, 3000));
    CCoreNetTestNode& newHost = bee.engine.Nodes()->IsHost() ? bee : cee;
    CCoreNetTestNode& other = &newHost == &bee ? cee : bee;
    EXPECT_TRUE(
        NetWaitUntil([&] { return other.engine.Nodes()->IsHostNode(newHost.LocalId()); }, 3000));
    // Asked again once both agree on the host, to catch a second migration that came in meanwhile.
    EXPECT_EQ(bee.Migrations() + cee.Migrations(), 1);
}
