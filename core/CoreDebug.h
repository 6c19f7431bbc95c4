#pragma once

#include <cstdint>

// Writes the text, as it stands, and a line end to the debugger output. Callers pass the
// source file, line and a level after the text; they are not used.
void CoreDebugPrint(const char* text, ...);

// Writes "where - text", a line end and one more line end; cut to 255 characters.
void CoreDebugPrint2(const char* text, const char* where);

// The engine log. Its presence is what matters: engine classes report errors to
// CoreLogWrite when it exists and in a message box otherwise.
extern void* g_pLogBuffer;
constexpr uint32_t CORE_LOG_BUFFER_SIZE = 3084;

void CoreCreateLog();
void CoreDestroyLog();

// The log sink: it keeps nothing.
void CoreLogWrite(const char* text, const char* sourceFile, int32_t line, int32_t level);

// The one rule for class errors: to the log when it exists, else a box with the class's
// caption ("CLayer::Error").
void CoreReportError(const char* text, const char* caption, const char* sourceFile, int32_t line,
                     int32_t level);
