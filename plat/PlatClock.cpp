/*
 * Serves millisecond time from an installed IPlatClock or, without one, from the system's
 * monotonic clock, which changes to the wall time do not move. PlatSleep and PlatLocalTimeStamp
 * use real time even while a clock is installed.
 */
#include "plat/PlatClock.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <time.h>

namespace
{
std::atomic<IPlatClock*> g_clock{nullptr};

uint32_t RealMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits: 4294968 seconds give 4294968000 ms, returned as 704.
    return static_cast<uint32_t>(ms);
}
} // namespace

uint32_t PlatTickCount()
{
    // Loaded once, so the pointer tested is the pointer called.
    IPlatClock* clock = g_clock.load();
    return clock ? clock->Milliseconds() : RealMilliseconds();
}

void PlatSleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string PlatLocalTimeStamp()
{
    const time_t now = time(nullptr);
    tm local{};
    char text[32] = {};
    if (!localtime_r(&now, &local) || strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local) == 0)
        return "00000000-000000";
    return text;
}

void PlatSetClock(IPlatClock* clock)
{
    g_clock.store(clock);
}

uint32_t CPlatFakeClock::Milliseconds()
{
    // atomic_ref lets one thread move the plain field while another reads it.
    return std::atomic_ref<uint32_t>(m_now).load();
}

void CPlatFakeClock::Advance(uint32_t milliseconds)
{
    std::atomic_ref<uint32_t>(m_now).fetch_add(milliseconds);
}

void CPlatFakeClock::Set(uint32_t milliseconds)
{
    std::atomic_ref<uint32_t>(m_now).store(milliseconds);
}
