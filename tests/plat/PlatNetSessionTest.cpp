/*
 * Tests the session itself, from searching and joining through messages to the loss of the host.
 * Most tests build several members in one process, where the first hosts and the others join by
 * its instance, so no search is needed to meet. Messages arrive on their own time: tests wait for
 * a condition before they check results, and what a member has received stays in its list for
 * counting and for comparing order. Two tests use a bare link or a silent socket in place of a
 * member, to act out a peer that misbehaves.
 */
#include "PlatNetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
// The default flags let a session outlive its host; tests about the loss of a host without a
// successor pass their own.
SPlatNetSessionDesc Described(const SPlatNetGuid& application, const std::u16string& name,
                              uint32_t flags = PLATNET_SESSION_KEEPALIVE |
                                               PLATNET_SESSION_MIGRATEHOST)
{
    SPlatNetSessionDesc desc;
    desc.application = application;
    desc.name = name;
    desc.flags = flags;
    return desc;
}

// Gives the id that tells this session from others of the same application, which Join needs.
SPlatNetGuid InstanceOf(CNetMember& member)
{
    SPlatNetSessionDesc desc;
    member.session.GetSessionDesc(&desc);
    return desc.instance;
}

// The test framework builds a new fixture for each test, so every test gets its own settings and
// application id and does not pick up sessions of another.
class PlatNetSessionTest : public ::testing::Test
{
protected:
    SPlatNetSettings m_settings = NetTestSettings();
    SPlatNetGuid m_application = NetTestGuid();
};

TEST_F(PlatNetSessionTest, SearchListsEveryHostWithItsValuesButNoPassword)
{
    CNetMember open(m_settings), locked(m_settings), full(m_settings);
    SPlatNetSessionDesc openDesc = Described(m_application, u"Open room");
    openDesc.maxPlayers = 4;
    // The last value needs more than 16 bits, so a field cut short on the way would show.
    openDesc.user = {7, 8, 9, 0x20001};
    ASSERT_EQ(open.Host(openDesc), PLATNET_OK);
    SPlatNetSessionDesc lockedDesc = Described(m_application, u"Locked room");
    lockedDesc.password = u"secret";
    ASSERT_EQ(locked.Host(lockedDesc), PLATNET_OK);
    SPlatNetSessionDesc fullDesc = Described(m_application, u"Full room");
    // The host's own player already fills the single place.
    fullDesc.maxPlayers = 1;
    ASSERT_EQ(full.Host(fullDesc), PLATNET_OK);
    // Belongs to another application, so it must stay out of the three results expected below.
    CNetMember other(m_settings);
    ASSERT_EQ(other.Host(Described(NetTestGuid(), u"Another game")), PLATNET_OK);

    CPlatNetSession searcher(m_settings);
    ASSERT_EQ(searcher.InitializeConnection({PLATNET_PROVIDER_TCPIP, {}}), PLATNET_OK);
    // Without the password flag a locked session is left out, as the second search shows, so both
    // flags are needed to get all three.
    std::vector<SPlatNetSessionDesc> all =
        NetFindSessions(searcher, m_application, PLATNET_ENUM_ALL | PLATNET_ENUM_PASSWORDREQUIRED,
                        3, NET_TEST_DELIVERY_MS);
    ASSERT_EQ(all.size(), 3u);
    // Replies may come in any order, so each is recognised by its name and not by its position.
    for (const SPlatNetSessionDesc& desc : all)
    {
        EXPECT_TRUE(desc.password.empty());
        EXPECT_EQ(desc.currentPlayers, 1u);
        if (desc.name == u"Open room")
        {
            EXPECT_EQ(desc.maxPlayers, 4u);
            EXPECT_EQ(desc.user, openDesc.user);
            EXPECT_EQ(desc.instance, InstanceOf(open));
            EXPECT_EQ(desc.flags & PLATNET_SESSION_PASSWORD, 0u);
        }
        else if (desc.name == u"Locked room")
            EXPECT_NE(desc.flags & PLATNET_SESSION_PASSWORD, 0u);
        else
            EXPECT_EQ(desc.name, u"Full room");
    }
    std::vector<SPlatNetSessionDesc> available =
        NetFindSessions(searcher, m_application, PLATNET_ENUM_AVAILABLE, 1, NET_TEST_DELIVERY_MS);
    ASSERT_EQ(available.size(), 1u) << "neither full nor needing a password";
    EXPECT_EQ(available[0].name, u"Open room");
}

TEST_F(PlatNetSessionTest, JoinsReachEveryMemberOnceBeforeTheirMessages)
{
    std::vector<std::unique_ptr<CNetMember>> members;
    for (int i = 0; i < 4; ++i)
        members.push_back(std::make_unique<CNetMember>(m_settings));
    ASSERT_EQ(members[0]->Host(Described(m_application, u"Room")), PLATNET_OK);
    SPlatNetGuid instance = InstanceOf(*members[0]);
    for (int i = 1; i < 4; ++i)
    {
        ASSERT_EQ(members[i]->Join(m_application, instance), PLATNET_OK);
        // Each new player talks at once: its announcement must still come first everywhere.
        ASSERT_EQ(members[i]->SendText(PLATNET_ALL_PLAYERS, "hello"), PLATNET_OK);
        // A player is created on its own way to the host after the join: only once the host has
        // it is it there for the next to join, however the threads of a loaded machine run.
        ASSERT_TRUE(members[0]->WaitFor(
            [&]
            { return members[0]->CountSystem(PLATNET_SYS_CREATEPLAYER, members[i]->player) == 1; },
            NET_TEST_DELIVERY_MS));
    }
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            if (i == j)
                continue;
            uint32_t id = members[j]->player;
            CNetMember& member = *members[i];
            // Players already there when a member joined are not announced to it, and what they
            // said before is not sent to it.
            bool later = j > i;
            // Only a later joiner is waited for, until its text has arrived. For an earlier one
            // the condition holds at once, and the count below must be 0.
            ASSERT_TRUE(member.WaitFor([&] { return !later || !member.TextsFrom(id).empty(); },
                                       NET_TEST_DELIVERY_MS));
            size_t announced = later ? 1 : 0;
            EXPECT_EQ(member.CountSystem(PLATNET_SYS_CREATEPLAYER, id), announced)
                << i << " sees " << j;
            if (announced == 0)
                continue;
            // Walks the messages in order of arrival. The first one about this player has to be
            // its announcement, which ends the loop; a text found before that fails the test.
            for (const SNetReceived& message : member.received)
            {
                if (message.isSystem && message.system.player == id)
                {
                    EXPECT_EQ(message.system.name, u"guest");
                    EXPECT_EQ(message.system.data,
                              std::vector<uint8_t>({'g', 'u', 'e', 's', 't', 'd', 'a', 't', 'a'}));
                    break;
                }
                ASSERT_NE(message.from, id) << "a message came before its player";
            }
        }
    }
    for (auto& member : members)
        EXPECT_TRUE(member->TextsFrom(member->player).empty()) << "to everyone skips the sender";
    // Asked of member 2, which is not the host and joined before member 3, so the count of 4 shows
    // that later joins update its copy as well.
    SPlatNetSessionDesc desc;
    ASSERT_EQ(members[2]->session.GetSessionDesc(&desc), PLATNET_OK);
    EXPECT_EQ(desc.currentPlayers, 4u);
    EXPECT_EQ(desc.instance, instance);
}

TEST_F(PlatNetSessionTest, AThousandMessagesEachWayArriveInOrder)
{
    CNetMember host(m_settings), guest(m_settings);
    ASSERT_EQ(host.Host(Described(m_application, u"Room")), PLATNET_OK);
    ASSERT_EQ(guest.Join(m_application, InstanceOf(host)), PLATNET_OK);
    // The host may send to the guest only once it knows the guest's player; a Send to an unknown
    // id fails with PLATNETERR_INVALIDPLAYER.
    ASSERT_TRUE(
        host.WaitFor([&] { return host.CountSystem(PLATNET_SYS_CREATEPLAYER, guest.player) == 1; },
                     NET_TEST_DELIVERY_MS));
    constexpr int kCount = 1000;
    // Nothing is pumped in this loop, so the messages have to queue up and still keep their order.
    // One side names its receiver and the other sends to everyone, which covers both ways of
    // addressing.
    for (int i = 0; i < kCount; ++i)
    {
        ASSERT_EQ(host.SendText(guest.player, std::to_string(i)), PLATNET_OK);
        ASSERT_EQ(guest.SendText(PLATNET_ALL_PLAYERS, std::to_string(i)), PLATNET_OK);
    }
    for (CNetMember* side : {&host, &guest})
    {
        uint32_t other = side == &host ? guest.player : host.player;
        ASSERT_TRUE(side->WaitFor([&] { return side->TextsFrom(other).size() == kCount; }, 5000));
        std::vector<std::string> texts = side->TextsFrom(other);
        for (int i = 0; i < kCount; ++i)
            ASSERT_EQ(texts[i], std::to_string(i));
    }
    // The guest sent this to all players, yet the receiver reads its own id as the target.
    EXPECT_EQ(host.received.back().to, host.player);
}

TEST_F(PlatNetSessionTest, RefusedJoinsSayWhy)
{
    struct Case
    {
        const char* what;
        SPlatNetSessionDesc desc;
        std::u16string password;
        EPlatNetResult result;
    };
    // The same locked session appears in two cases, so only the password given by the guest
    // differs between refusal and success.
    SPlatNetSessionDesc locked = Described(m_application, u"Locked");
    locked.password = u"right";
    SPlatNetSessionDesc full = Described(m_application, u"Full");
    full.maxPlayers = 1;
    SPlatNetSessionDesc disabled = Described(
        m_application, u"Closed", PLATNET_SESSION_JOINDISABLED | PLATNET_SESSION_KEEPALIVE);
    const Case cases[] = {
        {"wrong password", locked, u"wrong", PLATNETERR_INVALIDPASSWORD},
        {"right password", locked, u"right", PLATNET_OK},
        {"full", full, u"", PLATNETERR_ACCESSDENIED},
        {"join disabled", disabled, u"", PLATNETERR_ACCESSDENIED},
    };
    for (const Case& test : cases)
    {
        // Every case gets a new pair, so a refusal cannot carry over into the next one.
        CNetMember host(m_settings), guest(m_settings);
        ASSERT_EQ(host.Host(test.desc), PLATNET_OK);
        EXPECT_EQ(guest.Join(m_application, InstanceOf(host), test.password), test.result)
            << test.what;
        // A refused join must leave nothing behind: the host hears of no player, and the guest is
        // in no session.
        if (test.result != PLATNET_OK)
        {
            host.Pump();
            EXPECT_TRUE(host.received.empty()) << test.what;
            SPlatNetSessionDesc desc;
            EXPECT_EQ(guest.session.GetSessionDesc(&desc), PLATNETERR_NOCONNECTION) << test.what;
        }
    }
}

TEST_F(PlatNetSessionTest, ReceiveReportsTheSizeNeededAndKeepsTheMessage)
{
    CNetMember host(m_settings), guest(m_settings);
    ASSERT_EQ(host.Host(Described(m_application, u"Room")), PLATNET_OK);
    ASSERT_EQ(guest.Join(m_application, InstanceOf(host)), PLATNET_OK);
    // Waits on the event alone and does not pump, because a Pump would take the message out of the
    // queue before Receive can be tried by hand.
    ASSERT_TRUE(NetWaitUntil([&] { return host.event.Wait(0); }, NET_TEST_DELIVERY_MS));
    // The size goes in as the room in the buffer and comes back as the size of the message. The
    // odd starting values make it visible that the successful call fills them in.
    uint32_t from = 5, to = 5, size = 3;
    uint8_t buffer[64];
    EXPECT_EQ(host.session.Receive(&from, &to, buffer, &size), PLATNETERR_BUFFERTOOSMALL);
    uint32_t needed = size;
    EXPECT_GT(needed, 3u);
    // Passes back the size just reported, so exactly that much room must do, and the message must
    // still be there after the failed call.
    EXPECT_EQ(host.session.Receive(&from, &to, buffer, &size), PLATNET_OK);
    EXPECT_EQ(size, needed);
    EXPECT_EQ(from, PLATNET_SYSTEM_PLAYER);
    SPlatNetSystemMessage message;
    ASSERT_TRUE(PlatNetReadSystemMessage(buffer, size, &message));
    EXPECT_EQ(message.type, PLATNET_SYS_CREATEPLAYER);
    EXPECT_EQ(message.player, guest.player);
    // Nothing may be left: the failed call did not add a second copy, and the successful one took
    // the message out.
    size = sizeof buffer;
    EXPECT_EQ(host.session.Receive(&from, &to, buffer, &size), PLATNETERR_NOMESSAGES);
}

TEST_F(PlatNetSessionTest, LeavingIsSeenAndTheOldestSurvivorTakesOver)
{
    std::vector<std::unique_ptr<CNetMember>> members;
    for (int i = 0; i < 3; ++i)
        members.push_back(std::make_unique<CNetMember>(m_settings));
    ASSERT_EQ(members[0]->Host(Described(m_application, u"Room")), PLATNET_OK);
    SPlatNetGuid instance = InstanceOf(*members[0]);
    for (int i = 1; i < 3; ++i)
        ASSERT_EQ(members[i]->Join(m_application, instance), PLATNET_OK);
    // Saved before Close, since the checks below still need the id of the player that left.
    uint32_t oldHost = members[0]->player;
    members[0]->session.Close();
    for (int i = 1; i < 3; ++i)
        ASSERT_TRUE(members[i]->WaitFor(
            [&] { return members[i]->CountSystem(PLATNET_SYS_DESTROYPLAYER, oldHost) == 1; },
            NET_TEST_DELIVERY_MS));
    // Member 1 joined before member 2, which makes it the oldest survivor.
    ASSERT_TRUE(members[1]->WaitFor(
        [&] { return members[1]->CountSystem(PLATNET_SYS_HOST, members[1]->player) == 1; },
        NET_TEST_DELIVERY_MS));
    // Gives the index of the first matching system message, or the length of the list when there
    // is none. Comparing two indexes tells which message came first.
    auto position = [&](EPlatNetSystemType type, uint32_t player)
    {
        auto& received = members[1]->received;
        return std::find_if(received.begin(), received.end(),
                            [&](const SNetReceived& message) {
                                return message.isSystem && message.system.type == type &&
                                       message.system.player == player;
                            }) -
               received.begin();
    };
    EXPECT_LT(position(PLATNET_SYS_DESTROYPLAYER, oldHost),
              position(PLATNET_SYS_HOST, members[1]->player));
    // The messages and the caps have to agree: the host flag is set for the successor and for
    // nobody else.
    SPlatNetCaps caps;
    members[1]->session.GetCaps(&caps);
    EXPECT_NE(caps.flags & PLATNET_CAPS_ISHOST, 0u);
    members[2]->session.GetCaps(&caps);
    EXPECT_EQ(caps.flags & PLATNET_CAPS_ISHOST, 0u);
    EXPECT_EQ(members[2]->CountSystem(PLATNET_SYS_HOST, members[2]->player), 0u);

    // Joins with the instance read before the old host left, so the session must keep its id when
    // the host changes.
    CNetMember newcomer(m_settings);
    ASSERT_EQ(newcomer.Join(m_application, instance), PLATNET_OK);
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(members[i]->WaitFor(
            [&] { return members[i]->CountSystem(PLATNET_SYS_CREATEPLAYER, newcomer.player) == 1; },
            NET_TEST_DELIVERY_MS));
}

// A host whose player is gone has left: every member names its successor at once, though the
// successor takes over only when the host's link closes.
TEST_F(PlatNetSessionTest, EveryMemberNamesTheSameHostAndItsSuccessorOnceTheHostsPlayerIsGone)
{
    std::vector<std::unique_ptr<CNetMember>> members;
    for (int i = 0; i < 3; ++i)
        members.push_back(std::make_unique<CNetMember>(m_settings));
    ASSERT_EQ(members[0]->Host(Described(m_application, u"Room")), PLATNET_OK);
    SPlatNetGuid instance = InstanceOf(*members[0]);
    for (int i = 1; i < 3; ++i)
        ASSERT_EQ(members[i]->Join(m_application, instance), PLATNET_OK);
    // A copy, because the player is destroyed below while its id is still being looked for.
    const uint32_t oldHost = members[0]->player;
    for (const auto& member : members)
        EXPECT_EQ(member->session.HostPlayer(), oldHost);

    // Only the player goes here. The host's session and its links stay open until Close, which
    // separates the two moments this test tells apart.
    ASSERT_EQ(members[0]->session.DestroyPlayer(oldHost), PLATNET_OK);
    for (int i = 1; i < 3; ++i)
    {
        ASSERT_TRUE(members[i]->WaitFor(
            [&] { return members[i]->CountSystem(PLATNET_SYS_DESTROYPLAYER, oldHost) == 1; },
            NET_TEST_DELIVERY_MS));
        // Asked of both survivors, since each works out the successor on its own side and they
        // must come to the same one.
        EXPECT_EQ(members[i]->session.HostPlayer(), members[1]->player);
    }
    // Naming a successor is not yet taking over: the message that makes member 1 host must wait
    // for the Close below.
    EXPECT_EQ(members[1]->CountSystem(PLATNET_SYS_HOST, members[1]->player), 0u);
    members[0]->session.Close();
    ASSERT_TRUE(members[1]->WaitFor(
        [&] { return members[1]->CountSystem(PLATNET_SYS_HOST, members[1]->player) == 1; },
        NET_TEST_DELIVERY_MS));
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(members[i]->session.HostPlayer(), members[1]->player);
}

TEST_F(PlatNetSessionTest, WithoutMigrationNobodyCanJoinTheSurvivors)
{
    CNetMember host(m_settings), guest(m_settings), late(m_settings);
    ASSERT_EQ(host.Host(Described(m_application, u"Room", PLATNET_SESSION_KEEPALIVE)), PLATNET_OK);
    SPlatNetGuid instance = InstanceOf(host);
    ASSERT_EQ(guest.Join(m_application, instance), PLATNET_OK);
    // The description carries no instance from a search or a host, so there is no session it could
    // mean.
    ASSERT_EQ(late.session.Open(Described(m_application, u""), PLATNET_OPEN_JOIN),
              PLATNETERR_NOSESSIONS)
        << "a session never found";
    uint32_t oldHost = host.player;
    host.session.Close();
    ASSERT_TRUE(
        guest.WaitFor([&] { return guest.CountSystem(PLATNET_SYS_DESTROYPLAYER, oldHost) == 1; },
                      NET_TEST_DELIVERY_MS));
    std::vector<SPlatNetSessionDesc> found;
    // The old session may still be listed for a moment, so the search is repeated until it comes
    // back empty.
    EXPECT_TRUE(NetWaitUntil(
        [&]
        {
            found = NetFindSessions(late.session, m_application, PLATNET_ENUM_ALL, 0, 0);
            return found.empty();
        },
        3000));
    EXPECT_EQ(guest.CountSystem(PLATNET_SYS_HOST, guest.player), 0u);
    // Zero means that the session has no host any more.
    EXPECT_EQ(guest.session.HostPlayer(), 0u);
    // Goes past the search and calls at the guest's own port: not being listed is not enough, the
    // survivor has to refuse a direct join as well.
    EXPECT_EQ(CNetRawLink().JoinAsMember(guest.session.SessionPort(), m_application), false);
}

TEST_F(PlatNetSessionTest, SendNeverBlocksAndAPeerThatDoesNotReadIsDropped)
{
    CNetMember host(m_settings);
    ASSERT_EQ(host.Host(Described(m_application, u"Room")), PLATNET_OK);
    // A bare link to the host that sends only what the test writes, with nothing behind it to read
    // replies.
    CNetRawLink sleeper;
    ASSERT_TRUE(sleeper.JoinAsMember(host.session.SessionPort(), m_application));
    // Joining brings in the link alone, so the frame that creates a player is written by hand;
    // until then the host has nobody to send to.
    CPlatNetWriter create(PLATNET_FRAME_PLAYER_CREATE);
    create.Text(u"sleeper", PLATNET_MAX_NAME_UNITS);
    create.Data({});
    ASSERT_TRUE(sleeper.Write(create.Finish()));
    uint32_t sleeperId = 0;
    ASSERT_TRUE(host.WaitFor([&] { return !host.received.empty(); }, NET_TEST_DELIVERY_MS));
    // The list was empty before, so its first entry is the announcement of the sleeper's player.
    sleeperId = host.received.front().system.player;
    // 64 rounds of 512 KiB add up to 32 MiB, which the sleeper leaves unread.
    std::vector<uint8_t> block(512 * 1024, 'z');
    // The sleeper never reads: a Send that waited for room would never return.
    bool dropped = false;
    for (int i = 0; i < 64 && !dropped; ++i)
    {
        EPlatNetResult result = host.session.Send(host.player, sleeperId, 0, block.data(),
                                                  static_cast<uint32_t>(block.size()));
        // The drop can show up in two ways: Send no longer knows the player, or the Pump below
        // brings the destroy message. Any other result of Send fails the test.
        dropped = result == PLATNETERR_INVALIDPLAYER;
        ASSERT_TRUE(dropped || result == PLATNET_OK);
        host.Pump();
        dropped = dropped || host.CountSystem(PLATNET_SYS_DESTROYPLAYER, sleeperId) == 1;
        if (!dropped)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Whichever way ended the loop, the host must be told of the loss, and only once.
    EXPECT_TRUE(
        host.WaitFor([&] { return host.CountSystem(PLATNET_SYS_DESTROYPLAYER, sleeperId) == 1; },
                     NET_TEST_DELIVERY_MS));
}

TEST_F(PlatNetSessionTest, InterruptAndTimeOutCutAJoinShort)
{
    uint16_t port = 0;
    CPlatSocket silent =
        PlatNetListen(PLATNET_IP_LOOPBACK, 0, false, &port); // accepts, never answers
    SPlatNetSettings settings = m_settings;
    // Short for the member that is meant to time out, while the other gets the long limit so that
    // its own timeout does not come first.
    settings.joinTimeoutMs = 300;
    // Only an Interrupt ends the other join in time; one that comes before the join starts is
    // dropped by it, so the interrupts go on until the join has returned.
    SPlatNetSettings waiting = m_settings;
    waiting.joinTimeoutMs = NET_TEST_DELIVERY_MS;
    CNetMember patient(settings), impatient(waiting);
    // OpenAt blocks until it has an outcome, so this one runs on the test's thread and the one to
    // be interrupted needs a thread of its own.
    EXPECT_EQ(patient.session.OpenAt(PLATNET_IP_LOOPBACK, port, Described(m_application, u"")),
              PLATNETERR_TIMEOUT);
    // An ordinary variable is enough: it is read only after join, which makes the thread's writes
    // visible. The loop meanwhile looks at the atomic flag alone.
    EPlatNetResult result = PLATNET_OK;
    std::atomic<bool> returned{false};
    std::thread joiner(
        [&]
        {
            result =
                impatient.session.OpenAt(PLATNET_IP_LOOPBACK, port, Described(m_application, u""));
            returned.store(true);
        });
    NetWaitUntil(
        [&]
        {
            impatient.session.Interrupt();
            return returned.load();
        },
        NET_TEST_DELIVERY_MS);
    // Must come before result is read, and before the variables that the thread uses go out of
    // scope.
    joiner.join();
    EXPECT_EQ(result, PLATNETERR_USERCANCEL);
}

TEST_F(PlatNetSessionTest, ConnectionSetUpAndPlayerRules)
{
    CPlatNetSession session(m_settings);
    SPlatNetSessionDesc desc = Described(m_application, u"Room");
    EXPECT_EQ(session.Open(desc, PLATNET_OPEN_CREATE), PLATNETERR_UNINITIALIZED);
    // A failed set-up does not count: the next call with TCP/IP still succeeds, and only the one
    // after that finds the session already set up.
    EXPECT_EQ(session.InitializeConnection({PLATNET_PROVIDER_IPX, {}}), PLATNETERR_UNAVAILABLE);
    ASSERT_EQ(session.InitializeConnection({PLATNET_PROVIDER_TCPIP, {}}), PLATNET_OK);
    EXPECT_EQ(session.InitializeConnection({PLATNET_PROVIDER_TCPIP, {}}),
              PLATNETERR_ALREADYINITIALIZED);
    ASSERT_EQ(session.Open(desc, PLATNET_OPEN_CREATE), PLATNET_OK);
    CPlatEvent event(false, false);
    uint32_t player = 0;
    // One byte more than a player's data may have: 17 is refused and 16 is accepted.
    uint8_t data[17] = {};
    EXPECT_EQ(session.CreatePlayer(u"p", data, 17, &event, &player), PLATNETERR_INVALIDPARAMS);
    ASSERT_EQ(session.CreatePlayer(u"p", data, 16, &event, &player), PLATNET_OK);
    // A session takes one local player, so the second is refused although its arguments are valid.
    EXPECT_EQ(session.CreatePlayer(u"q", data, 0, &event, &player), PLATNETERR_CANTCREATEPLAYER);
    // The sender must be the player created here, and the receiver must be known to the session;
    // both mistakes give the same error.
    EXPECT_EQ(session.Send(player + 1, 0, 0, "x", 1), PLATNETERR_INVALIDPLAYER);
    EXPECT_EQ(session.Send(player, 12345, 0, "x", 1), PLATNETERR_INVALIDPLAYER);
    EXPECT_EQ(session.Send(player, 0, PLATNET_SEND_ENCRYPTED, "x", 1),
              PLATNETERR_ENCRYPTIONNOTSUPPORTED);
    // One byte over the limit. The caps below have to report the same limit, so that a caller can
    // ask before sending.
    std::vector<uint8_t> big(PLATNET_MAX_MESSAGE_SIZE + 1);
    EXPECT_EQ(session.Send(player, 0, 0, big.data(), static_cast<uint32_t>(big.size())),
              PLATNETERR_SENDTOOBIG);
    SPlatNetCaps caps;
    ASSERT_EQ(session.GetCaps(&caps), PLATNET_OK);
    EXPECT_EQ(caps.maxBufferSize, PLATNET_MAX_MESSAGE_SIZE);
}

TEST_F(PlatNetSessionTest, SeededIdsRepeatAndAvoidTheReservedValues)
{
    // With a fixed seed the ids no longer vary between runs, which is what lets two members be
    // compared.
    SPlatNetSettings seeded = m_settings;
    seeded.idSeed = 42;
    uint32_t ids[2] = {};
    for (uint32_t& id : ids)
    {
        // Lives for one round only, so the second member starts from the seed again and is not a
        // continuation of the first.
        CNetMember member(seeded);
        ASSERT_EQ(member.Host(Described(m_application, u"Room")), PLATNET_OK);
        id = member.player;
    }
    EXPECT_EQ(ids[0], ids[1]);
    // Zero already means "no host" in HostPlayer, so a real player with that id could not be told
    // apart from none.
    for (uint32_t reserved : {0u, 1u, 0xFFFFFFFFu})
        EXPECT_NE(ids[0], reserved);
}

TEST_F(PlatNetSessionTest, SessionChangesReachTheMembers)
{
    CNetMember host(m_settings), guest(m_settings);
    ASSERT_EQ(host.Host(Described(m_application, u"Room")), PLATNET_OK);
    ASSERT_EQ(guest.Join(m_application, InstanceOf(host)), PLATNET_OK);
    SPlatNetSessionDesc desc;
    ASSERT_EQ(host.session.GetSessionDesc(&desc), PLATNET_OK);
    desc.name = u"Renamed";
    desc.flags |= PLATNET_SESSION_JOINDISABLED;
    desc.user[2] = 77;
    // The same description is accepted from the host on the next line, so the refusal depends on
    // who asks and not on the content.
    EXPECT_EQ(guest.session.SetSessionDesc(desc), PLATNETERR_ACCESSDENIED);
    ASSERT_EQ(host.session.SetSessionDesc(desc), PLATNET_OK);
    SPlatNetSessionDesc seen;
    // The change reaches the guest some time after SetSessionDesc returns. The wait ends on the
    // new name, and the other fields are then read from that same copy.
    EXPECT_TRUE(NetWaitUntil(
        [&]
        { return guest.session.GetSessionDesc(&seen) == PLATNET_OK && seen.name == u"Renamed"; },
        NET_TEST_DELIVERY_MS));
    EXPECT_EQ(seen.user[2], 77u);
    EXPECT_NE(seen.flags & PLATNET_SESSION_JOINDISABLED, 0u);
    CPlatNetSession searcher(m_settings);
    searcher.InitializeConnection({PLATNET_PROVIDER_TCPIP, {}});
    // Closing a session to joins does not hide it: it stays in the full list and drops out of the
    // available one.
    EXPECT_EQ(
        NetFindSessions(searcher, m_application, PLATNET_ENUM_ALL, 1, NET_TEST_DELIVERY_MS).size(),
        1u);
    // One session is asked for and none should come, so the search uses its whole 600 ms before
    // the empty result counts.
    EXPECT_TRUE(NetFindSessions(searcher, m_application, PLATNET_ENUM_AVAILABLE, 1, 600).empty());
}
} // namespace
