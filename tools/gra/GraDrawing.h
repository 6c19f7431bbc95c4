#pragma once

#include "core/CoreGraphic.h"
#include "tools/gra/GraManifest.h"

#include <memory>

// The picture drawn with Cairo, or read from its PNG, as a 32-bit graphic with premultiplied
// alpha (bytes blue, green, red, alpha: what the engine's blend expects) at the picture's
// position. Throws std::runtime_error when the picture cannot be made.
std::unique_ptr<CCoreGraphic> MakeGraPicture(const CGraPicture& picture);

extern const CCorePixelFormat g_graArgb32;
