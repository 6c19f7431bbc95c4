#include "plat/PlatChildProcess.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{
// True once the child printed "ready" (within ms).
bool WaitReady(CPlatChildProcess& child, uint32_t ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::string output;
    while (output.find("ready\n") == std::string::npos)
    {
        if (std::chrono::steady_clock::now() >= deadline || child.OutputEnded())
            return false;
        child.ReadAvailable(&output);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
} // namespace

// A program whose window system is up, but which reads no message, still ends at SIGTERM and
// SIGINT, by that signal, rather than waiting for ever for a loop that never comes.
TEST(PlatStopSignals, AProgramThatReadsNoMessageStillEnds)
{
    for (EPlatChildSignal signal : {PLAT_CHILD_TERMINATE, PLAT_CHILD_INTERRUPT})
    {
        SCOPED_TRACE(signal == PLAT_CHILD_TERMINATE ? "SIGTERM" : "SIGINT");
        CPlatChildProcess child;
        ASSERT_TRUE(child.Start(STOP_SIGNAL_CHILD, {}));
        ASSERT_TRUE(WaitReady(child, 30000));
        ASSERT_TRUE(child.Signal(signal));
        // A child that did not end is killed when it goes out of scope.
        SPlatChildExit exit;
        EXPECT_TRUE(child.Wait(30000, &exit));
        EXPECT_TRUE(exit.killed) << "ended by the signal";
    }
}
