/*
 * Runs the hover box from the state in the context's m_hover and one countdown that serves two
 * phases: ResetHoverTextBox loads it with the delay before a box appears, TakeBoxItem with the
 * time the box may stay. ProcessHoverTextBox waits out the delay, finds the item under the
 * pointer, takes its text and draws; later calls redraw the box at the pointer or reset it. The
 * code here reads the countdown but does not lower it, so that has to happen between calls.
 */
#include "guisys/GuiSysHoverTextBox.h"

#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysHitTests.h"
#include "guisys/GuiSysItemBehaviours.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysMenuAccess.h"
#include "guisys/GuiSysPictures.h"

#include "core/CoreMouse.h"

#include <cstring>

namespace
{

constexpr int32_t kMargin = 4;
constexpr uint32_t kBoxColour = 0xFFFFFFFF;
constexpr uint32_t kBoxFill = 0xFF000000;
constexpr int16_t kColumnLine = 40;

bool BoxItemSet(const SGuiSysHoverState& hover)
{
    return hover.m_menuId != -1 && hover.m_itemId != -1;
}

bool ButtonHeld()
{
    const CCoreMouse* mouse = GuiSysContext().m_mouse;
    return mouse &&
           (mouse->GetFlag(CCoreMouse::LEFT_HELD) || mouse->GetFlag(CCoreMouse::RIGHT_HELD));
}

// Resets and answers whether a box item was set.
int16_t ResetAnswering()
{
    // Read before the reset, which puts the ids back to -1.
    const int16_t had = BoxItemSet(GuiSysContext().m_hover) ? 1 : 0;
    ResetHoverTextBox();
    return had;
}

bool PointerInPicture(int16_t graphic, int16_t area, int32_t x, int32_t y)
{
    IGuiSysPictures* pictures = GuiSysPictures();
    CCoreRect rect;
    const int32_t left = pictures->GetX(graphic, area);
    const int32_t top = pictures->GetY(graphic, area);
    CoreSetRect(&rect, left, top, left + pictures->GetWidth(graphic, area),
                top + pictures->GetHeight(graphic, area));
    return PointInRect(rect, x, y);
}

// A column list line's text: the row's, or the second text of the column under the pointer.
// False when the line shows no row.
bool ColumnLineText(int16_t menuId, const SMenuItem& item, int32_t x, int32_t y)
{
    SGuiSysHoverState& hover = GuiSysContext().m_hover;
    const MenuListRow* row = item.m_state < 1 ? nullptr : FindListRow(menuId, item.m_state);
    if (!row)
        return false;
    hover.m_text = row->m_rowText;
    hover.m_textFresh = true;
    // The row's text stands unless a column with a second text lies under the pointer. An overlay
    // picture on the item takes the place of the row's cell picture, and where columns overlap the
    // last one wins because the loop runs on.
    for (int32_t column = 0; column < GUISYS_OVERLAYS; ++column)
    {
        if (!row->m_cellText2[column][0])
            continue;
        const bool inside =
            item.m_overlayGraphic[column] != -1
                ? PointerInPicture(item.m_overlayGraphic[column], item.m_overlayArea[column], x, y)
                : row->m_cellGraphic[column] != -1 &&
                      PointerInPicture(row->m_cellGraphic[column], row->m_rowArea, x, y);
        // strnlen bounds the read, so a cell text may fill its array without a terminator.
        if (inside)
            hover.m_text.assign(row->m_cellText2[column],
                                strnlen(row->m_cellText2[column], GUISYS_CELL_TEXT_SIZE));
    }
    return true;
}

// Takes the item under the pointer as the box item; false when it shows nothing.
bool TakeBoxItem(int16_t menuId, int16_t itemId, int32_t x, int32_t y, int16_t* result)
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysHoverState& hover = context.m_hover;
    hover.m_menuId = menuId;
    hover.m_itemId = itemId;
    int16_t menuIndex = -1;
    int16_t itemIndex = -1;
    int16_t count = 0;
    hover.m_stackIndex = whichloc(GUISYS_FIELD_MENU_ID, menuId, 1);
    if (hover.m_stackIndex < 0 ||
        !FindMenuItem(menuId, itemId, &menuIndex, &itemIndex, &hover.m_stackIndex, &count))
    {
        *result = 1;
        return false;
    }
    const SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    hover.m_textFresh = false;
    if (item && item->m_type == kColumnLine && item->m_graphic2 != -1)
    {
        if (!ColumnLineText(menuId, *item, x, y))
        {
            // Clearing the ids lets a later call try this line again instead of treating it as the
            // box item.
            hover.m_menuId = hover.m_itemId = -1;
            *result = 0;
            return false;
        }
    }
    else
    {
        // A std::string must not be assigned a null pointer, so absent text becomes an empty one.
        const char* loaded = item ? item->m_loadedText.GetText() : nullptr;
        hover.m_text = loaded ? loaded : "";
    }
    hover.m_font = context.m_hoverFont;
    hover.m_itemIndex = itemIndex;
    // From here the countdown measures how long the box stays, no longer the delay.
    context.m_frame.m_hoverCountdown = context.m_hoverDuration;
    return true;
}

} // namespace

void ResetHoverTextBox()
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysHoverState& hover = context.m_hover;
    // The rectangles are passed on and the box erased before the state is replaced, because that
    // wipes both the rectangles and m_shown.
    AddToHoverRect(&hover.m_rect);
    AddToHoverRect(&hover.m_previous);
    if (hover.m_shown)
        g_GuiSysGraphicsManager.EraseOverlayRect(&hover.m_rect);
    hover = SGuiSysHoverState();
    context.m_frame.m_hoverCountdown = context.m_hoverDelay;
}

int16_t DrawHoverTextBox(CCoreRect* rect, const char* text, int16_t font, int16_t x, int16_t y)
{
    if (!text || !*text || std::strcmp(text, "NULL") == 0)
        return 0;
    SGuiSysContext& context = GuiSysContext();
    SGuiSysHoverState& hover = context.m_hover;
    int32_t left = x;
    int32_t top = y;
    // If either coordinate is -1, both are taken from the mouse.
    if ((x == -1 || y == -1) && context.m_mouse)
    {
        left = context.m_mouse->GetX();
        top = context.m_mouse->GetY() + 2;
    }
    if (hover.m_shown)
        g_GuiSysGraphicsManager.EraseOverlayRect(&hover.m_rect);
    CCoreRect box;
    // The box starts without width or height; the rectangle as DrawTextBox leaves it is kept in
    // m_rect for the next erase.
    CoreSetRect(&box, left, top, left, top);
    g_GuiSysGraphicsManager.DrawTextBox(&box, font, text, kMargin, kBoxColour, kBoxFill);
    hover.m_previous = hover.m_rect;
    hover.m_rect = box;
    hover.m_shown = true;
    if (rect)
        *rect = box;
    return 1;
}

int16_t ProcessHoverTextBox()
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysHoverState& hover = context.m_hover;
    // Still waiting: the delay has ticks left and no item has been taken.
    if (!hover.m_textFresh && context.m_frame.m_hoverCountdown != 0 && !BoxItemSet(hover))
        return 0;
    if (ButtonHeld())
        return ResetAnswering();
    const int32_t x = context.m_mouse ? context.m_mouse->GetX() : 0;
    const int32_t y = context.m_mouse ? context.m_mouse->GetY() : 0;
    int16_t menuId = 0;
    int16_t itemId = 0;
    if (!FindHoverItemAt(x, y, &menuId, &itemId))
        return ResetAnswering();
    // Moving to another menu starts the delay again; the first menu met is only noted.
    if (hover.m_lastMenu != -1 && menuId != hover.m_lastMenu)
    {
        const int16_t had = ResetAnswering();
        // Stored after the reset, which puts m_lastMenu back to -1.
        hover.m_lastMenu = menuId;
        return had;
    }
    hover.m_lastMenu = menuId;
    const bool onBoxItem = hover.m_menuId == menuId && hover.m_itemId == itemId;
    // List-row text is fetched again on each call, since moving along the line can change the
    // column, and that also reloads the countdown. Other text is kept until the pointer leaves the
    // item or the countdown ends. A duration of 0 sets no time limit.
    if (!hover.m_textFresh && BoxItemSet(hover))
    {
        if ((context.m_frame.m_hoverCountdown == 0 && context.m_hoverDuration > 0) || !onBoxItem)
        {
            ResetHoverTextBox();
            return 1;
        }
    }
    else
    {
        int16_t result = 0;
        if (!TakeBoxItem(menuId, itemId, x, y, &result))
            return result;
    }
    CCoreRect box;
    DrawHoverTextBox(&box, hover.m_text.c_str(), hover.m_font, -1, -1);
    AddToHoverRect(&hover.m_rect);
    AddToHoverRect(&hover.m_previous);
    return 1;
}
