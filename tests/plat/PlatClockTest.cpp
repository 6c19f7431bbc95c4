#include "plat/PlatClock.h"

#include <gtest/gtest.h>

TEST(PlatClock, FakeClockReplacesTheRealOneAndWraps)
{
    CPlatFakeClock clock(0xFFFFFFF0u);
    PlatSetClock(&clock);
    EXPECT_EQ(PlatTickCount(), 0xFFFFFFF0u);
    clock.Advance(0x20);
    EXPECT_EQ(PlatTickCount(), 0x10u);
    PlatSetClock(nullptr);
}

TEST(PlatClock, RealClockMovesForward)
{
    const uint32_t before = PlatTickCount();
    PlatSleep(5);
    EXPECT_GE(static_cast<uint32_t>(PlatTickCount() - before), 4u);
}
