/*
 * Checks that a named lock has one holder at a time, even among objects of one process, and is
 * freed by Release or by the destructor.
 */
#include "plat/PlatInstanceLock.h"

#include <gtest/gtest.h>

namespace
{
TEST(PlatInstanceLock, OneHolderPerNameUntilReleased)
{
    CPlatInstanceLock first;
    CPlatInstanceLock second;
    CPlatInstanceLock other;
    ASSERT_TRUE(first.Acquire("LockTest"));
    EXPECT_TRUE(first.IsHeld());
    EXPECT_FALSE(second.Acquire("LockTest"));
    EXPECT_FALSE(second.IsHeld());
    // A name that merely begins with a held one is a different lock.
    EXPECT_TRUE(other.Acquire("LockTest Other"));
    first.Release();
    EXPECT_TRUE(second.Acquire("LockTest"));
    // A name with separators still makes one file in the user home.
    CPlatInstanceLock path;
    EXPECT_TRUE(path.Acquire("a/b\\c"));
}

TEST(PlatInstanceLock, TheLockGoesWithTheObject)
{
    {
        // The inner scope destroys the holder without a call to Release.
        CPlatInstanceLock held;
        ASSERT_TRUE(held.Acquire("LockTest Scope"));
    }
    CPlatInstanceLock again;
    EXPECT_TRUE(again.Acquire("LockTest Scope"));
}
} // namespace
