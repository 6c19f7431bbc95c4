#pragma once

#include <cstdint>

// The engine's random-number generator: a lagged subtractive generator over 55 words. Every
// user steps it the same way and reduces the value as it needs.
class CSubtractiveRng
{
public:
    CSubtractiveRng() { Seed(0); }
    explicit CSubtractiveRng(uint32_t seed) { Seed(seed); }

    void Seed(uint32_t seed);
    uint32_t Next();

private:
    uint32_t m_table[55];
    uint32_t m_i;
    uint32_t m_j;
};
