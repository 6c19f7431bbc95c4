#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pixels 0xAARRGGBB (rows top-down) as an opaque RGB PNG; false when the
// file cannot be written.
bool WriteShellDemoPng(const std::string& path, uint32_t width, uint32_t height,
                       const std::vector<uint32_t>& pixels);
