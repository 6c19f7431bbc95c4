// A palette as a resource: a PAL1 entry is exactly the 1024 entry bytes, entry 0 first.

#include "core/CoreCrc32.h"
#include "core/CorePalette.h"
#include "core/CoreResourceFile.h"

#include <cstring>

bool CCorePalette::Load(CCoreFile* file)
{
    // Read into a local buffer first, so a short read leaves the entries, checksum and display
    // palette as they were.
    uint8_t entries[sizeof m_entries];
    if (!file || file->Read(entries, 1, sizeof entries) != sizeof entries)
        return false;
    std::memcpy(m_entries, entries, sizeof m_entries);
    m_checksum = ComputeCrc32(m_entries, sizeof m_entries, 0xFFFFFFFF);
    UpdateDisplayPalette();
    return true;
}

bool CCorePalette::Save(CCoreFile* file)
{
    return file && file->Write(m_entries, 1, sizeof m_entries) == sizeof m_entries;
}

bool CCorePalette::LoadFromResource(CCoreResourceFile* file, int32_t index)
{
    // LoadResource seeks to the entry and calls Load on this object; it returns the same pointer
    // on success and null on failure, hence the comparison.
    return file && file->LoadResource(index, this) == this;
}

bool CCorePalette::SaveToResource(CCoreResourceFile* file)
{
    return file && file->SaveResource(this);
}
