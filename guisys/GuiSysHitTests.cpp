/*
 * Finds what lies under a screen point by walking the draw stack from entry 1 up to m_drawTop and
 * weighing candidates by the priority of their menu. The item searches share FindItem and differ
 * in the rules for which menus and items count; the menu searches share FindMenuIndex and differ
 * in its filter. The shortcut search compares keys instead of rectangles. Results are written on a
 * hit, and the player's search also opens and closes popups, remembering the open one in
 * m_openPopupMenu.
 */
#include "guisys/GuiSysHitTests.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysMenuAccess.h"
#include "guisys/GuiSysPictures.h"

#include "core/CoreKeyboard.h"
#include "core/CoreMouse.h"

namespace
{

constexpr uint8_t kShiftKey = 16;
constexpr uint8_t kControlKey = 17;

enum class EHitRules
{
    Player,
    Game,
    Hover,
};

bool ButtonReleased()
{
    CCoreMouse* mouse = GuiSysContext().m_mouse;
    return mouse && (mouse->GetFlag(CCoreMouse::LEFT_UP) || mouse->GetFlag(CCoreMouse::RIGHT_UP));
}

bool WindowFocused()
{
    return DrawStackEntryAt(GuiSysContext().m_focusStackIndex) != nullptr;
}

// The menus a player's pointer can reach: shown, addressable, not passive; windows only while
// focused, and nothing else while one is.
bool PlayerCanReach(const SDrawStackEntry& entry)
{
    if (entry.m_menuId == 0 || !entry.m_visible || !MenuBlockAt(entry.m_menuIndex) ||
        entry.m_kind == GUISYS_KIND_PASSIVE)
        return false;
    if (IsWindowKind(entry.m_kind))
        return entry.m_focused != 0;
    return !WindowFocused();
}

// Unlike PlayerCanReach this ignores the focus, so menus behind a focused window stay reachable.
bool GameCanReach(const SDrawStackEntry& entry)
{
    return entry.m_menuId != 0 && entry.m_visible && MenuBlockAt(entry.m_menuIndex) &&
           entry.m_kind != GUISYS_KIND_PASSIVE;
}

bool HitsItem(const SDrawStackEntry& entry, const SMenuItem& item, int32_t x, int32_t y)
{
    CCoreRect rect;
    if (!ItemRect(&entry, &item, true, &rect) || !PointInRect(rect, x, y))
        return false;
    int16_t graphic = 0;
    int16_t area = 0;
    int16_t frame = 0;
    ItemPicture(&item, true, &graphic, &area, &frame);
    // The picture is asked with coordinates counted from the item's top left corner: with the
    // rectangle at 100, 50 the point 130, 60 is tested as 30, 10. A transparent spot is a miss, so
    // something else can be hit through it.
    return !GuiSysPictures()->IsTransparent(graphic, x - rect.left, y - rect.top, area);
}

bool RulesSkipItem(EHitRules rules, const SMenuItem& item)
{
    // The player is stopped by disabled items alone, whatever their type; the other two rules go
    // by type and let disabled items through.
    if (rules == EHitRules::Player)
        return !item.m_enabled;
    switch (item.m_type)
    {
    case 50:
    case 55:
    case 90:
    case 100:
    case 110:
        return true;
    default:
        return rules == EHitRules::Hover && !item.m_hoverEnabled;
    }
}

void ClosePopupOnRelease()
{
    SGuiSysContext& context = GuiSysContext();
    if (context.m_openPopupMenu != 0 && ButtonReleased())
    {
        SetMenuAttribute(context.m_openPopupMenu, 0, 0, 0);
        // Clearing the id keeps the popup from being closed again when FindItem calls this for
        // several hits in one search.
        context.m_openPopupMenu = 0;
    }
}

int16_t FindItem(EHitRules rules, int32_t x, int32_t y, int16_t* menuId, int16_t* itemId)
{
    SGuiSysContext& context = GuiSysContext();
    const SDrawStackEntry* foundEntry = nullptr;
    const SMenuItem* foundItem = nullptr;
    int32_t best = -1;
    for (int32_t i = 1; i <= context.m_drawTop; ++i)
    {
        const SDrawStackEntry& entry = context.m_drawStack[i];
        if (rules == EHitRules::Player ? !PlayerCanReach(entry) : !GameCanReach(entry))
            continue;
        CCoreRect menuRect;
        // A menu for which MenuRect gives no rectangle is not ruled out; its items are still
        // tested.
        if (MenuRect(&entry, &menuRect) && !PointInRect(menuRect, x, y))
            continue;
        // A higher menu over the point covers what was found so far, even if none of its own items
        // is hit.
        if (entry.m_priority > best)
            foundItem = nullptr;
        SMenuBlock* block = MenuBlockAt(entry.m_menuIndex);
        for (int32_t n = 0; n < block->m_header->m_itemCount; ++n)
        {
            const SMenuItem* item = block->m_items[n];
            if (!item || RulesSkipItem(rules, *item))
                continue;
            const bool cell = rules == EHitRules::Player && IsListBoxCell(item->m_type);
            // The comparison is strict and best takes the menu's priority on a hit, so the first
            // item hit in a menu beats later ones there, and an earlier menu beats a later one of
            // equal priority. A list-box cell skips the comparison and replaces the earlier hit.
            if ((entry.m_priority > best || cell) && HitsItem(entry, *item, x, y))
            {
                foundEntry = &entry;
                foundItem = item;
                best = entry.m_priority;
                if (rules == EHitRules::Player)
                    ClosePopupOnRelease();
            }
        }
    }
    if (!foundItem)
        return 0;
    *menuId = foundEntry->m_menuId;
    *itemId = foundItem->m_itemId;
    if (rules == EHitRules::Player && foundItem->m_type == 80 && ButtonReleased())
    {
        // For type 80 m_state holds the id of the popup menu. This runs after the loop, where the
        // hit has already closed a popup that was open, so m_openPopupMenu is free for the new id.
        SetMenuAttribute(foundItem->m_state, 0, 0, 1);
        context.m_openPopupMenu = foundItem->m_state;
    }
    return 1;
}

// The highest menu under the point among those the filter lets in; the later entry on equal
// priority. Its stack index, or -1.
template <typename Filter> int16_t FindMenuIndex(int32_t x, int32_t y, Filter filter)
{
    SGuiSysContext& context = GuiSysContext();
    int16_t found = -1;
    for (int16_t i = 1; i <= context.m_drawTop; ++i)
    {
        const SDrawStackEntry& entry = context.m_drawStack[i];
        if (!entry.m_visible || entry.m_kind == GUISYS_KIND_PASSIVE || !filter(entry))
            continue;
        CCoreRect rect;
        if (!MenuRect(&entry, &rect) || !PointInRect(rect, x, y))
            continue;
        // With >= the later of two equal menus wins: at priorities 3, 5, 5 the third is returned.
        if (found < 0 || entry.m_priority >= context.m_drawStack[found].m_priority)
            found = i;
    }
    return found;
}

bool ShortcutMatches(int16_t shortcut, int32_t scanCode)
{
    CCoreKeyboard* keyboard = GuiSysContext().m_keyboard;
    const bool shift = keyboard && keyboard->IsKeyDown(kShiftKey);
    const bool control = keyboard && keyboard->IsKeyDown(kControlKey);
    // Scan code 30 is stored as 30 plain, 118 with Shift (118 - 88) and 206 with Control (206 -
    // 176). The Shift and Control ranges do not look at the other key, so with both held 118 and
    // 206 both match. Without a keyboard just the plain range can match.
    if (shortcut >= 1 && shortcut <= 88)
        return !shift && !control && shortcut == scanCode;
    if (shortcut >= 89 && shortcut <= 176)
        return shift && shortcut - 88 == scanCode;
    if (shortcut >= 177 && shortcut <= 264)
        return control && shortcut - 176 == scanCode;
    return false;
}

} // namespace

int16_t FindItemAt(int32_t x, int32_t y, int16_t* menuId, int16_t* itemId)
{
    return FindItem(EHitRules::Player, x, y, menuId, itemId);
}

int16_t FindGameItemAt(int32_t x, int32_t y, int16_t* menuId, int16_t* itemId)
{
    return FindItem(EHitRules::Game, x, y, menuId, itemId);
}

int16_t FindHoverItemAt(int32_t x, int32_t y, int16_t* menuId, int16_t* itemId)
{
    return FindItem(EHitRules::Hover, x, y, menuId, itemId);
}

// The ids are zeroed first because the search leaves them untouched on a miss.
void FindMenuItemAt(int32_t x, int32_t y, int16_t* menuId, int16_t* itemId)
{
    *menuId = 0;
    *itemId = 0;
    FindGameItemAt(x, y, menuId, itemId);
}

int16_t FindMenuAt(int32_t x, int32_t y, int16_t* menuId)
{
    const int16_t found = FindMenuIndex(x, y, [](const SDrawStackEntry&) { return true; });
    if (found < 0)
        return 0;
    *menuId = GuiSysContext().m_drawStack[found].m_menuId;
    return 1;
}

int16_t FindWindowAt(int32_t x, int32_t y, int16_t* menuId)
{
    // The focused window wins wherever its rectangle holds the point, whatever the priorities of
    // the other menus.
    const SDrawStackEntry* focused = DrawStackEntryAt(GuiSysContext().m_focusStackIndex);
    CCoreRect rect;
    if (focused && MenuRect(focused, &rect) && PointInRect(rect, x, y))
    {
        *menuId = focused->m_menuId;
        return 1;
    }
    return FindMenuAt(x, y, menuId);
}

int16_t FindMovableMenuAt(int32_t x, int32_t y)
{
    return FindMenuIndex(x, y,
                         [](const SDrawStackEntry& entry)
                         { return entry.m_levelByte != 0 && PlayerCanReach(entry); });
}

int16_t FindShortcutItem(int32_t scanCode, int16_t* menuId, int16_t* itemId)
{
    SGuiSysContext& context = GuiSysContext();
    // Stack order decides here, not priority: the first enabled item with a matching shortcut ends
    // the search, and the window focus plays no part.
    for (int32_t i = 1; i <= context.m_drawTop; ++i)
    {
        const SDrawStackEntry& entry = context.m_drawStack[i];
        SMenuBlock* block = MenuBlockAt(entry.m_menuIndex);
        if (!entry.m_visible || entry.m_kind == GUISYS_KIND_PASSIVE || !block)
            continue;
        for (int32_t n = 0; n < block->m_header->m_itemCount; ++n)
        {
            const SMenuItem* item = block->m_items[n];
            if (item && item->m_enabled && ShortcutMatches(item->m_shortcut, scanCode))
            {
                *menuId = entry.m_menuId;
                *itemId = item->m_itemId;
                return 1;
            }
        }
    }
    return 0;
}
