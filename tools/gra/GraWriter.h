#pragma once

#include "tools/gra/GraManifest.h"

#include <string>
#include <vector>

// Converts each picture to its format with the engine's own blitter and writes the resource
// file with the engine's own writer. Throws std::runtime_error on failure.
void WriteGraFile(const std::vector<CGraPicture>& pictures, const std::string& path);
