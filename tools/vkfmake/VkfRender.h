#pragma once

// Renders one DejaVu face at a pixel size into a font archive of one font: characters 32 to
// 255 of Windows-1252, coverage from FreeType's 8-bit rendering, every image inside its cell
// (rows inside the line, columns from the pen to the pen plus the advance).

#include "guisys/GameFont.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t VKF_FIRST_CHAR = 32;
constexpr uint8_t VKF_LAST_CHAR = 255;
constexpr uint32_t VKF_GLYPH_COUNT = VKF_LAST_CHAR - VKF_FIRST_CHAR + 1;
constexpr uint32_t VKF_SHEET_WIDTH = 512;

struct SVkfFont
{
    uint16_t lineHeight = 0;
    uint16_t pixelSize = 0; // the archive's second value
    uint16_t descent = 0;
    uint32_t sheetWidth = VKF_SHEET_WIDTH;
    uint32_t sheetHeight = 0;
    std::vector<uint8_t> sheet;
    std::vector<SGameFontGlyph> glyphs; // VKF_GLYPH_COUNT, from VKF_FIRST_CHAR
};

// Throws std::runtime_error when FreeType cannot read the face or a glyph leaves its cell.
SVkfFont RenderVkfFont(const std::string& fontFile, uint32_t pixels);

// Throws when a glyph of the font would draw outside its cell.
void CheckVkfCells(const SVkfFont& font);

// The ".vkf" bytes, field by field, little-endian.
std::vector<uint8_t> EncodeVkfArchive(const SVkfFont& font);
