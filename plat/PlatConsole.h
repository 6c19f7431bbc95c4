#pragma once

// The console of a command-line program: a bounded wait for what is typed on standard input,
// so that a loop can serve the network between lines, and the process id that names it.

#include <cstdint>
#include <string>

enum EPlatConsoleRead
{
    PLAT_CONSOLE_READ,    // text was appended
    PLAT_CONSOLE_NOTHING, // nothing came within the wait
    PLAT_CONSOLE_ENDED,   // the input is closed (or broken): nothing more will come
};

// Waits at most ms for standard input and appends what it holds to text.
EPlatConsoleRead PlatConsoleRead(uint32_t ms, std::string* text);

int32_t PlatProcessId();
