// Kernels for a source of class 32: bytes blue, green, red, alpha. Alpha sources are
// premultiplied, so their colour is added to the scaled destination unscaled.

#include "core/CoreBlitKernels.h"
#include "core/CoreBlitLoop.h"
#include "core/CoreMaskBits.h"

#include <algorithm>

namespace
{
uint32_t Red(uint32_t s)
{
    return (s >> 16) & 0xFF;
}
uint32_t Green(uint32_t s)
{
    return (s >> 8) & 0xFF;
}
uint32_t Blue(uint32_t s)
{
    return s & 0xFF;
}
// The shift leaves just the top byte, so no mask is needed.
uint32_t Alpha(uint32_t s)
{
    return s >> 24;
}

// Drops the low 3 bits of each channel: white gives 0x7FFF. Bit 15 stays clear, and callers add
// alpha where the destination holds it.
uint32_t To555(uint32_t s)
{
    return (Red(s) >> 3) << 10 | (Green(s) >> 3) << 5 | Blue(s) >> 3;
}

// Green keeps 6 bits. Red 255, green 128 and blue 0 give 31, 32 and 0, which is 0xFC00.
uint32_t To565(uint32_t s)
{
    return (Red(s) >> 3) << 11 | (Green(s) >> 2) << 5 | Blue(s) >> 3;
}

// (d AND m) times inv, divided by 256, plus the converted source channel, cut to m.
uint32_t BlendChannel(uint32_t d, uint32_t converted, uint32_t mask, uint32_t inv)
{
    return ((((d & mask) * inv) >> 8) + (converted & mask)) & mask;
}
} // namespace

// Blends in floating point, unlike the other kernels here, which scale with integers and a shift
// by 8.
CORE_BLIT_KERNEL(AlphaBlt32To32)
{
    // About 1/255, so alpha 0 to 255 maps to 0 to 1. Alpha 255 must reach 1.0 to take the copying
    // branch below.
    constexpr float scale = 0.003921569f;
    return CoreBlitLoop<4, 4>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad32(sp);
                                  const uint32_t a = Alpha(s);
                                  const float f = float(a) * scale;
                                  if (f == 0.0f)
                                      return;
                                  if (f >= 1.0f)
                                  {
                                      CoreStore32(dp, s);
                                      return;
                                  }
                                  const uint32_t d = CoreLoad32(dp);
                                  const float keep = 1.0f - f;
                                  uint32_t result = 0;
                                  // Each channel is blended where it lies in the pixel, without
                                  // shifting it down; the final mask cuts off the fraction that
                                  // falls below it. For blue 201 under alpha 51 with a source blue
                                  // of 20, 201 * 0.8 + 20 = 180.8 is stored as 180.
                                  for (const uint32_t mask : {0x0000FFu, 0x00FF00u, 0xFF0000u})
                                  {
                                      const float value = float(d & mask) * keep + float(s & mask);
                                      result |= uint32_t(value) & mask;
                                  }
                                  // Alpha is not in the mask list: it is the sum of both alphas,
                                  // held at 255 so that it cannot overflow the byte.
                                  result |= std::min<uint32_t>(255, Alpha(d) + a) << 24;
                                  CoreStore32(dp, result);
                              });
}

// The first three bytes have the same order on both sides, so they are copied and alpha is
// dropped.
CORE_BLIT_KERNEL(Blt32To24)
{
    return CoreBlitLoop<4, 3>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  dp[0] = sp[0];
                                  dp[1] = sp[1];
                                  dp[2] = sp[2];
                              });
}

CORE_BLIT_KERNEL(AlphaBlt32To24)
{
    return CoreBlitLoop<4, 3>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t a = sp[3];
                                  // Alpha 0 skips the pixel, even if its colour bytes are not
                                  // zero.
                                  if (a == 0)
                                      return;
                                  if (a == 255)
                                  {
                                      dp[0] = sp[0];
                                      dp[1] = sp[1];
                                      dp[2] = sp[2];
                                      return;
                                  }
                                  // Each destination byte keeps inv / 256 of its value: 200 under
                                  // alpha 128 gives 99, and a source byte of 64 makes 163. While
                                  // no source byte exceeds its alpha, as premultiplied colour
                                  // ensures, the sum cannot pass 255.
                                  const uint32_t inv = 255 - a;
                                  for (int i = 0; i < 3; ++i)
                                      dp[i] = uint8_t(((dp[i] * inv) >> 8) + sp[i]);
                              });
}

CORE_BLIT_KERNEL(Blt32To555)
{
    return CoreBlitLoop<4, 2>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad32(sp);
                                  // The whole pixel is compared, not just its alpha. From alpha 33
                                  // up the bit is always set; at alpha 32 it is set only if some
                                  // colour bit is on, since 0x20000000 itself does not pass.
                                  CoreStore16(dp, To555(s) | (s > 0x20000000u ? 0x8000u : 0u));
                              });
}

CORE_BLIT_KERNEL(AlphaBlt32To555)
{
    // The formats are read before CoreBlitLoop runs, so null is caught here.
    if (!source || !dest)
        return false;
    // The channel positions come from the two formats' masks, once per call.
    const CCorePixelFormat& from = source->GetRequestedFormat();
    const CCorePixelFormat& to = dest->GetRequestedFormat();
    // Bits to drop per channel, measured on red and applied to all three: 8 bits against 5 gives
    // 3.
    const uint32_t n = CountMaskBits(from.redMask) - CountMaskBits(to.redMask);
    const uint32_t sourceMasks[3] = {DropMaskLowBits(from.redMask, n),
                                     DropMaskLowBits(from.greenMask, n),
                                     DropMaskLowBits(from.blueMask, n)};
    // Same order as sourceMasks, red, green, blue, because the loops below pair the two arrays by
    // index.
    const uint32_t destMasks[3] = {to.redMask, to.greenMask, to.blueMask};
    int32_t shifts[3];
    for (int c = 0; c < 3; ++c)
        shifts[c] = MaskShiftDifference(sourceMasks[c], destMasks[c]);
    return CoreBlitLoop<4, 2>(
        source, dest, sourceRect, destRect,
        [&](const uint8_t* sp, uint8_t* dp)
        {
            const uint32_t s = CoreLoad32(sp);
            const uint32_t a = Alpha(s);
            if (a == 0)
                return;
            // The source channels, already moved to their places in the destination word. Both the
            // opaque and the blended path use them.
            uint32_t converted[3];
            for (int c = 0; c < 3; ++c)
                converted[c] = CoreShiftRight(s & sourceMasks[c], shifts[c]);
            if (a == 255)
            {
                // With alpha 255 nothing of the destination remains, so it is not even read.
                CoreStore16(dp, converted[0] | converted[1] | converted[2] | 0x8000u);
                return;
            }
            const uint32_t d = CoreLoad16(dp);
            const uint32_t inv = 255 - a;
            // Starts with the alpha bit on: each pixel drawn at all becomes opaque, while one
            // skipped for alpha 0 keeps the bit it had.
            uint32_t result = 0x8000;
            // For a destination red of 31 under alpha 128, 0x7C00 * 127 / 256 is 0x3D84; adding a
            // source red of 15, 0x3C00, gives 0x7984. The mask then removes the bits left below
            // the channel, and red is 30.
            for (int c = 0; c < 3; ++c)
                result |= ((((d & destMasks[c]) * inv) >> 8) + converted[c]) & destMasks[c];
            CoreStore16(dp, result);
        });
}

// The masks are fixed here, since the 565 layout is written into To565 and the blend. The
// destination has no alpha to update.
CORE_BLIT_KERNEL(AlphaBlt32To565)
{
    return CoreBlitLoop<4, 2>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad32(sp);
                                  const uint32_t a = Alpha(s);
                                  if (a == 0)
                                      return;
                                  const uint32_t converted = To565(s);
                                  if (a == 255)
                                  {
                                      CoreStore16(dp, converted);
                                      return;
                                  }
                                  const uint32_t d = CoreLoad16(dp);
                                  const uint32_t inv = 255 - a;
                                  // Each channel is blended and cut to its mask on its own, so a
                                  // carry cannot reach its neighbour. A destination green of 63
                                  // under alpha 128 scales to 31, and a source green of 32 brings
                                  // it back to 63.
                                  CoreStore16(dp, BlendChannel(d, converted, 0xF800, inv) |
                                                      BlendChannel(d, converted, 0x07E0, inv) |
                                                      BlendChannel(d, converted, 0x001F, inv));
                              });
}

// Ignores alpha and overwrites each pixel, including those with alpha 0.
CORE_BLIT_KERNEL(Blt32To565)
{
    return CoreBlitLoop<4, 2>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              { CoreStore16(dp, To565(CoreLoad32(sp))); });
}

// Blends colour at 8 bits although only 5 are stored, so the low bits of the source byte still
// count in the sum.
CORE_BLIT_KERNEL(AlphaBlt32To24A)
{
    return CoreBlitLoop<4, 3>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad32(sp);
                                  const uint32_t a = Alpha(s);
                                  if (a == 0)
                                      return;
                                  if (a == 255)
                                  {
                                      // Colour and alpha byte are both replaced; the word's bit 15
                                      // becomes 0.
                                      CoreStore24(dp, To555(s) | 0xFF0000u);
                                      return;
                                  }
                                  const uint32_t d = CoreLoad24(dp);
                                  const uint32_t inv = 255 - a;
                                  // Each channel at 8 bits: d's 5 bits widened, scaled, plus the
                                  // source byte; the top 5 bits of the sum, wrapping within the
                                  // channel.
                                  const auto channel = [&](uint32_t d5, uint32_t s8)
                                  { return (((d5 * 8 * inv) >> 8) + s8) >> 3 & 0x1F; };
                                  // Bit 15 of the destination's word is not part of the colour and
                                  // is carried over. A channel of 20 widens to 160, scales under
                                  // alpha 128 to 79, and with a source byte of 64 makes 143,
                                  // stored as 17.
                                  const uint32_t word = (d & 0x8000) |
                                                        channel((d >> 10) & 0x1F, Red(s)) << 10 |
                                                        channel((d >> 5) & 0x1F, Green(s)) << 5 |
                                                        channel(d & 0x1F, Blue(s));
                                  // The old alpha sits above the 16-bit word. The sum is held at
                                  // 255 so that it fits in the single byte stored for it.
                                  const uint32_t alpha = std::min<uint32_t>(255, (d >> 16) + a);
                                  CoreStore24(dp, word | alpha << 16);
                              });
}

// Overwrites colour and alpha in each pixel. The colour is cut to 5 bits per channel, but alpha
// keeps all 8.
CORE_BLIT_KERNEL(Blt32To24A)
{
    return CoreBlitLoop<4, 3>(source, dest, sourceRect, destRect,
                              [](const uint8_t* sp, uint8_t* dp)
                              {
                                  const uint32_t s = CoreLoad32(sp);
                                  CoreStore24(dp, To555(s) | Alpha(s) << 16);
                              });
}
