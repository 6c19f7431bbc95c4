/*
 * Opens, reads, writes and maps one file through a platform file handle. A mode number is turned
 * into an access and a creation rule, and the name is matched to what is on disk. Reads also call
 * the application object's services, so other subsystem code can run in the middle of a load.
 */
#include "core/CoreFile.h"

#include "core/CoreApplicationServices.h"

#include "plat/PlatFile.h"

#include <string>

namespace
{
// The file as found on disk; for a file still to be made, its folder as found on disk.
std::string Resolve(const char* name, bool mustExist)
{
    std::string path = PlatNativePath(name);
    std::string found = path;
    if (PlatFindPath(found))
        return found;
    // An empty path tells Open that a file which has to exist was not found.
    if (mustExist)
        return std::string();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return path;
    // The slash stays with the file name: "Save/new.dat" with "save" on disk becomes
    // "save/new.dat".
    std::string folder = path.substr(0, slash);
    return PlatFindPath(folder) ? folder + path.substr(slash) : path;
}

bool RequestSize(uint32_t size, uint32_t count, uint32_t* total)
{
    // The product is formed in 64 bits: 65536 x 65536 gives 2^32, which would wrap to 0 in 32
    // bits.
    const uint64_t bytes = uint64_t{size} * count;
    if (bytes > UINT32_MAX)
        return false;
    *total = static_cast<uint32_t>(bytes);
    return true;
}
} // namespace

CCoreFile::~CCoreFile()
{
    m_file.Close();
}

bool CCoreFile::Open(const char* name, int32_t mode)
{
    // The earlier file is closed even when the new name or mode is then refused.
    m_file.Close();
    if (!name || !*name)
        return false;
    EPlatFileAccess access;
    EPlatFileCreation creation;
    switch (mode)
    {
    case CORE_FILE_READ:
        access = PLAT_FILE_READ;
        creation = PLAT_OPEN_EXISTING;
        break;
    case CORE_FILE_WRITE_NEW:
        access = PLAT_FILE_WRITE;
        creation = PLAT_CREATE_ALWAYS;
        break;
    case CORE_FILE_WRITE:
    case CORE_FILE_WRITE_OPEN:
        access = PLAT_FILE_WRITE;
        creation = PLAT_OPEN_ALWAYS;
        break;
    case CORE_FILE_READ_WRITE:
        access = PLAT_FILE_READ_WRITE;
        creation = PLAT_OPEN_EXISTING;
        break;
    case CORE_FILE_READ_WRITE_NEW:
        access = PLAT_FILE_READ_WRITE;
        creation = PLAT_CREATE_ALWAYS;
        break;
    default:
        return false;
    }
    const std::string path = Resolve(name, creation == PLAT_OPEN_EXISTING);
    return !path.empty() && m_file.Open(path, access, creation);
}

void CCoreFile::Close()
{
    // The mapping is dropped before the handle it came from is closed.
    Unmap();
    m_file.Close();
}

uint32_t CCoreFile::Seek(int32_t offset, uint32_t origin)
{
    // Checked before the cast, so that no value above the last origin reaches the handle.
    if (origin > PLAT_SEEK_END)
        return CORE_FILE_INVALID_POSITION;
    return m_file.Seek(offset, static_cast<EPlatSeekOrigin>(origin));
}

uint32_t CCoreFile::Read(void* buffer, uint32_t size, uint32_t count)
{
    uint32_t request;
    if (!buffer || !RequestSize(size, count, &request))
        return 0;
    if (!g_pApplication)
        return m_file.Read(buffer, request);
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint32_t total = 0;
    while (total < request)
    {
        const uint32_t chunk =
            request - total < CORE_FILE_CHUNK ? request - total : CORE_FILE_CHUNK;
        // No yield between chunks: the sound is served around each one, and on a busy machine
        // a yield hands the core to another process for a whole time slice per chunk.
        g_pApplication->ServiceSubsystems(1, 0, 0, 0);
        const uint32_t got = m_file.Read(bytes + total, chunk);
        g_pApplication->ServiceSubsystems(1, 0, 0, 0);
        total += got;
        // A short chunk means the end of the file or a failed read; what arrived so far is still
        // counted. A request of 40000 bytes goes in chunks of 16384, 16384 and 7232.
        if (got < chunk)
            break;
    }
    return total;
}

uint32_t CCoreFile::Write(const void* buffer, uint32_t size, uint32_t count)
{
    uint32_t request;
    if (!buffer || !RequestSize(size, count, &request))
        return 0;
    return m_file.Write(buffer, request);
}

const void* CCoreFile::Map()
{
    return m_file.Map();
}

void CCoreFile::Unmap()
{
    m_file.Unmap();
}
