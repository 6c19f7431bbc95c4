/*
 * Estimates the processor clock by reading the cycle counter on both sides of a sleep, unless a
 * replacement measurement is set.
 */
#include "core/CoreCpuClock.h"

#include "plat/PlatClock.h"
#include "plat/PlatProcessorClock.h"

namespace
{
double (*g_measurement)() = nullptr;
} // namespace

void SetCpuClockMeasurement(double (*measure)())
{
    g_measurement = measure;
}

double MeasureCpuClock()
{
    return g_measurement ? g_measurement() : MeasureCpuClockOver(5000);
}

double MeasureCpuClockOver(uint32_t milliseconds)
{
    if (milliseconds == 0)
        return 0.0;
    CPlatTimeCriticalPriority priority;
    const uint64_t start = PlatReadCycleCounter();
    PlatSleep(milliseconds);
    const uint64_t end = PlatReadCycleCounter();
    // Scales the count to one second: 15,000,000 cycles over 5000 ms, times 0.2, give 3,000,000
    // Hz.
    return static_cast<double>(end - start) * (1000.0 / milliseconds);
}
