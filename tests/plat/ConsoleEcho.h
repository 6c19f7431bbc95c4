#pragma once

// The console_echo program run as a child, with its output kept as lines.

#include "ChildLines.h"

class CConsoleEcho : public CChildLines
{
public:
    bool Start() { return process.Start(CONSOLE_ECHO, {}); }
};
