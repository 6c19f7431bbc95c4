#pragma once

#include "core/CoreGraphic.h"
#include "core/CorePalette.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Opaque 565 pictures of at most 255 colours kept in 8 bits, a byte a pixel instead of two. Each
// palette entry holds its 565 colour widened exactly as the blitter widens 565 onto a 32-bit
// surface, so a picture drawn into a 32-bit layer (as every menu picture is) shows the same
// pixels. Index 0 is never used: the blitter skips it and the hit tests take it as transparent.
// Pictures share a palette while their colours fit in one, so a file holds few palettes.
class CGraSharedPalettes
{
public:
    // The palette that takes the colours of graphic, a 565 picture without alpha; -1 when it has
    // more than 255 colours.
    int32_t Add(CCoreGraphic& graphic);
    size_t GetCount() const { return m_palettes.size(); }

    // The colours of palette, widened, at their indices.
    void FillPalette(int32_t palette, CCorePalette* out) const;
    // The 8-bit copy of graphic in palette, which the file holds at entry paletteEntry.
    std::unique_ptr<CCoreGraphic> Indexed(CCoreGraphic& graphic, int32_t palette,
                                          int32_t paletteEntry) const;

private:
    // Each palette's colours with their indices, 1 to 255.
    std::vector<std::map<uint16_t, uint8_t>> m_palettes;
};
