#pragma once

#include <cstdint>
#include <string>

// The millisecond clock every timed feature reads. It wraps at 2^32 like the system tick count.
class IPlatClock
{
public:
    virtual ~IPlatClock() = default;
    virtual uint32_t Milliseconds() = 0;
};

uint32_t PlatTickCount();
void PlatSleep(uint32_t milliseconds);

// The local date and time to the second as "YYYYMMDD-HHMMSS", for names of kept files.
std::string PlatLocalTimeStamp();

// Replaces the clock for tests; null restores the real one. The clock must outlive its use.
void PlatSetClock(IPlatClock* clock);

// A clock that moves only when told to.
class CPlatFakeClock : public IPlatClock
{
public:
    explicit CPlatFakeClock(uint32_t start = 0) : m_now(start) {}
    uint32_t Milliseconds() override;
    void Advance(uint32_t milliseconds);
    void Set(uint32_t milliseconds);

private:
    uint32_t m_now;
};
