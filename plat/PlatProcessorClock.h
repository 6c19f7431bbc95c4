#pragma once

#include <cstdint>

// The processor's cycle counter, read with the instruction stream serialised before and
// after so that the reading is neither early nor late.
uint64_t PlatReadCycleCounter();

// Runs the calling thread at the highest priority the system grants it while the object
// lives (real-time when permitted, otherwise unchanged), then restores the old priority.
class CPlatTimeCriticalPriority
{
public:
    CPlatTimeCriticalPriority();
    ~CPlatTimeCriticalPriority();
    CPlatTimeCriticalPriority(const CPlatTimeCriticalPriority&) = delete;
    CPlatTimeCriticalPriority& operator=(const CPlatTimeCriticalPriority&) = delete;

private:
    int m_policy = 0;
    int m_priority = 0;
    bool m_raised = false;
};
