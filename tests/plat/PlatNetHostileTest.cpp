#include "PlatNetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace
{
std::vector<uint8_t> RawHeader(uint8_t kind, uint32_t length,
                               uint8_t version = PLATNET_WIRE_VERSION)
{
    return {'L',
            'X',
            'N',
            'T',
            version,
            kind,
            0,
            0,
            static_cast<uint8_t>(length),
            static_cast<uint8_t>(length >> 8),
            static_cast<uint8_t>(length >> 16),
            static_cast<uint8_t>(length >> 24)};
}

std::vector<uint8_t> PlayerCreate(const std::vector<uint8_t>& nameField, uint8_t dataSize)
{
    std::vector<uint8_t> body = nameField;
    body.push_back(dataSize);
    body.insert(body.end(), dataSize, 0xAB);
    std::vector<uint8_t> frame =
        RawHeader(PLATNET_FRAME_PLAYER_CREATE, static_cast<uint32_t>(body.size()));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

std::vector<uint8_t> NameField(size_t units, bool terminated)
{
    size_t count = units + (terminated ? 1 : 0);
    std::vector<uint8_t> field{static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
    for (size_t i = 0; i < units; ++i)
        field.insert(field.end(), {'n', 0});
    if (terminated)
        field.insert(field.end(), {0, 0});
    return field;
}

std::vector<uint8_t> User(uint32_t from, uint32_t to, uint32_t declared, size_t actual)
{
    CPlatNetWriter writer(PLATNET_FRAME_USER);
    writer.U32(from);
    writer.U32(to);
    writer.U32(declared);
    for (size_t i = 0; i < actual; ++i)
        writer.U8('u');
    return writer.Finish();
}

// Every test here attacks a session it hosts on the test settings, most over raw links.
class PlatNetHostile : public testing::Test
{
protected:
    // Hosts application's session at host; desc carries whatever else a test sets.
    EPlatNetResult HostSession(CNetMember& host, SPlatNetSessionDesc desc = {}) const
    {
        desc.application = application;
        return host.Host(desc);
    }

    bool JoinAsRawMember(CNetRawLink& link, CNetMember& host) const
    {
        return link.JoinAsMember(host.session.SessionPort(), application);
    }

    static SPlatNetGuid Instance(CNetMember& host)
    {
        SPlatNetSessionDesc current;
        host.session.GetSessionDesc(&current);
        return current.instance;
    }

    // Hosts a session of maxPlayers places and joins playerless to it without making a player.
    void HostWithAPlayerlessMember(CNetMember& host, uint32_t maxPlayers, CNetMember& playerless,
                                   SPlatNetGuid& instance) const
    {
        SPlatNetSessionDesc desc;
        desc.maxPlayers = maxPlayers;
        ASSERT_EQ(HostSession(host, desc), PLATNET_OK);
        instance = Instance(host);
        ASSERT_EQ(playerless.Join(application, instance, u"", u"idle", false), PLATNET_OK);
    }

    // The session still takes joiners: two in turn.
    void ExpectTwoJoinersAdmitted(CNetMember& host) const
    {
        const SPlatNetGuid instance = Instance(host);
        for (const char16_t* name : {u"first", u"second"})
        {
            CNetMember guest(settings);
            EXPECT_EQ(guest.Join(application, instance, u"", name), PLATNET_OK) << "joiner";
        }
    }

    SPlatNetSettings settings = NetTestSettings();
    const SPlatNetGuid application = NetTestGuid();
};

// Frames that must close the link they came on, without a word reaching the host's player.
TEST_F(PlatNetHostile, MalformedFramesCloseTheirLinkAndTheHostKeepsServing)
{
    settings.joinTimeoutMs = 500;
    CNetMember host(settings);
    SPlatNetSessionDesc desc;
    desc.flags = PLATNET_SESSION_KEEPALIVE;
    ASSERT_EQ(HostSession(host, desc), PLATNET_OK);
    uint16_t port = host.session.SessionPort();

    std::vector<uint8_t> unverifiedFlood;
    {
        CPlatNetWriter hello(PLATNET_FRAME_PEER_HELLO);
        hello.Guid(Instance(host));
        hello.U32(12345);
        hello.U64(99); // a token the host never gave
        unverifiedFlood = hello.Finish();
        unverifiedFlood.resize(unverifiedFlood.size() + 100 * 1024, 0); // past what it may hold
    }
    using Bytes = std::vector<uint8_t>;
    auto fixed = [](Bytes bytes) { return [bytes](uint32_t) { return bytes; }; };
    struct Case
    {
        const char* what;
        bool asMember; // sent after a proper join, on a member's link
        std::function<Bytes(uint32_t memberId)> bytes;
    };
    Bytes shortJoin = RawHeader(PLATNET_FRAME_JOIN_REQUEST, 40);
    shortJoin.resize(shortJoin.size() + 40, 0); // ends inside its password text
    const Case cases[] = {
        {"a short frame that never ends", false, fixed({'L', 'X', 'N', 'T', 1})},
        {"bad magic", false, fixed({'H', 'E', 'L', 'O', 1, 1, 0, 0, 0, 0, 0, 0})},
        {"bad version", false, fixed(RawHeader(PLATNET_FRAME_PING, 0, 9))},
        {"an oversize frame", false, fixed(RawHeader(PLATNET_FRAME_USER, 0x7FFFFFFF))},
        {"a join request cut short", false, fixed(shortJoin)},
        {"a first frame that is neither join nor hello", false,
         fixed(RawHeader(PLATNET_FRAME_PING, 0))},
        {"a hello nobody announced, then a flood", false, fixed(unverifiedFlood)},
        {"an unknown kind", true, fixed(RawHeader(99, 0))},
        {"a name over 64 units", true, fixed(PlayerCreate(NameField(65, true), 0))},
        {"an unterminated name", true, fixed(PlayerCreate(NameField(3, false), 0))},
        {"data over 16 bytes", true, fixed(PlayerCreate(NameField(3, true), 17))},
        {"a message of a player not announced yet", true,
         [](uint32_t id) { return User(id, 0, 1, 1); }},
        {"a message under another sender", true,
         [](uint32_t id)
         {
             Bytes bytes = PlayerCreate(NameField(1, true), 0);
             Bytes user = User(id + 1, 0, 1, 1);
             bytes.insert(bytes.end(), user.begin(), user.end());
             return bytes;
         }},
        {"a length past the frame", true, [](uint32_t id) { return User(id, 0, 50, 1); }},
        {"a host's frame from a member", true, fixed(RawHeader(PLATNET_FRAME_MEMBER_PENDING, 0))},
    };
    for (const Case& test : cases)
    {
        CNetRawLink link;
        if (test.asMember)
            ASSERT_TRUE(link.JoinAsMember(port, application)) << test.what;
        else
            ASSERT_TRUE(link.Connect(port)) << test.what;
        link.Write(test.bytes(link.memberId));
        EXPECT_TRUE(link.ClosedWithin(2000)) << test.what;
    }
    // The one announced player above came and went; nothing else reached the host's player.
    host.Pump();
    size_t created = 0;
    for (const SNetReceived& message : host.received)
    {
        EXPECT_TRUE(message.isSystem);
        created += message.system.type == PLATNET_SYS_CREATEPLAYER;
    }
    EXPECT_EQ(created, 1u);
    host.received.clear();

    CNetMember guest(settings);
    ASSERT_EQ(guest.Join(application, Instance(host)), PLATNET_OK);
    ASSERT_EQ(guest.SendText(host.player, "still here"), PLATNET_OK);
    EXPECT_TRUE(host.WaitFor([&] { return host.TextsFrom(guest.player).size() == 1; }, 2000));
}

// Each player a member makes becomes a node at every machine: a member makes one.
TEST_F(PlatNetHostile, AMemberThatDestroysAndCreatesItsPlayerOverAndOverHasOnePlayer)
{
    CNetMember host(settings);
    ASSERT_EQ(HostSession(host), PLATNET_OK);
    CNetRawLink link;
    ASSERT_TRUE(JoinAsRawMember(link, host));
    const std::vector<uint8_t> create = PlayerCreate(NameField(1, true), 0);
    const std::vector<uint8_t> destroy = RawHeader(PLATNET_FRAME_PLAYER_DESTROY, 0);
    std::vector<uint8_t> flood = create;
    for (int round = 0; round < 1000; ++round)
    {
        flood.insert(flood.end(), destroy.begin(), destroy.end());
        flood.insert(flood.end(), create.begin(), create.end());
    }
    // A message from a member without a player closes its link.
    const std::vector<uint8_t> user = User(link.memberId, PLATNET_ALL_PLAYERS, 1, 1);
    flood.insert(flood.end(), user.begin(), user.end());
    ASSERT_TRUE(link.Write(flood));
    EXPECT_TRUE(link.ClosedWithin(2000));
    host.Pump();
    EXPECT_EQ(host.CountSystem(PLATNET_SYS_CREATEPLAYER, link.memberId), 1u);
    EXPECT_EQ(host.CountSystem(PLATNET_SYS_DESTROYPLAYER, link.memberId), 1u);

    // This machine's own player is one a session too.
    ASSERT_EQ(host.session.DestroyPlayer(host.player), PLATNET_OK);
    uint32_t again = 0;
    EXPECT_EQ(host.session.CreatePlayer(u"again", nullptr, 0, &host.event, &again),
              PLATNETERR_CANTCREATEPLAYER);
}

// A joiner that gives a port nobody can reach would shut out every later joiner, who must
// reach each member: the host refuses it.
TEST_F(PlatNetHostile, AJoinerThatCannotBeReachedIsRefusedAndTheSessionStaysOpen)
{
    CNetMember host(settings);
    ASSERT_EQ(HostSession(host), PLATNET_OK);
    CNetRawLink unreachable;
    ASSERT_TRUE(
        unreachable.RequestJoin(host.session.SessionPort(), application, NetTestFreePort()));
    std::vector<uint8_t> answer;
    ASSERT_TRUE(unreachable.ReadFrame(&answer, 2000));
    if (answer[5] == PLATNET_FRAME_JOIN_ACCEPT)
        unreachable.Write(CPlatNetWriter(PLATNET_FRAME_JOIN_COMPLETE).Finish());
    EXPECT_EQ(answer[5], PLATNET_FRAME_JOIN_REFUSE);

    ExpectTwoJoinersAdmitted(host);
}

// One machine asks to join again and again and never finishes: a joiner from elsewhere is
// admitted all the same, within its time.
TEST_F(PlatNetHostile, ATrickleOfUnfinishedJoinsKeepsNobodyOut)
{
    CNetMember host(settings);
    ASSERT_EQ(HostSession(host), PLATNET_OK);
    const uint32_t elsewhere = PLATNET_IP_LOOPBACK + 1;
    uint16_t listenPort = 0;
    CPlatSocket listener = PlatNetListen(elsewhere, 0, false, &listenPort);
    ASSERT_TRUE(listener.IsOpen());
    std::atomic<bool> stop{false};
    std::atomic<int> requests{0};
    std::thread trickle(
        [&]
        {
            std::vector<std::unique_ptr<CNetRawLink>> links;
            while (!stop)
            {
                links.push_back(std::make_unique<CNetRawLink>());
                if (links.back()->RequestJoin(host.session.SessionPort(), application, listenPort,
                                              elsewhere))
                    ++requests;
                // A twelfth of a join's time apart: many wait at any moment.
                std::this_thread::sleep_for(std::chrono::milliseconds(settings.joinTimeoutMs / 12));
            }
        });
    ASSERT_TRUE(NetWaitUntil([&] { return requests >= 12; }, NET_TEST_DELIVERY_MS));
    ExpectTwoJoinersAdmitted(host);
    stop = true;
    trickle.join();
}

// A member that joins and never makes a player takes no player's place.
TEST_F(PlatNetHostile, AMemberWithoutAPlayerFillsNoPlace)
{
    CNetMember host(settings);
    CNetMember playerless(settings);
    SPlatNetGuid instance;
    ASSERT_NO_FATAL_FAILURE(HostWithAPlayerlessMember(host, 2, playerless, instance));
    // The place of a joiner whose player is on its way is kept a moment.
    CNetMember guest(settings);
    EXPECT_TRUE(NetWaitUntil([&] { return guest.Join(application, instance) == PLATNET_OK; },
                             NET_TEST_DELIVERY_MS));
    CNetMember third(settings);
    EXPECT_EQ(third.Join(application, instance), PLATNETERR_ACCESSDENIED);
}

// Only the newest member's player can be on its way: an older one without a player holds no
// place, however recently it joined.
TEST_F(PlatNetHostile, AnOlderMemberWithoutAPlayerHoldsNoPlace)
{
    settings.keepAliveMs = 60000; // every join below lies within the newest member's grace
    CNetMember host(settings);
    CNetMember playerless(settings);
    SPlatNetGuid instance;
    ASSERT_NO_FATAL_FAILURE(HostWithAPlayerlessMember(host, 3, playerless, instance));
    CNetMember guest(settings);
    ASSERT_EQ(guest.Join(application, instance), PLATNET_OK);
    CNetMember third(settings);
    EXPECT_EQ(third.Join(application, instance), PLATNET_OK);
}

// A member's last frames and the close of its link arrive together: the frames still count.
TEST_F(PlatNetHostile, WhatAMemberSentRightBeforeItClosedItsLinkArrives)
{
    CNetMember host(settings);
    ASSERT_EQ(HostSession(host), PLATNET_OK);
    CNetRawLink link;
    ASSERT_TRUE(JoinAsRawMember(link, host));
    std::vector<uint8_t> last = PlayerCreate(NameField(1, true), 0);
    const std::vector<uint8_t> user = User(link.memberId, PLATNET_ALL_PLAYERS, 1, 1);
    last.insert(last.end(), user.begin(), user.end());
    ASSERT_TRUE(PlatNetSendLast(&link.socket, last));
    EXPECT_TRUE(host.WaitFor(
        [&] { return host.CountSystem(PLATNET_SYS_DESTROYPLAYER, link.memberId) == 1; }, 2000));
    EXPECT_EQ(host.TextsFrom(link.memberId), std::vector<std::string>{"u"});
}

TEST_F(PlatNetHostile, MalformedDatagramsAreDroppedAndSearchesStillAnswered)
{
    CNetMember host(settings);
    ASSERT_EQ(HostSession(host), PLATNET_OK);

    CPlatNetWriter request(PLATNET_FRAME_ENUM_REQUEST);
    request.Guid(application);
    request.U32(1);
    std::vector<uint8_t> good = request.Finish();
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<uint8_t> lying = good;
    lying[8] = 200; // says more than it holds
    std::vector<uint8_t> oversize = RawHeader(PLATNET_FRAME_ENUM_REQUEST, 1000);
    oversize.resize(1012, 0);
    std::vector<uint8_t> reply = good;
    reply[5] = PLATNET_FRAME_ENUM_REPLY;
    const std::vector<uint8_t> datagrams[] = {
        {1, 2, 3}, {'B', 'A', 'D', '!', 1, 20, 0, 0, 0, 0, 0, 0}, trailing, lying, oversize, reply,
    };
    CPlatSocket sender = PlatNetOpenUdp(PLATNET_IP_LOOPBACK, 0, false);
    for (const std::vector<uint8_t>& datagram : datagrams)
        PlatNetSendTo(sender.Fd(), PLATNET_IP_LOOPBACK, settings.discoveryPort, datagram);

    CPlatNetSession searcher(settings);
    ASSERT_EQ(searcher.InitializeConnection({PLATNET_PROVIDER_TCPIP, {}}), PLATNET_OK);
    EXPECT_EQ(
        NetFindSessions(searcher, application, PLATNET_ENUM_ALL, 1, NET_TEST_DELIVERY_MS).size(),
        1u);
}

// A reply must carry the nonce of the search it answers: a stale or forged one, which anyone
// on the network can send to the searcher's port, is never listed.
TEST_F(PlatNetHostile, ASearchReplyWithAnotherNonceIsNotListed)
{
    CPlatSocket responder = PlatNetOpenUdp(PLATNET_IP_ANY, settings.discoveryPort, true);
    ASSERT_TRUE(responder.IsOpen());
    CPlatNetSession searcher(settings);
    ASSERT_EQ(searcher.InitializeConnection({PLATNET_PROVIDER_TCPIP, {}}), PLATNET_OK);
    SPlatNetSessionDesc criteria;
    criteria.application = application;
    size_t listed = 0;
    auto search = [&]
    {
        listed = 0;
        searcher.EnumSessions(criteria, PLATNET_ENUM_ALL | PLATNET_ENUM_ASYNC,
                              [&](const SPlatNetSessionDesc* session, bool)
                              {
                                  listed += session != nullptr ? 1 : 0;
                                  return true;
                              });
    };

    uint32_t nonce = 0;
    uint32_t ip = 0;
    uint16_t port = 0;
    ASSERT_TRUE(NetWaitUntil(
        [&]
        {
            search();
            std::vector<uint8_t> bytes;
            bool refused = false;
            SPlatNetFrame frame;
            while (PlatNetReceiveFrom(responder.Fd(), PLATNET_MAX_DATAGRAM, &bytes, &ip, &port,
                                      &refused))
            {
                if (!PlatNetCheckDatagram(bytes.data(), bytes.size(), &frame) ||
                    frame.kind != PLATNET_FRAME_ENUM_REQUEST)
                    continue;
                CPlatNetReader reader(frame.body, frame.bodySize);
                reader.Guid();
                nonce = reader.U32();
                return true;
            }
            return false;
        },
        NET_TEST_DELIVERY_MS));
    auto reply = [&](uint32_t answered)
    {
        SPlatNetSessionDesc desc;
        desc.application = application;
        desc.name = u"Forged";
        CPlatNetWriter writer(PLATNET_FRAME_ENUM_REPLY);
        writer.U32(answered);
        writer.Desc(desc, false);
        writer.U32(1);
        writer.U16(1);
        PlatNetSendTo(responder.Fd(), ip, port, writer.Finish());
    };
    for (uint32_t wrong : {nonce + 1, nonce ^ 0x80000000u, 0u})
        if (wrong != nonce)
            reply(wrong);
    // Long enough for the searcher to have read every reply that came.
    EXPECT_FALSE(NetWaitUntil(
        [&]
        {
            search();
            return listed != 0;
        },
        500));
    reply(nonce);
    EXPECT_TRUE(NetWaitUntil(
        [&]
        {
            search();
            return listed != 0;
        },
        NET_TEST_DELIVERY_MS));
}
} // namespace
