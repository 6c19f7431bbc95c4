/*
 * Appends text and numbers through a position and room count that the caller owns, so calls chain
 * and text that does not fit is cut.
 */
#include "wordgame/ReviewText.h"

#include <cstdio>

void AppendText(char** position, uint32_t* remaining, const char* text)
{
    for (; *text != 0 && *remaining != 0; ++text)
    {
        *(*position)++ = *text;
        --*remaining;
    }
}

void AppendNumber(char** position, uint32_t* remaining, int32_t n)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n);
    AppendText(position, remaining, digits);
}

int32_t FinishPage(char* position, uint32_t remaining, int32_t next)
{
    // No room left includes an exact fit, which has no place for the terminator.
    if (remaining == 0)
        return -1;
    *position = 0;
    return next;
}
