/*
 * Keeps a palette's bytes, their checksum and the display's copy in step. SetEntries changes only
 * the bytes and the checksum; Copy also refreshes the display palette.
 */
#include "core/CorePalette.h"

#include "core/CoreCrc32.h"
#include "core/CoreDirectDraw.h"

#include <algorithm>
#include <cstring>

CCorePalette::CCorePalette() : CCoreResource(CORE_RESOURCE_PAL1)
{
    for (uint32_t i = 0; i < 256; ++i)
    {
        m_entries[4 * i] = m_entries[4 * i + 1] = m_entries[4 * i + 2] = uint8_t(i);
        m_entries[4 * i + 3] = 255;
    }
}

// Defined here because the header only forward-declares the display palette, and unique_ptr needs
// the complete type to delete it.
CCorePalette::~CCorePalette() = default;

void CCorePalette::UpdateDisplayPalette()
{
    if (m_displayPalette)
        m_displayPalette->SetEntries(0, 256, m_entries);
    else if (g_pDirectDraw)
        g_pDirectDraw->CreatePalette(m_entries, &m_displayPalette);
}

void CCorePalette::Copy(const CCorePalette& other)
{
    std::memcpy(m_entries, other.m_entries, sizeof m_entries);
    m_checksum = other.m_checksum;
    UpdateDisplayPalette();
}

uint32_t CCorePalette::SetEntries(const uint8_t* entries, uint32_t, uint32_t count)
{
    if (entries)
        std::memcpy(m_entries, entries, 4 * size_t(std::min<uint32_t>(count, 256)));
    // Covers all 1024 bytes, including entries beyond count that kept their old values.
    m_checksum = ComputeCrc32(m_entries, sizeof m_entries, 0xFFFFFFFF);
    return m_checksum;
}
