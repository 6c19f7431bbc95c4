// Kernels for a source of class 24A: a 555 colour word followed by an alpha byte.

#include "core/CoreBlitKernels.h"
#include "core/CoreBlitLoop.h"

#include <algorithm>

namespace
{
// Bit 15 comes along with the colour; callers that must not have it mask it off or overwrite it.
uint32_t Word(uint32_t s)
{
    return s & 0xFFFF;
}

// Needs no mask, because a pixel loaded from three bytes has nothing above bit 23.
uint32_t AlphaByte(uint32_t s)
{
    return s >> 16;
}

// The 5-bit channels times 8, as bytes blue, green, red.
uint32_t Widen(uint32_t s)
{
    return ((s >> 10) & 0x1F) * 8 << 16 | ((s >> 5) & 0x1F) * 8 << 8 | (s & 0x1F) * 8;
}

// The colour masks drop bit 15, and green's sixth, lowest bit is zero.
uint32_t To565(uint32_t s)
{
    return (s & 0x7C00) << 1 | (s & 0x03E0) << 1 | (s & 0x001F);
}

// Each channel of d scaled and masked on its own; the source is then added as one number, so a
// carry runs on into the next channel.
uint32_t ScalePacked(uint32_t d, uint32_t inv, uint32_t m0, uint32_t m1, uint32_t m2)
{
    return (((d & m0) * inv) >> 8 & m0) + (((d & m1) * inv) >> 8 & m1) +
           (((d & m2) * inv) >> 8 & m2);
}
} // namespace

// Alpha is carried over whole, so nothing is lost but the empty low 3 bits of each channel.
CORE_BLIT_KERNEL(Blt24ATo32)
{
    return CoreBlitLoop<3, 4>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad24(sp);
                                  CoreStore32(dp, Widen(s) | AlphaByte(s) << 24);
                              });
}

// Copies the colour as stored, whatever the alpha; a transparent pixel overwrites the destination
// as well.
CORE_BLIT_KERNEL(Blt24ATo24)
{
    return CoreBlitLoop<3, 3>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              { CoreStore24(dp, Widen(CoreLoad24(sp))); });
}

CORE_BLIT_KERNEL(Blt24ATo565)
{
    return CoreBlitLoop<3, 2>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              { CoreStore16(dp, To565(CoreLoad24(sp))); });
}

CORE_BLIT_KERNEL(Blt24ATo555)
{
    return CoreBlitLoop<3, 2>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad24(sp);
                                  CoreStore16(dp, (s & 0x7FFF) | (AlphaByte(s) & 1) << 15);
                              });
}

CORE_BLIT_KERNEL(AlphaBlt24ATo32)
{
    return CoreBlitLoop<3, 4>(
        source, dest, sourceRect, destRect,
        [](const uint8_t* sp, uint8_t* dp)
        {
            const uint32_t s = CoreLoad24(sp);
            const uint32_t a = AlphaByte(s);
            if (a == 0)
                return;
            const uint32_t d = CoreLoad32(dp);
            const uint32_t destAlpha = d >> 24;
            // An opaque source, or a destination with alpha 0, takes the source pixel with its own
            // alpha; none of the old colour is mixed in.
            if (a == 255 || destAlpha == 0)
            {
                CoreStore32(dp, Widen(s) | a << 24);
                return;
            }
            // Between 1 and 254 here, so even red in place, 0xFF0000 times 254, still fits in 32
            // bits. The product is divided by 256: a destination byte of 200 under alpha 128
            // becomes 200 * 127 / 256 = 99 before the source is added.
            const uint32_t inv = 255 - a;
            // A carry out of red is dropped: the alpha byte is set on its own.
            const uint32_t colour =
                (ScalePacked(d, inv, 0xFF0000, 0x00FF00, 0x0000FF) + Widen(s)) & 0xFFFFFF;
            // The alphas add up and stop at 255: 200 and 100 give 255, which keeps the sum inside
            // its byte.
            CoreStore32(dp, colour | std::min<uint32_t>(255, destAlpha + a) << 24);
        });
}

CORE_BLIT_KERNEL(AlphaBlt24ATo24)
{
    return CoreBlitLoop<3, 3>(
        source, dest, sourceRect, destRect,
        [](const uint8_t* sp, uint8_t* dp)
        {
            const uint32_t s = CoreLoad24(sp);
            const uint32_t a = AlphaByte(s);
            if (a == 0)
                return;
            if (a == 255)
            {
                CoreStore24(dp, Widen(s));
                return;
            }
            const uint32_t inv = 255 - a;
            // At 5-bit precision; each byte keeps its low 3 bits.
            const uint32_t channels[3] = {s & 0x1F, (s >> 5) & 0x1F, (s >> 10) & 0x1F};
            for (int i = 0; i < 3; ++i)
            {
                // A byte of 200 is 25 at 5 bits; under alpha 128 it scales to 25 * 127 / 256 = 12,
                // and a source channel of 10 makes 22, stored as 176. A sum above 31 wraps within
                // its own byte.
                const uint32_t value = (((uint32_t(dp[i]) >> 3) * inv >> 8) + channels[i]) & 0x1F;
                dp[i] = uint8_t(value << 3 | (dp[i] & 7));
            }
        });
}

CORE_BLIT_KERNEL(AlphaBlt24ATo555)
{
    return CoreBlitLoop<3, 2>(
        source, dest, sourceRect, destRect,
        [](const uint8_t* sp, uint8_t* dp)
        {
            const uint32_t s = CoreLoad24(sp);
            const uint32_t a = AlphaByte(s);
            // The destination has only one alpha bit, so alpha is split into bands: up to 32 draws
            // nothing, 33 to 127 blends, and 128 or more replaces the pixel.
            if (a <= 32)
                return;
            if (a >= 128)
            {
                CoreStore16(dp, Word(s) | 0x8000);
                return;
            }
            const uint32_t d = CoreLoad16(dp);
            // The masks leave out the destination's bit 15, and it is set again afterwards, so a
            // blended pixel ends up opaque. Under alpha 64 a full red of 31 scales to 31 * 191 /
            // 256 = 23 before the source is added.
            CoreStore16(dp, (ScalePacked(d, 255 - a, 0x7C00, 0x03E0, 0x001F) + Word(s)) | 0x8000);
        });
}

CORE_BLIT_KERNEL(AlphaBlt24ATo565)
{
    return CoreBlitLoop<3, 2>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad24(sp);
                                  const uint32_t a = AlphaByte(s);
                                  // The same lower limit as for 555, but only alpha 255 replaces
                                  // the pixel here; 33 to 254 blend.
                                  if (a <= 32)
                                      return;
                                  if (a == 255)
                                  {
                                      CoreStore16(dp, To565(s));
                                      return;
                                  }
                                  const uint32_t d = CoreLoad16(dp);
                                  // The destination is scaled with the 565 masks, so the source
                                  // has to be brought to 565 before it is added.
                                  CoreStore16(dp, ScalePacked(d, 255 - a, 0xF800, 0x07E0, 0x001F) +
                                                      To565(s));
                              });
}
