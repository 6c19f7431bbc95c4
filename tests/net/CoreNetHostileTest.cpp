#include "CoreNetTestSupport.h"

#include "plat/PlatNetProviders.h"

#include <gtest/gtest.h>

#include <cstring>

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
} // namespace

TEST(CoreNetHostileTest, MalformedAndMisaddressedMessagesAreDropped)
{
    SPlatNetSettings settings = NetTestSettings();
    SPlatNetGuid application = NetTestGuid();
    CCoreNetTestNode host(settings, application);
    ASSERT_EQ(host.Initialize(), CORENET_OK);
    ASSERT_EQ(host.SelectSearch(), CORENET_OK);
    ASSERT_EQ(host.Host(u"Room"), CORENET_OK);

    CPlatNetSession raw(settings);
    ASSERT_EQ(raw.InitializeConnection({PLATNET_PROVIDER_TCPIP, {{}}}), PLATNET_OK);
    SPlatNetSessionDesc criteria;
    criteria.application = application;
    SPlatNetSessionDesc found;
    ASSERT_TRUE(NetWaitUntil(
        [&]
        {
            bool any = false;
            raw.EnumSessions(criteria, PLATNET_ENUM_ALL | PLATNET_ENUM_ASYNC,
                             [&](const SPlatNetSessionDesc* session, bool)
                             {
                                 if (session != nullptr)
                                 {
                                     found = *session;
                                     any = true;
                                 }
                                 return false;
                             });
            return any;
        },
        3000));
    ASSERT_EQ(raw.Open(found, PLATNET_OPEN_JOIN), PLATNET_OK);
    CPlatEvent event(false, false);
    uint32_t player = 0;
    ASSERT_EQ(raw.CreatePlayer(u"raw", nullptr, 0, &event, &player), PLATNET_OK);
    ASSERT_TRUE(NetWaitUntil([&] { return host.engine.Nodes()->GetNodeCount() == 2; }, 3000));

    uint32_t hostId = host.LocalId();
    uint8_t removeHost[4];
    std::memcpy(removeHost, &hostId, 4);
    std::vector<uint8_t> removal = Message(CORENET_MESSAGE_NODE_REMOVED, player, 4, 4);
    std::memcpy(&removal[28], removeHost, 4);
    std::vector<uint8_t> settingsMessage =
        Message(CORENET_MESSAGE_SETTINGS, player, CORENET_SETTINGS_MESSAGE_SIZE,
                CORENET_SETTINGS_MESSAGE_SIZE);
    settingsMessage[28] = CORENET_SETTINGS_JOINABLE;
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
        removal,                                                // removal not from the host
        settingsMessage,                                        // settings not from the host
        Message(CORENET_MESSAGE_SETTINGS, player, 100, 100),    // short settings
        Message(9, player, 4, 4),                               // an unknown type
    };
    for (const std::vector<uint8_t>& message : hostile)
        ASSERT_EQ(raw.Send(player, PLATNET_ALL_PLAYERS, PLATNET_SEND_GUARANTEED, message.data(),
                           static_cast<uint32_t>(message.size())),
                  PLATNET_OK);
    SCoreNetMessageHeader header;
    header.from = player;
    header.size = 2;
    std::vector<uint8_t> fine =
        CoreNetEncodeMessage(header, reinterpret_cast<const uint8_t*>("ok"));
    ASSERT_EQ(raw.Send(player, PLATNET_ALL_PLAYERS, PLATNET_SEND_GUARANTEED, fine.data(),
                       static_cast<uint32_t>(fine.size())),
              PLATNET_OK);

    ASSERT_TRUE(NetWaitUntil(
        [&]
        {
            host.Pump();
            return !host.received.empty();
        },
        3000));
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0].text, "ok");
    EXPECT_EQ(host.received[0].from, player);
    EXPECT_EQ(host.engine.State(), CORENET_STATE_IN_SESSION);
    EXPECT_EQ(host.engine.Nodes()->GetNodeCount(), 2);
    EXPECT_EQ(host.engine.Nodes()->GetNodeById(0x7777), nullptr);
    EXPECT_FALSE(host.engine.Nodes()->IsHostNode(player));
    EXPECT_EQ(host.Added().size(), 2u);
    EXPECT_TRUE(host.Removed().empty());
    CoreNetSessionSettings settingsNow{};
    ASSERT_EQ(host.engine.Connections()->GetSessionSettings(&settingsNow), CORENET_OK);
    EXPECT_EQ(settingsNow.joinable, 1);
    raw.Close();
}
