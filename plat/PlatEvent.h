#pragma once

#include <cstdint>

constexpr uint32_t PLAT_INFINITE = 0xFFFFFFFF;
constexpr int PLAT_WAIT_TIMEOUT = -1;

// A kernel-style event: manual-reset events stay set until reset; automatic-reset
// events are taken (reset) by the one wait that returns them.
class CPlatEvent
{
public:
    CPlatEvent(bool manualReset, bool initiallySet);
    CPlatEvent(const CPlatEvent&) = delete;
    CPlatEvent& operator=(const CPlatEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    // True when the event was signalled within timeoutMs (PLAT_INFINITE waits forever).
    bool Wait(uint32_t timeoutMs);

private:
    friend int PlatWaitForAny(CPlatEvent* const* events, int count, uint32_t timeoutMs);

    bool TakeLocked();

    bool m_manualReset;
    bool m_signalled;
};

// Waits until any of the events is set and returns the lowest signalled index, taking only
// that event; PLAT_WAIT_TIMEOUT when none was set in time.
int PlatWaitForAny(CPlatEvent* const* events, int count, uint32_t timeoutMs);
