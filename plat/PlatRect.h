#pragma once

#include <cstdint>

// The plain records that windows, the display and movies share: a rectangle (right and bottom
// exclusive) and a pixel format.

struct CPlatRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Bit count (only its low byte is read), then the red, green, blue and alpha masks.
struct CPlatPixelFormat
{
    uint32_t bitDepth = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
};
