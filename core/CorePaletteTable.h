#pragma once

#include "core/CorePalette.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCoreSurface;

// Every palette that 8-bit graphics use, registered once and shared by content; a surface names
// its palette by its index here.
class CCorePaletteTable
{
public:
    // The index of the palette with this checksum, adding one made of the entries when none has
    // it; 0 for null entries.
    int32_t AddPalette(uint32_t checksum, const uint8_t* entries);
    // Null for a negative index or one past the end.
    CCorePalette* GetPalette(int32_t index) const;
    uint32_t GetCount() const { return uint32_t(m_palettes.size()); }
    uint32_t GetCapacity() const { return m_capacity; }

private:
    // Palettes are handed out by address, so each lives in a block of its own.
    std::vector<std::unique_ptr<CCorePalette>> m_palettes;
    uint32_t m_capacity = 0;
};

CCorePaletteTable& CorePaletteTable();
// The palette named by the surface's palette index, or null.
CCorePalette* GetSurfacePalette(const CCoreSurface* surface);
