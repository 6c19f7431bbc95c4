/*
 * Tests which connection types are offered, how scripted fake ones behave, and how searching and
 * opening treat addresses. The first test takes the providers as they are on Linux, while the fake
 * provider tests register their own and remove them afterwards, because the registered set is
 * shared by the whole process. The last two tests use TCP/IP: one checks that nothing outside the
 * loopback network is contacted, the other that a typed address leads to the host there.
 */
#include "PlatNetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
TEST(PlatNetProviders, OnlyTcpIpIsOfferedTheOthersAreAbsentOnLinux)
{
    std::vector<SPlatNetConnection> offered = PlatNetEnumConnections();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].provider, PLATNET_PROVIDER_TCPIP);
    EXPECT_EQ(offered[0].name, u"TCP/IP");
    std::vector<EPlatNetAddressKind> kinds;
    EXPECT_EQ(PlatNetEnumAddressTypes(PLATNET_PROVIDER_TCPIP, &kinds), PLATNET_OK);
    EXPECT_EQ(kinds,
              std::vector<EPlatNetAddressKind>({PLATNET_ADDRESS_INET, PLATNET_ADDRESS_INETPORT}));
    // An absent provider has to fail in both places, when its address types are asked for and when
    // a session is set up with it.
    for (const SPlatNetGuid& absent :
         {PLATNET_PROVIDER_IPX, PLATNET_PROVIDER_SERIAL, PLATNET_PROVIDER_MODEM})
    {
        EXPECT_EQ(PlatNetEnumAddressTypes(absent, &kinds), PLATNETERR_UNAVAILABLE);
        CPlatNetSession session(NetTestSettings());
        EXPECT_EQ(session.InitializeConnection({absent, {}}), PLATNETERR_UNAVAILABLE);
    }
    // This list holds absent providers too, unlike PlatNetEnumConnections. The loop starts at 1
    // because the first entry is not one of the absent ones.
    std::vector<SPlatNetProviderInfo> known = PlatNetProviders();
    ASSERT_EQ(known.size(), 4u);
    for (size_t i = 1; i < known.size(); ++i)
    {
        EXPECT_FALSE(known[i].present);
        EXPECT_EQ(known[i].absence, "absent on Linux");
    }
}

class PlatNetFakeProviderTest : public ::testing::Test
{
protected:
    // Runs after a failed assertion as well. A provider left behind would break tests that count
    // the connections, such as the one above that expects exactly one.
    void TearDown() override { PlatNetRemoveFakeProviders(); }
};

TEST_F(PlatNetFakeProviderTest, ScriptedProviderRunsTheOtherTypesCodeOverLoopback)
{
    SPlatNetFakeProvider modem;
    modem.id = NetTestGuid();
    modem.name = u"Test modem";
    modem.addressKinds = {PLATNET_ADDRESS_MODEM, PLATNET_ADDRESS_PHONE};
    modem.playerAddress = {{PLATNET_ADDRESS_MODEM, u"Modem A", 0, {}},
                           {PLATNET_ADDRESS_MODEM, u"Modem B", 0, {}}};
    // The first two Open calls of each session answer PLATNETERR_CONNECTING, and so does the first
    // search; later calls do the real work.
    modem.openConnectingRuns = 2;
    modem.searchConnectingRuns = 1;
    // A small limit that no real setting shares, so finding 48 in the caps shows that it came from
    // this script.
    modem.maxBufferSize = 48;
    PlatNetRegisterFakeProvider(modem);
    // The fake one is listed beside TCP/IP, which makes two.
    ASSERT_EQ(PlatNetEnumConnections().size(), 2u);
    std::vector<EPlatNetAddressKind> kinds;
    EXPECT_EQ(PlatNetEnumAddressTypes(modem.id, &kinds), PLATNET_OK);
    EXPECT_EQ(kinds, modem.addressKinds);

    SPlatNetSettings settings = NetTestSettings();
    settings.loopbackOnly = false; // a fake provider stays on loopback all the same
    SPlatNetGuid application = NetTestGuid();
    CNetMember host(settings, {modem.id, {}});
    SPlatNetSessionDesc desc;
    desc.application = application;
    // These two calls use up the scripted runs, so the open that Host needs goes through.
    EXPECT_EQ(host.session.Open(desc, PLATNET_OPEN_CREATE), PLATNETERR_CONNECTING);
    EXPECT_EQ(host.session.Open(desc, PLATNET_OPEN_CREATE), PLATNETERR_CONNECTING);
    ASSERT_EQ(host.Host(desc), PLATNET_OK);
    SPlatNetAddress address;
    ASSERT_EQ(host.session.GetPlayerAddress(host.player, &address), PLATNET_OK);
    EXPECT_EQ(address.provider, modem.id);
    // The scripted elements come back whole and in order, both modems included, in place of a
    // network address.
    EXPECT_EQ(address.elements, modem.playerAddress);
    SPlatNetCaps caps;
    ASSERT_EQ(host.session.GetCaps(&caps), PLATNET_OK);
    EXPECT_EQ(caps.maxBufferSize, 48u);

    // The guest gets its own count of scripted runs: it has to pass through the connecting answers
    // again although the host has used up its own.
    CNetMember guest(settings, {modem.id, {}});
    SPlatNetSessionDesc criteria;
    criteria.application = application;
    // Uses up the single scripted search run before Join is called further down.
    EXPECT_EQ(guest.session.EnumSessions(criteria, PLATNET_ENUM_ASYNC,
                                         [](const SPlatNetSessionDesc*, bool) { return true; }),
              PLATNETERR_CONNECTING);
    // Taking the description straight from the host spares a search, so the next two calls meet
    // only the scripted delay of Open.
    SPlatNetSessionDesc hosted;
    host.session.GetSessionDesc(&hosted);
    ASSERT_EQ(guest.session.Open(hosted, PLATNET_OPEN_JOIN), PLATNETERR_CONNECTING);
    ASSERT_EQ(guest.session.Open(hosted, PLATNET_OPEN_JOIN), PLATNETERR_CONNECTING);
    ASSERT_EQ(guest.Join(application, hosted.instance), PLATNET_OK);
    EXPECT_TRUE(host.WaitFor(
        [&] { return host.CountSystem(PLATNET_SYS_CREATEPLAYER, guest.player) == 1; }, 2000));
}

// The two scripts fail at different steps: one provider refuses to be set up at all, the other is
// set up without trouble and times out when a session is opened.
TEST_F(PlatNetFakeProviderTest, ScriptedFailures)
{
    SPlatNetFakeProvider broken;
    broken.id = NetTestGuid();
    broken.initializeFails = true;
    SPlatNetFakeProvider slow;
    slow.id = NetTestGuid();
    slow.openTimesOut = true;
    PlatNetRegisterFakeProvider(broken);
    PlatNetRegisterFakeProvider(slow);
    CPlatNetSession first(NetTestSettings()), second(NetTestSettings());
    EXPECT_EQ(first.InitializeConnection({broken.id, {}}), PLATNETERR_UNAVAILABLE);
    ASSERT_EQ(second.InitializeConnection({slow.id, {}}), PLATNET_OK);
    EXPECT_EQ(second.Open(SPlatNetSessionDesc(), PLATNET_OPEN_CREATE), PLATNETERR_TIMEOUT);
}

TEST(PlatNetLoopbackOnly, NothingLeavesTheLoopbackNetwork)
{
    // ./test sets the switch for every test; the defaults show it.
    EXPECT_TRUE(PlatNetDefaultSettings().loopbackOnly);
    SPlatNetSettings settings = NetTestSettings();
    // With true passed, the real network interfaces are left out and one fixed loopback entry
    // remains in each list.
    EXPECT_EQ(PlatNetBroadcastAddresses(true),
              std::vector<uint32_t>({PLATNET_IP_LOOPBACK_BROADCAST}));
    EXPECT_EQ(PlatNetLocalAddresses(true), std::vector<uint32_t>({PLATNET_IP_LOOPBACK}));

    CPlatNetSession typed(settings);
    // Setting up with an outside address still succeeds; the refusal comes only when the address
    // would be used, by the search and by the open.
    ASSERT_EQ(typed.InitializeConnection(
                  {PLATNET_PROVIDER_TCPIP, {{PLATNET_ADDRESS_INET, u"192.0.2.7", 0, {}}}}),
              PLATNET_OK);
    SPlatNetSessionDesc criteria;
    EXPECT_EQ(typed.EnumSessions(criteria, PLATNET_ENUM_ASYNC,
                                 [](const SPlatNetSessionDesc*, bool) { return true; }),
              PLATNETERR_NOCONNECTION);
    // The same address as the text above, given as a number: the bytes C0, 00, 02 and 07 are 192,
    // 0, 2 and 7.
    EXPECT_EQ(typed.OpenAt(0xC0000207, 29461, criteria), PLATNETERR_NOCONNECTION);

    CNetMember host(settings);
    ASSERT_EQ(host.Host(SPlatNetSessionDesc()), PLATNET_OK);
    SPlatNetAddress address;
    ASSERT_EQ(host.session.GetPlayerAddress(host.player, &address), PLATNET_OK);
    ASSERT_EQ(address.elements.size(), 1u);
    EXPECT_EQ(address.elements[0].text, u"127.0.0.1");
    // The top byte decides: 0x7F is 127, the loopback network, whatever follows it, while 0x80 is
    // 128 and lies just past its end.
    EXPECT_TRUE(PlatNetIsLoopback(0x7F123456));
    EXPECT_FALSE(PlatNetIsLoopback(0x80000001));
}

TEST(PlatNetSearch, TypedAddressFindsTheHostThereWhichStaysJoinableAndAnEmptySearchTimesOut)
{
    SPlatNetSettings settings = NetTestSettings();
    SPlatNetGuid application = NetTestGuid();
    CNetMember host(settings);
    SPlatNetSessionDesc desc;
    desc.application = application;
    desc.name = u"Typed";
    ASSERT_EQ(host.Host(desc), PLATNET_OK);
    CPlatNetSession typed(settings);
    // A host name works as a typed address, not just digits.
    ASSERT_EQ(typed.InitializeConnection(
                  {PLATNET_PROVIDER_TCPIP, {{PLATNET_ADDRESS_INET, u"localhost", 0, {}}}}),
              PLATNET_OK);
    std::vector<SPlatNetSessionDesc> found =
        NetFindSessions(typed, application, PLATNET_ENUM_ALL, 1, NET_TEST_DELIVERY_MS);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, u"Typed");

    bool timedOut = false;
    size_t reported = 0;
    // Stopping needs no callback, hence the null, and no search criteria. The found session must
    // remain open to a join after it.
    EXPECT_EQ(typed.EnumSessions({}, PLATNET_ENUM_STOPASYNC, nullptr), PLATNET_OK);
    EXPECT_EQ(typed.Open(found[0], PLATNET_OPEN_JOIN), PLATNET_OK) << "after the search stopped";
    // Nobody hosts this application, so the search can only run out.
    SPlatNetSessionDesc other;
    other.application = NetTestGuid();
    EXPECT_EQ(typed.EnumSessions(other, PLATNET_ENUM_ALL,
                                 [&](const SPlatNetSessionDesc* session, bool done)
                                 {
                                     // The callback gets a null session when there is none to
                                     // report, so this counts real finds only, and timedOut keeps
                                     // the flag of the last call.
                                     reported += session != nullptr;
                                     timedOut = done;
                                     return true;
                                 }),
              PLATNET_OK);
    EXPECT_EQ(reported, 0u);
    EXPECT_TRUE(timedOut);
}
} // namespace
