/*
 * Edits a caller's text buffer in place and draws the part of it that fits a rectangle. Init hands
 * over to SetText, which sets length, alignment and first visible character; edits then recount
 * the visible characters and step the cursor so that the view scrolls along. The active field and
 * its caret state live in the shared GuiSysContext, where OnKey and BlinkTextCaret find them.
 * Until Init has supplied a buffer, edits and drawing do nothing.
 */
#include "guisys/GuiSysTextField.h"

#include "guisys/GameFont.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysFontMeasure.h"
#include "guisys/GuiSysTextEditState.h"

#include "core/DrawingPipeline.h"

#include <algorithm>
#include <cstring>

namespace
{

// These are key numbers, not characters: as characters, 37 to 40 and 46 are %, &, ', ( and the
// full stop, so OnKey takes the two separately.
constexpr uint8_t kKeyBackspace = 8;
constexpr uint8_t kKeyLeft = 37;
constexpr uint8_t kKeyUp = 38;
constexpr uint8_t kKeyRight = 39;
constexpr uint8_t kKeyDown = 40;
constexpr uint8_t kKeyDelete = 46;

} // namespace

void CGuiSysTextField::Init(char* buffer, const CCoreRect* rect, uint32_t maxChars,
                            uint32_t alignment, GuiSysKeyFilter filter, CGameFont* font,
                            CCoreGraphic* background, int32_t backgroundX, int32_t backgroundY,
                            uint32_t fillColour, uint32_t flag, uint32_t textColour,
                            int32_t widthLimit, GuiSysFullCallback full)
{
    m_text = buffer;
    // Draw's local array holds 128 characters and a terminator; a greater maximum would overrun
    // it.
    m_maxChars = std::min(maxChars, GUISYS_TEXT_FIELD_MOST_CHARS);
    m_alignment = alignment;
    m_keyFilter = filter;
    m_font = font;
    m_background = background;
    m_backgroundX = backgroundX;
    m_backgroundY = backgroundY;
    m_fillColour = fillColour;
    m_flag = flag;
    m_textColour = textColour;
    m_widthLimit = widthLimit;
    m_fullCallback = full;
    const CCoreRect area = rect ? *rect : CCoreRect{};
    m_x = area.left;
    m_y = area.top;
    m_width = area.right - area.left;
    m_height = area.bottom - area.top;
    // Last, because the layout needs the font, alignment and size set above. Passing the field's
    // own buffer skips the copy, so text already in it becomes the starting content.
    SetText(buffer, true);
}

int32_t CGuiSysTextField::Advance(uint32_t index) const
{
    return FontGetCharWidth(m_font, static_cast<uint8_t>(m_text[index]));
}

int32_t CGuiSysTextField::WidthBetween(uint32_t first, uint32_t end) const
{
    int32_t width = 0;
    for (uint32_t i = first; i < end; ++i)
        width += Advance(i);
    return width;
}

void CGuiSysTextField::SetText(const char* text, bool resetCursor)
{
    if (!m_text)
        return;
    if (text && text != m_text)
    {
        size_t length = 0;
        while (length < m_maxChars && text[length])
            ++length;
        std::memmove(m_text, text, length);
        m_text[length] = 0;
    }
    // Bounds the strlen below even when the copy was skipped and the buffer has no terminator
    // within the maximum.
    m_text[m_maxChars] = 0;
    m_length = uint32_t(std::strlen(m_text));
    m_textWidth = WidthBetween(0, m_length);
    m_lineHeight = m_font ? m_font->GetLineHeight() : 0;
    m_verticalOffset = (m_height - m_lineHeight) / 2;
    m_textY = m_y;
    if (resetCursor || m_cursor > m_length)
        m_cursor = m_length;
    if (m_textWidth <= m_width)
    {
        m_visibleCount = m_length;
        m_visibleWidth = m_textWidth;
        m_firstVisible = 0;
        // In a field 100 wide, a text of 60 gets 20 when centred, 40 when right-aligned and 0
        // otherwise.
        m_alignOffset = m_alignment == GUISYS_ALIGN_CENTRE  ? (m_width - m_textWidth) / 2
                        : m_alignment == GUISYS_ALIGN_RIGHT ? m_width - m_textWidth
                                                            : 0;
    }
    else
    {
        // Backwards from the character before the cursor until the advances reach the width.
        int32_t sum = 0;
        // With advances of 10, a width of 50 and the cursor at 8, the sums 10 to 40 take first
        // down to 4; the next sum reaches 50 and stops the walk, leaving 4 characters and a
        // visible width of 40.
        uint32_t first = m_cursor;
        int32_t visible = 0;
        while (first > 0)
        {
            sum += Advance(first - 1);
            if (sum >= m_width)
                break;
            visible = sum;
            --first;
        }
        m_firstVisible = first;
        m_visibleCount = m_cursor - first;
        m_visibleWidth = visible;
        // A right-aligned text that overflows is drawn from the left edge.
        m_alignOffset = m_alignment == GUISYS_ALIGN_CENTRE ? (m_width - m_visibleWidth) / 2 : 0;
    }
    UpdateCursorX();
}

void CGuiSysTextField::CountVisible()
{
    m_visibleCount = 0;
    m_visibleWidth = 0;
    for (uint32_t i = m_firstVisible; i < m_length; ++i)
    {
        // An exact fit is left out: at a width of 50, four characters of 10 count and the fifth
        // does not.
        if (m_visibleWidth + Advance(i) >= m_width)
            break;
        m_visibleWidth += Advance(i);
        ++m_visibleCount;
    }
}

void CGuiSysTextField::UpdateCursorX()
{
    m_cursorX = m_x + m_alignOffset + WidthBetween(m_firstVisible, m_cursor);
}

void CGuiSysTextField::CursorLeft()
{
    if (m_cursor > 0)
    {
        --m_cursor;
        // Scrolls as the cursor reaches the first visible character, which keeps one character in
        // view before it: with the view at 4, a step from 5 to 4 moves the view to 3.
        if (m_cursor <= m_firstVisible && m_firstVisible > 0)
        {
            --m_firstVisible;
            CountVisible();
        }
    }
    UpdateCursorX();
}

void CGuiSysTextField::CursorRight()
{
    if (m_cursor < m_length)
    {
        ++m_cursor;
        // The cursor may stand right after the last visible character. With the view at 4 and 4
        // visible, 8 stays and 9 moves the view to 5.
        if (m_cursor > m_firstVisible + m_visibleCount)
        {
            ++m_firstVisible;
            CountVisible();
        }
    }
    UpdateCursorX();
}

void CGuiSysTextField::InsertChar(uint8_t character)
{
    if (!m_text)
        return;
    // A limit of 0 or less means none; otherwise the whole text's width counts, not just the
    // visible part.
    const bool overLimit =
        m_widthLimit > 0 && m_textWidth + FontGetCharWidth(m_font, character) > m_widthLimit;
    if (overLimit || m_length >= m_maxChars)
    {
        if (m_fullCallback)
            m_fullCallback();
        return;
    }
    // The extra byte carries the terminator along; m_length is below m_maxChars here, so it lands
    // at index m_maxChars at the latest.
    std::memmove(m_text + m_cursor + 1, m_text + m_cursor, m_length - m_cursor + 1);
    m_text[m_cursor] = static_cast<char>(character);
    ++m_length;
    m_textWidth = WidthBetween(0, m_length);
    // CursorRight compares with m_visibleCount, so the recount has to precede it.
    CountVisible();
    CursorRight();
}

// The index must be below m_length. The cursor is not adjusted here; the callers do that
// afterwards.
void CGuiSysTextField::RemoveAt(uint32_t index)
{
    std::memmove(m_text + index, m_text + index + 1, m_length - index);
    --m_length;
    m_textWidth = WidthBetween(0, m_length);
    CountVisible();
}

void CGuiSysTextField::DeleteAtCursor()
{
    if (!m_text || m_cursor >= m_length)
        return;
    RemoveAt(m_cursor);
    m_cursor = std::min(m_cursor, m_firstVisible + m_visibleCount);
    UpdateCursorX();
}

void CGuiSysTextField::OnKey(uint8_t character, uint8_t virtualKey)
{
    CGuiSysTextField* field = GuiSysContext().m_activeTextField;
    if (!field || !field->m_text)
        return;
    switch (virtualKey)
    {
    case kKeyBackspace:
        if (field->m_length > 0 && field->m_cursor > 0)
        {
            // Removing the last of 3 characters leaves the cursor at 3 with a length of 2, until
            // CursorLeft takes it to 2.
            field->RemoveAt(field->m_cursor - 1);
            field->CursorLeft();
        }
        break;
    case kKeyLeft:
        field->CursorLeft();
        break;
    case kKeyRight:
        field->CursorRight();
        break;
    case kKeyUp:
        // Single steps rather than a jump to 0, so that the first visible character and the count
        // follow.
        while (field->m_cursor > 0)
            field->CursorLeft();
        break;
    case kKeyDown:
        while (field->m_cursor < field->m_length)
            field->CursorRight();
        break;
    case kKeyDelete:
        field->DeleteAtCursor();
        break;
    default:
        break;
    }
    // Runs after the key's own action, whichever key it was; a character of 0 types nothing.
    if (character != 0 && (!field->m_keyFilter || field->m_keyFilter(character)))
        field->InsertChar(character);
}

uint32_t CGuiSysTextField::PlaceCursorAt(const SGuiSysPoint* point)
{
    if (!point || !m_text || point->x < m_x || point->x > m_x + m_width || point->y < m_y ||
        point->y > m_y + m_height)
        return 0;
    uint32_t target = m_length;
    int32_t left = m_x + m_alignOffset;
    // With the text drawn from x 100, the view at 4 and advances of 10, a point at 125 passes the
    // edges 110 and 120 and picks 6.
    for (uint32_t i = m_firstVisible; i < m_length; ++i)
    {
        const int32_t right = left + Advance(i);
        if (point->x < right)
        {
            target = i;
            break;
        }
        left = right;
    }
    while (m_cursor > target)
        CursorLeft();
    while (m_cursor < target)
        CursorRight();
    return 1;
}

void CGuiSysTextField::Draw(bool caretShown, int32_t argument, uint32_t layer,
                            CDrawingPipeline* pipeline)
{
    if (!pipeline || !m_text)
        return;
    if (m_background)
    {
        pipeline->DrawGraphic(layer, m_background, m_backgroundX, m_backgroundY, nullptr);
    }
    else
    {
        // Filled, so that what was drawn before goes.
        const CCoreRect area{m_x, m_y, m_x + m_width, m_y + m_height};
        pipeline->FillRect(layer, &area, m_fillColour);
    }
    if (m_length > 0)
    {
        // The characters from the first visible one that fit the field, so nothing is drawn
        // past its right edge.
        char shown[GUISYS_TEXT_FIELD_MOST_CHARS + 1];
        uint32_t count = 0;
        int32_t width = 0;
        for (uint32_t i = m_firstVisible; i < m_length; ++i, ++count)
        {
            width += Advance(i);
            // Unlike in CountVisible, an exact fit is taken: five characters of 10 fill a width of
            // 50.
            if (width > m_width - m_alignOffset)
                break;
            shown[count] = m_text[i];
        }
        shown[count] = 0;
        pipeline->DrawText(layer, m_font, m_x + m_alignOffset, m_y + m_verticalOffset, shown,
                           argument, nullptr, m_textColour);
    }
    if (caretShown)
    {
        const CCoreRect caret{m_cursorX, m_textY + 4, m_cursorX + 2, m_textY + m_height - 4};
        pipeline->DrawRectangle(layer, &caret, GuiSysContext().m_caretColor);
    }
}

void SetActiveTextField(CGuiSysTextField* field)
{
    SGuiSysContext& context = GuiSysContext();
    context.m_activeTextField = field;
    context.m_caretShown = false;
    context.m_caretCountdown = 1;
}

void DrawActiveTextField(int32_t argument, uint32_t layer, CDrawingPipeline* pipeline)
{
    SGuiSysContext& context = GuiSysContext();
    if (context.m_activeTextField)
        context.m_activeTextField->Draw(context.m_caretShown, argument, layer, pipeline);
}

void BlinkTextCaret(uint32_t layer, CDrawingPipeline* pipeline)
{
    SGuiSysContext& context = GuiSysContext();
    if (!context.m_activeTextField)
        return;
    // The caret turns at once on the first call and then every caret period of menu ticks,
    // as a text box's does: turned on every frame it flickers too fast to be seen.
    if (context.m_caretCountdown <= 1)
    {
        context.m_caretShown = !context.m_caretShown;
        // From 22 it takes 21 calls with m_tickGate below 1 to come down to 1; the call after that
        // turns the caret again.
        context.m_caretCountdown = GUISYS_CARET_PERIOD;
        // Hiding the caret takes a redraw of the whole field, as Draw lays down the background or
        // fill before the text.
        context.m_activeTextField->Draw(context.m_caretShown, 0, layer, pipeline);
    }
    else if (context.m_frame.m_tickGate < 1)
        --context.m_caretCountdown;
}
