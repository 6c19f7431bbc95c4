/*
 * Strips unwanted characters from a text in place, with one shared loop that takes the letter or
 * digit test as a function.
 */
#include "core/CoreTextFilters.h"

#include <cstring>

namespace
{
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void Keep(char* text, const char* allowed, bool (*wanted)(char))
{
    if (!text)
        return;
    char* out = text;
    // out never gets ahead of at, so unread characters are not overwritten: "a1-2b" filtered for
    // digits with "-" allowed becomes "1-2".
    for (const char* at = text; *at; ++at)
    {
        if (wanted(*at) || (allowed && std::strchr(allowed, *at)))
            *out++ = *at;
    }
    *out = 0;
}
} // namespace

void KeepLetters(char* text, const char* allowed)
{
    Keep(text, allowed, IsLetter);
}

void KeepDigits(char* text, const char* allowed)
{
    Keep(text, allowed, IsDigit);
}
