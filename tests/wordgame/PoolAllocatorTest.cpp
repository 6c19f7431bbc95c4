/*
 * Checks a block pool that serves a limited number of block sizes and hands freed blocks out
 * again, both on pools of its own and through the shared PoolAlloc and PoolFree.
 */
#include "wordgame/PoolAllocator.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <vector>

TEST(BlockPool, RefusesTinyBlocksAndASeventeenthSize)
{
    CBlockPool pool;
    EXPECT_EQ(pool.Alloc(3), nullptr);
    // Sizes 4 to 19 use up all sixteen places, so 20 is refused, while 4 already has its place and
    // is still served.
    for (size_t size = 4; size < 20; ++size)
        EXPECT_NE(pool.Alloc(size), nullptr) << size;
    EXPECT_EQ(pool.Alloc(20), nullptr);
    EXPECT_NE(pool.Alloc(4), nullptr);
}

TEST(BlockPool, FreedBlockIsHandedOutAgainFilledWithFD)
{
    CBlockPool pool;
    void* block = pool.Alloc(4);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x11, 4);
    pool.Free(block, 4);
    void* again = pool.Alloc(4);
    EXPECT_EQ(again, block);
    const auto* bytes = static_cast<const uint8_t*>(again);
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(bytes[index], 0xFD);
}

TEST(BlockPool, BlocksAreDistinctAlignedAndSpanChunks)
{
    CBlockPool pool;
    std::set<void*> seen;
    for (int index = 0; index < 600; ++index)
    {
        void* block = pool.Alloc(12);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void*), 0u);
        std::memset(block, index, 12);
        EXPECT_TRUE(seen.insert(block).second);
    }
    // 600 blocks need three chunks of 256, and each 12-byte block takes 16 bytes.
    EXPECT_EQ(pool.BytesTaken(), 3u * 256u * 16u);
}

TEST(BlockPool, SharedPoolServesPoolAllocAndPoolFree)
{
    void* block = PoolAlloc(40);
    ASSERT_NE(block, nullptr);
    PoolFree(block, 40);
    EXPECT_EQ(PoolAlloc(40), block);
}
