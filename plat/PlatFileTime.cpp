/*
 * Reads a file's modification time as local calendar fields and sets it from UTC seconds, passing
 * each path through PlatNativePath first.
 */
#include "plat/PlatFileTime.h"

#include "plat/PlatFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

bool PlatFileWrittenLocalTime(const std::string& path, SPlatLocalTime* time)
{
    struct stat status
    {
    };
    if (stat(PlatNativePath(path).c_str(), &status) != 0)
        return false;
    tm local{};
    const time_t written = status.st_mtime;
    if (!localtime_r(&written, &local))
        return false;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1 (January).
    time->year = local.tm_year + 1900;
    time->month = local.tm_mon + 1;
    time->day = local.tm_mday;
    time->hour = local.tm_hour;
    time->minute = local.tm_min;
    return true;
}

bool PlatSetFileWrittenTime(const std::string& path, int64_t secondsSince1970)
{
    // utimensat takes the access time first and the modification time second; both get the same
    // whole second.
    const timespec times[2] = {{time_t(secondsSince1970), 0}, {time_t(secondsSince1970), 0}};
    return utimensat(AT_FDCWD, PlatNativePath(path).c_str(), times, 0) == 0;
}
