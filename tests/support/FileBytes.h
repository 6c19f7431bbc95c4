#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A file's bytes whole: empty when it cannot be read.
std::vector<uint8_t> ReadBytes(const std::string& path);
// Replaces the file with the bytes; throws when they cannot all be written.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
