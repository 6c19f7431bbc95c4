#pragma once

#include <cairo.h>

#include <string>

// Writes a Cairo image surface (RGB24 or ARGB32, taken as opaque) as an RGB PNG with quick
// compression: contact sheets are looked at, not shipped. Throws std::runtime_error on failure.
void WriteGraPng(cairo_surface_t* image, const std::string& path);
