/*
 * Creates, shares and destroys mutex objects behind opaque handles. A non-empty name is looked up
 * in a process-wide map, so creating the same name twice yields the same handle with a higher
 * reference count. Unnamed mutexes stay out of the map and belong to their one handle. Waiting and
 * releasing go straight to the platform mutex without touching the map or its lock.
 */
#include "core/CoreMutex.h"

#include "plat/PlatMutex.h"

#include <map>
#include <mutex>
#include <new>
#include <string>

struct SCoreMutex
{
    CPlatMutex mutex;
    std::string name;
    int32_t references = 1;
};

namespace
{
struct SNamedMutexes
{
    std::mutex lock;
    std::map<std::string, SCoreMutex*> byName;
};

SNamedMutexes& Named()
{
    static SNamedMutexes* named = new SNamedMutexes; // outlives every static destructor
    return *named;
}
} // namespace

CoreMutexHandle CoreCreateMutex(const char* name)
{
    if (!name)
        return nullptr;
    if (!*name)
    {
        auto* mutex = new (std::nothrow) SCoreMutex;
        if (mutex && !mutex->mutex.IsUsable())
        {
            delete mutex;
            return nullptr;
        }
        return mutex;
    }
    SNamedMutexes& named = Named();
    // Held over both the lookup and the insertion, so two threads creating one name cannot each
    // add an object.
    std::lock_guard hold(named.lock);
    auto found = named.byName.find(name);
    if (found != named.byName.end())
    {
        ++found->second->references;
        return found->second;
    }
    auto* mutex = new (std::nothrow) SCoreMutex;
    if (!mutex || !mutex->mutex.IsUsable())
    {
        delete mutex;
        return nullptr;
    }
    mutex->name = name;
    named.byName[mutex->name] = mutex;
    return mutex;
}

int32_t CoreCloseMutex(CoreMutexHandle handle)
{
    if (!handle)
        return 1;
    // An empty name marks an unnamed mutex, which has no map entry and no shared count.
    if (handle->name.empty())
    {
        delete handle;
        return 0;
    }
    SNamedMutexes& named = Named();
    std::lock_guard hold(named.lock);
    if (--handle->references == 0)
    {
        // The erase reads the name from the object, so it must come before the delete.
        named.byName.erase(handle->name);
        delete handle;
    }
    return 0;
}

int32_t CoreWaitMutex(CoreMutexHandle handle, uint32_t timeoutMs)
{
    if (!handle)
        return CORE_MUTEX_FAILED;
    return static_cast<int32_t>(handle->mutex.Wait(timeoutMs));
}

int32_t CoreReleaseMutex(CoreMutexHandle handle)
{
    return handle && handle->mutex.Release() ? 0 : 1;
}
