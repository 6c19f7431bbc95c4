/*
 * Gathers the colours of 565 pictures into palettes, then makes 8-bit copies that refer to them.
 * Add must have run for every picture before a palette is filled for the file, because a later
 * picture can still add colours to an earlier palette. Indices already given out never change.
 */
#include "tools/gra/GraSharedPalettes.h"

#include "core/CoreDXSurface.h"

#include <set>
#include <stdexcept>

namespace
{
constexpr size_t kMostColours = 255;

// Counting stops after the row that passes the limit, so a result above 255 means only "too many",
// not the exact number.
std::set<uint16_t> ColoursOf(CCoreGraphic& graphic)
{
    CCoreSurface* surface = graphic.GetSurface();
    std::set<uint16_t> colours;
    const uint8_t* pixels = surface->Lock(nullptr, 0);
    if (!pixels)
        throw std::runtime_error("cannot read a picture's pixels");
    for (uint32_t y = 0; y < surface->GetHeight() && colours.size() <= kMostColours; ++y)
    {
        const uint8_t* row = pixels + size_t(y) * surface->GetPitch();
        for (uint32_t x = 0; x < surface->GetWidth(); ++x)
            colours.insert(uint16_t(row[2 * x] | row[2 * x + 1] << 8));
    }
    surface->Unlock(nullptr);
    return colours;
}
} // namespace

int32_t CGraSharedPalettes::Add(CCoreGraphic& graphic)
{
    const std::set<uint16_t> colours = ColoursOf(graphic);
    if (colours.size() > kMostColours)
        return -1;
    // The first palette with room wins; the step past the end adds an empty one, which fits any
    // picture that got this far. With 200 colours in a palette, a picture of 100 that shares 50
    // fits (250), but one that shares 40 moves on (260).
    for (size_t p = 0; p <= m_palettes.size(); ++p)
    {
        if (p == m_palettes.size())
            m_palettes.emplace_back();
        std::map<uint16_t, uint8_t>& palette = m_palettes[p];
        size_t added = 0;
        for (const uint16_t colour : colours)
            added += palette.count(colour) ? 0 : 1;
        if (palette.size() + added > kMostColours)
            continue;
        // A colour already present keeps its index. The size is taken before the insertion, so new
        // colours get 1, 2 and so on up to 255.
        for (const uint16_t colour : colours)
            palette.try_emplace(colour, uint8_t(palette.size() + 1));
        return int32_t(p);
    }
    return -1;
}

void CGraSharedPalettes::FillPalette(int32_t palette, CCorePalette* out) const
{
    uint8_t entries[1024] = {};
    for (const auto& [colour, index] : m_palettes[size_t(palette)])
    {
        uint8_t* entry = entries + 4 * size_t(index);
        // Bytes are blue, green, red, alpha. Pure red 0xF800 becomes 0, 0, 248, 255, since the low
        // bits are left at zero.
        entry[0] = uint8_t((colour & 0x1F) * 8);
        entry[1] = uint8_t(((colour >> 5) & 0x3F) * 4);
        entry[2] = uint8_t(((colour >> 11) & 0x1F) * 8);
        entry[3] = 0xFF;
    }
    out->SetEntries(entries, 0, 256);
}

std::unique_ptr<CCoreGraphic> CGraSharedPalettes::Indexed(CCoreGraphic& graphic, int32_t palette,
                                                          int32_t paletteEntry) const
{
    const std::map<uint16_t, uint8_t>& indices = m_palettes[size_t(palette)];
    CCoreSurface* from = graphic.GetSurface();
    const uint32_t width = from->GetWidth(), height = from->GetHeight();
    const CCorePixelFormat eight{8, 0, 0, 0, 0};
    CCoreDXSurface to;
    if (!to.Initialize(width, height, &eight))
        throw std::runtime_error("cannot create an 8-bit surface");
    const uint8_t* in = from->Lock(nullptr, 0);
    uint8_t* out = to.Lock(nullptr, 0);
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = in + size_t(y) * from->GetPitch();
        for (uint32_t x = 0; x < width; ++x)
            out[size_t(y) * to.GetPitch() + x] =
                indices.at(uint16_t(row[2 * x] | row[2 * x + 1] << 8));
    }
    from->Unlock(nullptr);
    to.Unlock(nullptr);
    // The entry number reaches the result only through this surface, so it is set before the copy
    // is made.
    to.SetPaletteIndex(paletteEntry);
    auto indexed = std::make_unique<CCoreGraphic>();
    const CCoreRect all{0, 0, int32_t(width), int32_t(height)};
    if (!indexed->CreateFromGraphic(&to, &all, nullptr))
        throw std::runtime_error("cannot copy an 8-bit graphic");
    return indexed;
}
