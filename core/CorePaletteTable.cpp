/*
 * Registers palettes by checksum and hands out indices that stay valid, since palettes are only
 * ever appended. Surfaces reach their palette through the single process-wide table.
 */
#include "core/CorePaletteTable.h"

#include "core/CoreSurface.h"

#include <algorithm>

int32_t CCorePaletteTable::AddPalette(uint32_t checksum, const uint8_t* entries)
{
    if (!entries)
        return 0;
    // The stored checksum is the one SetEntries computes, so sharing works when callers pass the
    // CRC of all 1024 bytes.
    for (size_t i = 0; i < m_palettes.size(); ++i)
        if (m_palettes[i]->GetChecksum() == checksum)
            return int32_t(i);
    CCorePalette temporary;
    temporary.SetEntries(entries, 0, 256);
    const uint32_t needed = uint32_t(m_palettes.size()) + 1;
    // Grows by an eighth, but by at least 4 and at most 1024: 0 becomes 4, 64 becomes 72.
    if (needed > m_capacity)
        m_capacity = std::max(needed, m_capacity + std::clamp(m_capacity / 8, 4u, 1024u));
    auto palette = std::unique_ptr<CCorePalette>(new CCorePalette);
    if (!palette)
        return 0;
    // Copy, unlike SetEntries, also updates the display palette.
    palette->Copy(temporary);
    m_palettes.push_back(std::move(palette));
    return int32_t(m_palettes.size() - 1);
}

CCorePalette* CCorePaletteTable::GetPalette(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_palettes.size())
        return nullptr;
    return m_palettes[size_t(index)].get();
}

CCorePaletteTable& CorePaletteTable()
{
    static CCorePaletteTable table;
    return table;
}

CCorePalette* GetSurfacePalette(const CCoreSurface* surface)
{
    return surface ? CorePaletteTable().GetPalette(surface->GetPaletteIndex()) : nullptr;
}
