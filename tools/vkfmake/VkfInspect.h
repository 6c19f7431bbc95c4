#pragma once

// Reads a ".vkf" back through the engine's own font archive: its header and metrics as text,
// and a PNG sheet of characters 32-255 and sample lines drawn with the engine's text drawing.

#include <ostream>
#include <string>

// Throw std::runtime_error when the archive does not load.
void PrintVkfInfo(const std::string& archive, std::ostream& out);
void WriteVkfSheet(const std::string& archive, const std::string& pngFile);
