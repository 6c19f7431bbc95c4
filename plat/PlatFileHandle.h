#pragma once

#include <cstdint>
#include <string>

enum EPlatFileAccess : int32_t
{
    PLAT_FILE_READ = 1,
    PLAT_FILE_WRITE = 2,
    PLAT_FILE_READ_WRITE = 3,
};

enum EPlatFileCreation : int32_t
{
    PLAT_OPEN_EXISTING, // fail when missing
    PLAT_OPEN_ALWAYS,   // open, or create when missing
    PLAT_CREATE_ALWAYS, // create, or truncate when present
};

enum EPlatSeekOrigin : uint32_t
{
    PLAT_SEEK_BEGIN = 0,
    PLAT_SEEK_CURRENT = 1,
    PLAT_SEEK_END = 2,
};

constexpr uint32_t PLAT_INVALID_POSITION = 0xFFFFFFFF;

// One open file, opened the way the system's own file calls open it: folders do not open as
// files, and reads and writes deliver everything asked unless the file ends or fails.
class CPlatFileHandle
{
public:
    CPlatFileHandle() = default;
    ~CPlatFileHandle();
    CPlatFileHandle(const CPlatFileHandle&) = delete;
    CPlatFileHandle& operator=(const CPlatFileHandle&) = delete;

    // The path is used as given (see PlatFindPath for finding it).
    bool Open(const std::string& path, EPlatFileAccess access, EPlatFileCreation creation);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    uint32_t Read(void* buffer, uint32_t size);
    uint32_t Write(const void* buffer, uint32_t size);

    // The new position from the start, or PLAT_INVALID_POSITION (also beyond 4 GiB).
    uint32_t Seek(int32_t offset, EPlatSeekOrigin origin);
    // What was written reaches the disk before this returns.
    bool Flush();
    // The file ends at size (bytes past it are dropped).
    bool Truncate(uint32_t size);

    // A read-only view of the whole file; null for an empty file or on failure.
    const void* Map();
    void Unmap();

private:
    int m_fd = -1;
    void* m_view = nullptr;
    size_t m_viewSize = 0;
};
