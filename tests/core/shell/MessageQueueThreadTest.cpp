/*
 * Checks the platform message queue when other threads post or send to a window owned by the
 * test's thread. The posting test encodes the thread in the message number and a counter in
 * wParam, then drains the queue itself; the sending test pumps the queue until the blocked sender
 * has its answer. Both loops give up after kDeadlineMs, so a lost message ends the loop rather
 * than spinning for good.
 */
#include "tests/core/shell/ShellTestSupport.h"

#include "plat/PlatClock.h"
#include "plat/PlatMessageQueue.h"
#include "plat/PlatWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kDeadlineMs = 20000;

TEST(MessageQueueThreads, EveryThreadsPostsArriveInTheOrderItPostedThem)
{
    CRecordingWindow window;
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back(
            [&window, t]
            {
                for (int i = 0; i < kEach; ++i)
                    ASSERT_TRUE(
                        PlatPostMessage(window.Handle(), WM_USER + uint32_t(t), uintptr_t(i), 0));
            });
    // Holds the counter value expected next from each thread. Order is checked within a thread
    // only; posts of different threads may interleave freely.
    std::vector<int> next(kThreads, 0);
    int received = 0;
    const uint32_t start = PlatTickCount();
    while (received < kThreads * kEach && PlatTickCount() - start < kDeadlineMs)
    {
        CPlatMessage message;
        if (!PlatPeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        {
            PlatWaitMessage(5);
            continue;
        }
        const int thread = int(message.message - WM_USER);
        // The range is checked before the number is used as an index into next.
        ASSERT_GE(thread, 0);
        ASSERT_LT(thread, kThreads);
        EXPECT_EQ(message.wParam, uintptr_t(next[size_t(thread)]));
        ++next[size_t(thread)];
        ++received;
    }
    for (std::thread& poster : posters)
        poster.join();
    EXPECT_EQ(received, kThreads * kEach);
}

TEST(MessageQueueThreads, ASendFromAnotherThreadWaitsForTheWindowsAnswer)
{
    CRecordingWindow window;
    std::atomic<bool> answered{false};
    // Starts at -1 so that the 0 checked below can only have come from the window's procedure.
    intptr_t answer = -1;
    std::thread sender(
        [&]
        {
            answer = PlatSendMessage(window.Handle(), WM_USER + 9, 41, 0);
            answered = true;
        });
    const uint32_t start = PlatTickCount();
    while (!answered && PlatTickCount() - start < kDeadlineMs)
    {
        CPlatMessage message;
        // Nothing is dispatched here, yet the window must record the message: a send from another
        // thread has to reach the procedure from within these queue calls.
        PlatPeekMessage(&message, nullptr, 0, 0, PM_REMOVE);
        PlatWaitMessage(5);
    }
    // The plain variable answer is read only after the join, when the sender can no longer be
    // writing it.
    sender.join();
    EXPECT_EQ(answer, 0) << "the recording window answers 0";
    ASSERT_EQ(window.m_messages.size(), 1u);
    EXPECT_EQ(window.m_messages[0].message, WM_USER + 9);
    EXPECT_EQ(window.m_messages[0].wParam, 41u);
}
} // namespace
