/*
 * Measures and trims the bit fields of colour masks, so that channels of different pixel formats
 * can be compared.
 */
#include "core/CoreMaskBits.h"

#include <bit>

namespace
{
uint32_t LowestSetBit(uint32_t mask)
{
    return mask ? static_cast<uint32_t>(std::countr_zero(mask)) : 0;
}
} // namespace

uint32_t CountMaskBits(uint32_t mask)
{
    return static_cast<uint32_t>(std::popcount(mask));
}

uint32_t DropMaskLowBits(uint32_t mask, uint32_t n)
{
    const uint32_t s = LowestSetBit(mask);
    // For mask 0xF800 and n = 3, s is 11: the field 0x1F becomes 3, and shifting by 14 gives
    // 0xC000.
    return ((mask >> s) >> (n & 31)) << ((s + n) & 31);
}

int32_t MaskShiftDifference(uint32_t a, uint32_t b)
{
    return static_cast<int32_t>(LowestSetBit(a)) - static_cast<int32_t>(LowestSetBit(b));
}

uint32_t CountLeadingZeros(uint32_t x)
{
    return x ? static_cast<uint32_t>(std::countl_zero(x)) : 0;
}

int32_t MaskTopDifference(uint32_t a, uint32_t b)
{
    return static_cast<int32_t>(CountLeadingZeros(a)) - static_cast<int32_t>(CountLeadingZeros(b));
}
