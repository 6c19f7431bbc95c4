#include "plat/PlatMutex.h"

#include <cerrno>
#include <new>
#include <pthread.h>
#include <time.h>

struct CPlatMutex::Impl
{
    pthread_mutex_t mutex;
};

CPlatMutex::CPlatMutex()
{
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
        return;
    Impl* impl = new (std::nothrow) Impl;
    if (impl && pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
        pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
        pthread_mutex_init(&impl->mutex, &attributes) == 0)
        m_impl = impl;
    else
        delete impl;
    pthread_mutexattr_destroy(&attributes);
}

CPlatMutex::~CPlatMutex()
{
    if (m_impl)
        pthread_mutex_destroy(&m_impl->mutex);
    delete m_impl;
}

EPlatMutexWait CPlatMutex::Wait(uint32_t timeoutMs)
{
    if (!m_impl)
        return PLAT_MUTEX_FAILED;
    int result;
    if (timeoutMs == 0)
        result = pthread_mutex_trylock(&m_impl->mutex);
    else if (timeoutMs == 0xFFFFFFFF)
        result = pthread_mutex_lock(&m_impl->mutex);
    else
    {
        // The timed lock counts on the wall clock (the clock ThreadSanitizer understands); a
        // clock change during the wait only lengthens or shortens that one wait.
        timespec deadline{};
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += static_cast<time_t>(timeoutMs / 1000);
        deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L)
        {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        do
            result = pthread_mutex_timedlock(&m_impl->mutex, &deadline);
        while (result == EINTR);
    }
    switch (result)
    {
    case 0:
        return PLAT_MUTEX_ACQUIRED;
    case EOWNERDEAD:
        pthread_mutex_consistent(&m_impl->mutex);
        return PLAT_MUTEX_ABANDONED;
    case EBUSY:
    case ETIMEDOUT:
        return PLAT_MUTEX_TIMEOUT;
    default:
        return PLAT_MUTEX_FAILED;
    }
}

bool CPlatMutex::Release()
{
    return m_impl && pthread_mutex_unlock(&m_impl->mutex) == 0;
}
