/*
 * Reads and changes menu and item values by numeric code. A call turns its ids into an
 * SAttributeTarget through FindAttributeTarget, then goes to the item functions when an item was
 * found or to the menu-only ones for item id 0. Most writes draw nothing: they clear m_bgDrawn or
 * m_drawn, which DrawAllMenus reads later, and some also widen the invalid rectangle kept in the
 * shared context. Showing or hiding a menu is different, since it restores pixels or makes and
 * destroys a layer at once. Pointers in a target go stale when the draw stack is sorted.
 */
#include "guisys/GuiSysAttributes.h"

#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysPictures.h"

#include <algorithm>

namespace
{

// Visibility is held in both the header and the stack entry, so the two are written together.
// Hiding a window destroys its layer; hiding another kind of menu puts back the pixels saved under
// its picture.
void ShowOrHideMenu(SAttributeTarget& target, int16_t value)
{
    SDrawStackEntry* entry = target.m_entry;
    SMenuHeader* header = target.m_header;
    // Read before the write below: the saved pixels go back only on a change from shown to hidden.
    // Hiding a hidden menu again would paste old pixels over whatever was drawn there since.
    const uint8_t wasVisible = entry->m_visible;
    header->m_visible = entry->m_visible = uint8_t(value);
    entry->m_bgDrawn = 0;
    if (!IsWindowKind(entry->m_kind))
    {
        if (wasVisible && !entry->m_visible)
            g_GuiSysGraphicsManager.RestoreBackground(header->m_savedX, header->m_savedY, 1,
                                                      &header->m_savedBackground);
        // Shown again while shown, its background is drawn again over its items: they follow.
        MarkMenuItems(target.m_menuIndex);
        return;
    }
    if (!entry->m_visible)
    {
        g_GuiSysGraphicsManager.DestroyLayer(entry->m_layerId);
        // Must be reset with the layer, because showing the window makes a new layer only when the
        // id is GUISYS_NONE.
        entry->m_layerId = GUISYS_NONE;
        DropWindowFocus();
        return;
    }
    MarkMenuItems(target.m_menuIndex);
    if (entry->m_layerId == GUISYS_NONE)
        entry->m_layerId = CreateWindowLayer(*entry);
    if (entry->m_kind == GUISYS_KIND_FOCUS_WINDOW)
        SetMenuFocus(entry->m_menuId);
}

// The items loaded: what a menu's item count may be set to at most.
int16_t LoadedItems(int32_t menuIndex)
{
    SMenuBlock* block = MenuBlockAt(menuIndex);
    int16_t count = 0;
    for (SMenuItem* item : block->m_items)
        count = int16_t(count + (item != nullptr));
    return count;
}

// After a change of visibility or picture, the area it covers is drawn again.
void InvalidateTarget(const SAttributeTarget& target)
{
    if (!target.m_item)
    {
        CCoreRect rect;
        if (target.m_entry->m_kind != GUISYS_KIND_PASSIVE && MenuRect(target.m_entry, &rect))
            AddInvalidRect(rect);
        return;
    }
    // Types 240 to 243 add no rectangle here; DrawAllMenus also leaves them to the animation pass.
    if (target.m_item->m_type >= 240 && target.m_item->m_type <= 243)
        return;
    const int16_t x = ItemPlacement(target, 12);
    const int16_t y = ItemPlacement(target, 13);
    CCoreRect rect;
    // Codes 14 and 15 give sizes, not edges: an item at x 10 with width 30 gets right edge 40.
    CoreSetRect(&rect, x, y, x + ItemPlacement(target, 14), y + ItemPlacement(target, 15));
    AddInvalidRect(rect);
}

// Raising moves the base for good, while a plain value leaves the base alone. With base 5, a raise
// makes both 6; setting 9 and then asking for the base gives 6 again. The stack is not sorted
// here, so the caller has to do it.
void SetMenuPriority(SDrawStackEntry* entry, int16_t priority)
{
    if (priority == GUISYS_PRIORITY_RAISE)
        entry->m_priority = entry->m_basePriority = int16_t(entry->m_basePriority + 1);
    else if (priority == GUISYS_PRIORITY_BASE)
        entry->m_priority = entry->m_basePriority;
    else
        entry->m_priority = priority;
}

// An argument of GUISYS_UNCHANGED leaves its value alone. Graphic, x and y count as a change only
// when they differ from the stored value; visibility and priority count whenever they are given.
int16_t SetMenuState(SAttributeTarget& target, int16_t enabled, int16_t graphic, int16_t priority,
                     int16_t x, int16_t y)
{
    SDrawStackEntry* entry = target.m_entry;
    bool changed = false;
    if (enabled != GUISYS_UNCHANGED)
    {
        target.m_header->m_visible = entry->m_visible = uint8_t(enabled);
        changed = true;
    }
    if (graphic != GUISYS_UNCHANGED && graphic != entry->m_graphic)
    {
        entry->m_graphic = graphic;
        changed = true;
    }
    if (x != GUISYS_UNCHANGED && x != entry->m_curX)
    {
        entry->m_curX = x;
        changed = true;
    }
    if (y != GUISYS_UNCHANGED && y != entry->m_curY)
    {
        entry->m_curY = y;
        changed = true;
    }
    if (priority != GUISYS_UNCHANGED)
    {
        SetMenuPriority(entry, priority);
        changed = true;
    }
    // A passive menu keeps the new values but is not marked for drawing.
    if (entry->m_kind != GUISYS_KIND_PASSIVE && changed)
    {
        entry->m_bgDrawn = 0;
        MarkMenuItems(target.m_menuIndex);
        // Coordinate -1 stands for no position of its own and so is not a move. Any other given
        // coordinate makes the items' text rectangles void, as they belong to the old place.
        const bool moved = (x != GUISYS_UNCHANGED && x != -1) || (y != GUISYS_UNCHANGED && y != -1);
        SMenuBlock* block = MenuBlockAt(target.m_menuIndex);
        if (moved && block)
            for (SMenuItem* item : block->m_items)
                if (item)
                    CoreSetRect(&item->m_textRect, GUISYS_NONE, GUISYS_NONE, GUISYS_NONE,
                                GUISYS_NONE);
    }
    // Sorting comes last because it can move entries within the stack, after which the entry
    // pointer used above may point at another menu.
    if (priority != GUISYS_UNCHANGED)
        SortDrawStack();
    return 1;
}

// The background is marked whatever the code is; a code not tested below leaves the items as they
// were.
void MarkEntry(SDrawStackEntry* entry, int16_t code)
{
    MarkMenuBackground(entry);
    SMenuBlock* block = MenuBlockAt(entry->m_menuIndex);
    if (!block)
        return;
    for (SMenuItem* item : block->m_items)
    {
        if (!item)
            continue;
        // Code 2 writes both ways: a type-20 item whose second graphic is -1 is set to drawn, so
        // the next pass skips it even if it was waiting.
        if (code == GUISYS_REFRESH_EVERY_ITEM || code == -99)
            item->m_drawn = 0;
        else if (code == 1 && item->m_type == 20)
            item->m_drawn = 0;
        else if (code == 2 && item->m_type == 20)
            item->m_drawn = item->m_graphic2 == -1 ? 1 : 0;
    }
}

} // namespace

// The target may be partly filled when this returns false, so its pointers are for use only after
// true. For item id 0 a null m_item is the expected result, and callers use it to tell a menu from
// an item.
bool FindAttributeTarget(int16_t menuId, int16_t itemId, SAttributeTarget* target)
{
    int16_t count = 0;
    if (!FindMenuItem(menuId, itemId, &target->m_menuIndex, &target->m_itemIndex,
                      &target->m_stackIndex, &count))
        return false;
    target->m_menuId = menuId;
    target->m_entry = DrawStackEntryAt(target->m_stackIndex);
    target->m_header = MenuHeaderAt(target->m_menuIndex);
    target->m_item = itemId ? MenuItemAt(target->m_menuIndex, target->m_itemIndex) : nullptr;
    return target->m_entry && target->m_header && (itemId == 0 || target->m_item);
}

// Keeps one bounding rectangle, not a list: adding (20,20,30,30) to (0,0,10,10) gives (0,0,30,30),
// gap included. Empty or inverted rectangles are ignored.
void AddInvalidRect(const CCoreRect& rect)
{
    CCoreRect& invalid = GuiSysContext().m_invalidRect;
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // An empty total is replaced, not joined. Joined to (0,0,0,0), a rectangle from 50 to 80 would
    // stretch back to 0.
    if (invalid.right <= invalid.left || invalid.bottom <= invalid.top)
    {
        invalid = rect;
        return;
    }
    invalid.left = std::min(invalid.left, rect.left);
    invalid.top = std::min(invalid.top, rect.top);
    invalid.right = std::max(invalid.right, rect.right);
    invalid.bottom = std::max(invalid.bottom, rect.bottom);
}

int16_t GetMenuAttribute(int16_t menuId, int16_t itemId, int16_t code, int16_t* value)
{
    // The same variable carries the argument in and the result out, so it has to be read before it
    // is zeroed.
    const int16_t argument = *value;
    *value = 0;
    // Menu id 0 counts as success with value 0, without a lookup.
    if (menuId == 0)
        return 1;
    SAttributeTarget target;
    if (!FindAttributeTarget(menuId, itemId, &target))
        return 0;
    *value = target.m_item ? GetItemAttribute(target, code, argument)
                           : GetMenuOnlyAttribute(target, code, argument);
    return 1;
}

int16_t SetMenuAttribute(int16_t menuId, int16_t itemId, int16_t code, int16_t value)
{
    SAttributeTarget target;
    if (!FindAttributeTarget(menuId, itemId, &target))
        return 0;
    const int16_t result = target.m_item ? SetItemAttribute(target, code, value)
                                         : SetMenuOnlyAttribute(target, code, value);
    // Codes 0, 1 and 7 are the ones that also add the target's area to the invalid rectangle, and
    // only after a successful write.
    if (result && (code == 0 || code == 1 || code == 7))
    {
        // A sort may have moved the entry; find it again.
        if (FindAttributeTarget(menuId, itemId, &target))
            InvalidateTarget(target);
    }
    return result;
}

// The last parameter is unnamed because no menu code takes an argument. A code not listed reads as
// 0.
int16_t GetMenuOnlyAttribute(const SAttributeTarget& target, int16_t code, int16_t)
{
    const SDrawStackEntry* entry = target.m_entry;
    const SMenuHeader* header = target.m_header;
    IGuiSysPictures* pictures = GuiSysPictures();
    switch (code)
    {
    case 0:
        return entry->m_visible;
    case 1:
        return entry->m_graphic;
    case 4:
        return header->m_level;
    case 7:
        return header->m_menuAttr7;
    case 8:
        return header->m_menuAttr8;
    case 10:
        return header->m_kind;
    case 11:
        return header->m_itemCount;
    case 12:
        // -1 means the entry has no position of its own, so the picture's is used.
        return entry->m_x != -1 ? entry->m_x : pictures->GetX(entry->m_graphic, entry->m_area);
    case 13:
        return entry->m_y != -1 ? entry->m_y : pictures->GetY(entry->m_graphic, entry->m_area);
    case 14:
        return pictures->GetWidth(entry->m_graphic, entry->m_area);
    case 15:
        return pictures->GetHeight(entry->m_graphic, entry->m_area);
    case 19:
        return header->m_area;
    default:
        return 0;
    }
}

// Cases that break go on to mark the background; cases that return have done their own marking or
// need none. An unknown code changes nothing and still returns 1.
int16_t SetMenuOnlyAttribute(SAttributeTarget& target, int16_t code, int16_t value)
{
    SDrawStackEntry* entry = target.m_entry;
    SMenuHeader* header = target.m_header;
    switch (code)
    {
    case 0:
        ShowOrHideMenu(target, value);
        return 1;
    case 1:
        entry->m_graphic = value;
        break;
    case 2:
        // Goes through SetMenuState so that the special priorities work and the stack is sorted
        // again.
        return SetMenuState(target, GUISYS_UNCHANGED, GUISYS_UNCHANGED, value, GUISYS_UNCHANGED,
                            GUISYS_UNCHANGED);
    case 4:
        header->m_level = uint8_t(value);
        return 1;
    case 7:
        header->m_menuAttr7 = value;
        break;
    case 8:
        header->m_menuAttr8 = value;
        break;
    case 10:
        header->m_kind = entry->m_kind = value;
        break;
    // With 5 items loaded, 0 to 5 are accepted; -1 or 6 returns 0 and leaves the count unchanged.
    case 11:
        // More items than were loaded would make every walk over the items meet null ones.
        if (value < 0 || value > LoadedItems(target.m_menuIndex))
            return 0;
        header->m_itemCount = value;
        break;
    case 12:
        entry->m_curX = value;
        break;
    case 13:
        entry->m_curY = value;
        break;
    case 19:
        header->m_area = entry->m_area = value;
        break;
    case 37:
        // Returns at once so that the marking below cannot touch the flag just written.
        entry->m_bgDrawn = uint8_t(value);
        return 1;
    default:
        return 1;
    }
    MarkMenuBackground(entry);
    return 1;
}

// Serves the 32-bit colours, which do not fit the int16_t attributes. An unknown code returns 1
// with *value untouched, so the caller should set it beforehand.
int16_t GetMenuItemValue(int16_t menuId, int16_t itemId, int16_t code, uint32_t* value)
{
    SAttributeTarget target;
    if (itemId == 0 || !FindAttributeTarget(menuId, itemId, &target))
        return 0;
    const SMenuItem* item = target.m_item;
    switch (code)
    {
    case 25:
        *value = item->m_textColor;
        break;
    case 27:
        *value = item->m_rolloverColor;
        break;
    case 46:
        *value = item->m_blinkColor;
        break;
    case 48:
        *value = item->m_textColor2;
        break;
    case 68:
        *value = item->m_itemColor;
        break;
    default:
        break;
    }
    return 1;
}

// Codes 25 and 27 mark the item for drawing; 46 and 48 only store the colour.
int16_t SetMenuItemValue(int16_t menuId, int16_t itemId, int16_t code, uint32_t value)
{
    SAttributeTarget target;
    if (itemId == 0 || !FindAttributeTarget(menuId, itemId, &target))
        return 0;
    SMenuItem* item = target.m_item;
    switch (code)
    {
    case 25:
        item->m_textColor = value;
        item->m_drawn = 0;
        break;
    case 27:
        item->m_rolloverColor = value;
        item->m_drawn = 0;
        break;
    case 46:
        item->m_blinkColor = value;
        break;
    case 48:
        item->m_textColor2 = value;
        break;
    case 68:
        item->m_itemColor = value;
        if (IsListBoxCell(item->m_type))
            item->m_aux8 = 1;
        break;
    default:
        break;
    }
    return 1;
}

int16_t SetMenuItemStateValue(int16_t menuId, int16_t itemId, int16_t code, int16_t value,
                              int16_t index)
{
    if (menuId == 0 || itemId == 0)
        return 1;
    SAttributeTarget target;
    if (!FindAttributeTarget(menuId, itemId, &target))
        return 0;
    SMenuItem* item = target.m_item;
    // An index outside the overlay arrays writes nothing, yet the item is still marked below and
    // the call returns 1.
    if (index >= 0 && index < GUISYS_OVERLAYS)
    {
        if (code == 35)
            item->m_overlayGraphic[index] = value;
        else if (code == 36)
            item->m_overlayArea[index] = value;
    }
    item->m_drawn = 0;
    // A list box cell is not redrawn alone: the menu's background and items are marked with it.
    if (IsListBoxCell(item->m_type))
    {
        MarkMenuBackground(target.m_entry);
        MarkMenuItems(target.m_menuIndex);
    }
    return 1;
}

int16_t SetMenuItemState(int16_t menuId, int16_t itemId, int16_t enabled, int16_t graphic2,
                         int16_t graphic, int16_t priority, int16_t state, int16_t x, int16_t y)
{
    SAttributeTarget target;
    // Looks up the menu alone, so an item id that matches nothing still returns 1. Priority, x and
    // y are used only when the menu itself is addressed.
    if (!FindAttributeTarget(menuId, 0, &target))
        return 0;
    if (itemId == 0)
        return SetMenuState(target, enabled, graphic, priority, x, y);
    SMenuBlock* block = MenuBlockAt(target.m_menuIndex);
    // Walks on after a match, since several items may share one id.
    for (int32_t n = 0; n < block->m_header->m_itemCount; ++n)
    {
        SMenuItem* item = block->m_items[n];
        if (!item || item->m_itemId != itemId)
            continue;
        bool changed = state != GUISYS_UNCHANGED;
        // Narrowed as the store below narrows it, so that -1 is compared as 255 and a repeated
        // call is not taken for a change.
        if (enabled != GUISYS_UNCHANGED && int16_t(uint8_t(enabled)) != item->m_enabled)
        {
            item->m_enabled = uint8_t(enabled);
            changed = true;
        }
        if (graphic != GUISYS_UNCHANGED && graphic != item->m_graphic)
        {
            item->m_graphic = graphic;
            changed = true;
        }
        if (graphic2 != GUISYS_UNCHANGED && graphic2 != item->m_graphic2)
        {
            item->m_graphic2 = graphic2;
            changed = true;
        }
        if (state != GUISYS_UNCHANGED)
            item->m_state = state;
        if (changed)
            item->m_drawn = 0;
    }
    return 1;
}

int16_t RefreshMenu(int16_t menuId, int16_t code)
{
    SGuiSysContext& context = GuiSysContext();
    if (menuId == -99)
    {
        if (code != -99)
            return 0;
        // Hidden menus are marked too; the draw pass skips them until they are shown.
        for (int32_t i = 0; i <= context.m_drawTop; ++i)
            MarkEntry(&context.m_drawStack[i], -99);
        return 1;
    }
    SAttributeTarget target;
    if (!FindAttributeTarget(menuId, 0, &target))
        return 0;
    MarkEntry(target.m_entry, code);
    return 1;
}
