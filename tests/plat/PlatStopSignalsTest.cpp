#include "ChildLines.h"

#include <gtest/gtest.h>

// A program whose window system is up, but which reads no message, still ends at SIGTERM and
// SIGINT, by that signal, rather than waiting for ever for a loop that never comes.
TEST(PlatStopSignals, AProgramThatReadsNoMessageStillEnds)
{
    for (EPlatChildSignal signal : {PLAT_CHILD_TERMINATE, PLAT_CHILD_INTERRUPT})
    {
        SCOPED_TRACE(signal == PLAT_CHILD_TERMINATE ? "SIGTERM" : "SIGINT");
        CChildLines child;
        ASSERT_TRUE(child.process.Start(STOP_SIGNAL_CHILD, {}));
        ASSERT_TRUE(child.WaitLine("ready", 30000));
        ASSERT_TRUE(child.process.Signal(signal));
        // A child that did not end is killed when it goes out of scope.
        SPlatChildExit exit;
        EXPECT_TRUE(child.process.Wait(30000, &exit));
        EXPECT_TRUE(exit.killed) << "ended by the signal";
    }
}
