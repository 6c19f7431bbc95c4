// Kernels for 8-bit sources: palette indices, index 0 never drawn. Palette entries are read as
// bytes blue, green, red, alpha. Both 16-bit kernels write the 555 layout.

#include "core/CoreBlitKernels.h"
#include "core/CoreBlitLoop.h"
#include "core/CorePalette.h"
#include "core/CorePaletteTable.h"

#include <algorithm>

namespace
{
// Draws palette-indexed pixels onto 32, 24 and 16-bit surfaces by looking each index up in the
// source's palette. Each kernel first calls PaletteOf, which needs a non-null source and yields
// null when the surface has no palette; the kernel then returns false before a surface is locked.
// CoreBlitLoop checks the sizes, locks both surfaces and calls the kernel's lambda once per pixel.
// The palette must hold 256 entries of four bytes, since index 255 reads bytes 1020 to 1023.
const uint8_t* PaletteOf(const CCoreSurface* source)
{
    const CCorePalette* palette = GetSurfacePalette(source);
    return palette ? palette->GetEntries() : nullptr;
}
} // namespace

CORE_BLIT_KERNEL(Blt8To32)
{
    const uint8_t* palette = source && dest ? PaletteOf(source) : nullptr;
    if (!palette)
        return false;
    return CoreBlitLoop<1, 4>(source, dest, sourceRect, destRect,
                              [&](const uint8_t* sp, uint8_t* dp)
                              {
                                  // The alpha byte is copied but not consulted, so an entry with
                                  // alpha 0 is still drawn.
                                  if (*sp)
                                      std::memcpy(dp, palette + 4 * *sp, 4);
                              });
}

CORE_BLIT_KERNEL(AlphaBlt8To32)
{
    const uint8_t* palette = source && dest ? PaletteOf(source) : nullptr;
    if (!palette)
        return false;
    return CoreBlitLoop<1, 4>(source, dest, sourceRect, destRect,
                              [&](const uint8_t* sp, uint8_t* dp)
                              {
                                  if (!*sp)
                                      return;
                                  const uint8_t* entry = palette + 4 * *sp;
                                  const uint32_t a = entry[3];
                                  // Needed for exactness too: the blend below would turn a
                                  // destination byte of 200 into 200 * 255 >> 8 = 199.
                                  if (a == 0)
                                      return;
                                  if (a == 255)
                                  {
                                      std::memcpy(dp, entry, 4);
                                      return;
                                  }
                                  // The entry's colour is added unscaled, so it must already be
                                  // multiplied by its alpha, or the sum can pass 255 and wrap in
                                  // the cast. With a = 128, a destination byte of 200 and an entry
                                  // byte of 64 give (200 * 127 >> 8) + 64 = 163.
                                  const uint32_t inv = 255 - a;
                                  for (int i = 0; i < 3; ++i)
                                      dp[i] = uint8_t(((dp[i] * inv) >> 8) + entry[i]);
                                  dp[3] = uint8_t(std::min<uint32_t>(255, dp[3] + a));
                              });
}

CORE_BLIT_KERNEL(Blt8To24)
{
    const uint8_t* palette = source && dest ? PaletteOf(source) : nullptr;
    if (!palette)
        return false;
    return CoreBlitLoop<1, 3>(source, dest, sourceRect, destRect,
                              [&](const uint8_t* sp, uint8_t* dp)
                              {
                                  // A fourth byte would spill into the next pixel, or past the end
                                  // of the row.
                                  if (*sp)
                                      std::memcpy(dp, palette + 4 * *sp, 3);
                              });
}

CORE_BLIT_KERNEL(Blt8To16)
{
    const uint8_t* palette = source && dest ? PaletteOf(source) : nullptr;
    if (!palette)
        return false;
    // Converting the palette up front leaves one lookup per pixel. Blue 255, green 128, red 8 and
    // alpha 255 pack to 0x861F.
    uint16_t table[256];
    for (int i = 0; i < 256; ++i)
    {
        const uint8_t* entry = palette + 4 * i;
        table[i] = uint16_t((entry[3] & 0x80) << 8 | (entry[2] >> 3) << 10 | (entry[1] >> 3) << 5 |
                            entry[0] >> 3);
    }
    return CoreBlitLoop<1, 2>(source, dest, sourceRect, destRect,
                              [&](const uint8_t* sp, uint8_t* dp)
                              {
                                  if (*sp)
                                      CoreStore16(dp, table[*sp]);
                              });
}

CORE_BLIT_KERNEL(AlphaBlt8To16)
{
    const uint8_t* palette = source && dest ? PaletteOf(source) : nullptr;
    if (!palette)
        return false;
    return CoreBlitLoop<1, 2>(source, dest, sourceRect, destRect,
                              [&](const uint8_t* sp, uint8_t* dp)
                              {
                                  if (!*sp)
                                      return;
                                  const uint8_t* entry = palette + 4 * *sp;
                                  const uint32_t a = entry[3];
                                  if (a == 0)
                                      return;
                                  const uint32_t d = CoreLoad16(dp);
                                  // From alpha 128 up the top bit is set; below that the
                                  // destination keeps its own.
                                  const uint32_t top = a >= 128 ? 0x8000u : (d & 0x8000);
                                  if (a == 255)
                                  {
                                      CoreStore16(dp, top | uint32_t(entry[2] >> 3) << 10 |
                                                          uint32_t(entry[1] >> 3) << 5 |
                                                          uint32_t(entry[0] >> 3));
                                      return;
                                  }
                                  const uint32_t inv = 255 - a;
                                  // Blends at 8-bit scale, then drops back to five bits. With inv
                                  // = 127, d5 = 31 and e = 100 the sum is (248 * 127 >> 8) + 100 =
                                  // 223, stored as 27. The mask keeps an oversized sum out of the
                                  // neighbouring channel.
                                  const auto channel = [&](uint32_t d5, uint32_t e)
                                  { return ((((d5 * 8) * inv >> 8) + e) >> 3) & 0x1F; };
                                  CoreStore16(dp, top | channel((d >> 10) & 0x1F, entry[2]) << 10 |
                                                      channel((d >> 5) & 0x1F, entry[1]) << 5 |
                                                      channel(d & 0x1F, entry[0]));
                              });
}
