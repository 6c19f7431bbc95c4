/*
 * Wraps std::rand and std::srand, so seeding through one instance changes the numbers that the
 * others draw next.
 */
#include "core/CoreRand.h"

#include "plat/PlatClock.h"

#include <cstdlib>

CCoreRand::CCoreRand(bool seedNow)
{
    if (seedNow)
        std::srand(PlatTickCount());
}

void CCoreRand::Reset()
{
    // Clears the count only; the generator goes on from where it was.
    m_drawCount = 0;
}

void CCoreRand::Seed(uint32_t seed)
{
    m_drawCount = 0;
    std::srand(seed == 0xFFFFFFFF ? PlatTickCount() : seed);
}

void CCoreRand::Skip(int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        Next(1);
    m_drawCount += static_cast<uint32_t>(n);
}

uint32_t CCoreRand::Next(uint32_t n)
{
    const uint32_t value = static_cast<uint32_t>(std::rand());
    // Every value is in range for the widest n, whose n + 1 would wrap to 0.
    return n == 0xFFFFFFFF ? value : value % (n + 1);
}

int32_t CCoreRand::NextInRange(int32_t low, int32_t high)
{
    if (high < low)
        return low;
    // Computed in 64 bits, since the full int32 range has 2^32 values. For -5..5 the span is 11,
    // and a remainder of 0..10 moves to -5..5.
    const int64_t span = int64_t{high} - low + 1;
    return static_cast<int32_t>(std::rand() % span + low);
}
