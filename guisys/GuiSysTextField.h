#pragma once

#include "core/CoreRect.h"

#include <cstdint>

class CCoreGraphic;
class CDrawingPipeline;
class CGameFont;

constexpr uint32_t GUISYS_TEXT_FIELD_MOST_CHARS = 128;

enum EGuiSysTextAlign : uint32_t
{
    GUISYS_ALIGN_LEFT = 0,
    GUISYS_ALIGN_CENTRE = 1,
    GUISYS_ALIGN_RIGHT = 2,
};

struct SGuiSysPoint
{
    int32_t x;
    int32_t y;
};

// Decides whether a typed character goes in: nonzero accepts.
using GuiSysKeyFilter = uint32_t (*)(uint8_t character);
// Told that a character was refused because the field is full.
using GuiSysFullCallback = void (*)();

// A single-line editable text of at most 128 characters in a rectangle, with a cursor,
// horizontal scrolling to keep the cursor in view, and a caret. The text buffer belongs to the
// caller (at least the maximum plus one bytes) and must outlive the field. One field at a time
// is the active one, which takes the keys and shows the blinking caret.
class CGuiSysTextField
{
public:
    void Init(char* buffer, const CCoreRect* rect, uint32_t maxChars, uint32_t alignment,
              GuiSysKeyFilter filter, CGameFont* font, CCoreGraphic* background,
              int32_t backgroundX, int32_t backgroundY, uint32_t fillColour, uint32_t flag,
              uint32_t textColour, int32_t widthLimit = 0, GuiSysFullCallback full = nullptr);
    // Copies text into the buffer (cut at the maximum), then lays it out again.
    void SetText(const char* text, bool resetCursor);

    // Keys for the active field: Backspace (8), Left (37), Right (39), Up (38) to the start,
    // Down (40) to the end, Delete (46); then the character, through the filter. Nothing while
    // no field is active.
    static void OnKey(uint8_t character, uint8_t virtualKey);

    void InsertChar(uint8_t character);
    void DeleteAtCursor();
    void CursorLeft();
    void CursorRight();
    // 0 when the point lies outside the field, else 1 with the cursor on the character under
    // it (the end when right of every character).
    uint32_t PlaceCursorAt(const SGuiSysPoint* point);

    void Draw(bool caretShown, int32_t argument, uint32_t layer, CDrawingPipeline* pipeline);

    const char* GetText() const { return m_text; }
    uint32_t GetLength() const { return m_length; }
    uint32_t GetCursor() const { return m_cursor; }
    uint32_t GetFirstVisible() const { return m_firstVisible; }
    uint32_t GetVisibleCount() const { return m_visibleCount; }
    uint32_t GetMaxChars() const { return m_maxChars; }
    int32_t GetCursorX() const { return m_cursorX; }
    int32_t GetAlignOffset() const { return m_alignOffset; }

private:
    int32_t Advance(uint32_t index) const;
    int32_t WidthBetween(uint32_t first, uint32_t end) const;
    // Counts the visible characters from the first visible one: they are added while their
    // advances stay below the field width.
    void CountVisible();
    void UpdateCursorX();
    void RemoveAt(uint32_t index);

    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_lineHeight = 0;
    int32_t m_textWidth = 0;
    int32_t m_visibleWidth = 0;
    int32_t m_alignOffset = 0;
    int32_t m_verticalOffset = 0;
    uint32_t m_maxChars = 0;
    uint32_t m_length = 0;
    uint32_t m_visibleCount = 0;
    uint32_t m_firstVisible = 0;
    uint32_t m_cursor = 0;
    int32_t m_cursorX = 0;
    int32_t m_textY = 0;
    uint32_t m_alignment = GUISYS_ALIGN_LEFT;
    int32_t m_backgroundX = 0;
    int32_t m_backgroundY = 0;
    int32_t m_widthLimit = 0;
    GuiSysFullCallback m_fullCallback = nullptr;
    CGameFont* m_font = nullptr;
    CCoreGraphic* m_background = nullptr;
    char* m_text = nullptr;
    uint32_t m_textColour = 0;
    uint32_t m_flag = 0;
    uint32_t m_fillColour = 0;
    GuiSysKeyFilter m_keyFilter = nullptr;
};

// The active field: it shows the caret, hidden at first, and shows it on the next blink.
void SetActiveTextField(CGuiSysTextField* field);
void DrawActiveTextField(int32_t argument, uint32_t layer, CDrawingPipeline* pipeline);
// Called every frame: turns the caret on at the first call, then on or off every
// GUISYS_CARET_PERIOD menu ticks, drawing the active field when it turns.
void BlinkTextCaret(uint32_t layer, CDrawingPipeline* pipeline);
