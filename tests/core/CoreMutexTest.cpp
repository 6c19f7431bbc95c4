/*
 * Checks the mutex functions from two threads: the test's own, and a helper that takes the mutex
 * and then either waits to be told to release it or ends while still owning it. Events or a join
 * order the two threads, so the test checks ownership only once the helper has taken the mutex.
 * Release and close report 0 on success and 1 on failure, while a wait reports how ownership was
 * gained or missed.
 */
#include "core/CoreMutex.h"

#include "plat/PlatEvent.h"
#include "plat/PlatThread.h"

#include <gtest/gtest.h>

namespace
{
struct SHolder
{
    CoreMutexHandle mutex;
    CPlatEvent taken{true, false};
    CPlatEvent release{true, false};
    // When false, HoldMutex returns while it still owns the mutex, which is what leaves it
    // abandoned.
    bool releaseAtEnd = true;
};

uint32_t HoldMutex(void* argument)
{
    auto* holder = static_cast<SHolder*>(argument);
    CoreWaitMutex(holder->mutex, CORE_WAIT_INFINITE);
    holder->taken.Set();
    if (holder->releaseAtEnd)
    {
        // The limit keeps a join from hanging if the event is never set.
        holder->release.Wait(10000);
        CoreReleaseMutex(holder->mutex);
    }
    return 0;
}
} // namespace

TEST(CoreMutex, NullHandlesAndNames)
{
    EXPECT_EQ(CoreCreateMutex(nullptr), nullptr);
    EXPECT_EQ(CoreWaitMutex(nullptr, 0), CORE_MUTEX_FAILED);
    EXPECT_EQ(CoreReleaseMutex(nullptr), 1);
    EXPECT_EQ(CoreCloseMutex(nullptr), 1);
}

TEST(CoreMutex, TheOwnerMayTakeItAgainAndOnlyTheOwnerReleases)
{
    CoreMutexHandle mutex = CoreCreateMutex("");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(CoreReleaseMutex(mutex), 1) << "not held";
    EXPECT_EQ(CoreWaitMutex(mutex, CORE_WAIT_INFINITE), CORE_MUTEX_ACQUIRED);
    EXPECT_EQ(CoreWaitMutex(mutex, 0), CORE_MUTEX_ACQUIRED);
    // Two takes need two releases; the third release finds the mutex unowned and fails.
    EXPECT_EQ(CoreReleaseMutex(mutex), 0);
    EXPECT_EQ(CoreReleaseMutex(mutex), 0);
    EXPECT_EQ(CoreReleaseMutex(mutex), 1);
    EXPECT_EQ(CoreCloseMutex(mutex), 0);
}

TEST(CoreMutex, AMutexHeldElsewhereTimesOut)
{
    SHolder holder;
    holder.mutex = CoreCreateMutex("");
    CPlatThread thread;
    ASSERT_TRUE(thread.Start(HoldMutex, &holder));
    ASSERT_TRUE(holder.taken.Wait(10000));
    EXPECT_EQ(CoreWaitMutex(holder.mutex, 0), CORE_MUTEX_TIMEOUT);
    EXPECT_EQ(CoreWaitMutex(holder.mutex, 20), CORE_MUTEX_TIMEOUT);
    EXPECT_EQ(CoreReleaseMutex(holder.mutex), 1) << "only the owner releases";
    holder.release.Set();
    thread.Join();
    EXPECT_EQ(CoreWaitMutex(holder.mutex, 1000), CORE_MUTEX_ACQUIRED);
    CoreReleaseMutex(holder.mutex);
    CoreCloseMutex(holder.mutex);
}

TEST(CoreMutex, AMutexLeftByAnEndedThreadIsAbandoned)
{
    SHolder holder;
    holder.mutex = CoreCreateMutex("");
    holder.releaseAtEnd = false;
    CPlatThread thread;
    ASSERT_TRUE(thread.Start(HoldMutex, &holder));
    thread.Join();
    // An abandoned mutex still passes to the waiter, so the release below succeeds and the next
    // wait reports a plain acquire.
    EXPECT_EQ(CoreWaitMutex(holder.mutex, 1000), CORE_MUTEX_ABANDONED);
    EXPECT_EQ(CoreReleaseMutex(holder.mutex), 0);
    EXPECT_EQ(CoreWaitMutex(holder.mutex, 0), CORE_MUTEX_ACQUIRED);
    CoreReleaseMutex(holder.mutex);
    CoreCloseMutex(holder.mutex);
}

TEST(CoreMutex, NamedMutexesAreSharedByName)
{
    CoreMutexHandle first = CoreCreateMutex("Lexavant test mutex");
    CoreMutexHandle second = CoreCreateMutex("Lexavant test mutex");
    CoreMutexHandle other = CoreCreateMutex("Another test mutex");
    // Equal names give the same handle value, yet each create needs its own close: the first close
    // must not end the mutex for the second.
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_EQ(CoreCloseMutex(first), 0);
    EXPECT_EQ(CoreWaitMutex(second, 0), CORE_MUTEX_ACQUIRED)
        << "still open through the second handle";
    EXPECT_EQ(CoreReleaseMutex(second), 0);
    EXPECT_EQ(CoreCloseMutex(second), 0);
    EXPECT_EQ(CoreCloseMutex(other), 0);
}
