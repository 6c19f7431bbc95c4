/*
 * Reads a cycle counter and, while a scope object lives, moves the calling thread to real-time
 * FIFO scheduling, with the old policy and priority saved for the destructor.
 */
#include "plat/PlatProcessorClock.h"

#include <chrono>
#include <pthread.h>
#include <sched.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

uint64_t PlatReadCycleCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned a, b, c, d;
    // cpuid serialises: earlier instructions finish before rdtsc, and the second one holds back
    // those that follow.
    __cpuid(0, a, b, c, d);
    const uint64_t cycles = __rdtsc();
    __cpuid(0, a, b, c, d);
    return cycles;
#else
    // Without a cycle counter, nanoseconds stand in: a 1 GHz clock.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
#endif
}

CPlatTimeCriticalPriority::CPlatTimeCriticalPriority()
{
    sched_param old{};
    if (pthread_getschedparam(pthread_self(), &m_policy, &old) != 0)
        return;
    m_priority = old.sched_priority;
    sched_param raised{};
    raised.sched_priority = sched_get_priority_max(SCHED_FIFO);
    m_raised = pthread_setschedparam(pthread_self(), SCHED_FIFO, &raised) == 0;
}

CPlatTimeCriticalPriority::~CPlatTimeCriticalPriority()
{
    // Without a successful raise there is nothing to undo. The object must die on the thread that
    // made it, since both ends act on pthread_self().
    if (!m_raised)
        return;
    sched_param old{};
    old.sched_priority = m_priority;
    pthread_setschedparam(pthread_self(), m_policy, &old);
}
