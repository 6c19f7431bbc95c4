#include "guisys/GuiSysTextLayout.h"

#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysFontMeasure.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysLineBreaker.h"
#include "guisys/GuiSysTextHotspot.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

// The hit test: after each character of a line, the band right of the line's text so far (from
// the line's start while it has fewer than 2 characters) is tested; the last match wins, so a
// point inside a line gives the index after the last character left of it, and a point right
// of a line gives the line's end. A line break is tested, from the line's start and one pixel
// taller, only while nothing has matched.
class CHitTest
{
public:
    CHitTest(const CCoreRect& rect, int32_t lineHeight, int32_t x, int32_t y, uint16_t* position)
        : m_rect(rect), m_lineHeight(lineHeight), m_x(x), m_y(y), m_position(position)
    {
    }

    void TestLine(const CGuiSysLineBreaker& breaker, int32_t lineY)
    {
        int32_t width = 0;
        for (int32_t i = 0; i < breaker.LineLength(); ++i)
        {
            width += breaker.Advance(static_cast<uint8_t>(breaker.Line()[i]));
            const int32_t after =
                i + 1 < breaker.LineLength() ? breaker.SourceOf(i + 1) : breaker.LineEnd();
            const int32_t left = i + 1 < 2 ? m_rect.left : m_rect.left + width;
            Test(left, lineY, m_lineHeight, after);
        }
        if (breaker.EndedByBreak())
            TestBreak(breaker.LineEnd(), lineY);
    }

    void TestBreak(int32_t index, int32_t lineY)
    {
        if (!m_matched)
            Test(m_rect.left, lineY, m_lineHeight + 1, index);
    }

private:
    void Test(int32_t left, int32_t top, int32_t height, int32_t index)
    {
        CCoreRect band;
        CoreSetRect(&band, left, top, m_rect.right, top + height);
        if (!PointInRect(band, m_x, m_y))
            return;
        *m_position = uint16_t(index);
        m_matched = true;
    }

    CCoreRect m_rect;
    int32_t m_lineHeight;
    int32_t m_x;
    int32_t m_y;
    uint16_t* m_position;
    bool m_matched = false;
};

struct SCaretAnswer
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t line = 0;
};

// Where the wanted index stands on the line just ended, when it lies there.
bool CaretOnLine(const CGuiSysLineBreaker& breaker, int32_t wanted, int32_t lineX, int32_t lineY,
                 int32_t lineNumber, int32_t lineHeight, SCaretAnswer* answer)
{
    const bool last = breaker.Finished() && wanted == breaker.Position();
    if (wanted < breaker.LineStart() || (wanted >= breaker.Position() && !last))
        return false;
    if (last && breaker.EndedByBreak())
    {
        // After a closing line break the caret starts the next line.
        *answer = {lineX, lineY + lineHeight, lineNumber + 1};
        return true;
    }
    int32_t x = lineX;
    for (int32_t i = 0; i < breaker.LineLength() && breaker.SourceOf(i) < wanted; ++i)
        x += breaker.Advance(static_cast<uint8_t>(breaker.Line()[i]));
    *answer = {x, lineY, lineNumber};
    return true;
}

// A text box's Attr18 is the margin its lines keep inside its frame: from the sides, and from
// the top as far as the room its whole lines leave over allows, so that the box holds as many
// lines as its frame; a box of one line centres it. 0 lays the lines over the whole frame.
CCoreRect InsideFrame(const SMenuItem& item, int32_t x, int32_t y, int32_t width, int32_t height)
{
    CCoreRect rect;
    CoreSetRect(&rect, x, y, x + width, y + height);
    const int32_t margin = item.m_attr18;
    if (margin <= 0 || width <= 2 * margin)
        return rect;
    const int32_t lineHeight = TextBoxLineHeight(&item);
    const int32_t lines = lineHeight > 0 ? height / lineHeight : 0;
    const int32_t spare = height - lines * lineHeight;
    rect.left += margin;
    rect.right -= margin;
    // Kept to one line by its width limit without line breaks, or with room for one.
    const bool oneLine = lines == 1 || (item.m_widthLimit > 0 && item.m_controlCodes == 0);
    const int32_t used = oneLine ? lineHeight : lines * lineHeight;
    rect.top += oneLine ? (height - used) / 2 : std::min(spare, margin);
    return rect;
}

} // namespace

int32_t TextBoxLineHeight(const SMenuItem* item)
{
    return g_GuiSysGraphicsManager.GetFontHeight(item->m_font) + 2;
}

bool TextBoxRect(int16_t menuIndex, int16_t itemIndex, CCoreRect* rect)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item)
        return false;
    if (item->m_textRect.left != GUISYS_NONE)
    {
        *rect = item->m_textRect;
        return true;
    }
    SAttributeTarget target;
    target.m_menuIndex = menuIndex;
    target.m_itemIndex = itemIndex;
    target.m_stackIndex = whichloc(GUISYS_FIELD_MENU_INDEX, menuIndex, 1);
    target.m_entry = DrawStackEntryAt(target.m_stackIndex);
    target.m_header = MenuHeaderAt(menuIndex);
    target.m_item = item;
    if (!target.m_entry || !target.m_header)
        return false;
    target.m_menuId = target.m_header->m_menuId;
    const int32_t x = ItemPlacement(target, 12);
    const int32_t y = ItemPlacement(target, 13);
    item->m_textRect =
        InsideFrame(*item, x, y, ItemPlacement(target, 14), ItemPlacement(target, 15));
    *rect = item->m_textRect;
    return true;
}

int32_t LayoutText(int16_t menuIndex, int16_t itemIndex, const char* text, int16_t pointerX,
                   int16_t pointerY, uint16_t* position, uint8_t draw, uint16_t* outX,
                   uint16_t* outY)
{
    if (!text)
        return 0;
    const int32_t length = int32_t(strnlen(text, GUISYS_MOST_LAYOUT_CHARS + 1));
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    CCoreRect rect;
    if (length > GUISYS_MOST_LAYOUT_CHARS || !GuiSysContext().m_menusLoaded || !item ||
        item->m_font == 0 || !TextBoxRect(menuIndex, itemIndex, &rect) || length == 0)
        return 0;
    const int16_t alignment =
        item->m_textAlign < 0 || item->m_textAlign > 2 ? int16_t(0) : item->m_textAlign;
    const bool pointer = pointerX != -1 && pointerY != -1;
    if (position && pointer)
        *position = GUISYS_NO_POSITION;
    const bool hitTest = !draw && position && pointer;
    const bool caret = !draw && !pointer && position && outX && outY;
    const int32_t wanted = caret ? std::min<int32_t>(*position, length) : -1;

    const int32_t lineHeight = TextBoxLineHeight(item);
    const int32_t lineX = rect.left;
    int32_t y = rect.top - item->m_scrollPixels;
    int32_t lineNumber = 1;
    item->m_pageLines = int16_t((rect.bottom - rect.top) / lineHeight);

    SGuiSysBreakRules rules;
    rules.m_font = g_GuiSysGraphicsManager.TranslateFont(item->m_font);
    rules.m_room = rect.right - rect.left;
    rules.m_controlCodes = item->m_controlCodes != 0;
    CHitTest hits(rect, lineHeight, pointerX, pointerY, position);
    // The breaker's line buffers are large; it lives for this one walk.
    auto breaker = std::make_unique<CGuiSysLineBreaker>(text, length, rules);
    SCaretAnswer answer;
    for (;;)
    {
        const CGuiSysLineBreaker::EStep step = breaker->Next();
        if (step == CGuiSysLineBreaker::END)
            break;
        const bool counted = lineNumber >= item->m_firstLine;
        if (step == CGuiSysLineBreaker::EMPTY_LINE)
        {
            if (caret && wanted == breaker->LineStart())
            {
                answer = {lineX, y, lineNumber};
                break;
            }
            if (hitTest)
                hits.TestBreak(breaker->LineStart(), y);
            if (counted)
                y += lineHeight;
            ++lineNumber;
            continue;
        }
        if (caret && CaretOnLine(*breaker, wanted, lineX, y, lineNumber, lineHeight, &answer))
            break;
        if (hitTest)
            hits.TestLine(*breaker, y);
        if (draw && counted && y <= rect.bottom)
        {
            if (y + lineHeight > rect.bottom)
            {
                item->m_lineCount = int16_t(lineNumber);
                return lineNumber;
            }
            if (y >= rect.top)
                DrawTextLine(int16_t(lineX), int16_t(y), int16_t(rect.right - rect.left),
                             int16_t(lineHeight), item->m_textColor, alignment, item->m_font,
                             breaker->Line());
        }
        if (counted && y <= rect.bottom)
            y += lineHeight;
        if (!breaker->Finished())
            ++lineNumber;
    }
    if (caret)
    {
        if (answer.line == 0)
            answer = {lineX, y, lineNumber};
        *outX = uint16_t(answer.x);
        *outY = uint16_t(answer.y);
        return answer.line;
    }
    item->m_lineCount = int16_t(lineNumber);
    return lineNumber;
}

int16_t DrawTextLine(int16_t x, int16_t y, int16_t width, int16_t height, uint32_t colour,
                     int16_t alignment, int16_t fontSlot, const char* text)
{
    CCoreRect rect;
    CoreSetRect(&rect, x, y, x + width, y + height);
    CGameFont* font = g_GuiSysGraphicsManager.TranslateFont(fontSlot);
    CGuiSysTextHotspot hotspot;
    hotspot.Init(text, &rect, 1, 0, uint32_t(alignment), font, colour);
    g_GuiSysGraphicsManager.DrawTextHotspot(&hotspot, 0);
    const SGuiSysItemPlace& field = GuiSysContext().m_editField;
    SMenuItem* active = MenuItemAt(field.m_menuIndex, field.m_itemIndex);
    if (field.m_type != -1 && active && alignment == GUISYS_ALIGN_CENTRE)
    {
        const uint32_t before = active->m_caretIndex > 0 ? uint32_t(active->m_caretIndex) : 0;
        active->m_caretX = int16_t(GetLastTextX() + FontGetTextWidth(font, text, before));
        active->m_caretY = int16_t(GetLastTextY());
    }
    return 1;
}
