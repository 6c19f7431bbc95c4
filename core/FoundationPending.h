#pragma once

// Stop-gap declarations of foundation services this branch needs before the foundation lands.
// Removed when the foundation is merged.

#include <cstdint>

uint32_t CountMaskBits(uint32_t mask);
uint32_t DropMaskLowBits(uint32_t mask, uint32_t n);
int32_t MaskShiftDifference(uint32_t a, uint32_t b);
uint32_t CountLeadingZeros(uint32_t x);
int32_t MaskTopDifference(uint32_t a, uint32_t b);
void CoreDebugPrint2(const char* text, const char* where);
void CoreDebugPrint(const char* text, ...);
