#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One picture of a manifest, in the order the file will hold it:
//   graphic  FORMAT X Y SOURCE...   a GRA2 entry (8-bit ones are followed by their PAL1 entry)
//   graphic1 FORMAT X Y SOURCE...   the same as a GRA1 entry (36-byte header, no palette)
// FORMAT: argb32, 24a, 24, 565, 555 (opaque), 555a (1-bit alpha), 8 (palette of the colours) or
// auto (565 for an opaque picture, else argb32) or layer (as auto, an opaque picture of at most 255
// colours in 8 bits, its palette shared with others: only for pictures drawn into 32-bit layers).
// SOURCE: "png FILE" (relative to the manifest) or "draw KIND WIDTH HEIGHT COLOUR...", with
// KIND fill, gradient (two colours, top to bottom), disc (anti-aliased, on transparent) or
// tile (a bevelled rounded square); colours are #RRGGBB or #RRGGBBAA.
// Blank lines and lines whose first word starts with '#' are ignored.
struct CGraPicture
{
    bool gra1 = false;
    std::string format;
    int16_t x = 0;
    int16_t y = 0;
    std::string pngFile;
    std::string drawKind;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> colours; // 0xAARRGGBB, not premultiplied
    int32_t line = 0;
};

// Throws std::runtime_error with the line number on a malformed line.
std::vector<CGraPicture> ReadGraManifest(const std::string& path);
