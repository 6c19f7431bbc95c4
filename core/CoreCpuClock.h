#pragma once

#include <cstdint>

// The processor's clock in Hz: cycles counted over a 5000 ms wait at the highest priority the
// system grants. Holds the calling thread for about five seconds.
double MeasureCpuClock();

// Replaces MeasureCpuClock's measurement (null restores it), so that tests need not wait.
void SetCpuClockMeasurement(double (*measure)());

// The same measurement over another span.
double MeasureCpuClockOver(uint32_t milliseconds);
