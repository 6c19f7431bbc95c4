#include "ConsoleEcho.h"

#include <gtest/gtest.h>

namespace
{
// console_echo reads its input with PlatConsoleRead and names itself with PlatProcessId.
TEST(PlatConsole, BoundedReadsOfStandardInput)
{
    CConsoleEcho child;
    ASSERT_TRUE(child.Start());
    EXPECT_TRUE(child.WaitLine("pid " + std::to_string(child.process.ProcessId()), 5000));
    EXPECT_TRUE(child.WaitLine("idle", 5000)); // a wait with nothing typed returns
    struct SCase
    {
        std::vector<std::string> chunks;
        const char* line;
    } cases[] = {
        {{"whole\n"}, "echo whole"},
        {{"spl", "it\n"}, "echo split"}, // a line in two reads is kept whole
        {{"a\nb\n"}, "echo b"},          // two lines in one read
        {{"\n"}, "echo "},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.line);
        for (const std::string& chunk : test.chunks)
        {
            ASSERT_TRUE(child.process.Write(chunk));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(child.WaitLine(test.line, 5000));
    }
    child.process.CloseInput();
    EXPECT_TRUE(child.WaitLine("ended", 5000));
    SPlatChildExit exit;
    ASSERT_TRUE(child.process.Wait(5000, &exit));
    EXPECT_EQ(exit.code, 0);
}
} // namespace
