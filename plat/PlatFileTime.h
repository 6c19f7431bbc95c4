#pragma once

#include <cstdint>
#include <string>

// A file's last-write time as the calendar fields of local time (the process's time zone), and
// setting it, for the listings that show when a file was written.

struct SPlatLocalTime
{
    int32_t year = 0;   // four digits
    int32_t month = 0;  // 1 to 12
    int32_t day = 0;    // 1 to 31
    int32_t hour = 0;   // 0 to 23
    int32_t minute = 0; // 0 to 59
};

// False when the file cannot be examined.
bool PlatFileWrittenLocalTime(const std::string& path, SPlatLocalTime* time);

// Sets the file's last-write time to seconds since 1970 (UTC); false when it cannot.
bool PlatSetFileWrittenTime(const std::string& path, int64_t secondsSince1970);
