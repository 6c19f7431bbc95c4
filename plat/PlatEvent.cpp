#include "plat/PlatEvent.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
// One lock and one condition for every event keeps waits on several events simple and
// race-free; the game has only a handful of threads, so waking them all on a set is cheap.
std::mutex g_eventLock;
std::condition_variable g_eventChanged;
} // namespace

CPlatEvent::CPlatEvent(bool manualReset, bool initiallySet)
    : m_manualReset(manualReset), m_signalled(initiallySet)
{
}

void CPlatEvent::Set()
{
    {
        std::lock_guard lock(g_eventLock);
        m_signalled = true;
    }
    g_eventChanged.notify_all();
}

void CPlatEvent::Reset()
{
    std::lock_guard lock(g_eventLock);
    m_signalled = false;
}

bool CPlatEvent::IsSet() const
{
    std::lock_guard lock(g_eventLock);
    return m_signalled;
}

bool CPlatEvent::TakeLocked()
{
    if (!m_signalled)
        return false;
    if (!m_manualReset)
        m_signalled = false;
    return true;
}

bool CPlatEvent::Wait(uint32_t timeoutMs)
{
    CPlatEvent* self = this;
    return PlatWaitForAny(&self, 1, timeoutMs) == 0;
}

int PlatWaitForAny(CPlatEvent* const* events, int count, uint32_t timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(g_eventLock);
    for (;;)
    {
        for (int index = 0; index < count; ++index)
        {
            if (events[index]->TakeLocked())
                return index;
        }
        if (timeoutMs == PLAT_INFINITE)
            g_eventChanged.wait(lock);
        else if (g_eventChanged.wait_until(lock, deadline) == std::cv_status::timeout)
        {
            for (int index = 0; index < count; ++index)
            {
                if (events[index]->TakeLocked())
                    return index;
            }
            return PLAT_WAIT_TIMEOUT;
        }
    }
}
