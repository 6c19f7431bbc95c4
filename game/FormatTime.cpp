/*
 * Cuts the time down to whole seconds, never rounding up, and splits it by division and remainder:
 * 3723999 gives 1, 2 and 3, "1:02:03".
 */
#include "game/FormatTime.h"

#include <cstdio>

std::string FormatTime(uint32_t milliseconds)
{
    const uint32_t hours = milliseconds / 3600000;
    const uint32_t minutes = milliseconds % 3600000 / 60000;
    const uint32_t seconds = milliseconds % 60000 / 1000;
    char text[32];
    if (hours != 0)
        std::snprintf(text, sizeof text, "%u:%02u:%02u", hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%02u:%02u", minutes, seconds);
    return text;
}
