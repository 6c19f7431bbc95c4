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

// Whether the format is 16 bits a pixel with exactly these colour masks and no alpha: the movie
// objects choose their copy between 5-6-5 and 5-5-5 by it.
inline bool CoreIs16BitFormat(const CCorePixelFormat& format, uint32_t redMask, uint32_t greenMask,
                              uint32_t blueMask)
{
    return (format.bitDepth & 0xFF) == 16 && format.redMask == redMask &&
           format.greenMask == greenMask && format.blueMask == blueMask && format.alphaMask == 0;
}
