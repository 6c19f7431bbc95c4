/*
 * Converts between single-byte text and UTF-8 one character at a time, through its code point.
 * Bytes 0x80 to 0x9F are looked up in a 32-entry table, and AnsiOf searches the same table
 * backwards; other bytes equal their code points. Null input counts as empty text, and both
 * directions leave out what has no counterpart instead of failing.
 */
#include "plat/PlatAnsiText.h"

#include <cstdint>

namespace
{
// Code points of the bytes 0x80 to 0x9F; 0 where the code page has no character.
const char16_t s_high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                             0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are enough, because no table entry exceeds 0xFFFF.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80)
        out += char(code);
    else if (code < 0x800)
    {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    }
    else
    {
        // 0x20AC is written as E2 82 AC: its top 4 bits, then 6 and 6.
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

int AnsiOf(uint32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return int(code);
    // 0x2122 sits at index 25, so it becomes 0x99.
    for (int i = 0; i < 32; ++i)
        if (s_high[i] && s_high[i] == code)
            return 0x80 + i;
    return -1;
}
} // namespace

std::string PlatAnsiToUtf8(const char* text)
{
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
    {
        const uint32_t code = (*p >= 0x80 && *p < 0xA0) ? s_high[*p - 0x80] : *p;
        if (code)
            AppendUtf8(out, code);
    }
    return out;
}

std::string PlatUtf8ToAnsi(const char* text)
{
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p)
    {
        uint32_t code = *p;
        int extra = 0;
        if (code >= 0xF0)
        {
            code &= 0x07;
            extra = 3;
        }
        else if (code >= 0xE0)
        {
            code &= 0x0F;
            extra = 2;
        }
        else if (code >= 0xC0)
        {
            code &= 0x1F;
            extra = 1;
        }
        else if (code >= 0x80)
        {
            ++p; // a stray continuation byte
            continue;
        }
        ++p;
        // Stops at a byte that continues nothing without consuming it, so the NUL still ends the
        // outer loop and a lead byte starts a new character.
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p)
            code = (code << 6) | (*p & 0x3F);
        if (extra > 0)
            continue; // cut short
        const int ansi = AnsiOf(code);
        if (ansi > 0)
            out += char(ansi);
    }
    return out;
}
