#pragma once

#include "core/CorePixelFormat.h"
#include "tools/gra/GraManifest.h"

#include <string>
#include <vector>

// The pixel format of a manifest's format name: argb32, 24a, 24, 565, 555, 555a; anything else
// is the 8-bit format.
CCorePixelFormat GraFormatNamed(const std::string& name);

// Converts each picture to its format with the engine's own blitter and writes the resource
// file with the engine's own writer, a picture stored twice only once (GraSharedEntries.h) and
// large "layer" pictures of few colours in 8 bits with shared palettes (GraSharedPalettes.h).
// Throws std::runtime_error on failure.
void WriteGraFile(const std::vector<CGraPicture>& pictures, const std::string& path);
