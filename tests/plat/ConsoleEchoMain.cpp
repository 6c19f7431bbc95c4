// The child of the child-process and console tests: prints "pid N", then answers each line
// typed on its input with "echo LINE", except "exit N", which ends it with code N. It prints
// "idle" when a wait for input runs out after something else was printed, and "ended" when
// its input closes (then exits 0).

#include "plat/PlatConsole.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    std::printf("pid %d\n", PlatProcessId());
    std::fflush(stdout);
    std::string pending;
    bool idle = false;
    for (;;)
    {
        EPlatConsoleRead result = PlatConsoleRead(50, &pending);
        if (result == PLAT_CONSOLE_ENDED)
        {
            std::printf("ended\n");
            return 0;
        }
        if (result == PLAT_CONSOLE_NOTHING && !idle)
            std::printf("idle\n");
        idle = result == PLAT_CONSOLE_NOTHING;
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
        {
            std::string line = pending.substr(0, end);
            if (line.rfind("exit ", 0) == 0)
                return std::atoi(line.c_str() + 5);
            std::printf("echo %s\n", line.c_str());
        }
        std::fflush(stdout);
    }
}
