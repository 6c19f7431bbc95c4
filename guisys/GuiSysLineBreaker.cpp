/*
 * Walks a text once from front to back and yields one line for each call of Next, until that
 * returns END. Between calls only the position in the text matters; the line buffer is
 * overwritten, so a caller must use or copy Line() before calling again. Beside each kept
 * character m_source records where it was read, which lets an overfull line be shortened and the
 * walk step back to the first character left out. The text itself is not copied and must outlive
 * the breaker.
 */
#include "guisys/GuiSysLineBreaker.h"

#include "guisys/GameFont.h"

#include <algorithm>

namespace
{

// The values index m_markupRoom, so their number must match its size.
enum EMarkup
{
    MARKUP_BOLD,
    MARKUP_COLOUR,
    MARKUP_UNDERLINE,
    MARKUP_TIME,
    MARKUP_CARET,
};

int32_t Width(const CGuiSysLineBreaker& breaker, const char* text)
{
    int32_t width = 0;
    for (const char* at = text; *at; ++at)
        width += breaker.Advance(static_cast<uint8_t>(*at));
    return width;
}

bool IsLineBreak(char character)
{
    return character == '\r' || character == '\n';
}

} // namespace

// A null text or negative length counts as empty, so the first Next returns END.
CGuiSysLineBreaker::CGuiSysLineBreaker(const char* text, int32_t length,
                                       const SGuiSysBreakRules& rules)
    : m_text(text), m_length(text ? std::max(length, 0) : 0), m_rules(rules)
{
    // The lower limit of 8 leaves room for the longest code, six characters, on an empty line;
    // otherwise Next would return without moving.
    m_rules.m_mostChars = std::clamp(m_rules.m_mostChars, 8, GUISYS_MOST_LAYOUT_CHARS);
    m_markupRoom[MARKUP_BOLD] = Width(*this, "^B");
    // Digits are measured as zeros, so the room given back equals the code's width exactly when
    // the font's digits are equally wide.
    m_markupRoom[MARKUP_COLOUR] = Width(*this, "^C000");
    m_markupRoom[MARKUP_UNDERLINE] = Width(*this, "^U000");
    m_markupRoom[MARKUP_TIME] = Width(*this, m_rules.m_timeDigits == 4 ? "^T0000" : "^T000");
    m_markupRoom[MARKUP_CARET] = Width(*this, "^");
}

int32_t CGuiSysLineBreaker::Advance(uint8_t character) const
{
    // Without a font everything is zero wide and only the character limit breaks lines.
    return m_rules.m_font ? m_rules.m_font->GetCharAdvance(character) : 0;
}

void CGuiSysLineBreaker::SetLength(int32_t length)
{
    // The first character cut off marks where the rest of the text starts. Its m_source entry
    // stays readable after the cut.
    if (length < m_lineLength)
        m_lineEnd = m_source[length];
    m_lineLength = length;
    m_line[length] = '\0';
    m_lineWidth = 0;
    for (int32_t i = 0; i < length; ++i)
        m_lineWidth += Advance(static_cast<uint8_t>(m_line[i]));
}

int32_t CGuiSysLineBreaker::MarkupLength(int32_t* room) const
{
    // A caret that ends the text, or stands before an unknown letter, is an ordinary character.
    if (m_text[m_position] != '^' || m_position + 1 >= m_length)
        return 0;
    int32_t length = 0;
    switch (m_text[m_position + 1])
    {
    case 'B':
        *room = m_markupRoom[MARKUP_BOLD];
        length = 2;
        break;
    case 'C':
        *room = m_markupRoom[MARKUP_COLOUR];
        length = 5;
        break;
    case 'U':
        *room = m_markupRoom[MARKUP_UNDERLINE];
        length = 5;
        break;
    case 'T':
        *room = m_markupRoom[MARKUP_TIME];
        length = 2 + (m_rules.m_timeDigits == 4 ? 4 : 3);
        break;
    case '^':
        // Only the first caret: the second is read afresh and may start a code of its own.
        *room = m_markupRoom[MARKUP_CARET];
        length = 1;
        break;
    default:
        return 0;
    }
    // A code cut short by the end of the text ends with it.
    return std::min(length, m_length - m_position);
}

void CGuiSysLineBreaker::SkipOneSpace()
{
    if (m_position < m_length && m_text[m_position] == ' ')
        ++m_position;
}

bool CGuiSysLineBreaker::AppendOrdinary(char character, int32_t consumed)
{
    // The character is added first and tested afterwards. With characters 1 wide and a room of 5,
    // "ab cde f" overflows at 'e': the space at 2 is found, the line becomes "ab", and the
    // position returns to 3, so the next line is "cde f".
    m_source[m_lineLength] = m_position;
    m_line[m_lineLength++] = character;
    m_line[m_lineLength] = '\0';
    m_lineWidth += Advance(static_cast<uint8_t>(character));
    m_position += consumed;
    m_lineEnd = m_position;
    if (m_lineWidth <= m_room && m_lineLength <= m_rules.m_mostChars)
        return true;
    if (character == ' ')
    {
        // The space that did not fit is dropped.
        SetLength(m_lineLength - 1);
    }
    else
    {
        int32_t space = m_lineLength - 2;
        // A space at index 0 does not count, as breaking there would leave an empty line.
        while (space > 0 && m_line[space] != ' ')
            --space;
        if (space > 0)
        {
            m_position = m_source[space] + 1;
            SetLength(space);
        }
        else
        {
            // A word wider than the line is cut; one character always stays so the walk moves.
            const int32_t whole = m_lineLength;
            int32_t length = whole;
            while (length > 1 && (m_lineWidth > m_room || length > m_rules.m_mostChars))
                SetLength(--length);
            if (length < whole)
                m_position = m_source[length];
        }
    }
    // One space after an automatic break is swallowed so that it does not open the next line;
    // further ones stay.
    SkipOneSpace();
    return false;
}

CGuiSysLineBreaker::EStep CGuiSysLineBreaker::Next()
{
    m_lineStart = m_position;
    m_room = m_rules.m_room;
    m_endedByBreak = false;
    SetLength(0);
    // SetLength may have taken the end from the previous line's m_source, so it is set again.
    m_lineEnd = m_position;
    while (m_position < m_length)
    {
        const char character = m_text[m_position];
        if (!m_rules.m_controlCodes)
        {
            // Without control codes a '\n' vanishes and breaks nothing; '\r', backslashes and
            // carets are ordinary.
            if (character == '\n')
            {
                ++m_position;
                continue;
            }
            if (!AppendOrdinary(character, 1))
                return LINE;
            continue;
        }
        if (IsLineBreak(character) ||
            (character == '\\' && m_position + 1 < m_length &&
             (m_text[m_position + 1] == 'r' || m_text[m_position + 1] == 'n')))
        {
            // Each break counts by itself: "\r\n" after some text gives LINE, then EMPTY_LINE.
            m_position += character == '\\' ? 2 : 1;
            m_endedByBreak = true;
            return m_lineLength > 0 ? LINE : EMPTY_LINE;
        }
        if (character == '\\')
        {
            if (m_position + 1 < m_length && m_text[m_position + 1] == 't')
            {
                if (!AppendOrdinary(' ', 2))
                    return LINE;
                continue;
            }
            // The backslash is dropped; what follows is read afresh.
            ++m_position;
            continue;
        }
        int32_t room = 0;
        if (const int32_t markup = MarkupLength(&room))
        {
            // The line ends before the code, which then opens the next line whole.
            if (m_lineLength + markup > m_rules.m_mostChars)
                return LINE;
            for (int32_t i = 0; i < markup; ++i)
            {
                m_source[m_lineLength] = m_position + i;
                m_line[m_lineLength++] = m_text[m_position + i];
                m_lineWidth += Advance(static_cast<uint8_t>(m_text[m_position + i]));
            }
            m_line[m_lineLength] = '\0';
            // Width and room grow together, so no width test is needed: a 12 wide "^B" turns a
            // room of 100 into 112.
            m_room += room;
            m_position += markup;
            m_lineEnd = m_position;
            continue;
        }
        if (!AppendOrdinary(character == '\t' ? ' ' : character, 1))
            return LINE;
    }
    // A break at the very end of the text adds no empty line: "abc\n" gives LINE, then END.
    return m_lineLength > 0 ? LINE : END;
}
