/*
 * Small helpers used across the program: arithmetic on colour masks, debug and message output, and
 * a file class over C stdio. The mask functions build on the positions of the lowest and highest
 * set bits, and the output goes to stderr unless a message box hook is set.
 */
#include "core/FoundationPending.h"

#include <cstdio>

uint32_t CountMaskBits(uint32_t mask)
{
    return uint32_t(__builtin_popcount(mask));
}

static uint32_t LowestBit(uint32_t mask)
{
    // The builtin is undefined for 0, so an empty mask is given position 0.
    return mask ? uint32_t(__builtin_ctz(mask)) : 0;
}

// Clears the n lowest set bits of a contiguous mask and leaves the rest in place: 0xF800 with n =
// 3 has its lowest bit at 11, shrinks to 0x1F, then 3, and returns as 0xC000.
uint32_t DropMaskLowBits(uint32_t mask, uint32_t n)
{
    const uint32_t s = LowestBit(mask);
    return ((mask >> (s & 31)) >> (n & 31)) << ((s + n) & 31);
}

int32_t MaskShiftDifference(uint32_t a, uint32_t b)
{
    return int32_t(LowestBit(a)) - int32_t(LowestBit(b));
}

uint32_t CountLeadingZeros(uint32_t x)
{
    return x ? uint32_t(__builtin_clz(x)) : 0;
}

// Negative when a reaches higher than b: 0xF800 against 0x7C00 gives 16 - 17 = -1.
int32_t MaskTopDifference(uint32_t a, uint32_t b)
{
    return int32_t(CountLeadingZeros(a)) - int32_t(CountLeadingZeros(b));
}

void CoreDebugPrint2(const char* text, const char* where)
{
    std::fprintf(stderr, "%s - %s\n\n", where, text);
}

void CoreDebugPrint(const char* text, ...)
{
    std::fprintf(stderr, "%s\n", text);
}

void* g_pLogBuffer = nullptr;

void CoreLogWrite(const char*, const char*, int32_t, int32_t) {}

std::function<void(const std::string& caption, const std::string& text)> g_messageBoxHook;

void PlatMessageBox(const char* text, const char* caption)
{
    if (g_messageBoxHook)
        g_messageBoxHook(caption, text);
    else
        std::fprintf(stderr, "%s: %s\n", caption, text);
}

CCoreFile::~CCoreFile()
{
    Close();
}

bool CCoreFile::Open(const char* name, int32_t mode)
{
    // Any file already open is closed first, even if the new name or mode is then refused.
    Close();
    static const char* const modes[] = {"rb", "wb", "ab", "ab", "r+b", "w+b"};
    if (!name || mode < 0 || mode > 5)
        return false;
    m_file = std::fopen(name, modes[mode]);
    return m_file != nullptr;
}

void CCoreFile::Close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

uint32_t CCoreFile::Seek(int32_t offset, uint32_t origin)
{
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (!m_file || origin > 2 || std::fseek(m_file, offset, whence[origin]) != 0)
        return 0xFFFFFFFF;
    return uint32_t(std::ftell(m_file));
}

uint32_t CCoreFile::Read(void* buffer, uint32_t size, uint32_t count)
{
    // An element size of 1 makes the result a count of bytes, not items: 4 by 10 with 25 bytes
    // left returns 25.
    return m_file ? uint32_t(std::fread(buffer, 1, size_t(size) * count, m_file)) : 0;
}

uint32_t CCoreFile::Write(const void* buffer, uint32_t size, uint32_t count)
{
    return m_file ? uint32_t(std::fwrite(buffer, 1, size_t(size) * count, m_file)) : 0;
}
