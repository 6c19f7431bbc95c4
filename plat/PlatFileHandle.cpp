/*
 * Wraps a POSIX descriptor in an object that opens, reads, writes, seeks and maps one file. Open
 * stores the descriptor in m_fd, and the calls that use it test it first, so on a closed handle
 * they return zero, false, null or PLAT_INVALID_POSITION. The handle owns the descriptor and at
 * most one mapping, and Close, which the destructor also runs, releases both.
 */
#include "plat/PlatFileHandle.h"

#include "plat/PlatDescriptorIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CPlatFileHandle::~CPlatFileHandle()
{
    Close();
}

bool CPlatFileHandle::Open(const std::string& path, EPlatFileAccess access,
                           EPlatFileCreation creation)
{
    // Whatever was open is let go first, so a failed Open leaves the handle closed rather than on
    // the old file.
    Close();
    int flags = 0;
    switch (access)
    {
    case PLAT_FILE_READ:
        flags |= O_RDONLY;
        break;
    case PLAT_FILE_WRITE:
        flags |= O_WRONLY;
        break;
    case PLAT_FILE_READ_WRITE:
        flags |= O_RDWR;
        break;
    default:
        return false;
    }
    // PLAT_OPEN_EXISTING adds no flag, so a missing file fails; PLAT_OPEN_ALWAYS goes without
    // O_TRUNC and so keeps the bytes already there.
    if (creation == PLAT_OPEN_ALWAYS)
        flags |= O_CREAT;
    else if (creation == PLAT_CREATE_ALWAYS)
        flags |= O_CREAT | O_TRUNC;
    int fd = PlatOpenRegularFile(path, flags, nullptr);
    if (fd < 0)
        return false;
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_fd = fd;
    return true;
}

void CPlatFileHandle::Close()
{
    Unmap();
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

uint32_t CPlatFileHandle::Read(void* buffer, uint32_t size)
{
    return m_fd < 0 ? 0 : static_cast<uint32_t>(PlatReadAll(m_fd, buffer, size));
}

uint32_t CPlatFileHandle::Write(const void* buffer, uint32_t size)
{
    return m_fd < 0 ? 0 : static_cast<uint32_t>(PlatWriteAll(m_fd, buffer, size));
}

uint32_t CPlatFileHandle::Seek(int32_t offset, EPlatSeekOrigin origin)
{
    if (m_fd < 0)
        return PLAT_INVALID_POSITION;
    int whence = origin == PLAT_SEEK_BEGIN     ? SEEK_SET
                 : origin == PLAT_SEEK_CURRENT ? SEEK_CUR
                 : origin == PLAT_SEEK_END     ? SEEK_END
                                               : -1;
    if (whence < 0)
        return PLAT_INVALID_POSITION;
    off_t position = lseek(m_fd, offset, whence);
    // 0xFFFFFFFF is the failure value itself, so 0xFFFFFFFE is the highest position that can be
    // returned.
    if (position < 0 || position >= static_cast<off_t>(PLAT_INVALID_POSITION))
        return PLAT_INVALID_POSITION;
    return static_cast<uint32_t>(position);
}

bool CPlatFileHandle::Flush()
{
    return m_fd >= 0 && fsync(m_fd) == 0;
}

bool CPlatFileHandle::Truncate(uint32_t size)
{
    return m_fd >= 0 && ftruncate(m_fd, static_cast<off_t>(size)) == 0;
}

const void* CPlatFileHandle::Map()
{
    Unmap();
    struct stat info
    {
    };
    // mmap refuses a length of zero, so an empty file is turned away before it.
    if (m_fd < 0 || fstat(m_fd, &info) != 0 || info.st_size <= 0)
        return nullptr;
    void* view = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, m_fd, 0);
    if (view == MAP_FAILED)
        return nullptr;
    m_view = view;
    m_viewSize = static_cast<size_t>(info.st_size);
    return m_view;
}

void CPlatFileHandle::Unmap()
{
    if (m_view)
        munmap(m_view, m_viewSize);
    m_view = nullptr;
    m_viewSize = 0;
}
