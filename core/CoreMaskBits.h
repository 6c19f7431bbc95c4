#pragma once

#include <cstdint>

// Bit arithmetic on pixel-format masks. A zero mask has its lowest set bit at position 0.
uint32_t CountMaskBits(uint32_t mask);
// The mask's field with its n lowest bits cleared: ((mask >> s) >> n) << (s + n), s the
// position of the lowest set bit, shift counts modulo 32.
uint32_t DropMaskLowBits(uint32_t mask, uint32_t n);
int32_t MaskShiftDifference(uint32_t a, uint32_t b);
// 0 for 0.
uint32_t CountLeadingZeros(uint32_t x);
int32_t MaskTopDifference(uint32_t a, uint32_t b);
