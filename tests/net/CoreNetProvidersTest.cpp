/*
 * Feeds the engine scripted providers to test modem and serial entries, a failing probe and slow
 * connecting, none of which need hardware. A fake has to be registered before Initialize, which
 * probes the providers and turns the answers into connection entries; the tests then find those
 * entries by provider id. Registrations are shared by all nodes in the process, and the fixture
 * removes them after each test.
 */
#include "CoreNetTestSupport.h"

#include "plat/PlatNetProviders.h"

#include <gtest/gtest.h>

#include <cstring>

// Connection types other than TCP/IP run on scripted providers of the session service.

namespace
{
// The tag replaces the first byte, so fakes with different tags have different ids, whatever the
// other 15 bytes are.
SPlatNetGuid FakeId(uint8_t tag)
{
    SPlatNetGuid id = NetTestGuid();
    id.bytes[0] = tag;
    return id;
}

SPlatNetAddressElement Element(EPlatNetAddressKind kind, const std::u16string& text)
{
    SPlatNetAddressElement element;
    element.kind = kind;
    element.text = text;
    return element;
}

// Gives the first matching index at or after first, or -1. The tests reach a provider's further
// entries by adding to that index, which relies on its entries standing next to each other.
int FindEntry(CCoreNetEngine& engine, const SPlatNetGuid& provider, uint32_t first = 0)
{
    for (uint32_t i = first; i < engine.Connections()->ConnectionCount(); ++i)
        if (std::memcmp(engine.Connections()->Connection(i)->provider, provider.bytes.data(), 16) ==
            0)
            return static_cast<int>(i);
    return -1;
}

class CoreNetProvidersTest : public ::testing::Test
{
protected:
    // Runs after the nodes of the test body are destroyed, so no engine is left using a fake when
    // it goes. Without it the next test would list these providers too.
    void TearDown() override { PlatNetRemoveFakeProviders(); }
};

int g_connectingCalls = 0;

// A null session with index -2 is the call made while the search is still connecting. Returning
// false there gives the search up.
bool GiveUpWhileConnecting(const CoreNetSessionSettings* session, int32_t index, void*)
{
    if (session == nullptr && index == -2)
        ++g_connectingCalls;
    return false;
}
} // namespace

TEST_F(CoreNetProvidersTest, EachTypeGivesItsEntriesAndAFailedProbeNone)
{
    SPlatNetFakeProvider modem;
    modem.id = FakeId(1);
    modem.name = u"Loop modem";
    modem.addressKinds = {PLATNET_ADDRESS_MODEM, PLATNET_ADDRESS_PHONE};
    modem.playerAddress = {Element(PLATNET_ADDRESS_MODEM, u"Modem A"),
                           Element(PLATNET_ADDRESS_MODEM, u"Modem B")};
    modem.maxBufferSize = 512;
    SPlatNetFakeProvider serial;
    serial.id = FakeId(2);
    serial.addressKinds = {PLATNET_ADDRESS_COMPORT};
    SPlatNetFakeProvider broken;
    broken.id = FakeId(3);
    broken.addressKinds = {PLATNET_ADDRESS_INET};
    // The probe of this one fails, so it must add no entry and must not make Initialize fail for
    // the others.
    broken.initializeFails = true;
    for (const SPlatNetFakeProvider& fake : {modem, serial, broken})
        PlatNetRegisterFakeProvider(fake);

    CCoreNetTestNode node(NetTestSettings(), NetTestGuid());
    ASSERT_EQ(
        node.Initialize(CORENET_LOOK_FOR_MODEM | CORENET_LOOK_FOR_SERIAL | CORENET_LOOK_FOR_TCPIP),
        CORENET_OK);
    CCoreNetConnectionManager& connections = *node.engine.Connections();
    // TCP/IP, two modems, four serial ports; nothing of the provider whose probe fails.
    EXPECT_EQ(connections.ConnectionCount(), 7u);
    EXPECT_EQ(FindEntry(node.engine, broken.id), -1);

    int first = FindEntry(node.engine, modem.id);
    // Stops here on -1, which would otherwise go into the index sums below.
    ASSERT_GE(first, 0);
    const char16_t* names[] = {u"Modem A", u"Modem B"};
    for (int i = 0; i < 2; ++i)
    {
        const CoreNetConnectionEntry* entry = connections.Connection(first + i);
        ASSERT_EQ(entry->type, CORENET_CONNECTION_MODEM);
        EXPECT_EQ(entry->maxMessageSize, 512u);
        const auto* data = static_cast<const CoreNetModemData*>(entry->data);
        EXPECT_EQ(CoreNetText(data->modem, 256), names[i]);
        // The probe knows the modem but no number to dial; the caller supplies the phone when
        // selecting.
        EXPECT_EQ(data->phone[0], 0);
    }
    first = FindEntry(node.engine, serial.id);
    ASSERT_GE(first, 0);
    // Ports count from 1 and entries from 0, hence the - 1: port 3 is at first + 2.
    for (uint32_t port = 1; port <= 4; ++port)
    {
        const CoreNetConnectionEntry* entry = connections.Connection(first + port - 1);
        ASSERT_EQ(entry->type, CORENET_CONNECTION_SERIAL);
        const auto* data = static_cast<const CoreNetSerialData*>(entry->data);
        EXPECT_EQ(data->port, port);
        EXPECT_EQ(data->baudRate, 256000u); // the first rate tried works here
        EXPECT_EQ(data->flowControl, 4u);
    }
    EXPECT_EQ(node.LogCount("Found COM Port 3 Baud 256000"), 1u);

    // Modem data selects; missing data is refused.
    CoreNetModemData dial{};
    CoreNetCopyText(dial.modem, 256, u"Modem A");
    CoreNetCopyText(dial.phone, 64, u"555");
    int modemEntry = FindEntry(node.engine, modem.id);
    EXPECT_EQ(connections.SelectConnection(modemEntry, nullptr), CORENET_INVALIDARGUMENT);
    EXPECT_EQ(connections.SelectConnection(modemEntry, &dial), CORENET_OK);
    // The phone was empty after the probe, so "555" can only come from the data passed to
    // SelectConnection.
    EXPECT_EQ(
        CoreNetText(static_cast<CoreNetModemData*>(connections.Connection(modemEntry)->data)->phone,
                    64),
        u"555");
}

TEST_F(CoreNetProvidersTest, ConnectingIsRetriedUntilItGoesThroughOrTheCallerGivesUp)
{
    SPlatNetFakeProvider slow;
    slow.id = FakeId(4);
    slow.addressKinds = {PLATNET_ADDRESS_INET};
    slow.playerAddress = {Element(PLATNET_ADDRESS_INET, u"127.0.0.1")};
    // Registered without any delay at first, so that both nodes can probe it and list its entry.
    PlatNetRegisterFakeProvider(slow);
    SPlatNetSettings settings = NetTestSettings();
    SPlatNetGuid application = NetTestGuid();
    CCoreNetTestNode host(settings, application);
    CCoreNetTestNode guest(settings, application);
    ASSERT_EQ(host.Initialize(), CORENET_OK);
    ASSERT_EQ(guest.Initialize(), CORENET_OK);
    // Looked up on the host and used for the guest as well: both were initialized with the same
    // providers and so list them in the same order.
    int entry = FindEntry(host.engine, slow.id);
    ASSERT_GE(entry, 0);

    // From here on the provider answers CONNECTING a few times first.
    slow.openConnectingRuns = 3;
    slow.searchConnectingRuns = 5;
    PlatNetRegisterFakeProvider(slow);
    CoreNetTcpIpData data{};
    ASSERT_EQ(host.engine.Connections()->SelectConnection(entry, &data), CORENET_OK);
    // Three CONNECTING answers are scripted for the opening, and hosting must outlast them without
    // the caller noticing.
    EXPECT_EQ(host.Host(u"Slow"), CORENET_OK);
    ASSERT_EQ(guest.engine.Connections()->SelectConnection(entry, &data), CORENET_OK);
    CoreNetSessionSettings criteria{};
    std::memcpy(criteria.application, application.bytes.data(), 16);
    g_connectingCalls = 0;
    // Giving up is the caller's choice and no error, so the result is still CORENET_OK.
    EXPECT_EQ(guest.engine.Connections()->EnumSessions(&criteria, GiveUpWhileConnecting, nullptr),
              CORENET_OK);
    // Five CONNECTING answers were scripted, but the callback returns false at the first, so it
    // must not be called again.
    EXPECT_EQ(g_connectingCalls, 1);
}
