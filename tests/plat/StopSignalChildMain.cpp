// The child of the stop-signal tests: starts the window system's events headless, with the
// stop signals installed unless its argument is "without", prints "ready" and then never
// reads a message, as a program busy or waiting elsewhere.

#include "plat/PlatStopSignals.h"
#include "plat/PlatVideo.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2 || std::string(argv[1]) != "without")
        PlatInstallStopSignals();
    PlatUseHeadless();
    if (!PlatAcquireVideo())
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
