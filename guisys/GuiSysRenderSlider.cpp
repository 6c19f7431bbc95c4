/*
 * Draws the track, then turns the value into a pixel offset along it, which either moves a knob or
 * sets how much of the fill picture is shown. Scroll bars first ask ScrollSubject whether there is
 * anything to scroll. Text and overlays come last, and m_drawn keeps a finished item from being
 * painted again.
 */
#include "guisys/GuiSysRenderers.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysPictures.h"
#include "guisys/GuiSysRendererSupport.h"

#include <cstdio>

// Sliders (230-232), fill bars (233, 234) and scroll bars (45): a value of 0 to 100 along a
// track, vertical when the track is narrower than it is high.

namespace
{

constexpr int16_t kScrollBar = 45;

// Fill bars clip a picture that stays in place; the other types move theirs.
bool IsFillBar(int16_t type)
{
    return type == 233 || type == 234;
}

// What a scroll bar scrolls: its menu's text box (item 1) or its list, in lines.
void ScrollSubject(const SRenderTarget& target, int32_t* total, int32_t* visible)
{
    const int16_t menuId = target.m_entry->m_menuId;
    // A text box as item 1 takes precedence over the list; an item 1 of another type is ignored.
    SAttributeTarget box;
    if (FindAttributeTarget(menuId, 1, &box) && box.m_item->m_type == GUISYS_TEXT_BOX_TYPE)
    {
        *total = box.m_item->m_lineCount;
        *visible = box.m_item->m_pageLines;
        return;
    }
    *total = CountListRows(menuId);
    *visible = GetItemAttribute(target.m_attributes, 30, kScrollBar);
}

} // namespace

int16_t RenderSlider(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*, int16_t*,
                     int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    const int16_t type = item.m_type;
    // Type 232 is the one that stays visible when disabled, using the picture after its track.
    if ((!item.m_enabled && type != 232) || item.m_drawn != 0)
        return 1;
    int16_t x = 0;
    int16_t y = 0;
    ItemPosition(target, &x, &y);
    const int32_t trackWidth = ItemPlacement(target.m_attributes, 14);
    const int32_t trackHeight = ItemPlacement(target.m_attributes, 15);
    IGuiSysPictures* pictures = GuiSysPictures();
    const int32_t knobWidth =
        item.m_graphic < 0 ? 0 : pictures->GetWidth(item.m_graphic, item.m_graphicArea);
    const int32_t knobHeight =
        item.m_graphic < 0 ? 0 : pictures->GetHeight(item.m_graphic, item.m_graphicArea);
    const bool vertical = trackWidth < trackHeight;
    // A knob travels the track less its own length: track 200, knob 20 and value 50 give 180 * 50
    // / 100 = 90.
    int32_t range = vertical ? trackHeight - knobHeight : trackWidth - knobWidth;
    // A fill bar uses its picture's full length instead: 120 pixels at value 25 show 30. The
    // track's shape still decides the direction.
    if (IsFillBar(type))
        range = vertical ? knobHeight : knobWidth;
    const int16_t track = int16_t(item.m_graphic2 + (type == 232 && !item.m_enabled ? 1 : 0));
    DrawItemGraphic(stackIndex, track, item.m_graphic2Area, item.m_graphic2Frame, x, y);
    // A scroll bar keeps its position in m_attr39, the other types in m_state.
    const int16_t value = type == kScrollBar ? item.m_attr39 : item.m_state;
    // A knob as long as its track or longer has nowhere to go.
    const int32_t offset = range <= 0 ? 0 : value * range / 100;
    if (item.m_graphic != -1)
    {
        if (type == kScrollBar)
        {
            int32_t total = 0;
            int32_t visible = 0;
            ScrollSubject(target, &total, &visible);
            // With no visible lines the item stays unmarked, so the track is drawn again on the
            // next call.
            if (visible == 0)
                return 0;
            // Everything fits, such as 8 lines with room for 10, so the track stays without a knob
            // and counts as finished.
            if (visible >= total)
            {
                item.m_drawn = 1;
                *anyDrawn = 1;
                return 0;
            }
        }
        if (IsFillBar(type))
        {
            // A vertical bar fills from the bottom: y 50, height 100 and offset 30 leave 120 to
            // 150 visible. A horizontal one fills from the left.
            CCoreRect clip;
            if (vertical)
                CoreSetRect(&clip, x, y + knobHeight - offset, x + knobWidth, y + knobHeight);
            else
                CoreSetRect(&clip, x, y, x + offset, y + knobHeight);
            DrawItemGraphic(stackIndex, item.m_graphic, item.m_graphicArea, item.m_graphicFrame, x,
                            y, &clip);
        }
        else
        {
            int32_t knobX = x;
            int32_t knobY = y;
            if (vertical)
            {
                // Across the track a narrower knob is centred; one as wide or wider starts at the
                // track's edge.
                if (knobWidth < trackWidth)
                    knobX += trackWidth / 2 - knobWidth / 2;
                // Value 0 puts the knob at the top, the opposite end from where a vertical fill
                // bar starts.
                knobY += offset;
            }
            else
            {
                if (knobHeight < trackHeight)
                    knobY += trackHeight / 2 - knobHeight / 2;
                knobX += offset;
            }
            DrawItemGraphic(stackIndex, item.m_graphic, item.m_graphicArea, item.m_graphicFrame,
                            int16_t(knobX), int16_t(knobY));
        }
    }
    if (type == 234)
    {
        // The value is shown as digits unless the item has a text. The buffer must outlive the
        // draw call, since text may point to it.
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", value);
        const char* text = ItemText(item);
        DrawItemTextIn(stackIndex, menuIndex, itemIndex, item.m_font,
                       MenuRelativeRect(target.m_entry, item.m_graphic2, item.m_graphic2Area),
                       text ? text : digits, TextAlignment(item.m_textAlign, 0), item.m_textColor);
    }
    // Overlays refer to the knob or fill picture, not to the track.
    DrawOverlaysOf(target, item.m_graphic, item.m_graphicArea);
    *anyDrawn = 1;
    item.m_drawn = 1;
    return 1;
}
