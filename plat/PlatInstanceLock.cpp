/*
 * The open descriptor stands for the lock: Acquire opens the file and locks it, Release unlocks
 * and closes it, and the file itself stays on disk.
 */
#include "plat/PlatInstanceLock.h"

#include "plat/PlatFile.h"
#include "plat/PlatUserHome.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool CPlatInstanceLock::Acquire(const char* name)
{
    Release();
    std::string file = name && *name ? name : "instance";
    for (char& c : file)
        if (c == '/' || c == '\\')
            c = '_';
    const std::string path = PlatJoinPath(PlatUserHome(), file + ".lock");
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    m_couldNotCreate = fd < 0;
    if (fd < 0)
        return false;
    // Non-blocking: a lock held elsewhere fails at once, with m_couldNotCreate already false.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        return false;
    }
    m_file = fd;
    return true;
}

void CPlatInstanceLock::Release()
{
    if (m_file < 0)
        return;
    flock(m_file, LOCK_UN);
    close(m_file);
    m_file = -1;
}
