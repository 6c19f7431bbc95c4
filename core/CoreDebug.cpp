/*
 * Sends diagnostic text to the debugger output and routes class errors by whether the log buffer
 * exists: to CoreLogWrite while it does, to a message box before CoreCreateLog and after
 * CoreDestroyLog.
 */
#include "core/CoreDebug.h"

#include "core/CoreAlloc.h"
#include "core/CoreFormat.h"

#include "plat/PlatDebugOutput.h"
#include "plat/PlatMessageBox.h"

void* g_pLogBuffer = nullptr;

void CoreDebugPrint(const char* text, ...)
{
    PlatDebugOutput(text ? text : "(null)");
    PlatDebugOutput("\n");
}

void CoreDebugPrint2(const char* text, const char* where)
{
    char line[256];
    CoreFormat(line, sizeof line, "%s - %s\n", where, text);
    PlatDebugOutput(line);
    PlatDebugOutput("\n");
}

void CoreCreateLog()
{
    // The total is reset even when the log already exists and nothing is allocated.
    CoreResetTrackedAllocationTotal();
    if (g_pLogBuffer)
        return;
    g_pLogBuffer = CoreAlloc(CORE_LOG_BUFFER_SIZE);
    if (!g_pLogBuffer)
        PlatMessageBox("Failed to create log file!", "Log", PLAT_MB_OK);
}

void CoreDestroyLog()
{
    CoreFree(g_pLogBuffer);
    // Cleared so that errors go to the message box again and a later CoreCreateLog allocates a new
    // buffer.
    g_pLogBuffer = nullptr;
}

void CoreLogWrite(const char*, const char*, int32_t, int32_t) {}

void CoreReportError(const char* text, const char* caption, const char* sourceFile, int32_t line,
                     int32_t level)
{
    if (g_pLogBuffer)
        CoreLogWrite(text, sourceFile, line, level);
    else
        PlatMessageBox(text, caption, PLAT_MB_OK);
}
