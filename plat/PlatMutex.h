#pragma once

#include <cstdint>

enum EPlatMutexWait : int32_t
{
    PLAT_MUTEX_ACQUIRED = 0,
    PLAT_MUTEX_FAILED = 1,
    PLAT_MUTEX_ABANDONED = 2,
    PLAT_MUTEX_TIMEOUT = 3,
};

// A kernel-style mutex: the owning thread may take it again (each take needs its release),
// only the owner releases it, and a thread that ends while holding it leaves it abandoned:
// the next taker gets it with PLAT_MUTEX_ABANDONED.
class CPlatMutex
{
public:
    CPlatMutex();
    ~CPlatMutex();
    CPlatMutex(const CPlatMutex&) = delete;
    CPlatMutex& operator=(const CPlatMutex&) = delete;

    bool IsUsable() const { return m_impl != nullptr; }

    // timeoutMs 0 only tries; 0xFFFFFFFF waits without limit.
    EPlatMutexWait Wait(uint32_t timeoutMs);

    // False when the calling thread does not hold the mutex.
    bool Release();

    // Used when the holding thread ends: frees the mutex as abandoned.
    void AbandonIfHeld();

private:
    struct Impl;
    Impl* m_impl = nullptr;
};
