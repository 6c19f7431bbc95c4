#pragma once

#include "wordgame/CriticalSection.h"

#include <cstddef>
#include <cstdint>

// Fixed-size blocks for the search trees: up to 16 block sizes, taken from the system 256
// blocks at a time and never given back. One lock serialises every call.
class CBlockPool
{
public:
    CBlockPool() = default;
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;
    ~CBlockPool();

    void* Alloc(size_t size);
    void Free(void* block, size_t size);
    uint64_t BytesTaken();

private:
    static constexpr size_t kMostClasses = 16;

    struct SizeClass
    {
        uint32_t blockSize;
        uint32_t blocksPerChunk;
        void* firstFree;
    };

    SizeClass* FindClass(size_t size, bool add);

    CCriticalSection m_lock;
    SizeClass m_classes[kMostClasses]{};
    size_t m_classCount = 0;
    uint64_t m_bytesTaken = 0;
    void* m_chunks = nullptr;
};

// The pool shared by every searching thread. The caller passes the same size to both.
void* PoolAlloc(size_t size);
void PoolFree(void* block, size_t size);
