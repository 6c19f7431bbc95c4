#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreList.h"

#include <cstddef>
#include <cstdint>

class CGameFont;

constexpr const char* GAME_FONT_VERSION = "VKFont3";
constexpr uint32_t GAME_FONT_HEADER_BYTES = 38;
constexpr uint32_t GAME_FONT_SHEET_SIZE_BYTES = 12;

// The tables of a font archive, in the order of their offsets in the header.
enum EGameFontTable : uint32_t
{
    GAME_FONT_LINE_HEIGHTS,  // A: u16 per font
    GAME_FONT_SECOND_VALUES, // B: u16 per font
    GAME_FONT_DESCENTS,      // C: u16 per font
    GAME_FONT_SHEET_SIZES,   // D: u32 width, height and bytes per pixel per font
    GAME_FONT_SHEETS,        // E: every font's coverage sheet, up to table F
    GAME_FONT_GLYPHS,        // F: glyph records, font after font
    GAME_FONT_TABLE_COUNT,
};

// The header of a ".vkf" file, as read field by field.
struct SGameFontArchiveHeader
{
    char m_version[8];
    uint16_t m_fontCount;
    uint16_t m_glyphsPerFont;
    uint8_t m_firstChar;
    uint8_t m_lastChar;
    uint32_t m_offsets[GAME_FONT_TABLE_COUNT];
};

// Reads the 38-byte header; false when there are fewer bytes.
bool ParseFontArchiveHeader(const uint8_t* bytes, size_t size, SGameFontArchiveHeader* out);

// A ".vkf" file: one or more bitmap fonts that share a character range. An archive whose
// tables do not fit its file, or with a glyph of insane metrics, is refused as a whole, so no
// font ever reads past its data or draws with a pen that wraps.
class CGameFontArchive : public CCoreAllocated
{
public:
    CGameFontArchive();
    CGameFontArchive(const CGameFontArchive&) = delete;
    CGameFontArchive& operator=(const CGameFontArchive&) = delete;
    virtual ~CGameFontArchive();

    // The name, with ".vkf" added when it holds none, in the folder (else in "Fonts" below the
    // working folder). On a failure the fonts of an earlier read stay.
    bool ReadArchiveFile(const char* name, const char* folder);
    // The first font for null, else the one after font; null at the end.
    CGameFont* GetNextFont(CGameFont* font);
    // Replaces the fonts by n empty ones; false when one cannot be allocated.
    bool CreateFonts(uint32_t n);
    // Gives each font its metrics, sheet and records from a checked file.
    bool InitFonts(const SGameFontArchiveHeader& header, const uint8_t* file);
    uint32_t GetFontCount() const { return m_fontCount; }

private:
    void DeleteFonts();

    CCoreList m_fonts;
    uint32_t m_fontCount = 0;
};

// Checks that every table of the header lies inside a file of that size, that the sheets fill
// table E and that every glyph's metrics are sane; a refusal names the fault.
bool CheckFontArchiveTables(const SGameFontArchiveHeader& header, const uint8_t* file, size_t size,
                            const char** fault);
