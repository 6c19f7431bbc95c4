#pragma once

#include <cstdint>

// What the running process has used of the machine, for benchmarks that report memory:
// the largest resident set it has had so far, in kilobytes.
uint64_t PlatPeakResidentKilobytes();
