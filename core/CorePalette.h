#pragma once

#include "core/CoreResource.h"

#include <cstdint>
#include <memory>

class CPlatDisplayPalette;

// 256 entries of four bytes. The display reads an entry as {red, green, blue, flags}; the blit
// kernels read the same bytes as {blue, green, red, alpha}. A flags byte of 0 marks a colour
// transparent for the 8-bit transparency test.
class CCorePalette : public CCoreResource
{
public:
    // A grey ramp: entry i is {i, i, i, 255}.
    CCorePalette();
    CCorePalette(const CCorePalette&) = delete;
    CCorePalette& operator=(const CCorePalette&) = delete;
    ~CCorePalette() override;

    bool LoadFromResource(CCoreResourceFile* file, int32_t index) override;
    bool Load(CCoreFile* file) override;
    bool SaveToResource(CCoreResourceFile* file) override;
    bool Save(CCoreFile* file) override;
    bool IsValid() override { return true; }

    void Copy(const CCorePalette& other);
    // Copies count entries from the start and recomputes the checksum over all of them.
    uint32_t SetEntries(const uint8_t* entries, uint32_t unused, uint32_t count);

    uint32_t GetChecksum() const { return m_checksum; }
    const uint8_t* GetEntries() const { return m_entries; }
    const CPlatDisplayPalette* GetDisplayPalette() const { return m_displayPalette.get(); }

private:
    // Gives the display its copy of the entries, once a display exists.
    void UpdateDisplayPalette();

    uint32_t m_checksum = 0xFFFFFFFF;
    uint8_t m_entries[1024];
    std::unique_ptr<CPlatDisplayPalette> m_displayPalette;
};
