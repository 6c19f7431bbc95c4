/*
 * Asks getrusage for the process's peak resident set; failure gives 0.
 */
#include "plat/PlatProcessUsage.h"

#include <sys/resource.h>

uint64_t PlatPeakResidentKilobytes()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
    {
        return 0;
    }
    return static_cast<uint64_t>(usage.ru_maxrss);
}
