/*
 * Changes menu items in answer to clicks and ticks, mostly by writing their fields and clearing
 * m_drawn so that they are drawn again. Functions that take an item want either ids, resolved
 * through FindAttributeTarget, or block indexes, resolved through MenuItemAt, and the two must not
 * be mixed. The drop-down functions share one record of the open list in the frame state, a menu
 * and an item that are both -1 when none is open, and toggling and picking call each other. Moving
 * pictures and pictures loaded from text keep their distances and their loaded area in the item's
 * m_aux fields.
 */
#include "guisys/GuiSysItemBehaviours.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysDrawWrappers.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysHitTests.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysPictures.h"

#include "core/CoreMouse.h"

#include <algorithm>
#include <cstdlib>

namespace
{

constexpr int16_t kDropDownOpener = 200;
constexpr int16_t kDropDownLine = 205;
constexpr int16_t kTextField = 100;
// Priority a list menu gets when ToggleDropDown hides it; showing it raises it above the highest
// menu.
constexpr int16_t kHiddenListPriority = 2;

bool IsOptionType(int16_t type)
{
    return type == 110 || type == 120;
}

// Without a mouse the answer is no. The three drop-down functions do nothing when it is yes, so a
// right click neither opens, picks from nor closes a list.
bool RightButtonWentUp()
{
    const CCoreMouse* mouse = GuiSysContext().m_mouse;
    return mouse && mouse->GetFlag(CCoreMouse::RIGHT_UP);
}

// An all-zero rectangle stands for one not set yet. A rectangle without size elsewhere, such as 5,
// 5, 5, 5, still counts as set.
bool IsZero(const CCoreRect& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

// Widens the first rectangle until it holds both: 10, 10, 20, 20 grown by 15, 5, 30, 18 becomes
// 10, 5, 30, 20. A null or all-zero second rectangle adds nothing.
void Grow(CCoreRect* into, const CCoreRect* rect)
{
    if (!rect || IsZero(*rect))
        return;
    // Taking the minimum with an unset rectangle would drag the left and top edges to 0, so the
    // first real rectangle is copied whole.
    if (IsZero(*into))
    {
        *into = *rect;
        return;
    }
    into->left = std::min(into->left, rect->left);
    into->top = std::min(into->top, rect->top);
    into->right = std::max(into->right, rect->right);
    into->bottom = std::max(into->bottom, rect->bottom);
}

} // namespace

// Turns off the other options of the menu and leaves the named item as it is. The result is 1 even
// when no other option was on; 0 means that the ids do not lead to an option item.
uint32_t ClearOptionGroup(uint16_t menuId, uint16_t itemId)
{
    SAttributeTarget target;
    if (!FindAttributeTarget(int16_t(menuId), int16_t(itemId), &target) || !target.m_item ||
        !IsOptionType(target.m_item->m_type))
        return 0;
    SMenuBlock* block = MenuBlockAt(target.m_menuIndex);
    for (int32_t n = 0; n < block->m_header->m_itemCount; ++n)
    {
        SMenuItem* item = block->m_items[n];
        // Disabled options keep their state, and options that are already off are passed over so
        // that they are not drawn again for nothing.
        if (!item || n == target.m_itemIndex || !IsOptionType(item->m_type) || !item->m_enabled ||
            item->m_state == 0)
            continue;
        item->m_state = 0;
        item->m_drawn = 0;
    }
    return 1;
}

uint32_t SelectOption(uint16_t menuId, uint16_t itemId)
{
    SAttributeTarget target;
    if (!FindAttributeTarget(int16_t(menuId), int16_t(itemId), &target) || !target.m_item ||
        !IsOptionType(target.m_item->m_type))
        return 0;
    // Clearing passes over the named item, so its own state still has to be set afterwards.
    ClearOptionGroup(menuId, itemId);
    target.m_item->m_state = 1;
    target.m_item->m_drawn = 0;
    return 1;
}

// Shows the opener's list when it is hidden, hides it when it is shown, and keeps the record of
// the open list in step. A list without rows is never shown.
uint16_t ToggleDropDown(uint16_t menuId, uint16_t itemId)
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysFrameState& frame = context.m_frame;
    SAttributeTarget target;
    if (RightButtonWentUp() || (menuId == 0 && itemId == 0) ||
        !FindAttributeTarget(int16_t(menuId), int16_t(itemId), &target) || !target.m_item ||
        target.m_item->m_type != kDropDownOpener)
        return 0;
    const int16_t listMenu = target.m_item->m_graphic2;
    if (CountListRows(listMenu) <= 0)
        return 0;
    // A list recorded as open is settled first by picking its recorded line. When that pick
    // succeeds it clears the record before toggling back into this function, so the nested call
    // skips this step and the recursion ends there.
    if (frame.m_openDropDownMenu != -1)
        PickDropDownRow(uint16_t(frame.m_openDropDownMenu), uint16_t(frame.m_openDropDownItem));
    // Read after the pick, because the nested toggle may just have changed it.
    int16_t visible = 0;
    GetMenuAttribute(listMenu, 0, 0, &visible);
    const int16_t shown = visible ? 0 : 1;
    SetMenuAttribute(listMenu, 0, 0, shown);
    if (shown)
    {
        // With m_highestMenu at 7 the list gets priority 8.
        SetMenuAttribute(listMenu, 0, 2, int16_t(context.m_highestMenu + 1));
        frame.m_openDropDownMenu = listMenu;
        frame.m_openDropDownItem = 1;
    }
    else
    {
        SetMenuAttribute(listMenu, 0, 2, kHiddenListPriority);
        frame.m_openDropDownMenu = frame.m_openDropDownItem = -1;
    }
    return 1;
}

// Hands the row number of a list line to the owner menu, then toggles that menu's opener. A line
// whose State is below 1 carries no row and cannot be picked.
int16_t PickDropDownRow(uint16_t menuId, uint16_t itemId)
{
    SAttributeTarget target;
    if (RightButtonWentUp() || !FindAttributeTarget(int16_t(menuId), int16_t(itemId), &target) ||
        !target.m_item || target.m_item->m_type != kDropDownLine || target.m_item->m_state < 1)
        return 0;
    const int16_t row = target.m_item->m_state;
    // The list menu's last item names the menu that owns the drop-down.
    const int16_t position = GetItemAttribute(target, 11, 0);
    // Attribute 11 counts from 1 and MenuItemAt from 0, so a position of 6 reads index 5.
    const SMenuItem* holder = MenuItemAt(target.m_menuIndex, position - 1);
    if (!holder || holder->m_state <= 0)
        return 0;
    const int16_t owner = holder->m_state;
    // The row goes to item 1 of the owner menu, while the opener toggled below is its item 2, so
    // both numbers depend on how the owner menu is laid out.
    SetMenuAttribute(owner, 1, 40, row);
    SGuiSysFrameState& frame = GuiSysContext().m_frame;
    // Has to come before the toggle: with the record still set, ToggleDropDown would pick from the
    // list again and the two could call each other without end.
    frame.m_openDropDownMenu = frame.m_openDropDownItem = -1;
    ToggleDropDown(uint16_t(owner), 2);
    return 1;
}

// Hides the open list when the pointer is away from it. The list stays during a slider drag, while
// the pointer is over it, and over a menu whose item 1 is an opener.
int16_t CloseDropDown()
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysFrameState& frame = context.m_frame;
    if (frame.m_sliderDragging || frame.m_openDropDownMenu == -1 || RightButtonWentUp())
        return 0;
    const CCoreMouse* mouse = context.m_mouse;
    const int32_t x = mouse ? mouse->GetX() : 0;
    const int32_t y = mouse ? mouse->GetY() : 0;
    int16_t hitMenu = 0;
    int16_t hitItem = 0;
    // Over such a menu the list is left to ToggleDropDown; if it were hidden here first, a toggle
    // that followed would show it again.
    if (FindGameItemAt(x, y, &hitMenu, &hitItem))
    {
        SAttributeTarget first;
        if (FindAttributeTarget(hitMenu, 1, &first) && first.m_item->m_type == kDropDownOpener)
            return 0;
    }
    int16_t underPointer = 0;
    if (FindMenuAt(x, y, &underPointer) && underPointer == frame.m_openDropDownMenu)
        return 0;
    SetMenuAttribute(frame.m_openDropDownMenu, 0, 0, 0);
    frame.m_openDropDownMenu = frame.m_openDropDownItem = -1;
    return 1;
}

// Counts down the blinking items of the menus on the draw stack, visible or not, and swaps picture
// and text colour when a count runs out. With a period of 5, four calls only count and the fifth
// swaps and loads 5 again; a period of 1 or less swaps on each call.
int16_t BlinkTick()
{
    SGuiSysContext& context = GuiSysContext();
    for (int32_t i = 0; i <= context.m_drawTop; ++i)
    {
        SMenuBlock* block = MenuBlockAt(context.m_drawStack[i].m_menuIndex);
        if (!block)
            continue;
        for (int32_t n = 0; n < block->m_header->m_itemCount; ++n)
        {
            SMenuItem* item = block->m_items[n];
            // Blink colour 0 together with blink graphic -2 means that no blinking is set up.
            // Active items are left alone, so a picture started by StartMovingPicture does not
            // blink while m_active is set.
            if (!item || (item->m_blinkColor == 0 && item->m_blinkGraphic == -2) ||
                !item->m_enabled || item->m_active || item->m_blink == 0)
                continue;
            if (--item->m_blinkCount >= 1)
                continue;
            if (item->m_blinkGraphic != -2)
            {
                // A graphic that is neither the base nor the blink one is left as it is, and the
                // same goes for the text colour below.
                if (item->m_graphic == item->m_blinkGraphic)
                    item->m_graphic = item->m_baseGraphic;
                else if (item->m_graphic == item->m_baseGraphic)
                    item->m_graphic = item->m_blinkGraphic;
            }
            if (item->m_textColor == item->m_blinkColor)
                item->m_textColor = item->m_textColor2;
            else if (item->m_textColor == item->m_textColor2)
                item->m_textColor = item->m_blinkColor;
            item->m_drawn = 0;
            item->m_blinkCount = item->m_blinkPeriod;
        }
    }
    return 1;
}

// Remembers the first field it meets and returns early with the one after the active field. With
// fields A, B and C, editing B gives C; editing C runs off the end and gives A, as does having no
// active field among them. A lone field is its own successor, and without any field the outputs
// stay untouched.
int16_t FindNextTextField(uint16_t* menuId, uint16_t* itemId)
{
    SGuiSysContext& context = GuiSysContext();
    const SGuiSysItemPlace& active = context.m_editField;
    bool found = false;
    bool afterActive = false;
    for (int32_t i = 0; i <= context.m_drawTop; ++i)
    {
        const SDrawStackEntry& entry = context.m_drawStack[i];
        SMenuBlock* block = MenuBlockAt(entry.m_menuIndex);
        if (!entry.m_visible || !block)
            continue;
        for (int32_t n = 0; n < block->m_header->m_itemCount; ++n)
        {
            const SMenuItem* item = block->m_items[n];
            if (!item || item->m_type != kTextField || !item->m_enabled)
                continue;
            if (afterActive || !found)
            {
                *menuId = uint16_t(entry.m_menuId);
                *itemId = uint16_t(item->m_itemId);
                found = true;
                if (afterActive)
                    return 1;
            }
            // The active field is recognised by block and item index, although the caller receives
            // ids.
            afterActive = active.m_menuIndex == entry.m_menuIndex && active.m_itemIndex == n;
        }
    }
    return found ? 1 : 0;
}

void AddToFrameRect(const CCoreRect* rect)
{
    Grow(&GuiSysContext().m_invalidRect, rect);
}

void AddToHoverRect(const CCoreRect* rect)
{
    Grow(&GuiSysContext().m_frame.m_hoverRect, rect);
}

void RedrawMenusAbove(uint16_t menuId)
{
    SGuiSysContext& context = GuiSysContext();
    const SDrawStackEntry* changed =
        DrawStackEntryAt(whichloc(GUISYS_FIELD_MENU_ID, int16_t(menuId), 1));
    if (!changed)
        return;
    const int16_t priority = changed->m_priority;
    for (int32_t i = 0; i <= context.m_drawTop; ++i)
    {
        SDrawStackEntry& entry = context.m_drawStack[i];
        // Equal priority does not count as above. Windows, the menu being edited and entries
        // without a block keep their drawn state.
        if (entry.m_priority <= priority || IsWindowKind(entry.m_kind) ||
            entry.m_menuIndex == context.m_editField.m_menuIndex || !MenuBlockAt(entry.m_menuIndex))
            continue;
        entry.m_bgDrawn = 0;
        MarkMenuItems(entry.m_menuIndex);
    }
}

// Walks from the start on each call, so the cost grows with n. From 0, 0 to 4, 2 the points are 0,
// 0, then 1, 0, then 2, 1, then 3, 1, then 4, 2; a sixth is refused and leaves the outputs
// untouched. An n below 1 gives the start.
int16_t LinePoint(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint16_t* x, uint16_t* y,
                  int16_t n)
{
    const int32_t dx = std::abs(int32_t(x1) - int32_t(x0));
    const int32_t dy = std::abs(int32_t(y1) - int32_t(y0));
    const int32_t stepX = x1 >= x0 ? 1 : -1;
    const int32_t stepY = y1 >= y0 ? 1 : -1;
    const int32_t longer = std::max(dx, dy);
    if (n > longer + 1)
        return 0;
    int32_t px = x0;
    int32_t py = y0;
    int32_t error = longer / 2;
    for (int32_t step = 1; step < n; ++step)
    {
        // The longer axis moves on each step, the shorter one when the error falls below 0. In
        // that example the error goes 2, 0, then -2, which is raised by 4 to 2 together with a
        // step in y.
        error -= dx >= dy ? dy : dx;
        if (error < 0)
        {
            error += longer;
            if (dx >= dy)
                py += stepY;
            else
                px += stepX;
        }
        if (dx >= dy)
            px += stepX;
        else
            py += stepY;
    }
    *x = uint16_t(px);
    *y = uint16_t(py);
    return 1;
}

// Stores the distance still to go in m_aux1 and m_aux2, measured from the frame now shown. A
// running item is refused, since a second start would replace its distances midway.
int16_t StartMovingPicture(int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item || item->m_active)
        return 0;
    IGuiSysPictures* pictures = GuiSysPictures();
    const int16_t current = int16_t(item->m_graphic + item->m_frameOffset);
    const int16_t currentX = pictures->GetX(current, item->m_graphicArea);
    const int16_t currentY = pictures->GetY(current, item->m_graphicArea);
    if (item->m_graphic2 == -1)
    {
        // A screen target is stored negated: m_attr55 of -300 with the picture at 120 leaves 300 -
        // 120 = 180 to go. Both coordinates must be below 0, so a target at coordinate 0 cannot be
        // named this way.
        if (item->m_attr55 >= 0 || item->m_attr56 >= 0)
            return 0;
        item->m_aux1 = int16_t(-item->m_attr55 - currentX);
        item->m_aux2 = int16_t(-item->m_attr56 - currentY);
    }
    else
    {
        item->m_aux1 = int16_t(pictures->GetX(item->m_graphic2, item->m_graphic2Area) - currentX);
        item->m_aux2 = int16_t(pictures->GetY(item->m_graphic2, item->m_graphic2Area) - currentY);
    }
    item->m_active = 1;
    item->m_frameChanged = 1;
    item->m_enabled = 1;
    return 1;
}

uint16_t LoadItemGraphicFromText(int16_t, int16_t, int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item)
        return 0;
    // m_aux7 records the area this item has loaded, or GUISYS_NONE. The earlier area is released
    // before the next load, so an item holds one at most.
    if (item->m_aux7 != GUISYS_NONE)
    {
        g_GuiSysGraphicsManager.UnloadGraphics(item->m_aux7);
        item->m_aux7 = GUISYS_NONE;
    }
    const char* name = item->m_text.GetText();
    if (!name || !*name)
        return 0;
    const int32_t area = g_GuiSysGraphicsManager.LoadGraphicsInFreeArea(name);
    const uint32_t count = area < 0 ? 0 : g_GuiSysGraphicsManager.GetGraphicCount(area);
    // A file that loaded without a single picture still occupies its area, which must be released
    // here because m_aux7 has not recorded it.
    if (count == 0)
    {
        if (area >= 0)
            g_GuiSysGraphicsManager.UnloadGraphics(area);
        return 0;
    }
    item->m_aux7 = int16_t(area);
    item->m_state = int16_t(count);
    // The item starts on the first picture when m_attr64 is 0 or 3 and on the last otherwise, so 8
    // pictures give an offset of 7.
    item->m_frameOffset =
        item->m_attr64 == 0 || item->m_attr64 == 3 ? int16_t(0) : int16_t(count - 1);
    item->m_graphicArea = int16_t(area);
    std::fill(std::begin(item->m_overlayArea), std::end(item->m_overlayArea), int16_t(area));
    return 1;
}

// The background is put back even when the item holds no loaded area; a result of 1 means that an
// area was released.
int16_t UnloadItemGraphic(int16_t, int16_t, int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item)
        return 0;
    // Comes before the unloading, while the picture and area it names are still the item's current
    // ones.
    RestoreGraphicBackground(int16_t(item->m_graphic + item->m_frameOffset), item->m_lastX,
                             item->m_lastY, item->m_graphicArea, 1, menuIndex, itemIndex, -1);
    if (item->m_aux7 == GUISYS_NONE)
        return 0;
    g_GuiSysGraphicsManager.UnloadGraphics(item->m_aux7);
    item->m_aux7 = GUISYS_NONE;
    item->m_state = 0;
    item->m_frameOffset = 0;
    item->m_graphicArea = 0;
    std::fill(std::begin(item->m_overlayArea), std::end(item->m_overlayArea), int16_t(0));
    return 1;
}

int16_t PlaceItemOnMarkerColor(int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item || item->m_itemColor == 0)
        return 0;
    // Cleared before the search, so that an earlier place does not outlive a failed one. m_aux8
    // stays 1 on failure and becomes 0 once the item is placed.
    item->m_overrideX = item->m_overrideY = GUISYS_NONE;
    item->m_aux8 = 1;
    item->m_overrideRect = CCoreRect{GUISYS_NONE, GUISYS_NONE, GUISYS_NONE, GUISYS_NONE};
    int32_t x = 0;
    int32_t y = 0;
    // A frame picture that is not there holds no marker; the manager is not asked every frame.
    const bool loaded =
        item->m_graphic2 >= 0 && item->m_graphic2Area >= 0 &&
        item->m_graphic2Area < GUISYS_GRAPHIC_AREAS &&
        uint32_t(item->m_graphic2) < g_GuiSysGraphicsManager.GetGraphicCount(item->m_graphic2Area);
    if (!loaded || !g_GuiSysGraphicsManager.FindColorInGraphic(
                       item->m_graphic2, item->m_graphic2Area, item->m_itemColor, &x, &y))
    {
        item->m_enabled = 0;
        item->m_state = -1;
        return 0;
    }
    IGuiSysPictures* pictures = GuiSysPictures();
    int32_t width = pictures->GetWidth(item->m_graphic, item->m_graphicArea);
    int32_t height = pictures->GetHeight(item->m_graphic, item->m_graphicArea);
    // An item whose picture has no size gets a box of 10 by 10, so a marker at 40, 60 gives 40,
    // 60, 50, 70. A single zero dimension is kept.
    if (width == 0 && height == 0)
        width = height = 10;
    item->m_overrideX = int16_t(x);
    item->m_overrideY = int16_t(y);
    CoreSetRect(&item->m_overrideRect, x, y, x + width, y + height);
    item->m_aux8 = 0;
    return 0;
}
