#pragma once

#include <cstddef>
#include <cstdint>

// The engine's heap: blocks are not cleared; null when the heap has nothing to give.
void* CoreAlloc(uint32_t size);
void CoreFree(void* p);

// Lets tests reach the out-of-memory paths: after `successes` more blocks, CoreAlloc and
// CORE_ALLOC_PTR give null until this is called again; -1 never fails.
void CoreFailAllocationsAfter(int32_t successes);

// Engine objects come from CoreAlloc and go back to CoreFree. A failed allocation makes the
// new-expression yield null (no constructor runs) instead of throwing.
struct CCoreAllocated
{
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p) noexcept;
};

// Allocation flags of the tracked pair; only the zero-fill flag changes anything here.
constexpr uint32_t CORE_MEM_FIXED = 0x0000;
constexpr uint32_t CORE_MEM_ZEROINIT = 0x0040;

// The tracked pair of the menu system. CORE_FREE_PTR returns null when the block was freed,
// otherwise the pointer it could not free (one that did not come from CORE_ALLOC_PTR).
void* CORE_ALLOC_PTR(uint32_t flags, uint32_t size);
void* CORE_FREE_PTR(void* p);

// Bytes held by the tracked pair.
uint32_t CoreTrackedAllocationTotal();
void CoreResetTrackedAllocationTotal();
