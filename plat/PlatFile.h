#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The one place where the Windows separator of stored and built paths becomes "/".
std::string PlatNativePath(std::string_view path);

// Joins a folder and a relative name (either may use "\") into a native path.
std::string PlatJoinPath(std::string_view folder, std::string_view name);

// Finds an existing file or folder: by its exact name, else component by component
// ignoring case, as Windows would. On success path becomes the name found on disk.
bool PlatFindPath(std::string& path);

bool PlatFileExists(const std::string& path);
// False for anything but a regular file (a folder, a device, a named pipe is never waited on).
bool PlatReadWholeFile(const std::string& path, std::vector<uint8_t>& contents);
// Why a file cannot be opened or read as a regular file, for a person: "it is a folder, not a
// file", "Permission denied" and the like.
std::string PlatDescribeFileProblem(const std::string& path);

// Why a file could not be written in place of the one at path, for a person ("it is
// read-only", "its folder is read-only"); empty when nothing stands in the way.
std::string PlatDescribeWriteProblem(const std::string& path);

// Writes to a temporary file beside the target and renames it over the target, so that a
// crash never leaves half a file behind. A read-only target is not replaced (EACCES).
bool PlatWriteFileAtomically(const std::string& path, const void* data, size_t size);

// Test hook: atomic writes stop after the temporary file is written and flushed, as a crash
// there would stop them, and report failure; the target keeps its old bytes.
void PlatStopAtomicWritesBeforeRename(bool stop);

// Moves a file or folder to a new name on the same file system; false when it cannot.
bool PlatMoveFile(const std::string& from, const std::string& to);

// The entry names of a folder, without "." and ".."; false when it cannot be read.
bool PlatListFolder(const std::string& folder, std::vector<std::string>& names);

bool PlatCreateFolders(const std::string& path);

// True when the file's mode lets nobody write it, or this user may not write it.
bool PlatIsReadOnly(const std::string& path);

// Makes a named pipe, for the checks of readers that must never wait on one.
bool PlatMakeNamedPipe(const std::string& path);

// The full path of the running program.
std::string PlatProgramFile();

// A read-only view of a whole file.
class CPlatMappedFile
{
public:
    CPlatMappedFile() = default;
    CPlatMappedFile(const CPlatMappedFile&) = delete;
    CPlatMappedFile& operator=(const CPlatMappedFile&) = delete;
    ~CPlatMappedFile();

    bool Open(const std::string& path);
    void Close();
    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;
};
