// Kernels for a source of class 24: bytes blue, green, red, without alpha.

#include "core/CoreBlitKernels.h"
#include "core/CoreBlitLoop.h"
#include "core/CoreMaskBits.h"

namespace
{
// Cuts each byte to its top 5 bits without rounding: 255 gives 31 and 7 gives 0. Bit 15 stays
// clear, and the bytes run blue, green, red.
uint32_t To555(const uint8_t* s)
{
    return uint32_t(s[2] >> 3) << 10 | uint32_t(s[1] >> 3) << 5 | uint32_t(s[0] >> 3);
}
} // namespace

CORE_BLIT_KERNEL(Blt24To32)
{
    return CoreBlitLoop<3, 4>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              { CoreStore32(dp, CoreLoad24(sp) | 0xFF000000u); });
}

CORE_BLIT_KERNEL(Blt24To555)
{
    // The masks are read before CoreBlitLoop runs, so null has to be caught here.
    if (!source || !dest)
        return false;
    // Narrowed by the formats' masks, computed once per call.
    const CCorePixelFormat& from = source->GetRequestedFormat();
    const CCorePixelFormat& to = dest->GetRequestedFormat();
    // The number of low bits each channel loses, worked out from red alone and used for all three:
    // 8 bits down to 5 gives 3. This relies on the channels of each format being equally wide.
    const uint32_t n = CountMaskBits(from.redMask) - CountMaskBits(to.redMask);
    // Bits that do not fit must go before the shift, or they would land in the channel below.
    // Without its low 3 bits 0xFF0000 is 0xF80000.
    const uint32_t masks[3] = {DropMaskLowBits(from.redMask, n), DropMaskLowBits(from.greenMask, n),
                               DropMaskLowBits(from.blueMask, n)};
    // Moving 0xF80000, lowest bit 19, onto 0x7C00, lowest bit 10, takes a right shift of 9.
    const int32_t shifts[3] = {MaskShiftDifference(masks[0], to.redMask),
                               MaskShiftDifference(masks[1], to.greenMask),
                               MaskShiftDifference(masks[2], to.blueMask)};
    return CoreBlitLoop<3, 2>(source, dest, sourceRect, destRect,
                              [&](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad24(sp);
                                  const uint32_t word = CoreShiftRight(s & masks[0], shifts[0]) |
                                                        CoreShiftRight(s & masks[1], shifts[1]) |
                                                        CoreShiftRight(s & masks[2], shifts[2]);
                                  CoreStore16(dp, word & 0x7FFF);
                              });
}

// Green keeps 6 bits, the others 5. Red 8, green 4 and blue 8 each give the smallest step, 0x0821.
CORE_BLIT_KERNEL(Blt24To565)
{
    return CoreBlitLoop<3, 2>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  CoreStore16(dp, uint32_t(sp[2] >> 3) << 11 |
                                                      uint32_t(sp[1] >> 2) << 5 |
                                                      uint32_t(sp[0] >> 3));
                              });
}

// The source has no alpha, so the alpha byte is 255.
CORE_BLIT_KERNEL(Blt24To24A)
{
    return CoreBlitLoop<3, 3>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              { CoreStore24(dp, To555(sp) | 0xFF0000u); });
}
