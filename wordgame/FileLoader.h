#pragma once

#include <cstdint>

// Loads a whole file into a buffer that starts with a u32 holding the file size, followed by
// the file's bytes. The path may use "\" and is found ignoring case. Null when the file cannot
// be opened or read; the buffer is released with free().
uint8_t* LoadFileToMemory(const char* path);

uint32_t LoadedFileSize(const uint8_t* buffer);
