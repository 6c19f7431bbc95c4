/*
 * Uses real threads to check that a thread object waits for its procedure when it is destroyed,
 * and that a critical section lets its owner in again while others wait.
 */
#include "plat/PlatThread.h"
#include "plat/PlatCriticalSection.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

TEST(PlatThread, RunsTheProcedureAndJoins)
{
    std::atomic<int> runs{0};
    {
        CPlatThread thread;
        ASSERT_TRUE(thread.Start(
            [](void* argument) -> uint32_t
            {
                ++*static_cast<std::atomic<int>*>(argument);
                return 0;
            },
            &runs));
        EXPECT_TRUE(thread.IsStarted());
    }
    EXPECT_EQ(runs.load(), 1);
}

TEST(PlatCriticalSection, OwnerMayEnterAgainAndOthersWait)
{
    struct Shared
    {
        CPlatCriticalSection section;
        int counter = 0;
    } shared;
    shared.section.Enter();
    shared.section.Enter();
    // Two entries less one exit: this thread still holds the section.
    shared.section.Leave();
    CPlatThread thread;
    thread.Start(
        [](void* argument) -> uint32_t
        {
            auto* state = static_cast<Shared*>(argument);
            for (int round = 0; round < 1000; ++round)
            {
                std::lock_guard hold(state->section);
                ++state->counter;
            }
            return 0;
        },
        &shared);
    // Takes no lock of its own. The sum is sure to be 2000 only if the other thread waits until
    // the last Leave.
    for (int round = 0; round < 1000; ++round)
        ++shared.counter;
    shared.section.Leave();
    thread.Join();
    EXPECT_EQ(shared.counter, 2000);
}
