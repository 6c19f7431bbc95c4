/*
 * Checks that CheckDirectDrawResult returns success and a lost surface unchanged, but ends the
 * process with code 1 when DirectDraw is not supported.
 */
#include "core/CoreDirectDraw.h"

#include <gtest/gtest.h>

namespace
{
TEST(CheckDirectDrawResult, PassesResultsThrough)
{
    EXPECT_EQ(CheckDirectDrawResult(DD_OK), DD_OK);
    EXPECT_EQ(CheckDirectDrawResult(DDERR_SURFACELOST), DDERR_SURFACELOST);
}

TEST(CheckDirectDrawResultDeathTest, MissingSupportEndsWithAFailureCode)
{
    // The call runs in a child process, so its exit does not end the test run; the pattern is
    // matched against stderr.
    EXPECT_EXIT(CheckDirectDrawResult(DDERR_NODIRECTDRAWSUPPORT), ::testing::ExitedWithCode(1),
                "\\[DirectX\\] Direct Draw Not Supported");
}
} // namespace
