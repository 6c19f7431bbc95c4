#pragma once

#include <string>

// Reads a resource file back through the engine's reader and writes a PNG that shows every
// graphic entry over a checkerboard, drawn with the engine's blitter, each with its entry
// index, size and format. Throws std::runtime_error on failure.
void WriteGraContactSheet(const std::string& graFile, const std::string& pngFile);
