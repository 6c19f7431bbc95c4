#pragma once

#include "guisys/GuiSysTextField.h"

#include "core/CoreRect.h"

#include <cstdint>

class CDrawingPipeline;
class CGameFont;

// One text aligned in a rectangle, left, centred or right in its column; every line of laid
// out text is drawn through one. A short-lived value, built for each drawing. Its colour comes
// in the menu files' order (0x00BBGGRR) and is kept in the fonts' (0x00RRGGBB).
class CGuiSysTextHotspot
{
public:
    // The lines per column. A rectangle lower than the font's line height is warned about
    // (once a run for each text) and still drawn.
    uint32_t Init(const char* text, const CCoreRect* rect, uint32_t columns, uint32_t firstLine,
                  uint32_t alignment, CGameFont* font, uint32_t colour);
    uint32_t SetText(const char* text);
    void Draw(uint32_t layer, CDrawingPipeline* pipeline, int32_t argument);

    uint32_t GetLineCount() const { return m_lineCount; }
    uint32_t GetLinesPerPage() const { return m_linesPerPage; }
    uint32_t GetPageCount() const { return m_pageCount; }
    uint32_t GetLinesBeyondPage() const { return m_linesBeyondPage; }
    uint32_t GetColour() const { return m_colour; }

private:
    void WarnTooLow(const char* text, int32_t height) const;

    uint32_t m_columns = 1;
    uint32_t m_linesPerPage = 0;
    uint32_t m_firstLine = 0;
    uint32_t m_alignment = GUISYS_ALIGN_LEFT;
    int32_t m_columnWidth = 0;
    int32_t m_lineHeight = 0;
    uint32_t m_currentLine = 0;
    uint32_t m_lineCount = 0;
    uint32_t m_pageCount = 0;
    uint32_t m_linesBeyondPage = 0;
    CCoreRect m_rect;
    CGameFont* m_font = nullptr;
    uint32_t m_colour = 0;
    const char* m_textStart = nullptr;
    const char* m_textAt = nullptr;
};

// Where the last hotspot text was drawn.
uint16_t GetLastTextX();
uint16_t GetLastTextY();
