#pragma once

#include <cstddef>
#include <string>

// The texts the information screens show from files of the data folder, read as bytes with
// each CR before an LF dropped. A file may be replaced by anyone: at most kMostTextFileBytes
// are read, and the text ends at a NUL byte like any text the menus are given.
constexpr size_t kMostTextFileBytes = 1024 * 1024;

// False, out untouched, when the file cannot be opened.
bool ReadScreenTextFile(const char* path, std::string* out);
