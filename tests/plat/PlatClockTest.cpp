/*
 * Checks the tick count under a substituted clock and under the real one, and the shape of the
 * local time stamp.
 */
#include "plat/PlatClock.h"

#include <gtest/gtest.h>

TEST(PlatClock, FakeClockReplacesTheRealOneAndWraps)
{
    CPlatFakeClock clock(0xFFFFFFF0u);
    PlatSetClock(&clock);
    EXPECT_EQ(PlatTickCount(), 0xFFFFFFF0u);
    clock.Advance(0x20);
    // 0xFFFFFFF0 + 0x20 passes 2^32 and leaves 0x10.
    EXPECT_EQ(PlatTickCount(), 0x10u);
    // The clock is a local, so it must be unhooked before it goes out of scope.
    PlatSetClock(nullptr);
}

TEST(PlatClock, RealClockMovesForward)
{
    const uint32_t before = PlatTickCount();
    PlatSleep(5);
    // Unsigned subtraction stays right when the count wraps between the readings.
    EXPECT_GE(static_cast<uint32_t>(PlatTickCount() - before), 4u);
}

TEST(PlatClock, TimeStampsAreDigitsOfDateAndTime)
{
    const std::string stamp = PlatLocalTimeStamp();
    ASSERT_EQ(stamp.size(), 15u) << stamp;
    for (size_t index = 0; index < stamp.size(); ++index)
    {
        if (index == 8)
            EXPECT_EQ(stamp[index], '-');
        else
            EXPECT_TRUE(stamp[index] >= '0' && stamp[index] <= '9') << stamp;
    }
    EXPECT_GE(stamp.substr(0, 4), "2024");
}
