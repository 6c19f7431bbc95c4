/*
 * Passes text to the installed sink, or to standard error without one, through an atomically
 * swapped pointer; null text is ignored.
 */
#include "plat/PlatDebugOutput.h"

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<IPlatDebugSink*> g_sink{nullptr};
} // namespace

void PlatDebugOutput(const char* text)
{
    if (!text)
        return;
    if (IPlatDebugSink* sink = g_sink.load())
        sink->Write(text);
    else
        std::fputs(text, stderr);
}

void PlatSetDebugSink(IPlatDebugSink* sink)
{
    g_sink.store(sink);
}
