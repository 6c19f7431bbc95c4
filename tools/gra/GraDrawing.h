#pragma once

#include "core/CoreGraphic.h"
#include "tools/gra/GraManifest.h"

#include <cairo.h>

#include <memory>

// The picture drawn with Cairo, or read from its PNG, as a 32-bit graphic with premultiplied
// alpha (bytes blue, green, red, alpha: what the engine's blend expects) at the picture's
// position. Throws std::runtime_error when the picture cannot be made.
std::unique_ptr<CCoreGraphic> MakeGraPicture(const CGraPicture& picture);

// A Cairo image surface (ARGB32 or RGB24) as a 32-bit graphic at (x, y). Throws
// std::runtime_error when the graphic cannot be made.
std::unique_ptr<CCoreGraphic> MakeGraGraphic(cairo_surface_t* surface, int16_t x, int16_t y);

extern const CCorePixelFormat g_graArgb32;
