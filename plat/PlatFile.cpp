/*
 * Gives the program file access on a POSIX system using paths that may come with backslashes and
 * the wrong letter case. Paths are first turned to forward slashes, and a lookup that fails as
 * spelled is retried folder by folder ignoring case. Whole-file reads and mappings go through the
 * same regular-file open, while writes fill a temporary file and rename it over the target.
 * Failures come back as false, and the describing functions examine the path afterwards to put the
 * reason into words.
 */
#include "plat/PlatFile.h"

#include "plat/PlatDescriptorIo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

std::string PlatNativePath(std::string_view path)
{
    std::string native(path);
    for (char& c : native)
    {
        if (c == '\\')
            c = '/';
    }
    return native;
}

std::string PlatJoinPath(std::string_view folder, std::string_view name)
{
    std::string joined = PlatNativePath(folder);
    std::string tail = PlatNativePath(name);
    // A lone "/" is kept so that the root stays the root. "save\" and "\a.txt" become "save" and
    // "/a.txt", then "save/a.txt".
    while (!joined.empty() && joined.back() == '/' && joined.size() > 1)
        joined.pop_back();
    size_t skip = 0;
    while (skip < tail.size() && tail[skip] == '/')
        ++skip;
    if (joined.empty())
        return tail;
    if (joined.back() != '/')
        joined += '/';
    return joined + tail.substr(skip);
}

bool PlatFileExists(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0;
}

namespace
{
// An empty folder means the current one. If several names differ only in case, the first that
// readdir returns wins.
bool FindEntryIgnoringCase(const std::string& folder, const std::string& name, std::string& found)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool matched = false;
    while (dirent* entry = readdir(dir))
    {
        if (strcasecmp(entry->d_name, name.c_str()) == 0)
        {
            found = entry->d_name;
            matched = true;
            break;
        }
    }
    closedir(dir);
    return matched;
}
} // namespace

// Rewrites path to the spelling on disk, and leaves it untouched on failure. With "data/maps" on
// disk, "Data\Maps" grows from "data" to "data/" to "data/maps".
bool PlatFindPath(std::string& path)
{
    std::string native = PlatNativePath(path);
    if (PlatFileExists(native))
    {
        path = native;
        return true;
    }
    std::string resolved = native.starts_with('/') ? "/" : "";
    size_t start = native.starts_with('/') ? 1 : 0;
    // The <= admits the empty piece after a trailing slash; after the last piece start is size +
    // 1, which ends the loop.
    while (start <= native.size())
    {
        size_t end = native.find('/', start);
        if (end == std::string::npos)
            end = native.size();
        std::string component = native.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == "." || component == "..")
        {
            // Dot components are copied without a lookup; empty ones from doubled slashes vanish.
            if (!component.empty())
                resolved += component + "/";
            continue;
        }
        std::string candidate = resolved + component;
        if (!PlatFileExists(candidate))
        {
            std::string found;
            if (!FindEntryIgnoringCase(resolved, component, found))
                return false;
            candidate = resolved + found;
        }
        resolved = candidate;
        if (end < native.size())
            resolved += '/';
    }
    path = resolved;
    return true;
}

bool PlatReadWholeFile(const std::string& path, std::vector<uint8_t>& contents)
{
    uint64_t size = 0;
    int fd = PlatOpenRegularFile(path, O_RDONLY, &size);
    if (fd < 0)
        return false;
    contents.resize(static_cast<size_t>(size));
    // The size was taken at opening, so a file that has since shrunk counts as a failure and
    // leaves contents empty.
    const bool complete = PlatReadAll(fd, contents.data(), contents.size()) == contents.size();
    close(fd);
    if (!complete)
    {
        contents.clear();
        return false;
    }
    return true;
}

std::string PlatDescribeFileProblem(const std::string& path)
{
    struct stat info
    {
    };
    if (stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(info.st_mode))
        return "it is a named pipe, not a file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return "it is a device, not a file";
    if (!S_ISREG(info.st_mode))
        return "it is not a regular file";
    const int fd = PlatOpenRegularFile(path, O_RDONLY, nullptr);
    if (fd < 0)
        return std::strerror(errno);
    close(fd);
    // The file opens now, so what remains is a failure while reading.
    return "it could not be read to its end";
}

namespace
{
// While set, a write stops once its temporary file is complete, returning false and leaving both
// that file and the old target in place.
std::atomic<bool> g_stopBeforeRename{false};
constexpr size_t kMostNameBytes = 255;
} // namespace

void PlatStopAtomicWritesBeforeRename(bool stop)
{
    g_stopBeforeRename.store(stop);
}

std::string PlatDescribeWriteProblem(const std::string& path)
{
    if (PlatIsReadOnly(path))
        return "it is read-only";
    const size_t slash = path.rfind('/');
    // The slash stays in the folder, so "/a" yields "/" and not an empty string.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // Creating or renaming an entry needs both write and search permission on the folder. An empty
    // answer means no problem was found.
    if (access(folder.c_str(), W_OK | X_OK) == 0)
        return {};
    if (errno == ENOENT)
        return "its folder is missing";
    if (errno == ENOTDIR)
        return "its folder is a file, not a folder";
    if (errno == EACCES || errno == EROFS)
        return "its folder is read-only";
    return std::strerror(errno);
}

bool PlatWriteFileAtomically(const std::string& path, const void* data, size_t size)
{
    // The rename would replace a file its owner made read-only.
    if (PlatIsReadOnly(path))
    {
        errno = EACCES;
        return false;
    }
    // A name of its own for every write, so writers in other threads and processes never
    // share a temporary file.
    static std::atomic<uint32_t> s_writes{0};
    const std::string suffix =
        ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(s_writes.fetch_add(1));
    // Beside a long name the temporary one is cut to fit the file system's 255 bytes.
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A suffix such as ".tmp-1234-0" takes 11 bytes, leaving at most 244 of the name. The folder
    // part is kept whole, since rename cannot cross file systems.
    const size_t kept = std::min(path.size() - nameStart, kMostNameBytes - suffix.size());
    const std::string temporary = path.substr(0, nameStart + kept) + suffix;
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    const bool complete = PlatWriteAll(fd, data, size) == size && fsync(fd) == 0;
    // Closed whatever happened above, and checked because some file systems report write errors
    // only here.
    const bool closed = close(fd) == 0;
    if (closed && complete && g_stopBeforeRename.load())
        return false;
    if (!closed || !complete || rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool PlatMoveFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Clears names even when the folder cannot be opened. The order is whatever readdir gives.
bool PlatListFolder(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return true;
}

bool PlatCreateFolders(const std::string& path)
{
    std::string native = PlatNativePath(path);
    // Searching from 1 skips a leading slash: "/a/b" makes "/a", then "/a/b" when no slash is
    // left.
    for (size_t slash = native.find('/', 1);; slash = native.find('/', slash + 1))
    {
        std::string prefix = native.substr(0, slash);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST also comes back for a plain file of that name, so the last word is whether the full
    // path is a folder.
    struct stat info
    {
    };
    return stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PlatIsReadOnly(const std::string& path)
{
    struct stat info
    {
    };
    if (stat(path.c_str(), &info) != 0)
        return false;
    // The mode bits are tested as well because access grants root writing even where no write bit
    // is set. A missing file counts as writable, which lets new files be created.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

bool PlatMakeNamedPipe(const std::string& path)
{
    return mkfifo(path.c_str(), 0644) == 0;
}

std::string PlatProgramFile()
{
    std::string buffer(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return {};
    // readlink adds no terminator, so its returned length sets the string's end.
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

CPlatMappedFile::~CPlatMappedFile()
{
    Close();
}

bool CPlatMappedFile::Open(const std::string& path)
{
    // Drops any earlier view first, so pointers into it end here even if this open fails.
    Close();
    uint64_t size = 0;
    int fd = PlatOpenRegularFile(path, O_RDONLY, &size);
    if (fd < 0)
        return false;
    m_size = static_cast<size_t>(size);
    // mmap refuses a length of zero, so an empty file opens successfully with null data and size
    // 0.
    if (m_size > 0)
    {
        void* view = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (view == MAP_FAILED)
        {
            close(fd);
            m_size = 0;
            return false;
        }
        m_data = static_cast<const uint8_t*>(view);
        m_mapped = true;
    }
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    return true;
}

void CPlatMappedFile::Close()
{
    // m_mapped is false for an empty file and after a previous Close, which makes repeated calls
    // do nothing.
    if (m_mapped)
        munmap(const_cast<uint8_t*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
    m_mapped = false;
}
