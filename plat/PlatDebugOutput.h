#pragma once

// Where the debugger text of the system goes: to standard error, unless a sink is installed.
class IPlatDebugSink
{
public:
    virtual ~IPlatDebugSink() = default;
    virtual void Write(const char* text) = 0;
};

// Writes the text as it stands (no line end is added).
void PlatDebugOutput(const char* text);

// Replaces the sink, for tests; null restores standard error. The sink must outlive its use.
void PlatSetDebugSink(IPlatDebugSink* sink);
