#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads or writes until all bytes are moved, the end of the file is met or an error other
// than an interruption occurs; returns the bytes moved.
size_t PlatReadAll(int fd, void* buffer, size_t size);
size_t PlatWriteAll(int fd, const void* buffer, size_t size);

// Opens a regular file (never a folder, device or named pipe, and never waiting for one) with
// the given flags; -1 when it can't. On success size holds the file's size.
int PlatOpenRegularFile(const std::string& path, int flags, uint64_t* size);
