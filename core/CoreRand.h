#pragma once

#include "core/CoreAlloc.h"

#include <cstdint>

// Numbers from the run-time's process-wide generator: every instance draws from one sequence.
class CCoreRand : public CCoreAllocated
{
public:
    // With seedNow the generator is seeded with the millisecond time.
    explicit CCoreRand(bool seedNow);
    virtual ~CCoreRand() = default;

    virtual void Reset();
    // A seed with all bits set seeds with the millisecond time.
    virtual void Seed(uint32_t seed);
    virtual void Skip(int32_t n);
    // 0..n.
    virtual uint32_t Next(uint32_t n);
    // low..high; low when high is below low.
    virtual int32_t NextInRange(int32_t low, int32_t high);

    uint32_t GetDrawCount() const { return m_drawCount; }

private:
    uint32_t m_drawCount = 0;
};
