/*
 * Checks which code each call gives back when it comes too early, too late or with bad arguments.
 * The first two tests go through the CoreNet_ functions, which take no engine handle, so what one
 * call sets up is there for the next until CoreNet_Kill. The last test builds its own engine in a
 * test node and calls the connection manager and message objects directly, walking it from
 * initialized to connection selected without ever entering a session. The expected codes depend on
 * that order, because the same call is refused for another reason once a connection is selected.
 */
#include "CoreNetTestSupport.h"

#include "net/CoreNet.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
CoreNetInitRecord TcpRecord(uint32_t connectionTypes = CORENET_LOOK_FOR_TCPIP)
{
    // The braces zero every field that is not set below, which gives implementation 0, the value
    // Initialize accepts here.
    CoreNetInitRecord record{};
    SPlatNetGuid application = NetTestGuid();
    std::memcpy(record.application, application.bytes.data(), 16);
    record.connectionTypes = connectionTypes;
    return record;
}

// Stands in where a non-null callback is needed. The calls that get it are expected to be refused,
// so its answer decides nothing.
bool NoSession(const CoreNetSessionSettings*, int32_t, void*)
{
    return false;
}

// Every function but Initialize, without an engine.
void ExpectNothingWithoutEngine()
{
    // Zeroed but real records, so that the refusals below come from the absent engine and not from
    // a null pointer.
    CoreNetSessionSettings settings{};
    CoreNetHostRecord host{};
    CoreNetJoinRecord join{};
    CoreNetNodeRecord node{};
    uint32_t from = 0;
    uint32_t to = 0;
    uint32_t size = 0;
    char buffer[8];
    // Functions that return a status say CORENET_NOTINITIALIZED; those that return a count, a
    // pointer or a flag have no room for a code and give 0, null or false.
    EXPECT_EQ(CoreNet_Kill(), CORENET_NOTINITIALIZED);
    EXPECT_EQ(CoreNet_GetConnectionCount(), 0);
    EXPECT_EQ(CoreNet_GetConnection(0), nullptr);
    // On a live engine null data for TCP/IP is CORENET_INVALIDARGUMENT. The answer here shows that
    // the absent engine is reported ahead of the arguments.
    EXPECT_EQ(CoreNet_SelectConnection(0, nullptr), CORENET_NOTINITIALIZED);
    EXPECT_EQ(CoreNet_GetSelectedConnection(), nullptr);
    EXPECT_EQ(CoreNet_EnumSessions(&settings, NoSession, nullptr), CORENET_NOTINITIALIZED);
    EXPECT_EQ(CoreNet_HostSession(&host), CORENET_NOTINITIALIZED);
    EXPECT_EQ(CoreNet_JoinSession(&join), CORENET_NOTINITIALIZED);
    EXPECT_EQ(CoreNet_GetSessionSettings(&settings), CORENET_NOTINITIALIZED);
    EXPECT_EQ(CoreNet_SetSessionSettings(&settings, CORENET_SETTINGS_NAME), CORENET_NOTINITIALIZED);
    EXPECT_FALSE(CoreNet_IsHost());
    EXPECT_EQ(CoreNet_GetNodeCount(), 0);
    EXPECT_EQ(CoreNet_GetNodeByIndex(0), nullptr);
    EXPECT_EQ(CoreNet_GetNodeById(2), nullptr);
    EXPECT_FALSE(CoreNet_CopyNodeById(2, &node));
    EXPECT_EQ(CoreNet_Send(2, 0, false, true, 1, "x"), CORENET_NOTINITIALIZED);
    EXPECT_EQ(CoreNet_GetMessageSize(&size), CORENET_NOTINITIALIZED);
    EXPECT_EQ(CoreNet_Receive(&from, &to, sizeof buffer, buffer), CORENET_NOTINITIALIZED);
}
} // namespace

TEST(CoreNetInterfaceTest, EveryFunctionRefusesBeforeInitializeAndAfterKill)
{
    ExpectNothingWithoutEngine();
    CoreNetInitRecord record = TcpRecord();
    ASSERT_EQ(CoreNet_Initialize(&record), CORENET_OK);
    EXPECT_EQ(CoreNet_Kill(), CORENET_OK);
    // The same expectations as before Initialize: Kill must leave neither a connection list nor a
    // selected connection behind.
    ExpectNothingWithoutEngine();
}

TEST(CoreNetInterfaceTest, InitializeRefusesBadRecordsAndRetriesOnTheSameEngine)
{
    EXPECT_EQ(CoreNet_Initialize(nullptr), CORENET_INVALIDARGUMENT);
    CoreNetInitRecord record = TcpRecord();
    record.implementation = 1;
    EXPECT_EQ(CoreNet_Initialize(&record), CORENET_NOTIMPLEMENTED);
    // Building the record anew also puts implementation back to 0; otherwise the previous refusal
    // would come again and hide this one.
    record = TcpRecord(0);
    EXPECT_EQ(CoreNet_Initialize(&record), CORENET_NOCONNECTIONTYPE);
    EXPECT_EQ(CoreNet_GetConnectionCount(), 0);
    // IPX, modem and serial cable are absent here: no entry either.
    record = TcpRecord(CORENET_LOOK_FOR_IPX | CORENET_LOOK_FOR_MODEM | CORENET_LOOK_FOR_SERIAL);
    EXPECT_EQ(CoreNet_Initialize(&record), CORENET_NOCONNECTIONTYPE);
    record = TcpRecord();
    // No Kill stands between the refusals and this call: a failed Initialize may simply be
    // followed by another.
    ASSERT_EQ(CoreNet_Initialize(&record), CORENET_OK);
    ASSERT_GE(CoreNet_GetConnectionCount(), 1);
    const CoreNetConnectionEntry* entry = CoreNet_GetConnection(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->type, CORENET_CONNECTION_TCPIP);
    EXPECT_EQ(entry->dataSize, sizeof(CoreNetTcpIpData));
    EXPECT_EQ(entry->providerSize, 16u);
    EXPECT_NE(entry->maxMessageSize, 0u);
    EXPECT_EQ(CoreNetText(static_cast<CoreNetTcpIpData*>(entry->data)->address, 64), u"127.0.0.1");
    // The count itself is one past the last index. With a single entry, index 0 is valid and index
    // 1 gives null.
    EXPECT_EQ(CoreNet_GetConnection(CoreNet_GetConnectionCount()), nullptr);
    EXPECT_EQ(CoreNet_Kill(), CORENET_OK);
}

TEST(CoreNetInterfaceTest, CallsOutOfTurnAreRefused)
{
    CCoreNetTestNode node(NetTestSettings(), NetTestGuid());
    ASSERT_EQ(node.Initialize(), CORENET_OK);
    CCoreNetConnectionManager& connections = *node.engine.Connections();
    CoreNetHostRecord host{};
    CoreNetJoinRecord join{};
    CoreNetSessionSettings criteria{};
    uint32_t from = 0;
    uint32_t to = 0;
    char buffer[4];
    EXPECT_EQ(node.engine.State(), CORENET_STATE_INITIALIZED);
    // No connection is selected yet, and each call has its own code for that: hosting and joining
    // fail, enumerating and receiving are in the wrong state, sending has no session.
    EXPECT_EQ(connections.HostSession(&host), CORENET_HOSTFAILED);
    EXPECT_EQ(connections.JoinSession(&join), CORENET_JOINFAILED);
    EXPECT_EQ(connections.EnumSessions(&criteria, NoSession, nullptr), CORENET_WRONGSTATE);
    EXPECT_EQ(connections.SetSessionSettings(&criteria, CORENET_SETTINGS_NAME), CORENET_NOTHOST);
    EXPECT_EQ(node.engine.Messages()->Receive(&from, &to, sizeof buffer, buffer),
              CORENET_WRONGSTATE);
    EXPECT_EQ(node.engine.Messages()->Send(CORENET_MESSAGE_USER, 2, 0, false, true, 1, "x"),
              CORENET_NOSESSION);
    EXPECT_EQ(connections.SelectConnection(200, nullptr), CORENET_INVALIDARGUMENT);
    EXPECT_EQ(connections.SelectConnection(0, nullptr), CORENET_INVALIDARGUMENT); // TCP needs data
    // From here a connection is selected, so HostSession and EnumSessions get past the state check
    // and their null arguments are what is refused.
    ASSERT_EQ(node.SelectSearch(), CORENET_OK);
    EXPECT_EQ(node.engine.State(), CORENET_STATE_CONNECTION_SELECTED);
    // The service refuses a second set-up: a fresh one is made and the selection goes through.
    CoreNetTcpIpData any{};
    CoreNetCopyText(any.address, 64, u"0.0.0.0");
    EXPECT_EQ(connections.SelectConnection(0, &any), CORENET_OK);
    // The selected address must now be readable from entry 0: selecting writes the caller's data
    // into the list entry.
    EXPECT_EQ(
        CoreNetText(static_cast<CoreNetTcpIpData*>(connections.Connection(0)->data)->address, 64),
        u"0.0.0.0");
    EXPECT_EQ(connections.HostSession(nullptr), CORENET_INVALIDARGUMENT);
    EXPECT_EQ(connections.EnumSessions(nullptr, NoSession, nullptr), CORENET_INVALIDARGUMENT);
    EXPECT_EQ(connections.EnumSessions(&criteria, nullptr, nullptr), CORENET_INVALIDARGUMENT);
    // No enumeration has gone through on this engine, so there is no session list and even index 0
    // is out of range.
    join.sessionIndex = 0;
    EXPECT_EQ(connections.JoinSession(&join), CORENET_INVALIDARGUMENT);
    CoreNetSessionSettings settings{};
    EXPECT_EQ(connections.GetSessionSettings(&settings), CORENET_NOSESSION);
    // There is still no session, yet the null pointer is what gets reported, so the argument is
    // checked first.
    EXPECT_EQ(connections.GetSessionSettings(nullptr), CORENET_INVALIDARGUMENT);
}
