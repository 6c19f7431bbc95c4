#pragma once

#include "core/CoreAlloc.h"

#include "plat/PlatFileHandle.h"

#include <cstdint>

constexpr uint32_t CORE_SOUND_ARCHIVE_HEADER_BYTES = 32;
constexpr uint32_t CORE_SOUND_ARCHIVE_ENTRY_BYTES = 272;
constexpr uint32_t CORE_SOUND_NAME_BYTES = 256;

// Entry kinds: a sample whose WAVE image lies in the archive; anything else is a stream read
// from a file of its own.
constexpr uint32_t CORE_SOUND_KIND_SAMPLE = 0;
constexpr uint32_t CORE_SOUND_KIND_STREAM = 1;

// One entry of the archive's table as stored: name, kind, stream location code, and for
// samples the size and offset of the WAVE image.
struct CCoreSoundArchiveEntry
{
    char name[CORE_SOUND_NAME_BYTES];
    uint32_t kind;
    uint32_t location;
    uint32_t size;
    uint32_t offset;
};

// The sound archive file: a 32-byte header whose entry count is at byte 16, the table of
// 272-byte entries from byte 32, then the samples' WAVE images. The engine reads it without
// servicing the sound between chunks, since a sound's end may start another read of it.
// A table, an entry or an image that does not lie within the file is refused.
class CCoreSoundArchive : public CCoreAllocated
{
public:
    CCoreSoundArchive() = default;
    CCoreSoundArchive(const CCoreSoundArchive&) = delete;
    CCoreSoundArchive& operator=(const CCoreSoundArchive&) = delete;
    ~CCoreSoundArchive() = default;

    // The path may use "\" and is found ignoring case.
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return m_file.IsOpen(); }

    bool ReadEntryCount(uint32_t* count);
    // Refuses an index beyond the table, a name without its terminator and a sample whose data
    // does not lie within the file.
    bool ReadEntry(uint32_t index, CCoreSoundArchiveEntry* entry);
    // entry.size bytes into the buffer.
    bool ReadData(const CCoreSoundArchiveEntry& entry, void* buffer);

private:
    bool ReadAt(uint64_t offset, void* buffer, uint32_t size);

    CPlatFileHandle m_file;
    uint32_t m_fileSize = 0;
};
