/*
 * Moves a slider or scroll bar while a mouse button is held. DragSliderKnob ties the press to the
 * item found under the pointer, remembers it in the frame state until both buttons are up, and
 * turns the pointer's place on the track into a value from 0 to 100. A scroll bar passes that
 * value to ScrollToValue, which moves the menu's text box or list, and then has the arrows
 * updated. The other dragging types store the value as attribute 8.
 */
#include "guisys/GuiSysListScrolling.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysHitTests.h"
#include "guisys/GuiSysListRows.h"

#include "core/CoreMouse.h"

#include <algorithm>

namespace
{

constexpr int16_t kScrollBar = 45;

bool Drags(int16_t type)
{
    return type == 234 || type == 233 || type == 232 || type == 230 || type == kScrollBar;
}

// One variable serves both ways: the argument goes in through it and the attribute's value comes
// back in it.
int16_t Attribute(int16_t menuId, int16_t itemId, int16_t code, int16_t argument = 0)
{
    int16_t value = argument;
    GetMenuAttribute(menuId, itemId, code, &value);
    return value;
}

// The pointer's place along the track as 0..100; a knob as long as the track or longer gives 0.
int16_t PointerValue(int16_t menuId, int16_t itemId, int32_t pointerX, int32_t pointerY, int32_t x0,
                     int32_t y0)
{
    const int32_t trackWidth = Attribute(menuId, itemId, 14);
    const int32_t trackHeight = Attribute(menuId, itemId, 15);
    const int32_t knobWidth = Attribute(menuId, itemId, 23);
    const int32_t knobHeight = Attribute(menuId, itemId, 24);
    // The longer side is the direction of travel; a square track counts as horizontal.
    const bool vertical = trackWidth < trackHeight;
    // The knob's own length is not part of its travel. A track 200 wide with a knob of 20 leaves
    // 180, so a pointer 65 pixels in gives 65 * 100 / 180 = 36.
    const int32_t range = vertical ? trackHeight - knobHeight : trackWidth - knobWidth;
    if (range <= 0)
        return 0;
    const int32_t along = vertical ? pointerY - y0 : pointerX - x0;
    const int32_t d = std::clamp(along, 0, range);
    return int16_t(std::clamp(d * 100 / range, 0, 100));
}

// A scroll bar moves its list or text box to the value; false when it has nothing to show.
bool ScrollToValue(int16_t menuId, int16_t barId, int16_t value)
{
    SAttributeTarget box;
    // Item id 1 decides what the bar moves: a text box there is scrolled itself, otherwise the
    // menu's list rows are.
    const bool textBox =
        FindAttributeTarget(menuId, 1, &box) && box.m_item->m_type == GUISYS_TEXT_BOX_TYPE;
    const int32_t total = textBox ? box.m_item->m_lineCount : CountListRows(menuId);
    const int32_t visible =
        textBox ? box.m_item->m_pageLines : Attribute(menuId, barId, 30, kScrollBar);
    if (visible <= 0)
        return false;
    SetMenuAttribute(menuId, barId, 39, value);
    // A list stops half a page early, as the lists always have.
    const int32_t last = textBox ? total + 1 - visible : total - visible / 2;
    // Lines count from 1, so value 0 still gives 1. With 40 lines and 10 visible, a text box has
    // last = 31 and value 50 gives 15; a list has last = 35 and gives 17.
    const int32_t first = std::min(std::max(int32_t(last * value / 100), 1), std::max(last, 1));
    if (textBox)
    {
        box.m_item->m_firstLine = int16_t(first);
        box.m_item->m_drawn = 0;
        // The pixel offset belonged to the old first line.
        box.m_item->m_scrollPixels = 0;
    }
    else
        FillListItemsFrom(menuId, int16_t(visible), int16_t(first));
    return true;
}

// The arrows of the menu's last scroll bar follow the list; 0 when the menu has no scroll bar.
int16_t UpdateBarArrows(int16_t menuId)
{
    SAttributeTarget menu;
    if (!FindAttributeTarget(menuId, 0, &menu))
        return 0;
    const SMenuBlock* block = MenuBlockAt(menu.m_menuIndex);
    const SMenuItem* bar = nullptr;
    // There is no early exit, so a later scroll bar replaces an earlier one.
    for (int32_t n = 0; n < block->m_header->m_itemCount; ++n)
        if (block->m_items[n] && block->m_items[n]->m_type == kScrollBar)
            bar = block->m_items[n];
    if (!bar)
        return 0;
    if (bar->m_repeatDelay != GUISYS_NONE && bar->m_repeatRamp != GUISYS_NONE &&
        bar->m_visibleLines >= 1)
        UpdateScrollArrows(menuId, bar->m_visibleLines, bar->m_repeatDelay, bar->m_repeatRamp);
    return 1;
}

} // namespace

int16_t DragSliderKnob()
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysFrameState& frame = context.m_frame;
    const CCoreMouse* mouse = context.m_mouse;
    if (!mouse ||
        (!mouse->GetFlag(CCoreMouse::LEFT_HELD) && !mouse->GetFlag(CCoreMouse::RIGHT_HELD)))
    {
        frame.m_sliderMenu = frame.m_sliderItem = 0;
        frame.m_sliderDragging = 0;
        return 1;
    }
    // Searched only while no item is held, so the drag goes on when the pointer leaves the track.
    // A press that began on an item that does not drag stays with that item until release.
    if (frame.m_sliderMenu == 0 &&
        !FindItemAt(mouse->GetX(), mouse->GetY(), &frame.m_sliderMenu, &frame.m_sliderItem))
        return 1;
    const int16_t menuId = frame.m_sliderMenu;
    const int16_t itemId = frame.m_sliderItem;
    SAttributeTarget target;
    if (!FindAttributeTarget(menuId, itemId, &target))
        return 0;
    const int16_t type = target.m_item->m_type;
    if (!Drags(type))
        return 1;
    frame.m_sliderDragging = 1;
    int32_t x0 = Attribute(menuId, itemId, 12);
    int32_t y0 = Attribute(menuId, itemId, 13);
    // A window's items lie on its own layer, which sits at CurX, CurY.
    if (target.m_header->m_x == -1 && target.m_header->m_y == -1 && target.m_entry->m_curX != -1 &&
        target.m_entry->m_curY != -1)
    {
        // The pointer is compared with these, so the layer's place is added: an item at 20 in a
        // window at 300 starts at 320.
        x0 += target.m_entry->m_curX;
        y0 += target.m_entry->m_curY;
    }
    if (target.m_header->m_itemCount <= 0)
        return 0;
    const int16_t value = PointerValue(menuId, itemId, mouse->GetX(), mouse->GetY(), x0, y0);
    if (type != kScrollBar)
    {
        SetMenuAttribute(menuId, itemId, 8, value);
        return 1;
    }
    // With no visible lines nothing has moved, so neither the bar nor its arrows are touched.
    if (!ScrollToValue(menuId, itemId, value))
        return 0;
    if (context.m_menusLoaded)
        target.m_item->m_drawn = 0;
    UpdateBarArrows(menuId);
    return 1;
}
