#pragma once

#include <mutex>

// A recursive lock: the owning thread may enter again, and only the owner leaves.
class CPlatCriticalSection
{
public:
    void Enter() { m_mutex.lock(); }
    void Leave() { m_mutex.unlock(); }

    // Lets std::lock_guard and std::unique_lock hold the section.
    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex m_mutex;
};
