/*
 * Tests what the remaining members notice when another process in their session dies or freezes.
 * Child processes play the peers, and members inside the test process share their discovery port
 * and application so that they can meet. Each test first waits until the players know each other,
 * then signals one child and checks the messages that follow. Waiting first matters, because a
 * loss can only be reported for a player already announced.
 */
#include "PlatNetPeer.h"
#include "PlatNetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Builds a line such as "create 7" exactly as the peer prints it.
std::string Line(const char* kind, uint32_t id)
{
    return std::string(kind) + " " + std::to_string(id);
}

// The keep-alive bound of NetTestSettings, with room for a loaded machine.
constexpr uint32_t kLostBoundMs = 1000 + 1500;

TEST(PlatNetPeers, KillingTheHostLeavesExactlyOneNewHostTheOldest)
{
    SPlatNetSettings settings = NetTestSettings();
    SPlatNetGuid application = NetTestGuid();
    CNetPeerProcess host("host", settings.discoveryPort, application);
    uint32_t hostId = host.Id();
    ASSERT_NE(hostId, 0u);
    // Each peer starts only after the one before has printed its id, which fixes who is the oldest
    // survivor.
    CNetPeerProcess older("join", settings.discoveryPort, application);
    uint32_t olderId = older.Id();
    ASSERT_NE(olderId, 0u);
    CNetPeerProcess younger("join", settings.discoveryPort, application);
    uint32_t youngerId = younger.Id();
    ASSERT_NE(youngerId, 0u);
    ASSERT_TRUE(older.WaitLine(Line("create", youngerId), 2000));

    // A killed process cannot say goodbye or close its session, so the survivors have to notice
    // the loss themselves.
    host.Signal(PLAT_CHILD_KILL);
    for (CNetPeerProcess* survivor : {&older, &younger})
        EXPECT_TRUE(survivor->WaitLine(Line("destroy", hostId), kLostBoundMs));
    EXPECT_TRUE(older.WaitLine(Line("host", olderId), 1000));
    // This wait is meant to run out: the younger peer gets 300 ms in which it might wrongly claim
    // to be host.
    EXPECT_FALSE(younger.WaitLine(Line("host", youngerId), 300));
    EXPECT_EQ(older.Count(Line("host", olderId)), 1u);

    // The text travels between the two survivors, so their exchange must not depend on the dead
    // host.
    older.Send("send still talking");
    EXPECT_TRUE(younger.WaitLine("msg " + std::to_string(olderId) + " still talking", 2000));

    // A search and a join from outside show that the new host answers both, and the create lines
    // show that it announces newcomers to every survivor.
    CNetMember newcomer(settings);
    std::vector<SPlatNetSessionDesc> found = NetFindSessions(
        newcomer.session, application, PLATNET_ENUM_AVAILABLE, 1, NET_TEST_DELIVERY_MS);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(newcomer.Join(application, found[0].instance), PLATNET_OK);
    for (CNetPeerProcess* survivor : {&older, &younger})
        EXPECT_TRUE(survivor->WaitLine(Line("create", newcomer.player), 2000));
}

TEST(PlatNetPeers, AStoppedMemberIsRemoved)
{
    SPlatNetSettings settings = NetTestSettings();
    SPlatNetGuid application = NetTestGuid();
    CNetMember host(settings);
    SPlatNetSessionDesc desc;
    desc.application = application;
    desc.flags = PLATNET_SESSION_KEEPALIVE;
    ASSERT_EQ(host.Host(desc), PLATNET_OK);
    CNetPeerProcess member("join", settings.discoveryPort, application);
    uint32_t memberId = member.Id();
    ASSERT_NE(memberId, 0u);
    ASSERT_TRUE(host.WaitFor(
        [&] { return host.CountSystem(PLATNET_SYS_CREATEPLAYER, memberId) == 1; }, 2000));
    // A stopped process keeps its connections open and merely falls silent, so no closed link
    // gives it away and the removal has to come from the keep-alive bound.
    member.Signal(PLAT_CHILD_STOP);
    EXPECT_TRUE(host.WaitFor(
        [&] { return host.CountSystem(PLATNET_SYS_DESTROYPLAYER, memberId) == 1; }, kLostBoundMs));
}

TEST(PlatNetPeers, ASessionWithoutMigrationStopsBeingListed)
{
    SPlatNetSettings settings = NetTestSettings();
    SPlatNetGuid application = NetTestGuid();
    // The last argument turns migration off, so nobody may take over once this host is gone.
    CNetPeerProcess host("host", settings.discoveryPort, application, false);
    uint32_t hostId = host.Id();
    ASSERT_NE(hostId, 0u);
    CNetMember guest(settings);
    std::vector<SPlatNetSessionDesc> found =
        NetFindSessions(guest.session, application, PLATNET_ENUM_ALL, 1, NET_TEST_DELIVERY_MS);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(guest.Join(application, found[0].instance), PLATNET_OK);

    host.Signal(PLAT_CHILD_KILL);
    EXPECT_TRUE(guest.WaitFor(
        [&] { return guest.CountSystem(PLATNET_SYS_DESTROYPLAYER, hostId) == 1; }, kLostBoundMs));
    CPlatNetSession searcher(settings);
    ASSERT_EQ(searcher.InitializeConnection({PLATNET_PROVIDER_TCPIP, {}}), PLATNET_OK);
    // The wanted count and the wait are both 0, which leaves the repeating to NetWaitUntil until
    // the dead session has dropped out of the list.
    EXPECT_TRUE(NetWaitUntil(
        [&] { return NetFindSessions(searcher, application, PLATNET_ENUM_ALL, 0, 0).empty(); },
        3000));
    // Pumps once more so that a host message still in the queue would be counted.
    guest.Pump();
    EXPECT_EQ(guest.CountSystem(PLATNET_SYS_HOST, guest.player), 0u);
}
} // namespace
