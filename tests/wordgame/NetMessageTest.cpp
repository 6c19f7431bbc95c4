/*
 * Checks how a channel message is laid out and how RemoteMessageGet waits for one.
 * BuildChannelMessage wraps a payload in a header and a trailer, and CopyNetMessagePayload hands
 * the payload back if its size is the expected one. RemoteMessageGet looks for a message on one
 * channel and ends in one of three ways: message taken, time out, or event set. The wait tests
 * replace the clock or use a second thread, so the order in which these are set up and taken down
 * matters.
 */
#include "wordgame/NetMessage.h"
#include "plat/PlatClock.h"
#include "tests/wordgame/FakeGameMachine.h"
#include "wordgame/Event.h"
#include "wordgame/LittleEndian.h"
#include "wordgame/RemoteMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

TEST(NetMessage, BuildsTheHeaderPayloadAndTrailer)
{
    const char payload[] = "abc";
    CNetMessagePtr message = BuildChannelMessage(7, 9, kNetKindState, payload, 3, CHANNEL_STATE);
    // The header is six 32-bit words, 24 bytes, and the trailer adds three, so a payload of 3
    // makes 30 bytes.
    ASSERT_EQ(message->m_bytes.size(), 3u + 27u);
    const uint8_t* bytes = message->m_bytes.data();
    EXPECT_EQ(GetLe32(bytes + 0), 0xFFFFFFFCu);
    EXPECT_EQ(GetLe32(bytes + 4), 0x10000u);
    EXPECT_EQ(GetLe32(bytes + 8), kNetKindState);
    EXPECT_EQ(GetLe32(bytes + 12), 3u);
    EXPECT_EQ(GetLe32(bytes + 16), 7u);
    EXPECT_EQ(GetLe32(bytes + 20), 9u);
    EXPECT_EQ(std::memcmp(bytes + 24, "abc\0\0\0", 6), 0);
    EXPECT_TRUE(message->IsWellFormed());
    EXPECT_EQ(message->Channel(), CHANNEL_STATE);
    EXPECT_EQ(message->Sender(), 7u);
    EXPECT_EQ(message->Receiver(), 9u);
}

// The size must match exactly: for a buffer of 68 bytes, 400 would overrun it and 60 would leave
// its end unset.
TEST(NetMessage, CopiesOnlyAPayloadOfExactlyTheExpectedSize)
{
    uint8_t record[68] = {};
    uint8_t buffer[68];
    CNetMessagePtr exact = BuildChannelMessage(1, 2, kNetKindMove, record, 68, CHANNEL_MOVE);
    EXPECT_TRUE(CopyNetMessagePayload(exact.get(), buffer, sizeof buffer));
    // A null payload is allowed with a length: the message still has room for 400 bytes.
    CNetMessagePtr longer = BuildChannelMessage(1, 2, kNetKindMove, nullptr, 400, CHANNEL_MOVE);
    EXPECT_FALSE(CopyNetMessagePayload(longer.get(), buffer, sizeof buffer));
    CNetMessagePtr shorter = BuildChannelMessage(1, 2, kNetKindMove, record, 60, CHANNEL_MOVE);
    EXPECT_FALSE(CopyNetMessagePayload(shorter.get(), buffer, sizeof buffer));
    // A header that claims more than the message holds.
    PutLe32(exact->m_bytes.data() + 12, 1000);
    EXPECT_FALSE(exact->IsWellFormed());
    EXPECT_FALSE(CopyNetMessagePayload(exact.get(), buffer, sizeof buffer));
    // Ten bytes end before the length word at 12, so the size must be tested before the header is
    // read.
    exact->m_bytes.resize(10);
    EXPECT_FALSE(CopyNetMessagePayload(exact.get(), buffer, sizeof buffer));
    EXPECT_FALSE(CopyNetMessagePayload(nullptr, buffer, sizeof buffer));
}

TEST(RemoteMessageGet, TakesTheOldestMessageOfTheChannelOnly)
{
    CFakeNetwork network;
    CFakeMachine machine(5, &network);
    const uint32_t first = 1, second = 2;
    machine.RemoteMessageSend(6, 5, kNetKindMove, &first, 4, CHANNEL_MOVE_ONE);
    // Sent between the two messages for the other channel, so taking simply the oldest in the
    // queue would go wrong at the second call.
    machine.RemoteMessageSend(6, 5, kNetKindMove, &second, 4, CHANNEL_MOVE);
    machine.RemoteMessageSend(6, 5, kNetKindMove, &second, 4, CHANNEL_MOVE_ONE);
    CNetMessagePtr message;
    // A limit of 0 still takes a message that is already queued.
    ASSERT_EQ(RemoteMessageGet(machine, message, CHANNEL_MOVE_ONE, 0, nullptr, 0),
              kRemoteMessageTaken);
    EXPECT_EQ(GetLe32(message->Payload()), 1u);
    ASSERT_EQ(RemoteMessageGet(machine, message, CHANNEL_MOVE_ONE, 0, nullptr, 0),
              kRemoteMessageTaken);
    EXPECT_EQ(GetLe32(message->Payload()), 2u);
    EXPECT_EQ(machine.QueuedMessages(CHANNEL_MOVE), 1u);
}

TEST(RemoteMessageGet, TimesOutByTheClockAndEndsOnAnEvent)
{
    CFakeMachine machine(5, nullptr);
    // The limit of 300 is measured on this clock, which moves only when the ticker advances it by
    // 100, so the wait ends after a few steps and not after a real delay.
    CPlatFakeClock clock(1000);
    PlatSetClock(&clock);
    std::thread ticker(
        [&clock]
        {
            for (int step = 0; step < 50; ++step)
            {
                clock.Advance(100);
                PlatSleep(2);
            }
        });
    CNetMessagePtr message;
    EXPECT_EQ(RemoteMessageGet(machine, message, CHANNEL_STATE, 300, nullptr, 0),
              kRemoteMessageTimeOut);
    EXPECT_EQ(message, nullptr);
    // The ticker uses the local clock, so it has to finish first. The real clock is put back
    // before the local one is destroyed.
    ticker.join();
    PlatSetClock(nullptr);

    // The limit without sign never runs out: only the event ends this wait. Should it not, a
    // message ends it, so that the test fails rather than hangs.
    CEvent wake(false, false);
    CEvent* events[] = {&wake};
    auto waited = std::async(
        std::launch::async,
        [&] { return RemoteMessageGet(machine, message, CHANNEL_STATE, 0xFFFFFFFFu, events, 1); });
    // This may run before the other thread begins to wait, so the event has to stay set until the
    // wait sees it.
    wake.Set();
    const bool ended = waited.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the event did not end the wait";
    if (!ended)
    {
        // The future from std::async blocks in its destructor until the task ends, so a wait that
        // never returned would hang the test even after the failure was noted.
        const uint32_t any = 0;
        machine.RemoteMessageSend(6, 5, kNetKindState, &any, 4, CHANNEL_STATE);
    }
    EXPECT_EQ(waited.get(), kRemoteMessageEventSet);
}

namespace
{
// A machine that keeps the network code's diagnostic lines.
class CLoggingMachine : public CFakeMachine
{
public:
    explicit CLoggingMachine(CFakeNetwork* network) : CFakeMachine(5, network) {}
    void NetworkLog(const char* function, const char* text) override
    {
        m_lines.push_back(std::string(function) + ": " + text);
    }
    std::vector<std::string> m_lines;
};
} // namespace

TEST(RemoteMessageGet, SaysWhatItWaitsForAndHowTheWaitEnded)
{
    CFakeNetwork network;
    CLoggingMachine machine(&network);
    CNetMessagePtr message;
    const uint32_t any = 0;
    machine.RemoteMessageSend(6, 5, kNetKindState, &any, 4, CHANNEL_MOVE);
    EXPECT_EQ(RemoteMessageGet(machine, message, CHANNEL_MOVE, 0, nullptr, 0), kRemoteMessageTaken);
    // 99 is not a known channel, so the log names it UNKNOWN, and with a limit of 0 the wait ends
    // at once.
    EXPECT_EQ(RemoteMessageGet(machine, message, 99, 0, nullptr, 0), kRemoteMessageTimeOut);
    // The second event starts out set, so the wait on both ends without using its 5000
    // milliseconds.
    CEvent endOfMove(false, false), endOfGame(true, true);
    CEvent* events[] = {&endOfMove, &endOfGame};
    EXPECT_EQ(RemoteMessageGet(machine, message, CHANNEL_STATE, 5000, events, 2),
              kRemoteMessageEventSet);
    // The times are the millisecond clock's: only their places are compared.
    for (std::string& line : machine.m_lines)
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return std::isdigit(c); }),
                   line.end());
    // Two lines for each of the three waits: one when it starts, with the channel, and one for how
    // it ended.
    EXPECT_EQ(machine.m_lines, (std::vector<std::string>{
                                   "RemoteMessageGet: CHANNEL_MOVE Timer: ",
                                   "RemoteMessageGet: Received msgType: , Time = ",
                                   "RemoteMessageGet: UNKNOWN Timer: ",
                                   "RemoteMessageGet: Timed out: ",
                                   "RemoteMessageGet: CHANNEL_STATE Timer: ",
                                   "RemoteMessageGet: EndOfGameEvent Set",
                               }));
}
