/*
 * Wraps malloc and free in two pairs: a plain one, which engine objects use through their class
 * operators, and a tracked one that records each block's size. Both allocators first spend one
 * unit of a shared budget, so forced failures hit them alike. The tracked calls change the size
 * map and the running total under one lock. A block must go back through the pair it came from,
 * since the plain free leaves the map untouched.
 */
#include "core/CoreAlloc.h"

#include "core/CoreDebug.h"
#include "core/CoreFormat.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace
{
std::atomic<int32_t> g_allocationsBeforeFailure{-1};

bool AllocationAllowed()
{
    int32_t left = g_allocationsBeforeFailure.load();
    // A negative count means no limit. A failed exchange reloads left, so the loop decides again
    // on the fresh count and two threads cannot spend the same unit. Starting at 2, two calls
    // succeed and the third finds 0, which stays.
    while (left >= 0)
    {
        if (left == 0)
            return false;
        if (g_allocationsBeforeFailure.compare_exchange_weak(left, left - 1))
            return true;
    }
    return true;
}

// The tracked blocks and their sizes: a pointer that is not here is refused rather than
// freed, so a foreign or twice-freed pointer cannot damage the heap.
struct STrackedBlocks
{
    std::mutex lock;
    std::unordered_map<void*, uint32_t> sizes;
    uint32_t total = 0;
};

STrackedBlocks& Tracked()
{
    static STrackedBlocks* blocks = new STrackedBlocks; // outlives every static destructor
    return *blocks;
}

char g_trackedMessage[256];
} // namespace

void* CoreAlloc(uint32_t size)
{
    if (!AllocationAllowed())
        return nullptr;
    // malloc(0) may return null, which callers would read as out of memory, so zero asks for one
    // byte.
    return std::malloc(size ? size : 1);
}

void CoreFree(void* p)
{
    std::free(p);
}

void CoreFailAllocationsAfter(int32_t successes)
{
    g_allocationsBeforeFailure.store(successes < 0 ? -1 : successes);
}

void* CCoreAllocated::operator new(std::size_t size) noexcept
{
    // The cast would cut a larger size down and yield too small a block, so it counts as a
    // failure.
    return size > UINT32_MAX ? nullptr : CoreAlloc(static_cast<uint32_t>(size));
}

void CCoreAllocated::operator delete(void* p) noexcept
{
    CoreFree(p);
}

void* CORE_ALLOC_PTR(uint32_t flags, uint32_t size)
{
    STrackedBlocks& tracked = Tracked();
    void* block = AllocationAllowed() ? std::malloc(size ? size : 1) : nullptr;
    // Taken before the failure branch too, because the message buffer is shared.
    std::lock_guard hold(tracked.lock);
    if (!block)
    {
        CoreFormat(g_trackedMessage, sizeof g_trackedMessage,
                   "CORE_ALLOC_PTR: ** ERROR ** %d Bytes Allocated - %d Bytes Running Total", 0,
                   tracked.total);
        CoreDebugPrint(g_trackedMessage);
        return nullptr;
    }
    if (flags & CORE_MEM_ZEROINIT)
        std::memset(block, 0, size);
    tracked.sizes[block] = size;
    tracked.total += size;
    return block;
}

void* CORE_FREE_PTR(void* p)
{
    if (!p)
        return nullptr;
    STrackedBlocks& tracked = Tracked();
    std::lock_guard hold(tracked.lock);
    auto found = tracked.sizes.find(p);
    if (found == tracked.sizes.end())
    {
        CoreDebugPrint("CORE_FREE_PTR: Couldn't deallocate pointer (returned non-NULL).");
        return p;
    }
    tracked.total -= found->second;
    tracked.sizes.erase(found);
    std::free(p);
    return nullptr;
}

uint32_t CoreTrackedAllocationTotal()
{
    STrackedBlocks& tracked = Tracked();
    std::lock_guard hold(tracked.lock);
    return tracked.total;
}

void CoreResetTrackedAllocationTotal()
{
    STrackedBlocks& tracked = Tracked();
    std::lock_guard hold(tracked.lock);
    tracked.total = 0;
}
