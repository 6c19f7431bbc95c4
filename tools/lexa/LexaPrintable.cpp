/*
 * Copies text byte by byte and writes control bytes as escapes, so 0x1B becomes \x1b; bytes from
 * 0x80 up pass unchanged, which keeps UTF-8 intact.
 */
#include "tools/lexa/LexaPrintable.h"

#include <cstdio>

std::string LexaPrintable(std::string_view text)
{
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F)
        {
            printable += c;
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        printable += escape;
    }
    return printable;
}
