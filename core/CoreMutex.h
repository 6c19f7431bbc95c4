#pragma once

#include <cstdint>

// Handles of the engine's mutexes. A mutex may be taken again by the thread that holds it.
// Named mutexes are shared within the process by their name.
struct SCoreMutex;
using CoreMutexHandle = SCoreMutex*;

constexpr uint32_t CORE_WAIT_INFINITE = 0xFFFFFFFF;

enum ECoreMutexWait : int32_t
{
    CORE_MUTEX_ACQUIRED = 0,
    CORE_MUTEX_FAILED = 1,
    CORE_MUTEX_ABANDONED = 2, // taken; its previous owner ended without releasing it
    CORE_MUTEX_TIMEOUT = 3,
};

// Null for a null name; an empty name makes an unnamed mutex. Not taken by the creator.
CoreMutexHandle CoreCreateMutex(const char* name);
// 1 for a null handle, else 0. The mutex must not be held when its last handle closes.
int32_t CoreCloseMutex(CoreMutexHandle handle);
int32_t CoreWaitMutex(CoreMutexHandle handle, uint32_t timeoutMs);
// 0 released; 1 for a null handle or when the caller does not hold it.
int32_t CoreReleaseMutex(CoreMutexHandle handle);
