#pragma once

// The loop every blit kernel shares: sizes checked, both surfaces locked, the rule applied to
// each pixel of the rectangle, both unlocked. Rows start one pitch below the previous one.

#include "core/CoreBlitter.h"
#include "core/CoreSurface.h"

#include <cstdint>
#include <cstring>

inline uint32_t CoreLoad16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline uint32_t CoreLoad24(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

inline uint32_t CoreLoad32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void CoreStore16(uint8_t* p, uint32_t v)
{
    const uint16_t w = uint16_t(v);
    std::memcpy(p, &w, 2);
}

// Exactly three bytes: a wider store would run past the last pixel of a row.
inline void CoreStore24(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
}

inline void CoreStore32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// Shift counts are taken modulo 32, as the processor does.
inline uint32_t CoreShiftRight(uint32_t v, int32_t n)
{
    return v >> (uint32_t(n) & 31);
}

inline uint32_t CoreShiftLeft(uint32_t v, int32_t n)
{
    return v << (uint32_t(n) & 31);
}

template <uint32_t SourceBytes, uint32_t DestBytes, class Rule>
bool CoreBlitLoop(CCoreSurface* source, CCoreSurface* dest, const CCoreRect* sourceRect,
                  const CCoreRect* destRect, Rule rule)
{
    if (!source || !dest)
        return false;
    int32_t width, height, destWidth, destHeight;
    GetBltSizes(sourceRect, &width, &height, source, destRect, &destWidth, &destHeight, dest);
    if (width != destWidth || height != destHeight)
        return false;
    const uint8_t* from = source->Lock(sourceRect, 0);
    if (!from)
        return false;
    uint8_t* to = dest->Lock(destRect, 0);
    if (!to)
    {
        source->Unlock(sourceRect);
        return false;
    }
    // Copies the pixel stores cannot alias, so that the loop bounds stay in registers.
    const int32_t rows = height, columns = width;
    const size_t sourcePitch = source->GetPitch();
    const size_t destPitch = dest->GetPitch();
    // The rows of the two surfaces never overlap (a surface cannot be locked twice), which
    // lets the compiler keep pixels in registers.
    for (int32_t y = 0; y < rows; ++y)
    {
        const uint8_t* __restrict s = from + size_t(y) * sourcePitch;
        uint8_t* __restrict d = to + size_t(y) * destPitch;
        for (int32_t x = 0; x < columns; ++x)
            rule(s + size_t(x) * SourceBytes, d + size_t(x) * DestBytes);
    }
    source->Unlock(sourceRect);
    dest->Unlock(destRect);
    return true;
}
