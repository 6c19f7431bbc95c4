#pragma once

#include "plat/PlatEvent.h"

#include <cstdint>

// The engine's event: set, reset and waited on by the referee, the players and the mailbox.
class CEvent
{
public:
    CEvent(bool manualReset, bool initiallySet) : m_event(manualReset, initiallySet) {}

    void Set() { m_event.Set(); }
    void Reset() { m_event.Reset(); }
    bool Wait(uint32_t timeoutMs) { return m_event.Wait(timeoutMs); }
    CPlatEvent* Handle() { return &m_event; }

private:
    CPlatEvent m_event;
};

// Waits on several events; the lowest signalled index, or PLAT_WAIT_TIMEOUT.
int WaitForEvents(CEvent* const* events, int count, uint32_t timeoutMs);
