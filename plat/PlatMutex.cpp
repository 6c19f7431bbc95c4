#include "plat/PlatMutex.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <vector>

// Built on the standard library's mutex and condition rather than on a robust pthread mutex,
// so that ThreadSanitizer follows every take and release, the abandoned case included.
struct CPlatMutex::Impl
{
    std::mutex lock;
    std::condition_variable released;
    std::thread::id owner;
    uint32_t depth = 0;
    bool abandoned = false;
};

namespace
{
// The mutexes that exist, so that a thread ending while it holds one touches only live ones.
struct SLiveMutexes
{
    std::mutex lock;
    std::set<CPlatMutex*> live;
};

SLiveMutexes& Live()
{
    static SLiveMutexes* live = new SLiveMutexes; // outlives every static destructor
    return *live;
}

// What the calling thread holds; when the thread ends, whatever is left is abandoned.
struct SHeldMutexes
{
    std::vector<CPlatMutex*> held;
    ~SHeldMutexes();
};

thread_local SHeldMutexes t_held;
} // namespace

void CPlatMutex::AbandonIfHeld()
{
    std::lock_guard hold(m_impl->lock);
    if (m_impl->owner != std::this_thread::get_id())
        return;
    m_impl->owner = std::thread::id();
    m_impl->depth = 0;
    m_impl->abandoned = true;
    m_impl->released.notify_all();
}

SHeldMutexes::~SHeldMutexes()
{
    SLiveMutexes& live = Live();
    std::lock_guard hold(live.lock);
    for (CPlatMutex* mutex : held)
    {
        if (live.live.count(mutex))
            mutex->AbandonIfHeld();
    }
}

CPlatMutex::CPlatMutex()
{
    m_impl = new (std::nothrow) Impl;
    if (!m_impl)
        return;
    SLiveMutexes& live = Live();
    std::lock_guard hold(live.lock);
    live.live.insert(this);
}

CPlatMutex::~CPlatMutex()
{
    if (!m_impl)
        return;
    {
        SLiveMutexes& live = Live();
        std::lock_guard hold(live.lock);
        live.live.erase(this);
    }
    delete m_impl;
}

EPlatMutexWait CPlatMutex::Wait(uint32_t timeoutMs)
{
    if (!m_impl)
        return PLAT_MUTEX_FAILED;
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock hold(m_impl->lock);
    if (m_impl->owner == self)
    {
        ++m_impl->depth;
        return PLAT_MUTEX_ACQUIRED;
    }
    auto isFree = [this] { return m_impl->depth == 0; };
    if (timeoutMs == 0xFFFFFFFF)
        m_impl->released.wait(hold, isFree);
    else if (!m_impl->released.wait_for(hold, std::chrono::milliseconds(timeoutMs), isFree))
        return PLAT_MUTEX_TIMEOUT;
    m_impl->owner = self;
    m_impl->depth = 1;
    t_held.held.push_back(this);
    const bool abandoned = m_impl->abandoned;
    m_impl->abandoned = false;
    return abandoned ? PLAT_MUTEX_ABANDONED : PLAT_MUTEX_ACQUIRED;
}

bool CPlatMutex::Release()
{
    if (!m_impl)
        return false;
    std::unique_lock hold(m_impl->lock);
    if (m_impl->owner != std::this_thread::get_id() || m_impl->depth == 0)
        return false;
    if (--m_impl->depth > 0)
        return true;
    m_impl->owner = std::thread::id();
    std::erase(t_held.held, this);
    hold.unlock();
    m_impl->released.notify_one();
    return true;
}
