// Kernels for 16-bit sources: 565 without alpha, and 555 whose bit 15 is a 1-bit alpha.
// Widening puts a channel into the top bits of the wider one; bits are never replicated.

#include "core/CoreBlitKernels.h"
#include "core/CoreBlitLoop.h"
#include "core/CoreMaskBits.h"

namespace
{
// Puts red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. White, 0xFFFF, becomes 0xF8FCF8
// and not 0xFFFFFF, because the low bits stay zero.
uint32_t Widen565(uint32_t s)
{
    return ((s >> 11) & 0x1F) * 8 << 16 | ((s >> 5) & 0x3F) * 4 << 8 | (s & 0x1F) * 8;
}

// Green loses its lowest bit by the shift of 6 instead of 5: 0x07E0 becomes 0x03E0, and 0x0020
// becomes 0. Bit 15 is left clear for the callers to set.
uint32_t Narrow565To555(uint32_t s)
{
    return ((s >> 11) & 0x1F) << 10 | ((s >> 6) & 0x1F) << 5 | (s & 0x1F);
}

// Red and green move up one bit and blue stays. The masks drop the alpha bit, and green's new
// lowest bit is zero, so 0x7FFF becomes 0xFFDF.
uint32_t Widen555To565(uint32_t s)
{
    return (s & 0x7C00) << 1 | (s & 0x03E0) << 1 | (s & 0x001F);
}

// The shifts that move each channel of a 555 source to the top of the destination's channel.
struct CWidening
{
    uint32_t sourceMasks[3];
    int32_t shifts[3];

    // Reads the masks once, so that each pixel costs only masking and shifting. Lining up red
    // 0x7C00, top bit 14, with 0xFF0000, top bit 23, takes a shift of 9. Both surfaces are
    // dereferenced, so callers must rule out null first.
    CWidening(const CCoreSurface* source, const CCoreSurface* dest)
    {
        const CCorePixelFormat& from = source->GetRequestedFormat();
        const CCorePixelFormat& to = dest->GetRequestedFormat();
        sourceMasks[0] = from.redMask;
        sourceMasks[1] = from.greenMask;
        sourceMasks[2] = from.blueMask;
        shifts[0] = MaskTopDifference(from.redMask, to.redMask);
        shifts[1] = MaskTopDifference(from.greenMask, to.greenMask);
        shifts[2] = MaskTopDifference(from.blueMask, to.blueMask);
    }

    // Yields colour only; the callers look at bit 15 themselves.
    uint32_t operator()(uint32_t s) const
    {
        return CoreShiftLeft(s & sourceMasks[0], shifts[0]) |
               CoreShiftLeft(s & sourceMasks[1], shifts[1]) |
               CoreShiftLeft(s & sourceMasks[2], shifts[2]);
    }
};
} // namespace

// The source has no alpha, so each pixel is written with alpha 255.
CORE_BLIT_KERNEL(Blt565To32)
{
    return CoreBlitLoop<2, 4>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              { CoreStore32(dp, Widen565(CoreLoad16(sp)) | 0xFF000000u); });
}

CORE_BLIT_KERNEL(Blt565To24)
{
    return CoreBlitLoop<2, 3>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              { CoreStore24(dp, Widen565(CoreLoad16(sp))); });
}

// A 24A pixel is a 555 word in the low 16 bits with alpha above it; 0xFF0000 makes it opaque.
CORE_BLIT_KERNEL(Blt565To24A)
{
    return CoreBlitLoop<2, 3>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              { CoreStore24(dp, Narrow565To555(CoreLoad16(sp)) | 0xFF0000u); });
}

// Bit 15 is the alpha bit of 555, set here because 565 pixels count as opaque.
CORE_BLIT_KERNEL(Blt565To555)
{
    return CoreBlitLoop<2, 2>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              { CoreStore16(dp, Narrow565To555(CoreLoad16(sp)) | 0x8000u); });
}

CORE_BLIT_KERNEL(Blt555To32)
{
    // Tested here because CWidening reads both formats before CoreBlitLoop is reached.
    if (!source || !dest)
        return false;
    const CWidening widen(source, dest);
    return CoreBlitLoop<2, 4>(source, dest, sourceRect, destRect,
                              [&](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad16(sp);
                                  // The one alpha bit becomes 0 or 255. The colour is stored even
                                  // when the pixel is transparent.
                                  CoreStore32(dp, widen(s) | ((s & 0x8000) ? 0xFF000000u : 0u));
                              });
}

CORE_BLIT_KERNEL(Blt555To24)
{
    if (!source || !dest)
        return false;
    const CWidening widen(source, dest);
    return CoreBlitLoop<2, 3>(source, dest, sourceRect, destRect,
                              [&](const uint8_t* sp, uint8_t* dp)
                              { CoreStore24(dp, widen(CoreLoad16(sp))); });
}

// Both sides hold the same 555 colour, so only the alpha bit moves: 0xFFFF becomes 0xFF7FFF, and
// 0x7FFF stays 0x007FFF.
CORE_BLIT_KERNEL(Blt555To24A)
{
    return CoreBlitLoop<2, 3>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad16(sp);
                                  CoreStore24(dp, (s & 0x7FFF) | ((s & 0x8000) ? 0xFF0000u : 0u));
                              });
}

// Alpha is ignored: transparent pixels overwrite the destination too, unlike in AlphaBlt555To565.
CORE_BLIT_KERNEL(Blt555To565)
{
    return CoreBlitLoop<2, 2>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              { CoreStore16(dp, Widen555To565(CoreLoad16(sp))); });
}

// With a 1-bit alpha there is nothing to mix: a pixel either replaces the destination or leaves it
// alone.
CORE_BLIT_KERNEL(AlphaBlt555To32)
{
    if (!source || !dest)
        return false;
    const CWidening widen(source, dest);
    // Taken from the destination's format, so that a written pixel is opaque there; a format whose
    // mask is zero gets no extra bits.
    const uint32_t alpha = dest->GetRequestedFormat().alphaMask;
    return CoreBlitLoop<2, 4>(source, dest, sourceRect, destRect,
                              [&](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad16(sp);
                                  if (s & 0x8000)
                                      CoreStore32(dp, widen(s) | alpha);
                              });
}

CORE_BLIT_KERNEL(AlphaBlt555To24)
{
    if (!source || !dest)
        return false;
    const CWidening widen(source, dest);
    return CoreBlitLoop<2, 3>(source, dest, sourceRect, destRect,
                              [&](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad16(sp);
                                  if (s & 0x8000)
                                      CoreStore24(dp, widen(s));
                              });
}

// Written pixels get alpha 255; skipped ones keep the destination's colour and alpha.
CORE_BLIT_KERNEL(AlphaBlt555To24A)
{
    return CoreBlitLoop<2, 3>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad16(sp);
                                  if (s & 0x8000)
                                      CoreStore24(dp, (s & 0x7FFF) | 0xFF0000u);
                              });
}

CORE_BLIT_KERNEL(AlphaBlt555To565)
{
    return CoreBlitLoop<2, 2>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad16(sp);
                                  // A transparent pixel stores the destination's own word again,
                                  // which leaves it as it was.
                                  CoreStore16(dp, (s & 0x8000) ? Widen555To565(s) : CoreLoad16(dp));
                              });
}
