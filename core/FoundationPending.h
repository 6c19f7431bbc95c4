/*
 * Declares bit mask arithmetic, debug and message output, and a file wrapper that owns its stdio
 * handle.
 */
#pragma once

// Stop-gap declarations of foundation services this branch needs before the foundation lands.
// Removed when the foundation is merged.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

uint32_t CountMaskBits(uint32_t mask);
uint32_t DropMaskLowBits(uint32_t mask, uint32_t n);
int32_t MaskShiftDifference(uint32_t a, uint32_t b);
uint32_t CountLeadingZeros(uint32_t x);
int32_t MaskTopDifference(uint32_t a, uint32_t b);
void CoreDebugPrint2(const char* text, const char* where);
void CoreDebugPrint(const char* text, ...);

extern void* g_pLogBuffer;
void CoreLogWrite(const char* text, const char* sourceFile, int32_t line, int32_t level);

void PlatMessageBox(const char* text, const char* caption);
// While set, it receives the message box texts in place of stderr.
extern std::function<void(const std::string& caption, const std::string& text)> g_messageBoxHook;

// Cannot be copied, since two objects would close the same handle. Without an open file, Read and
// Write return 0 and Seek returns 0xFFFFFFFF.
class CCoreFile
{
public:
    CCoreFile() = default;
    CCoreFile(const CCoreFile&) = delete;
    CCoreFile& operator=(const CCoreFile&) = delete;
    virtual ~CCoreFile();
    // The mode is an index from 0 to 5 into a table of fopen modes; other values fail.
    virtual bool Open(const char* name, int32_t mode);
    virtual void Close();
    virtual uint32_t Seek(int32_t offset, uint32_t origin);
    virtual uint32_t Read(void* buffer, uint32_t size, uint32_t count);
    virtual uint32_t Write(const void* buffer, uint32_t size, uint32_t count);

private:
    std::FILE* m_file = nullptr;
};
