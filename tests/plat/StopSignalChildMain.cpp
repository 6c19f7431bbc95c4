// The child of the stop-signal tests: installs the stop signals, starts the window system's
// events headless, prints "ready" and then never reads a message, as a program busy or waiting
// elsewhere.

#include "plat/PlatStopSignals.h"
#include "plat/PlatVideo.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main()
{
    PlatInstallStopSignals();
    PlatUseHeadless();
    if (!PlatAcquireVideo())
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
