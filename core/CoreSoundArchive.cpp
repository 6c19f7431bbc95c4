/*
 * Reads the sound archive's header, table entries and sample data on demand, without keeping any
 * of the table in memory. Open records the file size, and ReadAt, through which the header, table
 * and data are read, checks each range against it. ReadEntry must succeed before its entry is used
 * for ReadData.
 */
#include "core/CoreSoundArchive.h"

#include "core/CoreDebug.h"

#include "plat/PlatFile.h"

#include <cstring>
#include <string>

namespace
{
// Builds the value from little-endian bytes whatever the host's byte order or the pointer's
// alignment: 10 01 00 00 in hex gives 0x110, or 272.
uint32_t Read32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void Damaged(const char* what)
{
    CoreDebugPrint2(what, "CCoreSoundArchive");
}
} // namespace

bool CCoreSoundArchive::Open(const char* path)
{
    // Closing first means that a failed Open leaves no archive open, not the previous one.
    Close();
    if (!path || !*path)
        return false;
    std::string found = PlatNativePath(path);
    if (!PlatFindPath(found) || !m_file.Open(found, PLAT_FILE_READ, PLAT_OPEN_EXISTING))
        return false;
    const uint32_t size = m_file.Seek(0, PLAT_SEEK_END);
    if (size == PLAT_INVALID_POSITION)
    {
        m_file.Close();
        return false;
    }
    m_fileSize = size;
    return true;
}

void CCoreSoundArchive::Close()
{
    m_file.Close();
    m_fileSize = 0;
}

bool CCoreSoundArchive::ReadAt(uint64_t offset, void* buffer, uint32_t size)
{
    // The 64-bit sum cannot wrap: offset 0xFFFFFFF0 plus 0x20 bytes is 0x100000010 and is refused,
    // where 32 bits would give 0x10.
    if (!IsOpen() || offset + size > m_fileSize)
        return false;
    return m_file.Seek(static_cast<int32_t>(offset), PLAT_SEEK_BEGIN) == offset &&
           m_file.Read(buffer, size) == size;
}

bool CCoreSoundArchive::ReadEntryCount(uint32_t* count)
{
    uint8_t header[CORE_SOUND_ARCHIVE_HEADER_BYTES];
    if (!ReadAt(0, header, sizeof header))
        return false;
    const uint32_t entries = Read32(header + 16);
    // Three entries, for instance, need 32 + 3 x 272 = 848 bytes.
    if (CORE_SOUND_ARCHIVE_HEADER_BYTES + uint64_t{entries} * CORE_SOUND_ARCHIVE_ENTRY_BYTES >
        m_fileSize)
    {
        Damaged("the table of sounds runs past the end of the file");
        return false;
    }
    *count = entries;
    return true;
}

bool CCoreSoundArchive::ReadEntry(uint32_t index, CCoreSoundArchiveEntry* entry)
{
    uint32_t count;
    if (!ReadEntryCount(&count) || index >= count)
        return false;
    uint8_t raw[CORE_SOUND_ARCHIVE_ENTRY_BYTES];
    if (!ReadAt(CORE_SOUND_ARCHIVE_HEADER_BYTES + uint64_t{index} * CORE_SOUND_ARCHIVE_ENTRY_BYTES,
                raw, sizeof raw))
        return false;
    // Callers run strlen on the name, so a terminator must lie within its 256 bytes.
    if (!std::memchr(raw, 0, CORE_SOUND_NAME_BYTES))
    {
        Damaged("a sound's name has no end");
        return false;
    }
    std::memcpy(entry->name, raw, CORE_SOUND_NAME_BYTES);
    entry->kind = Read32(raw + 256);
    entry->location = Read32(raw + 260);
    entry->size = Read32(raw + 264);
    entry->offset = Read32(raw + 268);
    // Only a sample's offset and size describe data in this file. The entry is already filled in
    // when this check fails, so callers must go by the result.
    if (entry->kind == CORE_SOUND_KIND_SAMPLE && uint64_t{entry->offset} + entry->size > m_fileSize)
    {
        Damaged("a sound's data runs past the end of the file");
        return false;
    }
    return true;
}

bool CCoreSoundArchive::ReadData(const CCoreSoundArchiveEntry& entry, void* buffer)
{
    // The entry comes from the caller, so its range is checked again here; the buffer must hold
    // entry.size bytes.
    if (uint64_t{entry.offset} + entry.size > m_fileSize)
    {
        Damaged("a sound's data runs past the end of the file");
        return false;
    }
    return ReadAt(entry.offset, buffer, entry.size);
}
