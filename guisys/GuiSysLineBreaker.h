#pragma once

#include <cstdint>

class CGameFont;

// The line breaking of text boxes and wrapped list rows: a text is walked character by
// character and cut into lines that fit a width. Lines break at line breaks (when control codes
// count), at the last space that fits, or inside a word wider than the width. Markup codes
// ("^B", "^C" and "^U" with three characters, "^T" with three or four, "^^") keep their
// characters in the line but give their room back, so they take none. No memory is allocated.

struct SGuiSysBreakRules
{
    CGameFont* m_font = nullptr;
    int32_t m_room = 0;
    bool m_controlCodes = true;
    // Characters after "^T": four in text boxes, three in rows.
    int32_t m_timeDigits = 4;
    int32_t m_mostChars = 30000;
};

constexpr int32_t GUISYS_MOST_LAYOUT_CHARS = 30000;

class CGuiSysLineBreaker
{
public:
    enum EStep
    {
        // A line with characters ended.
        LINE,
        // A line break on an empty line.
        EMPTY_LINE,
        // The text is finished.
        END,
    };

    CGuiSysLineBreaker(const char* text, int32_t length, const SGuiSysBreakRules& rules);
    CGuiSysLineBreaker(const CGuiSysLineBreaker&) = delete;
    CGuiSysLineBreaker& operator=(const CGuiSysLineBreaker&) = delete;

    EStep Next();

    // The line being built or just ended, terminated.
    const char* Line() const { return m_line; }
    int32_t LineLength() const { return m_lineLength; }
    int32_t LineWidth() const { return m_lineWidth; }
    // Where in the text the line began, and the position reached.
    int32_t LineStart() const { return m_lineStart; }
    int32_t Position() const { return m_position; }
    bool Finished() const { return m_position >= m_length; }
    const char* Text() const { return m_text; }
    // Where the line's i-th character was read, and where the text after the line's last
    // character starts (before a line break or a dropped space).
    int32_t SourceOf(int32_t i) const { return m_source[i]; }
    int32_t LineEnd() const { return m_lineEnd; }
    // The line just ended ended at a line break.
    bool EndedByBreak() const { return m_endedByBreak; }
    int32_t Advance(uint8_t character) const;

private:
    // The markup code's length at the position (0 for none) and its room.
    int32_t MarkupLength(int32_t* room) const;
    // Appends an ordinary character read from consumed text characters; false when the line
    // ended with it.
    bool AppendOrdinary(char character, int32_t consumed);
    void EndLineAfterBreak();
    void SkipOneSpace();
    void SetLength(int32_t length);

    const char* m_text;
    int32_t m_length;
    SGuiSysBreakRules m_rules;
    int32_t m_position = 0;
    int32_t m_lineStart = 0;
    int32_t m_lineLength = 0;
    int32_t m_lineWidth = 0;
    int32_t m_lineEnd = 0;
    int32_t m_room = 0;
    bool m_endedByBreak = false;
    // The room each markup code gives back: bold, colour, underline, time, caret.
    int32_t m_markupRoom[5] = {};
    char m_line[GUISYS_MOST_LAYOUT_CHARS + 1] = {};
    // Where each character of the line was read.
    int32_t m_source[GUISYS_MOST_LAYOUT_CHARS + 1] = {};
};
