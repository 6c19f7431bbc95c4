/*
 * Checks the mailbox that holds network messages by channel until the game takes them. The tests
 * put a number into each message's payload and read it back on the way out, so order, loss and
 * dropping show up as plain number sequences. They cover taking per channel, growth and the two
 * limits, delivery by callback, waiting with a timeout or events, and use from several threads.
 */
#include "game/NetworkMailbox.h"
#include "plat/PlatClock.h"
#include "wordgame/Event.h"
#include "wordgame/LittleEndian.h"
#include "wordgame/NullGameServices.h"
#include "wordgame/RemoteMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// A channel message whose one-word payload tells the messages apart.
CNetMessagePtr Numbered(int32_t channel, uint32_t number)
{
    // Low byte first, as NumberOf reads it: 200 becomes C8 00 00 00.
    uint8_t payload[4] = {uint8_t(number), uint8_t(number >> 8), uint8_t(number >> 16),
                          uint8_t(number >> 24)};
    return BuildChannelMessage(1, 2, kNetKindMove, payload, sizeof payload, channel);
}

// Looks only at the first four payload bytes, so it also works for the large messages whose start
// is overwritten with a number. The top byte is cast before its shift, since 128 or more shifted
// by 24 does not fit a signed int.
uint32_t NumberOf(const CNetMessage& message)
{
    const uint8_t* p = message.Payload();
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

// The engine's view of a machine whose only service is its mailbox.
class CMailboxServices : public CNullGameServices
{
public:
    explicit CMailboxServices(CNetworkMailbox& mailbox) : m_mailbox(mailbox) {}
    bool TakeNetMessage(CNetMessagePtr& message, int32_t channel) override
    {
        return m_mailbox.TakeNetMessage(message, channel);
    }
    bool DeliverNetMessage(int32_t channel, CNetMessagePtr message) override
    {
        return m_mailbox.DeliverNetMessage(channel, std::move(message));
    }

private:
    // Only a reference, so the mailbox must outlive this object.
    CNetworkMailbox& m_mailbox;
};
} // namespace

// The six messages are numbered by arrival: 0, 2 and 5 are moves, 1 and 4 are states. Number 3, on
// CHANNEL_MOVE_TWO, is never asked for and must still be queued at the end.
TEST(NetworkMailboxTest, EachChannelIsTakenInArrivalOrderPastTheOthers)
{
    CNetworkMailbox mailbox;
    const int32_t channels[] = {CHANNEL_MOVE,     CHANNEL_STATE, CHANNEL_MOVE,
                                CHANNEL_MOVE_TWO, CHANNEL_STATE, CHANNEL_MOVE};
    for (uint32_t index = 0; index < 6; ++index)
        ASSERT_TRUE(mailbox.DeliverNetMessage(channels[index], Numbered(channels[index], index)));
    CNetMessagePtr message;
    std::vector<uint32_t> moves;
    while (mailbox.TakeNetMessage(message, CHANNEL_MOVE))
        moves.push_back(NumberOf(*message));
    EXPECT_EQ(moves, (std::vector<uint32_t>{0, 2, 5}));
    std::vector<uint32_t> states;
    while (mailbox.TakeNetMessage(message, CHANNEL_STATE))
        states.push_back(NumberOf(*message));
    EXPECT_EQ(states, (std::vector<uint32_t>{1, 4}));
    EXPECT_FALSE(mailbox.TakeNetMessage(message, CHANNEL_MOVE_ONE));
    // A take that finds nothing leaves the caller's pointer null.
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(mailbox.QueuedCount(), 1u);
}

TEST(NetworkMailboxTest, TheQueueDoublesItsCapacityAndDropsOnlyPastItsCap)
{
    CNetworkMailbox mailbox;
    for (uint32_t index = 0; index < 200; ++index)
        mailbox.DeliverNetMessage(CHANNEL_MOVE, Numbered(CHANNEL_MOVE, index));
    EXPECT_EQ(mailbox.Capacity(), 200u);
    // The queue is exactly full at 200, so this message forces the growth to 400.
    mailbox.DeliverNetMessage(CHANNEL_MOVE, Numbered(CHANNEL_MOVE, 200));
    EXPECT_EQ(mailbox.Capacity(), 400u);
    ASSERT_EQ(mailbox.QueuedCount(), 201u);
    CNetMessagePtr message;
    // Takes all 201 messages, which shows that growth kept their order and also empties the queue
    // for the next part.
    for (uint32_t index = 0; index <= 200; ++index)
    {
        ASSERT_TRUE(mailbox.TakeNetMessage(message, CHANNEL_MOVE));
        EXPECT_EQ(NumberOf(*message), index);
    }

    // A peer that floods a channel nobody reads costs the oldest messages, not the memory.
    for (uint32_t index = 0; index < CNetworkMailbox::kMaximumQueued + 5; ++index)
        mailbox.DeliverNetMessage(CHANNEL_MOVE_ONE, Numbered(CHANNEL_MOVE_ONE, index));
    // Five messages more than the limit push out numbers 0 to 4, so number 5 is the first one
    // left.
    EXPECT_EQ(mailbox.QueuedCount(), CNetworkMailbox::kMaximumQueued);
    ASSERT_TRUE(mailbox.TakeNetMessage(message, CHANNEL_MOVE_ONE));
    EXPECT_EQ(NumberOf(*message), 5u);
    while (mailbox.TakeNetMessage(message, CHANNEL_MOVE_ONE))
    {
    }
    EXPECT_EQ(mailbox.QueuedBytes(), 0u);

    // Few but large messages are bounded by their bytes: the oldest go first.
    const std::vector<uint8_t> large(1024 * 1024, 'x');
    // Rounds down to the number of whole messages that fit, each counted as its payload plus 27
    // bytes. This must stay within the message limit, or that limit would act first.
    const size_t fits = CNetworkMailbox::kMaximumQueuedBytes / (large.size() + 27);
    for (uint32_t index = 0; index < fits + 3; ++index)
    {
        CNetMessagePtr state = BuildChannelMessage(
            1, 2, kNetKindState, large.data(), static_cast<uint32_t>(large.size()), CHANNEL_STATE);
        // Writes the number over the first four payload bytes, just behind the header, because the
        // shared buffer is the same for every message.
        PutLe32(state->m_bytes.data() + kNetHeaderSize, index);
        mailbox.DeliverNetMessage(CHANNEL_STATE, std::move(state));
    }
    EXPECT_EQ(mailbox.QueuedCount(), fits);
    EXPECT_LE(mailbox.QueuedBytes(), CNetworkMailbox::kMaximumQueuedBytes);
    ASSERT_TRUE(mailbox.TakeNetMessage(message, CHANNEL_STATE));
    // Three messages too many were delivered, so 0, 1 and 2 are gone.
    EXPECT_EQ(NumberOf(*message), 3u);
}

// Registering hands the callback the channel's backlog before it returns; later deliveries go
// straight to it. The callback's result does not decide whether a message stays queued, it only
// becomes the result of DeliverNetMessage.
TEST(NetworkMailboxTest, ACallbackTakesWhatWasQueuedOldestFirstAndThenEachArrival)
{
    CNetworkMailbox mailbox;
    for (uint32_t index = 0; index < 3; ++index)
        mailbox.DeliverNetMessage(CHANNEL_STATE, Numbered(CHANNEL_STATE, index));
    mailbox.DeliverNetMessage(CHANNEL_MOVE, Numbered(CHANNEL_MOVE, 9));
    std::vector<uint32_t> seen;
    mailbox.RegisterNetMessageCallback(
        CHANNEL_STATE,
        [&seen](CNetMessagePtr& message, uint32_t parameter)
        {
            // Adding the registered parameter proves that it is passed along: messages 0, 1 and 2
            // with 100 give 100, 101 and 102.
            seen.push_back(NumberOf(*message) + parameter);
            return NumberOf(*message) % 2 == 0;
        },
        100);
    EXPECT_EQ(seen, (std::vector<uint32_t>{100, 101, 102}));
    // Only the move is left. Message 1 is gone as well, although the callback returned false for
    // it.
    EXPECT_EQ(mailbox.QueuedCount(), 1u);
    // The callback accepts even numbers, so 3 yields false and 4 yields true; both are seen and
    // neither is queued.
    EXPECT_FALSE(mailbox.DeliverNetMessage(CHANNEL_STATE, Numbered(CHANNEL_STATE, 3)));
    EXPECT_TRUE(mailbox.DeliverNetMessage(CHANNEL_STATE, Numbered(CHANNEL_STATE, 4)));
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(mailbox.QueuedCount(), 1u);
}

TEST(NetworkMailboxTest, WaitingEndsByTimeOrByTheFirstEventWithoutTakingAMessage)
{
    CNetworkMailbox mailbox;
    CMailboxServices services(mailbox);
    CNetMessagePtr message;
    const uint32_t start = PlatTickCount();
    EXPECT_EQ(RemoteMessageGet(services, message, CHANNEL_MOVE, 0, nullptr, 0),
              kRemoteMessageTimeOut);
    // With a timeout of 0 the call may still take a poll or two, so the bound allows for that and
    // some scheduling delay. The unsigned difference stays right if the tick count wraps.
    EXPECT_LE(PlatTickCount() - start, 2 * kRemoteMessagePollMs + 20);

    // This message waits on another channel, so waiting on CHANNEL_MOVE must neither return it nor
    // remove it.
    mailbox.DeliverNetMessage(CHANNEL_MOVE_ONE, Numbered(CHANNEL_MOVE_ONE, 7));
    CEvent endOfMove(false, false);
    CEvent endOfGame(false, false);
    CEvent* events[] = {&endOfMove, &endOfGame};
    std::thread setter(
        [&endOfMove]
        {
            PlatSleep(30);
            endOfMove.Set();
        });
    // The event is set after about 30 ms, far below the 5000 ms limit. An EXPECT is used here
    // because a failing ASSERT would leave the function before the join, and destroying a joinable
    // thread ends the program.
    EXPECT_EQ(RemoteMessageGet(services, message, CHANNEL_MOVE, 5000, events, 2),
              kRemoteMessageEventSet);
    setter.join();
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(mailbox.QueuedCount(), 1u);
    EXPECT_EQ(RemoteMessageGet(services, message, CHANNEL_MOVE_ONE, 5000, events, 2),
              kRemoteMessageTaken);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(NumberOf(*message), 7u);
}

// Each of the four channels gets one delivering and one taking thread, eight in all on one
// mailbox. With a single sender per channel, the numbers must come out as 0, 1, 2 and so on.
TEST(NetworkMailboxTest, DeliveringAndTakingOnManyThreadsLosesNothing)
{
    CNetworkMailbox mailbox;
    constexpr uint32_t kPerChannel = 2000;
    const int32_t channels[] = {CHANNEL_MOVE, CHANNEL_MOVE_ONE, CHANNEL_MOVE_TWO, CHANNEL_STATE};
    // Atomic because all four taking threads may add to it.
    std::atomic<uint32_t> outOfOrder{0};
    std::vector<std::thread> threads;
    for (int32_t channel : channels)
    {
        threads.emplace_back(
            [&mailbox, channel]
            {
                for (uint32_t index = 0; index < kPerChannel; ++index)
                    mailbox.DeliverNetMessage(channel, Numbered(channel, index));
            });
        threads.emplace_back(
            [&mailbox, &outOfOrder, channel]
            {
                uint32_t next = 0;
                const uint32_t start = PlatTickCount();
                CNetMessagePtr message;
                // The 20 second limit turns a lost message into a failed check instead of an
                // endless loop.
                while (next < kPerChannel && PlatTickCount() - start < 20000)
                {
                    if (!mailbox.TakeNetMessage(message, channel))
                    {
                        std::this_thread::yield();
                        continue;
                    }
                    if (NumberOf(*message) != next)
                        ++outOfOrder;
                    ++next;
                }
                // Running out of time before all 2000 messages came also counts as an error.
                if (next != kPerChannel)
                    ++outOfOrder;
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(outOfOrder.load(), 0u);
    EXPECT_EQ(mailbox.QueuedCount(), 0u);
}
