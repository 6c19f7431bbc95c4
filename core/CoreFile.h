#pragma once

#include "core/CoreAlloc.h"

#include "plat/PlatFileHandle.h"

#include <cstdint>

// Open modes: 0 read (must exist); 1 write, truncated or created; 2 and 3 write, opened or
// created; 4 read and write (must exist); 5 read and write, truncated or created.
enum ECoreFileMode : int32_t
{
    CORE_FILE_READ = 0,
    CORE_FILE_WRITE_NEW = 1,
    CORE_FILE_WRITE = 2,
    CORE_FILE_WRITE_OPEN = 3,
    CORE_FILE_READ_WRITE = 4,
    CORE_FILE_READ_WRITE_NEW = 5,
};

constexpr uint32_t CORE_FILE_CHUNK = 16384;
constexpr uint32_t CORE_FILE_INVALID_POSITION = 0xFFFFFFFF;

// Raw file access with an optional read-only mapping. Names may use "\" and are found
// exactly, else ignoring case. With an application object, reads go in chunks with the
// sound serviced around each, so that music keeps playing while large files load.
class CCoreFile : public CCoreAllocated
{
public:
    CCoreFile() = default;
    CCoreFile(const CCoreFile&) = delete;
    CCoreFile& operator=(const CCoreFile&) = delete;
    virtual ~CCoreFile();

    virtual bool Open(const char* name, int32_t mode);
    virtual void Close();
    // origin 0 start, 1 current, 2 end; the new position or CORE_FILE_INVALID_POSITION.
    virtual uint32_t Seek(int32_t offset, uint32_t origin);
    // size x count bytes; a request that does not fit 32 bits reads and writes nothing.
    virtual uint32_t Read(void* buffer, uint32_t size, uint32_t count);
    virtual uint32_t Write(const void* buffer, uint32_t size, uint32_t count);
    virtual const void* Map();
    virtual void Unmap();

    bool IsOpen() const { return m_file.IsOpen(); }

private:
    CPlatFileHandle m_file;
};
