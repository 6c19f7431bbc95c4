/*
 * Turns calls made with menu and item ids into changes of item fields, attributes and hover
 * settings, and draws an item's text. The setters paint nothing themselves; they store the value,
 * and for a text also clear the item's drawn mark. DrawItemText is the drawing path: it leaves
 * wrapped text of several lines to LayoutText, and otherwise breaks the text into lines, shortens
 * what is still too wide and draws the lines downwards as one centred block.
 */
#include "guisys/GuiSysItemCalls.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysCutTexts.h"
#include "guisys/GuiSysFontMeasure.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysPictures.h"
#include "guisys/GuiSysTextHotspot.h"
#include "guisys/GuiSysTextLayout.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The value starts at 0, which is therefore the result when GetMenuAttribute writes nothing.
int16_t Attribute(int16_t menuId, int16_t itemId, int16_t code)
{
    int16_t value = 0;
    GetMenuAttribute(menuId, itemId, code, &value);
    return value;
}

bool Fits(int16_t font, int32_t room, const std::string& text)
{
    return g_GuiSysGraphicsManager.GetStringWidth(font, text.c_str()) <= room;
}

// The text word by word (a word wider than the room broken inside it) onto at most mostLines
// lines that fit the room; what the last line cannot hold stays on it, for the cut.
std::vector<std::string> BreakIntoLines(int16_t font, const char* text, int32_t room,
                                        int32_t mostLines)
{
    std::string rest(text, std::min(std::strlen(text), size_t(GUISYS_ITEM_TEXT_SIZE - 1)));
    std::vector<std::string> lines;
    // Stops one line short of the limit so that the last line takes the whole rest: with a limit
    // of three, at most two lines are broken off.
    while (int32_t(lines.size()) + 1 < mostLines && !Fits(font, room, rest))
    {
        size_t end = rest.find(' ');
        if (end == std::string::npos || !Fits(font, room, rest.substr(0, end)))
        {
            // A word wider than the line is broken where the line is full.
            end = 1;
            // At least one character is taken even when it is wider than the room; otherwise the
            // rest would never shrink and the loop would not end.
            while (end < rest.size() && Fits(font, room, rest.substr(0, end + 1)))
                ++end;
            lines.push_back(rest.substr(0, end));
            // The spaces at the break go to neither line. When nothing but spaces is left, the
            // whole rest is erased.
            rest.erase(0, rest.find_first_not_of(' ', end));
            continue;
        }
        // Adds words while they fit: "one two three" in a room of eight equally wide characters
        // ends the line after "two". The last word needs no test, because the whole rest is
        // already known to be too wide.
        for (size_t next = rest.find(' ', end + 1);
             next != std::string::npos && Fits(font, room, rest.substr(0, next));
             next = rest.find(' ', next + 1))
            end = next;
        lines.push_back(rest.substr(0, end));
        rest.erase(0, rest.find_first_not_of(' ', end));
    }
    lines.push_back(rest);
    return lines;
}

// Shortens a line too wide for the room to what fits, ending in ".."; true when it was cut.
bool CutToRoom(int16_t font, int32_t room, std::string* line)
{
    bool cut = false;
    while (!line->empty() && !Fits(font, room, *line))
    {
        line->pop_back();
        cut = true;
    }
    // The dots replace the last two characters kept, so "Inventory" cut to "Invent" becomes
    // "Inve..". A remainder of one or two characters gets no dots.
    if (cut && line->size() > 2)
        line->replace(line->size() - 2, 2, "..");
    return cut;
}

} // namespace

// Item 0 is the menu's background and has no text. A null text keeps the old one but still marks
// the item for drawing and returns 1.
int16_t SetMenuItemText(int16_t menuId, int16_t itemId, const char* text)
{
    SAttributeTarget target;
    if (itemId == 0 || !FindAttributeTarget(menuId, itemId, &target))
        return 0;
    if (text)
        target.m_item->m_text = text;
    target.m_item->m_drawn = 0;
    return 1;
}

// On a result of 0 the buffer has not been written, so it may not be terminated.
int16_t GetMenuItemText(int16_t menuId, int16_t itemId, char* out, int32_t size)
{
    SAttributeTarget target;
    if (itemId == 0 || !out || size <= 0 || !FindAttributeTarget(menuId, itemId, &target))
        return 0;
    GuiSysCopyText(out, size, target.m_item->m_text.GetText());
    return 1;
}

void ToggleItemValue(int16_t menuId, int16_t itemId)
{
    SetItemValueFlag(menuId, itemId, !IsItemValueSet(menuId, itemId));
}

// An attribute 7 of 40 makes attribute 1 41.
void SetItemValueFlag(int16_t menuId, int16_t itemId, bool set)
{
    SetMenuAttribute(menuId, itemId, 1,
                     set ? int16_t(Attribute(menuId, itemId, 7) + 1) : int16_t(-1));
}

bool IsItemValueSet(int16_t menuId, int16_t itemId)
{
    return Attribute(menuId, itemId, 1) != -1;
}

bool IsMenuItemDrawn(int16_t menuId, int16_t itemId)
{
    SAttributeTarget target;
    if (!FindAttributeTarget(menuId, itemId, &target) || !target.m_entry->m_visible)
        return false;
    // For item 0 there is no item to ask, so the background alone decides.
    return target.m_entry->m_bgDrawn == 1 && (!target.m_item || target.m_item->m_drawn != 0);
}

// A negative value keeps the old delay, and 0 or 1 is raised to 2. The duration below has no such
// minimum.
void SetHoverDelay(int16_t ticks)
{
    if (ticks >= 0)
        GuiSysContext().m_hoverDelay = ticks < 2 ? int16_t(2) : ticks;
}

void SetHoverDuration(int16_t ticks)
{
    if (ticks >= 0)
        GuiSysContext().m_hoverDuration = ticks;
}

int16_t SetCaretColor(uint32_t colour)
{
    GuiSysContext().m_caretColor = colour == 0xFFFFFFFF ? GUISYS_DEFAULT_CARET_COLOR : colour;
    return 1;
}

int16_t DrawItemText(int16_t font, const CCoreRect* rect, const char* text, int16_t wrap,
                     int16_t alignment, int16_t menuIndex, int16_t itemIndex, uint32_t colour)
{
    if (!text || !*text || !rect)
        return 0;
    // Wrapped text that needs more than one line is laid out in the item's text rectangle.
    uint16_t position = 0;
    // Text that comes to a single line falls through to the centred drawing. LayoutText finds the
    // item by its indexes and is not given the font, rectangle, alignment or colour passed here.
    if (wrap && LayoutText(menuIndex, itemIndex, text, 0, 0, &position, 0, nullptr, nullptr) > 1)
    {
        LayoutText(menuIndex, itemIndex, text, -1, -1, nullptr, 1, nullptr, nullptr);
        return 1;
    }
    const int32_t lineHeight = g_GuiSysGraphicsManager.GetFontHeight(font);
    // A line may be wider than the rectangle by two spaces: 100 wide with a space of 4 gives a
    // room of 108.
    const int32_t room =
        (rect->right - rect->left) + 2 * g_GuiSysGraphicsManager.GetStringWidth(font, " ");
    // A box with room for more lines than one takes a long text over several.
    const int32_t mostLines = lineHeight > 0 ? (rect->bottom - rect->top) / lineHeight : 1;
    std::vector<std::string> lines =
        BreakIntoLines(font, text, room, mostLines < 1 ? 1 : mostLines);
    CCoreRect place = *rect;
    // Two lines of 16 in a height of 50 start 25 - 16 = 9 below the top. A line taller than the
    // rectangle starts above it.
    place.top += (rect->bottom - rect->top) / 2 - int32_t(lines.size()) * lineHeight / 2;
    for (std::string& line : lines)
    {
        // The note receives the whole text, not the shortened line.
        if (CutToRoom(font, room, &line))
            GuiSysNoteCutText(text);
        // A hotspot lives for one drawing.
        CGuiSysTextHotspot hotspot;
        hotspot.Init(line.c_str(), &place, 1, 0, uint32_t(alignment),
                     g_GuiSysGraphicsManager.TranslateFont(font), colour);
        g_GuiSysGraphicsManager.DrawTextHotspot(&hotspot, 0);
        place.top += lineHeight;
    }
    return 1;
}

void SetMenuClipToBackground(int16_t menuIndex)
{
    SMenuHeader* header = MenuHeaderAt(menuIndex);
    if (!header)
        return;
    IGuiSysPictures* pictures = GuiSysPictures();
    // A menu without a background picture gets a default rectangle instead of keeping its previous
    // clip.
    if (header->m_graphic < 0)
    {
        header->m_clipRect = CCoreRect();
        return;
    }
    const int32_t x = pictures->GetX(header->m_graphic, header->m_area);
    const int32_t y = pictures->GetY(header->m_graphic, header->m_area);
    CoreSetRect(&header->m_clipRect, x, y,
                x + pictures->GetWidth(header->m_graphic, header->m_area),
                y + pictures->GetHeight(header->m_graphic, header->m_area));
}
