/*
 * Moves whole buffers through descriptors despite short transfers and interruptions, and opens
 * paths only when they lead to a regular file. The transfer functions give no error code: a result
 * below size means the end or a failure.
 */
#include "plat/PlatDescriptorIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

size_t PlatReadAll(int fd, void* buffer, size_t size)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < size)
    {
        ssize_t got = read(fd, bytes + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

size_t PlatWriteAll(int fd, const void* buffer, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    size_t done = 0;
    while (done < size)
    {
        ssize_t wrote = write(fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            break;
        done += static_cast<size_t>(wrote);
    }
    return done;
}

int PlatOpenRegularFile(const std::string& path, int flags, uint64_t* size)
{
    // Opened without waiting: a named pipe would otherwise hold the open until a writer came,
    // and it is refused below with folders and devices.
    int fd;
    do
        fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat info
    {
    };
    // The checks run on the open descriptor, so a path that is replaced meanwhile cannot change
    // their answer. O_NONBLOCK served only the open and is taken off again before the caller gets
    // the descriptor.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    {
        close(fd);
        return -1;
    }
    if (size)
        *size = static_cast<uint64_t>(info.st_size);
    return fd;
}
