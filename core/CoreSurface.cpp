/*
 * Scans a locked surface pixel by pixel to find the box of its visible pixels or to test whether
 * its alpha is solid. The scans share one pattern: Lock gives the first pixel or null, rows are
 * stepped by m_pitch and pixels by GetBytesPerPixel, and Unlock follows before the result is
 * handed back. Masks come from the requested format, and the boxes have an exclusive right and
 * bottom edge.
 */
#include "core/CoreSurface.h"

#include <algorithm>
#include <cstring>

uint32_t CoreReadPixel(const uint8_t* pixel, uint32_t bytesPerPixel)
{
    uint32_t value = 0;
    // The limit of 4 keeps the shift below 32 bits. The bytes 34 12 (hex) read as 0x1234.
    for (uint32_t i = 0; i < bytesPerPixel && i < 4; ++i)
        value |= uint32_t(pixel[i]) << (8 * i);
    return value;
}

void CoreWritePixel(uint8_t* pixel, uint32_t bytesPerPixel, uint32_t value)
{
    for (uint32_t i = 0; i < bytesPerPixel && i < 4; ++i)
        pixel[i] = uint8_t(value >> (8 * i));
}

// The scans read exactly one pixel's bytes, never a whole word past the end of a row.
bool CCoreSurface::GetOpaqueBounds(CCoreRect* out)
{
    const CCorePixelFormat& format = m_requestedFormat;
    const uint32_t mask =
        format.alphaMask ? format.alphaMask : (format.redMask | format.greenMask | format.blueMask);
    const uint8_t* pixels = Lock(nullptr, 0);
    if (!pixels)
        return false;
    const uint32_t bytes = GetBytesPerPixel();
    // right starts at -1 and stays there when no pixel matches, which is what the test after the
    // scan looks for. A single match at (3, 2) gives {3, 2, 4, 3}.
    int64_t left = m_width, top = m_height, right = -1, bottom = -1;
    for (uint32_t y = 0; y < m_height; ++y)
    {
        const uint8_t* pixel = pixels + size_t(y) * m_pitch;
        for (uint32_t x = 0; x < m_width; ++x, pixel += bytes)
            if (CoreReadPixel(pixel, bytes) & mask)
            {
                left = std::min<int64_t>(left, x);
                right = std::max<int64_t>(right, x);
                top = std::min<int64_t>(top, y);
                bottom = std::max<int64_t>(bottom, y);
            }
    }
    Unlock(nullptr);
    if (right < 0)
        return false;
    *out = {int32_t(left), int32_t(top), int32_t(right + 1), int32_t(bottom + 1)};
    return true;
}

void CCoreSurface::GetColourKeyBounds(CCoreRect* out, uint8_t key)
{
    // These starting values survive when the lock fails or when the key fills the surface, so the
    // caller then gets an inverted box whose left is greater than its right.
    int64_t left = 16777215, top = 16777215, right = 0, bottom = 0;
    const uint8_t* pixels = Lock(nullptr, 0);
    if (pixels)
    {
        const uint32_t bytes = GetBytesPerPixel();
        for (uint32_t y = 0; y < m_height; ++y)
        {
            const uint8_t* pixel = pixels + size_t(y) * m_pitch;
            for (uint32_t x = 0; x < m_width; ++x, pixel += bytes)
                if (*pixel != key)
                {
                    left = std::min<int64_t>(left, x);
                    top = std::min<int64_t>(top, y);
                    right = std::max<int64_t>(right, int64_t(x) + 1);
                    bottom = std::max<int64_t>(bottom, int64_t(y) + 1);
                }
        }
        Unlock(nullptr);
    }
    *out = {int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
}

bool CCoreSurface::IsFullyOpaque()
{
    const uint8_t* pixels = Lock(nullptr, 0);
    if (!pixels)
        return false;
    const uint32_t mask = m_requestedFormat.alphaMask;
    const uint32_t bytes = GetBytesPerPixel();
    bool opaque = true;
    // Without an alpha mask the scan is skipped and the surface counts as opaque.
    for (uint32_t y = 0; y < m_height && opaque && mask; ++y)
    {
        const uint8_t* pixel = pixels + size_t(y) * m_pitch;
        for (uint32_t x = 0; x < m_width; ++x, pixel += bytes)
            if ((CoreReadPixel(pixel, bytes) & mask) != mask)
            {
                opaque = false;
                break;
            }
    }
    Unlock(nullptr);
    return opaque;
}
