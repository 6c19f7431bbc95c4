#include "wordgame/PoolAllocator.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
constexpr uint32_t kBlocksPerChunk = 256;
constexpr size_t kSmallestRequest = 4;
constexpr uint8_t kFreedFill = 0xFD;

// Each chunk starts with a link to the previous chunk so the pool can release them all.
constexpr size_t kChunkHeader = alignof(std::max_align_t);

// A free block keeps the link to the next free block in its first bytes, so every block
// holds at least a pointer and is aligned for one.
size_t StoredSize(size_t size)
{
    const size_t unit = alignof(void*);
    size = size < sizeof(void*) ? sizeof(void*) : size;
    return (size + unit - 1) / unit * unit;
}

void*& Link(void* block)
{
    return *static_cast<void**>(block);
}
} // namespace

CBlockPool::~CBlockPool()
{
    while (m_chunks)
    {
        void* previous = Link(m_chunks);
        std::free(m_chunks);
        m_chunks = previous;
    }
}

CBlockPool::SizeClass* CBlockPool::FindClass(size_t size, bool add)
{
    if (size < kSmallestRequest || size > UINT32_MAX / kBlocksPerChunk)
        return nullptr;
    for (size_t index = 0; index < m_classCount; ++index)
    {
        if (m_classes[index].blockSize == size)
            return &m_classes[index];
    }
    if (!add || m_classCount == kMostClasses)
        return nullptr;
    SizeClass& added = m_classes[m_classCount++];
    added = {static_cast<uint32_t>(size), kBlocksPerChunk, nullptr};
    return &added;
}

void* CBlockPool::Alloc(size_t size)
{
    std::lock_guard hold(m_lock);
    SizeClass* sizeClass = FindClass(size, true);
    if (!sizeClass)
        return nullptr;
    if (!sizeClass->firstFree)
    {
        const size_t stride = StoredSize(size);
        const size_t bytes = stride * sizeClass->blocksPerChunk;
        auto* chunk = static_cast<uint8_t*>(std::malloc(kChunkHeader + bytes));
        if (!chunk)
            return nullptr;
        Link(chunk) = m_chunks;
        m_chunks = chunk;
        m_bytesTaken += bytes;
        uint8_t* blocks = chunk + kChunkHeader;
        for (uint32_t index = 0; index < sizeClass->blocksPerChunk; ++index)
        {
            uint8_t* block = blocks + index * stride;
            Link(block) = index + 1 < sizeClass->blocksPerChunk ? block + stride : nullptr;
        }
        sizeClass->firstFree = blocks;
    }
    void* block = sizeClass->firstFree;
    sizeClass->firstFree = Link(block);
    // The link lived in the block; a reused block reads as freed memory throughout.
    std::memset(block, kFreedFill, sizeof(void*));
    return block;
}

void CBlockPool::Free(void* block, size_t size)
{
    if (!block)
        return;
    std::lock_guard hold(m_lock);
    SizeClass* sizeClass = FindClass(size, false);
    if (!sizeClass)
        return;
    std::memset(block, kFreedFill, StoredSize(size));
    Link(block) = sizeClass->firstFree;
    sizeClass->firstFree = block;
}

uint64_t CBlockPool::BytesTaken()
{
    std::lock_guard hold(m_lock);
    return m_bytesTaken;
}

namespace
{
CBlockPool& SharedPool()
{
    static CBlockPool pool;
    return pool;
}
} // namespace

void* PoolAlloc(size_t size)
{
    return SharedPool().Alloc(size);
}

void PoolFree(void* block, size_t size)
{
    SharedPool().Free(block, size);
}
