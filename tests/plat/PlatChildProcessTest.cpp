/*
 * Runs the console echo program as a real child and checks its input, output, signals and exit
 * report. Each test starts its own child and waits for a line that proves how far the child has
 * come before the next step. The waits have limits, so a silent child fails the test instead of
 * hanging it.
 */
#include "ConsoleEcho.h"

#include <gtest/gtest.h>

namespace
{
TEST(PlatChildProcess, ReadsOutputWritesInputAndFreezes)
{
    CConsoleEcho child;
    ASSERT_TRUE(child.Start());
    EXPECT_TRUE(child.WaitLine("pid " + std::to_string(child.process.ProcessId()), 5000));
    ASSERT_TRUE(child.process.Write("one\ntwo\n"));
    EXPECT_TRUE(child.WaitLine("echo one", 5000));
    EXPECT_TRUE(child.WaitLine("echo two", 5000));

    // A stopped child reads nothing until it may run again.
    ASSERT_TRUE(child.process.Signal(PLAT_CHILD_STOP));
    ASSERT_TRUE(child.process.Write("three\n"));
    // This wait has to run its full 300 ms, since it passes only if no answer comes. The text
    // stays queued and is answered after the continue signal.
    EXPECT_FALSE(child.WaitLine("echo three", 300));
    ASSERT_TRUE(child.process.Signal(PLAT_CHILD_CONTINUE));
    EXPECT_TRUE(child.WaitLine("echo three", 5000));
}

TEST(PlatChildProcess, WaitIsBoundedAndReportsHowTheChildEnded)
{
    enum EEnd
    {
        EXIT_LINE,
        CLOSE_INPUT,
        KILL,
        KILL_WHILE_STOPPED,
    };
    struct SCase
    {
        const char* name;
        EEnd end;
        bool killed;
        int code;
    } cases[] = {
        {"exit 3 typed", EXIT_LINE, false, 3},
        {"input closed", CLOSE_INPUT, false, 0},
        {"killed", KILL, true, 0},
        {"killed while stopped", KILL_WHILE_STOPPED, true, 0},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        CConsoleEcho child;
        ASSERT_TRUE(child.Start());
        // The child prints this once a read has found no input, so it is known to be in its loop
        // before it is ended.
        ASSERT_TRUE(child.WaitLine("idle", 5000));
        EXPECT_FALSE(child.process.Wait(50)); // still running: the wait gives up
        switch (test.end)
        {
        case EXIT_LINE:
            child.process.Write("exit 3\n");
            break;
        case CLOSE_INPUT:
            child.process.CloseInput();
            break;
        // Shows that a kill also ends a child that is stopped and cannot run.
        case KILL_WHILE_STOPPED:
            child.process.Signal(PLAT_CHILD_STOP);
            [[fallthrough]];
        case KILL:
            child.process.Signal(PLAT_CHILD_KILL);
            break;
        }
        SPlatChildExit exit;
        ASSERT_TRUE(child.process.Wait(5000, &exit));
        EXPECT_EQ(exit.killed, test.killed);
        EXPECT_EQ(exit.code, test.code);
        // Once Wait has reported the end, the object no longer counts as started and refuses
        // further signals.
        EXPECT_FALSE(child.process.IsStarted());
        EXPECT_FALSE(child.process.Signal(PLAT_CHILD_KILL));
        // Its output ends, and writing to it fails without raising SIGPIPE here.
        std::string rest;
        child.process.ReadAvailable(&rest);
        EXPECT_TRUE(child.process.OutputEnded());
        EXPECT_FALSE(child.process.Write("late\n"));
    }
}

TEST(PlatChildProcess, ProgramThatCannotStart)
{
    CPlatChildProcess child;
    EXPECT_FALSE(child.Start("/nonexistent/program", {}));
    EXPECT_FALSE(child.IsStarted());
    EXPECT_FALSE(child.Wait(10));
}
} // namespace
