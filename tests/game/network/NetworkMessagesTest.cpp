/*
 * Checks the network messages of a word game at both ends: how CNetworkEngine lays them out when
 * sending, and which ones it lets through when they arrive. A scripted library stands under the
 * engine, so the tests read sent bytes from m_sent and feed received bytes in through Arrive,
 * after which Process must run before any effect can be seen. Both message families share a
 * 24-byte header of six little-endian words with the payload length at offset 12, followed by the
 * payload and three more bytes. The last test calls CheckReceivedNetMessage directly, without an
 * engine.
 */
#include "game/NetworkMessages.h"
#include "tests/game/network/NetworkTestMachine.h"
#include "wordgame/GameSetup.h"
#include "wordgame/LittleEndian.h"
#include "wordgame/MoveRelay.h"
#include "wordgame/RequestMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t kHost = 0x1001;
constexpr uint32_t kClient = 0x2002;

// A host alone in its session, its player "Hana" in the first seat.
struct CHostAlone
{
    // Declared before the machine so that it is destroyed after it: the machine's destructor shuts
    // down the engine, which still holds a pointer to this library.
    CScriptedCoreNet coreNet;
    CNetworkTestMachine machine{"messages host", "Hana", &coreNet};

    // The order matters. Initialize hands the engine's callbacks to the scripted library, and
    // AddNode and Connect report through them; a node added earlier would be listed without being
    // announced. The closing Process lets the engine act on what was reported.
    CHostAlone()
    {
        machine.m_engine->SetOwnPlayerIndex(machine.m_players.FindByName("Hana"));
        machine.m_engine->Initialize();
        coreNet.AddNode(kHost, "Hana", true, true);
        coreNet.Connect(kHost);
        machine.m_engine->Process();
    }
};

// Reads one header word. There is no bounds check, so offset + 4 must lie within the bytes.
uint32_t Field(const std::vector<uint8_t>& bytes, size_t offset)
{
    return GetLe32(bytes.data() + offset);
}
} // namespace

TEST(NetworkMessagesTest, GameAndChannelMessagesHaveTheirSizesAndHeaders)
{
    CHostAlone host;
    CNetworkEngine& engine = *host.machine.m_engine;
    std::vector<SSentMessage>& sent = host.coreNet.m_sent;
    // Drops whatever was sent while the session was set up, so that the indexes below count from
    // this test's first message.
    sent.clear();
    const uint32_t counter = engine.GetMessageCounter();

    ASSERT_TRUE(engine.SendChat("0123456789", 1));
    ASSERT_EQ(sent.size(), 1u);
    // Refers into the vector that the next send appends to, and growth may move its elements. All
    // checks on the chat therefore come before SendGameOptions.
    const std::vector<uint8_t>& chat = sent[0].m_bytes;
    // 24 header bytes, 10 characters with their closing zero, and 3 more bytes: 24 + 11 + 3 = 38.
    ASSERT_EQ(chat.size(), 38u);
    EXPECT_EQ(Field(chat, 0), uint32_t(kLexavantNetworkChatMessage));
    // The high half marks the game family (0x20000) and the low half carries the 1 given to
    // SendChat. Channel messages have 0x10000 here instead.
    EXPECT_EQ(Field(chat, 4), 0x20001u);
    EXPECT_EQ(Field(chat, 8), counter);
    EXPECT_EQ(Field(chat, 12), 11u);
    EXPECT_EQ(Field(chat, 16), kHost);
    EXPECT_EQ(Field(chat, 20), 0u);
    // The 14 bytes after the header are the ten characters, the counted zero and the three extra
    // bytes, which must be zero too. The explicit length keeps the zeros in the expected string.
    EXPECT_EQ(std::string(chat.begin() + 24, chat.end()), std::string("0123456789\0\0\0\0", 14));

    ASSERT_TRUE(engine.SendGameOptions());
    EXPECT_EQ(sent[1].m_bytes.size(), 36u);
    EXPECT_EQ(Field(sent[1].m_bytes, 12), 9u);
    EXPECT_EQ(Field(sent[1].m_bytes, 8), counter + 1);

    uint8_t record[68] = {};
    ASSERT_EQ(engine.RemoteMessageSend(kHost, kClient, kNetKindMove, record, sizeof record,
                                       MoveChannel(2)),
              0);
    const std::vector<uint8_t>& move = sent[2].m_bytes;
    // In this family the first word is the channel number, which is negative, so it is read back
    // as signed.
    EXPECT_EQ(static_cast<int32_t>(Field(move, 0)), -11);
    EXPECT_EQ(Field(move, 4), 0x10000u);
    // The third word holds the message kind here, where a game message holds the counter.
    EXPECT_EQ(Field(move, 8), 1u);
    EXPECT_EQ(Field(move, 12), 68u);
    EXPECT_EQ(move.size(), 24u + 68u + 3u);
    EXPECT_EQ(sent[2].m_to, kClient);
    // The channel message advances the counter as well, although its header does not carry it:
    // three sends, three steps.
    EXPECT_EQ(engine.GetMessageCounter(), counter + 3);
}

TEST(NetworkMessagesTest, ChannelMessagesReachTheMailboxOnlyOnChannelsTakenHere)
{
    CHostAlone host;
    CNetworkTestMachine& machine = host.machine;
    host.coreNet.AddNode(kClient, "Ari", false, false);
    const uint8_t record[68] = {};
    uint8_t newHost[4];
    PutLe32(newHost, kClient);
    // Each row is one message from the client, with whether it should wait in the mailbox after
    // Process.
    const struct
    {
        int32_t channel;
        uint32_t kind;
        const uint8_t* payload;
        uint32_t length;
        bool queued;
    } cases[] = {
        {CHANNEL_MOVE_ONE, kNetKindMove, record, 68, true},
        // The host sends game states; it never takes one.
        {CHANNEL_STATE, kNetKindState, reinterpret_cast<const uint8_t*>("state"), 5, false},
        {CHANNEL_REMOTE_MIGRATEHOST, kNetKindNewHost, newHost, 4, false},
        {CHANNEL_SYS_MIGRATEHOST, kNetKindNewHost, newHost, 4, false},
        {CHANNEL_SYS_REMOVEPLAYER, kNetKindMove, record, 68, false},
        {CHANNEL_CHAT, kNetKindState, reinterpret_cast<const uint8_t*>("hi"), 2, false},
        {-2, kNetKindMove, record, 68, false},
    };
    for (const auto& sample : cases)
    {
        CNetMessagePtr message = BuildChannelMessage(kClient, kHost, sample.kind, sample.payload,
                                                     sample.length, sample.channel);
        // The message takes the whole receiving path: library queue, engine, then mailbox if the
        // channel is taken here.
        host.coreNet.Arrive(kClient, message->m_bytes);
        machine.m_engine->Process();
        CNetMessagePtr taken;
        EXPECT_EQ(machine.m_mailbox.TakeNetMessage(taken, sample.channel), sample.queued)
            << "channel " << sample.channel;
        if (taken)
        {
            // A queued message keeps its header and trailing bytes, not just its payload.
            EXPECT_EQ(taken->m_bytes, message->m_bytes) << "channel " << sample.channel;
        }
    }
    // A client announcing itself host does not replace the host that is here.
    EXPECT_TRUE(machine.m_nodeChanges.empty());
    // Each case looks on its own channel; a count of zero also shows that no refused message was
    // filed under another one.
    EXPECT_EQ(machine.m_mailbox.QueuedCount(), 0u);
}

TEST(NetworkMessagesTest, TheSetupTravelsByteForByteWithoutItsWordList)
{
    CHostAlone host;
    host.coreNet.AddNode(kClient, "Ari", false, false);
    // Lets the engine take in the new node before the setup is broadcast.
    host.machine.m_engine->Process();
    CGameSetup& setup = host.machine.m_harness.m_handler->GetNextGameSetup();
    // Set so that its absence at the receiver proves something: the word list is a pointer, which
    // means nothing on another machine.
    setup.m_customWords = "aa\nab\n";
    std::memcpy(setup.m_letterSet, "ABCDEFG", 7);
    host.coreNet.m_sent.clear();
    ASSERT_TRUE(host.machine.m_engine->BroadcastSetupState());
    // A copy, so that the bytes outlast any change to the host's list of sent messages.
    const std::vector<uint8_t> bytes = host.coreNet.m_sent.at(0).m_bytes;
    ASSERT_EQ(bytes.size(), 24u + 304u + 3u);

    CScriptedCoreNet clientNet;
    CNetworkTestMachine client("messages client", "Ari", &clientNet);
    // As with the host, the callbacks must be in place before the nodes are added and the
    // connection is reported.
    client.m_engine->Initialize();
    clientNet.AddNode(kHost, "Hana", true, false);
    clientNet.AddNode(kClient, "Ari", false, true);
    clientNet.Connect(kClient);
    clientNet.Arrive(kHost, bytes);
    client.m_engine->Process();
    const CGameSetup& received = client.m_harness.m_handler->GetNextGameSetup();
    EXPECT_EQ(received.m_customWords, nullptr);
    uint8_t again[kGameSetupWireSize];
    EncodeGameSetup(received, again);
    // Encoding the received setup again and comparing it with the payload covers the whole wire
    // form at once. The comparison starts after the 24 header bytes and leaves out the 3 trailing
    // ones.
    EXPECT_TRUE(std::equal(again, again + kGameSetupWireSize, bytes.begin() + 24));
    EXPECT_STREQ(received.m_seats[0].m_name, "Hana");
    EXPECT_STREQ(received.m_seats[1].m_name, "Ari");
    // The client keeps the host's view unchanged: even on Ari's own machine her seat is remote,
    // and the node id tells whose it is.
    EXPECT_EQ(received.m_seats[1].m_kind, PT_REMOTE);
    EXPECT_EQ(received.m_seats[1].m_node, kClient);
}

TEST(NetworkMessagesTest, MalformedMessagesAreRefusedBeforeAnyFieldIsUsed)
{
    // The length written in the header and the real size are chosen separately. They agree when
    // size is 24 + length + 3, so a row such as (2, 303, 330) can be refused for its payload
    // length alone.
    auto game = [](uint32_t type, uint32_t length, uint32_t size)
    {
        std::vector<uint8_t> bytes = BuildGameMessage(type, 0, 0, kHost, 0, nullptr, length);
        bytes.resize(size, 0);
        return bytes;
    };
    auto channel = [](int32_t number, uint32_t kind, uint32_t length)
    {
        std::vector<uint8_t> payload(length, 0);
        return BuildChannelMessage(kHost, 0, kind, payload.data(), length, number)->m_bytes;
    };
    // A length of 1 in 28 bytes is consistent, so the word changed next is what makes each of
    // these three messages wrong.
    std::vector<uint8_t> bothFamilies = game(4, 1, 28);
    PutLe32(bothFamilies.data() + 4, 0x30000);
    std::vector<uint8_t> noFamily = game(4, 1, 28);
    PutLe32(noFamily.data() + 4, 0x0001);
    std::vector<uint8_t> hugeLength = game(4, 1, 28);
    // In 32 bits, 0xFFFFFFFF + 24 + 3 wraps to 26, which would seem to fit in 28 bytes. The check
    // has to hold without that wrap.
    PutLe32(hugeLength.data() + 12, 0xFFFFFFFF);
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } refused[] = {
        {"empty", {}},
        {"23 bytes", std::vector<uint8_t>(23, 0)},
        {"length past the size", game(4, 10, 24 + 10 + 2)},
        {"length near 4 GiB", hugeLength},
        {"both families", bothFamilies},
        {"no family", noFamily},
        {"type 0", game(0, 1, 28)},
        {"type 11", game(11, 1, 28)},
        {"start of 2", game(1, 2, 29)},
        {"setup of 303", game(2, 303, 330)},
        {"options of 8", game(3, 8, 35)},
        {"quick sound of 3", game(6, 3, 30)},
        {"clock of 5", game(7, 5, 32)},
        {"pause of 0", game(8, 0, 27)},
        {"statistics of 15", game(9, 15, 42)},
        {"removed of 2", game(10, 2, 29)},
        {"move of 67", channel(CHANNEL_MOVE, kNetKindMove, 67)},
        {"move of kind 2", channel(CHANNEL_MOVE_THREE, kNetKindState, 68)},
        {"new host of 5", channel(CHANNEL_REMOTE_MIGRATEHOST, kNetKindNewHost, 5)},
        {"state of kind 1", channel(CHANNEL_STATE, kNetKindMove, 20)},
    };
    for (const auto& sample : refused)
    {
        CCheckedNetMessage out;
        const char* reason = nullptr;
        EXPECT_FALSE(
            CheckReceivedNetMessage(sample.bytes.data(), sample.bytes.size(), &out, &reason))
            << sample.what;
        EXPECT_NE(reason, nullptr) << sample.what;
    }

    // A chat text ends at its first zero, or at the chat's limit when it has none.
    const std::string text = "hello\0world";
    std::vector<uint8_t> zeroInside = BuildGameMessage(4, 0, 0, kHost, 0, text.data(), 11);
    CCheckedNetMessage out;
    ASSERT_TRUE(CheckReceivedNetMessage(zeroInside.data(), zeroInside.size(), &out, nullptr));
    EXPECT_EQ(out.m_text, "hello");
    // The message itself is consistent, so its size is no reason to refuse it; just the text taken
    // from it is cut, leaving room for a closing zero within the limit.
    const std::string endless(3000, 'x');
    std::vector<uint8_t> unterminated =
        BuildGameMessage(4, 0, 0, kHost, 0, endless.data(), uint32_t(endless.size()));
    ASSERT_TRUE(CheckReceivedNetMessage(unterminated.data(), unterminated.size(), &out, nullptr));
    EXPECT_EQ(out.m_text.size(), kChatTextLimit - 1);
}
