#pragma once

#include "plat/PlatDisplay.h"

#include <cstdint>

// Bit depth (only its low byte is read), then the red, green, blue and alpha masks.
using CCorePixelFormat = CPlatPixelFormat;

// Whole bytes per pixel; a remainder of bits counts as one more byte.
inline uint32_t CoreBytesPerPixel(uint32_t bitDepth)
{
    return PlatBytesPerPixel(bitDepth);
}

inline bool operator==(const CCorePixelFormat& a, const CCorePixelFormat& b)
{
    return a.bitDepth == b.bitDepth && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask && a.alphaMask == b.alphaMask;
}
