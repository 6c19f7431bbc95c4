#pragma once

// Synthetic fonts for the menu system's tests, made without FreeType: archive bytes written
// field by field, and fonts built from them.

#include "guisys/GameFont.h"
#include "tests/support/FileBytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct STestFont
{
    uint16_t lineHeight = 16;
    uint16_t secondValue = 0;
    uint16_t descent = 4;
    uint32_t sheetWidth = 0;
    uint32_t sheetHeight = 0;
    uint32_t bytesPerPixel = 1;
    std::vector<uint8_t> sheet;
    std::vector<SGameFontGlyph> glyphs; // from the first character on
};

constexpr SGameFontGlyph kNoGlyph{GAME_FONT_NO_IMAGE, 0, 0, 0, {0, 0, 0}, 0, 0, 0, 0, 0};

// Characters 32 to 90: a space advancing 5 without an image; 'A' a 3 x 2 image of coverage
// {255, 128, 0 / 0, 255, 128} with rise 10, advance width 6 and right bearing -1; 'B' a 2 x 2
// image with left bearing -1 and advance width 4; 'C' an image that leaves the sheet; every
// other character an empty record.
STestFont EdgeCaseFont();
constexpr uint8_t kEdgeFirst = 32;
constexpr uint8_t kEdgeLast = 90;

// Characters 32 to 126, each a distinct 5 x 7 pattern of its code with rise 9 in a cell of
// the given advance (line height 12, descent 3); the space has no image.
STestFont PatternFont(int32_t advance);
constexpr uint8_t kPatternFirst = 32;
constexpr uint8_t kPatternLast = 126;

std::vector<uint8_t> EncodeGlyphs(const std::vector<SGameFontGlyph>& glyphs);
std::vector<uint8_t> EncodeTestArchive(const std::vector<STestFont>& fonts, uint8_t first,
                                       uint8_t last, const char* version = "VKFont3");
std::unique_ptr<CGameFont> MakeFont(const STestFont& font, uint8_t first, uint8_t last);
