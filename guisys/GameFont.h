#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreLayerFont.h"
#include "core/CoreRect.h"

#include <cstdint>

class CCoreSurface;

// The size of one stored glyph record: twelve little-endian 32-bit values.
constexpr uint32_t GAME_FONT_GLYPH_BYTES = 48;
// The sheet x of a character that has no image.
constexpr int32_t GAME_FONT_NO_IMAGE = -1;
// No glyph's advances, bearings or rise go beyond this many pixels: far more than any screen,
// and little enough that the sums a text's measures and pen make stay far from wrapping.
constexpr int32_t GAME_FONT_MAX_METRIC = 4096;

// One glyph record of a font.
struct SGameFontGlyph
{
    int32_t m_sheetX;
    int32_t m_sheetY;
    int32_t m_width;
    int32_t m_height;
    int32_t m_carried[3];   // kept with the record, not used for drawing
    int32_t m_rise;         // from the baseline up to the image's top row
    int32_t m_plainAdvance; // its low 16 bits: the advance when the advance width and the negative
                            // bearings sum to 0
    int32_t m_leftBearing;
    int32_t m_advanceWidth;
    int32_t m_rightBearing;
};

// The bytes of a sheet of that size; UINT64_MAX when the product does not fit 64 bits.
uint64_t GameFontSheetBytes(uint32_t width, uint32_t height, uint32_t bytesPerPixel);

// Reads one stored record.
SGameFontGlyph ReadGameFontGlyph(const uint8_t* record);

// Whether a record's metrics are in the sane range: advance width, plain advance, bearings and
// rise within GAME_FONT_MAX_METRIC, and an image no wider (in bytes) or taller than its sheet.
bool AreGameFontMetricsSane(const SGameFontGlyph& glyph, uint64_t sheetRowBytes,
                            uint64_t sheetHeight);

// How a coverage value a blends one colour: each component under x keep + term, where keep
// is 1 - a and term the colour's component x a (red, green, blue and a spare 0).
struct alignas(16) SGameFontCoverageStep
{
    float term[4];
    float keep;
};

// One anti-aliased bitmap font: a sheet of coverage bytes, a record per character from the
// first to the last, and the line metrics. It blends a colour into 24- and 32-bit surfaces by
// each glyph pixel's coverage. A character without a record, whose metrics are out of range or
// whose image does not lie inside the sheet, is nothing: no image and no advance, in drawing and
// in every measure alike.
class CGameFont : public CCoreAllocated, public ICoreLayerFont
{
public:
    CGameFont() = default;
    CGameFont(const CGameFont&) = delete;
    CGameFont& operator=(const CGameFont&) = delete;
    ~CGameFont() override;

    void SetInfo(uint8_t first, uint8_t last, uint16_t secondValue, uint16_t lineHeight,
                 uint16_t descent);
    void SetSheetSize(uint32_t width, uint32_t height, uint32_t bytesPerPixel);
    // count stored records; false when they cannot be allocated.
    bool SetGlyphs(const uint8_t* records, uint32_t count);
    // false when the sheet cannot be allocated or its size does not fit 32 bits.
    bool SetBitmap(uint32_t width, uint32_t height, uint32_t bytesPerPixel, const uint8_t* pixels);

    // y is the top of the text line; colour is 0x00RRGGBB. The argument is not used.
    bool DrawText(const char* text, CCoreSurface* surface, int32_t x, int32_t y, int32_t argument,
                  uint32_t colour) override;
    void DrawGlyph(uint8_t character, CCoreSurface* surface, int32_t x, int32_t y, uint32_t colour);
    // false when the surface is missing or the destination leaves it.
    bool BlitGlyph(uint8_t character, CCoreSurface* surface, const CCoreRect* source,
                   const CCoreRect* dest, uint32_t colour);

    // The advance width plus the negative bearings, plus 1 when that is not 0; else the low 16
    // bits (signed) of the plain advance.
    int32_t GetCharAdvance(uint8_t character) override { return m_advances[character]; }
    int32_t GetLineHeight() override { return m_lineHeight; }

    // Null for a character that is nothing.
    const SGameFontGlyph* GetGlyph(uint8_t character) const;
    // Record index as stored (character minus the first); null past the records.
    const SGameFontGlyph* GetGlyphRecord(uint32_t index) const
    {
        return index < m_glyphRecords ? &m_glyphs[index] : nullptr;
    }
    bool HasImage(uint8_t character) const { return m_hasImage[character] != 0; }
    uint8_t GetFirstChar() const { return m_first; }
    uint8_t GetLastChar() const { return m_last; }
    uint16_t GetGlyphCount() const { return m_glyphCount; }
    uint16_t GetSecondValue() const { return m_secondValue; }
    uint16_t GetDescent() const { return m_descent; }
    uint32_t GetSheetWidth() const { return m_sheetWidth; }
    uint32_t GetSheetHeight() const { return m_sheetHeight; }
    uint32_t GetSheetBytesPerPixel() const { return m_sheetBytesPerPixel; }
    const uint8_t* GetSheet() const { return m_sheet; }

private:
    // Works out, for every character, whether it has a record and an image inside the sheet,
    // and its advance.
    void UpdateCharacters();
    bool IsImageInSheet(const SGameFontGlyph& glyph) const;
    uint64_t SheetRowBytes() const { return uint64_t(m_sheetWidth) * m_sheetBytesPerPixel; }
    // The blend of every coverage value for the colour, kept while the colour stays.
    void PrepareCoverageSteps(uint32_t colour);

    SGameFontGlyph* m_glyphs = nullptr;
    uint32_t m_glyphRecords = 0;
    uint8_t* m_sheet = nullptr;
    uint32_t m_sheetWidth = 0;
    uint32_t m_sheetHeight = 0;
    uint32_t m_sheetBytesPerPixel = 0;
    uint8_t m_first = 0;
    uint8_t m_last = 0;
    uint16_t m_glyphCount = 0;
    uint16_t m_secondValue = 0;
    uint16_t m_lineHeight = 0;
    uint16_t m_descent = 0;
    int32_t m_advances[256] = {};
    uint8_t m_hasRecord[256] = {};
    uint8_t m_hasImage[256] = {};
    SGameFontCoverageStep m_coverageSteps[256] = {};
    uint32_t m_coverageStepsColour = 0;
    bool m_coverageStepsReady = false;
};
