#include "core/FoundationPending.h"

#include <cstdio>

uint32_t CountMaskBits(uint32_t mask)
{
    return uint32_t(__builtin_popcount(mask));
}

static uint32_t LowestBit(uint32_t mask)
{
    return mask ? uint32_t(__builtin_ctz(mask)) : 0;
}

uint32_t DropMaskLowBits(uint32_t mask, uint32_t n)
{
    const uint32_t s = LowestBit(mask);
    return ((mask >> (s & 31)) >> (n & 31)) << ((s + n) & 31);
}

int32_t MaskShiftDifference(uint32_t a, uint32_t b)
{
    return int32_t(LowestBit(a)) - int32_t(LowestBit(b));
}

uint32_t CountLeadingZeros(uint32_t x)
{
    return x ? uint32_t(__builtin_clz(x)) : 0;
}

int32_t MaskTopDifference(uint32_t a, uint32_t b)
{
    return int32_t(CountLeadingZeros(a)) - int32_t(CountLeadingZeros(b));
}

void CoreDebugPrint2(const char* text, const char* where)
{
    std::fprintf(stderr, "%s - %s\n\n", where, text);
}

void CoreDebugPrint(const char* text, ...)
{
    std::fprintf(stderr, "%s\n", text);
}
