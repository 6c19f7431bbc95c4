#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a build output beside its target and renames it into place, making its folder first,
// so an interrupted build never leaves half a file. Throws std::runtime_error on failure.
void WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes);
