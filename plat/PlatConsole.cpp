/*
 * Polls standard input and makes one read when it is ready, so a call reports text, nothing yet,
 * or the end.
 */
#include "plat/PlatConsole.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

EPlatConsoleRead PlatConsoleRead(uint32_t ms, std::string* text)
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&input, 1, static_cast<int>(ms));
    // A signal counts as an empty wait, so the caller's loop goes on.
    if (ready == 0 || (ready < 0 && errno == EINTR))
        return PLAT_CONSOLE_NOTHING;
    if (ready < 0)
        return PLAT_CONSOLE_ENDED;
    char chunk[1024];
    ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return PLAT_CONSOLE_NOTHING;
    // A closed pipe also wakes poll, and the read then returns 0.
    if (count <= 0)
        return PLAT_CONSOLE_ENDED;
    text->append(chunk, static_cast<size_t>(count));
    return PLAT_CONSOLE_READ;
}

int32_t PlatProcessId()
{
    return static_cast<int32_t>(getpid());
}
