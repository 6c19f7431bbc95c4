/*
 * Turns the loaded menus into a draw order and keeps them findable by menu id while entries move.
 * BuildDrawStack empties the stack and pushes an entry per menu header; PushDrawStack picks the
 * entry's layer and then sorts, so a stack index is good only until the next push or sort. The
 * state sits in the shared context: the stack, its top (-1 when empty), the focus, and two
 * remembered lookups, one for whichloc and one for FindMenuItem. The focus functions change
 * priorities and layer order without calling SortDrawStack themselves.
 */
#include "guisys/GuiSysDrawStack.h"

#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysMenuAccess.h"
#include "guisys/GuiSysPictures.h"

#include "core/CoreDebug.h"
#include "core/CoreFormat.h"

namespace
{

// Sort key of a fresh entry: base kinds get 0, windows 4, and other menus follow their level. The
// level byte is read as signed, so level 0 gives 2 and level 255 gives 1 (-1 + 2).
int16_t PriorityOfKind(int16_t kind, uint8_t level)
{
    if (kind == GUISYS_KIND_BASE || kind == GUISYS_KIND_BASE_999)
        return 0;
    if (IsWindowKind(kind))
        return 4;
    return int16_t(int8_t(level) + 2);
}

} // namespace

int16_t BuildDrawStack()
{
    SGuiSysContext& context = GuiSysContext();
    CoreSetRect(&context.m_fullScreenRect, 0, 0, context.m_screenWidth, context.m_screenHeight);
    context.m_invalidRect = context.m_fullScreenRect;
    if (!ResetDrawStack())
    {
        CoreDebugPrint("Could not init the draw stack");
        return 0;
    }
    for (int32_t index = 0; index <= context.m_highestMenu; ++index)
    {
        // An index without a header gets no entry, so stack indexes can differ from menu indexes
        // even before sorting; m_menuIndex below keeps the way back to the menu.
        SMenuHeader* header = MenuHeaderAt(index);
        if (!header)
            continue;
        SDrawStackEntry entry;
        entry.m_menuId = header->m_menuId;
        entry.m_kind = header->m_kind;
        entry.m_visible = header->m_visible;
        entry.m_graphic = header->m_graphic;
        entry.m_x = header->m_x;
        entry.m_y = header->m_y;
        entry.m_area = header->m_area;
        entry.m_levelByte = header->m_level;
        // While this is not 1, FieldMenuDrawn in the key handling keeps the menu's text field from
        // being drawn.
        entry.m_bgDrawn = 0;
        entry.m_menuIndex = int16_t(index);
        // FocusWindow writes only m_priority, so the base value is still there after it.
        entry.m_priority = entry.m_basePriority = PriorityOfKind(header->m_kind, header->m_level);
        PushDrawStack(&entry);
    }
    if (context.m_drawTop < 0)
        CoreDebugPrint("WARNING: Draw stack is EMPTY.");
    return 1;
}

// The window layers of the entries dropped are destroyed with them, so a second build leaves
// no stale window on the screen.
int16_t ResetDrawStack()
{
    SGuiSysContext& context = GuiSysContext();
    // The layers go first, because the layer ids are lost once the entries are cleared. With the
    // top at -1 the loop does nothing.
    for (int32_t i = 0; i <= context.m_drawTop; ++i)
        if (OwnsLayer(context.m_drawStack[i]))
            g_GuiSysGraphicsManager.DestroyLayer(context.m_drawStack[i].m_layerId);
    for (SDrawStackEntry& entry : context.m_drawStack)
        entry = SDrawStackEntry();
    context.m_drawTop = -1;
    context.m_whichlocLast = -1;
    context.m_cachedMenuId = -1;
    context.m_cachedStackIndex = -1;
    return 1;
}

// Adds a copy of the entry and sorts. Returns 0 with the stack unchanged when it already holds
// GUISYS_MAX_MENUS entries. The caller's m_layerId is overwritten: a window gets a layer of its
// own, other kinds the shared menu layer.
int16_t PushDrawStack(const SDrawStackEntry* source)
{
    SGuiSysContext& context = GuiSysContext();
    if (context.m_drawTop >= GUISYS_MAX_MENUS - 1)
    {
        CoreDebugPrint("WARNING: Draw stack is FULL.");
        return 0;
    }
    SDrawStackEntry& entry = context.m_drawStack[++context.m_drawTop];
    entry = *source;
    entry.m_layerId = g_GuiSysGraphicsManager.GetMenuLayer();
    entry.m_curX = entry.m_x;
    entry.m_curY = entry.m_y;
    if (IsWindowKind(entry.m_kind))
    {
        IGuiSysPictures* pictures = GuiSysPictures();
        // Only when both coordinates are -1 does the window take its picture's own place; -1 with
        // 40 stays as given.
        if (entry.m_x == -1 && entry.m_y == -1)
        {
            entry.m_curX = pictures->GetX(entry.m_graphic, entry.m_area);
            entry.m_curY = pictures->GetY(entry.m_graphic, entry.m_area);
        }
        // The window's place stays in m_curX and m_curY, while its origin becomes 0, 0 for drawing
        // on its own layer. This is settled before CreateWindowLayer is handed the entry. A hidden
        // window gets no layer.
        entry.m_x = 0;
        entry.m_y = 0;
        entry.m_layerId = entry.m_visible ? CreateWindowLayer(entry) : GUISYS_NONE;
    }
    // After this call the reference above may name another menu, because sorting moves entries
    // between slots.
    SortDrawStack();
    return 1;
}

int16_t SortDrawStack()
{
    SGuiSysContext& context = GuiSysContext();
    if (context.m_drawTop < 0)
    {
        CoreDebugPrint("WARNING: Trying to sort a NULL stack.");
        return 0;
    }
    // The remembered indexes name slots, so they are forgotten before entries move; the whichloc
    // calls below then cannot answer with a place from before the sort.
    context.m_cachedMenuId = -1;
    context.m_cachedStackIndex = -1;
    context.m_whichlocLast = -1;
    // Insertion sort: stable, and the stack is short and nearly sorted.
    for (int32_t i = 1; i <= context.m_drawTop; ++i)
    {
        const SDrawStackEntry moving = context.m_drawStack[i];
        int32_t j = i - 1;
        // The strict comparison keeps equal priorities in push order: 0, 4, 2 becomes 0, 2, 4, and
        // another 2 pushed later lands after the first.
        for (; j >= 0 && context.m_drawStack[j].m_priority > moving.m_priority; --j)
            context.m_drawStack[j + 1] = context.m_drawStack[j];
        context.m_drawStack[j + 1] = moving;
    }
    // The focus and the edited field are remembered by menu id, and their stack indexes are looked
    // up again here. An id that is not on the stack gives -1.
    if (context.m_focusMenuId != GUISYS_NONE)
        context.m_focusStackIndex = whichloc(GUISYS_FIELD_MENU_ID, context.m_focusMenuId, 1);
    if (context.m_editField.m_menuId != -1)
        context.m_editField.m_stackIndex =
            whichloc(GUISYS_FIELD_MENU_ID, context.m_editField.m_menuId, 1);
    return 1;
}

namespace
{

// A field code without a case of its own, such as 2, reads the priority.
int16_t EntryField(const SDrawStackEntry& entry, int16_t field)
{
    switch (field)
    {
    case GUISYS_FIELD_VISIBLE:
        return entry.m_visible;
    case GUISYS_FIELD_GRAPHIC:
        return entry.m_graphic;
    case GUISYS_FIELD_MENU_INDEX:
        return entry.m_menuIndex;
    case GUISYS_FIELD_LEVEL:
        return entry.m_levelByte;
    case GUISYS_FIELD_BG_DRAWN:
        return entry.m_bgDrawn;
    case GUISYS_FIELD_MENU_ID:
        return entry.m_menuId;
    case GUISYS_FIELD_FOCUSED:
        return entry.m_focused;
    default:
        return entry.m_priority;
    }
}

} // namespace

int16_t whichloc(int16_t field, int16_t value, int16_t n)
{
    SGuiSysContext& context = GuiSysContext();
    if (context.m_drawTop < 0)
    {
        CoreDebugPrint("WARNING: No Items in stack to locate.");
        return -1;
    }
    if (n == 0)
    {
        CoreDebugPrint("WARNING: whichloc, 3rd param, invalid.");
        return -1;
    }
    // The remembered index is checked against the top and its menu id compared again, since
    // searches on other fields set m_whichlocLast too.
    if (field == GUISYS_FIELD_MENU_ID && context.m_whichlocLast >= 0 &&
        context.m_whichlocLast <= context.m_drawTop &&
        context.m_drawStack[context.m_whichlocLast].m_menuId == value)
        return context.m_whichlocLast;
    int16_t matches = 0;
    for (int16_t i = 0; i <= context.m_drawTop; ++i)
    {
        // The count rises only on an equal field, so n = 2 passes over the first match and returns
        // the second.
        if (EntryField(context.m_drawStack[i], field) == value && ++matches == n)
        {
            context.m_whichlocLast = i;
            return i;
        }
    }
    return -1;
}

// Finds the menu on the stack, then the item in its block. The three indexes are written only on
// success; *itemCount is 0 on failure and also when the menu itself was asked for.
int16_t FindMenuItem(int16_t menuId, int16_t itemId, int16_t* menuIndex, int16_t* itemIndex,
                     int16_t* stackIndex, int16_t* itemCount)
{
    SGuiSysContext& context = GuiSysContext();
    *itemCount = 0;
    if (!context.m_menusLoaded || (menuId == 0 && itemId == 0))
        return 0;
    if (menuId < 0 || itemId < 0)
    {
        char text[96];
        CoreFormat(text, sizeof text, "MenuItem out of range. MainMenuID =%d SubMenuID=%d",
                   int32_t(menuId), int32_t(itemId));
        CoreDebugPrint(text);
        return 0;
    }
    int16_t stack = -1;
    // Sorting and resetting set the cached id to -1, which no id that got past the range check can
    // equal, so an index from before a sort is not reused.
    if (context.m_cachedMenuId == menuId && DrawStackEntryAt(context.m_cachedStackIndex))
        stack = context.m_cachedStackIndex;
    else
        stack = whichloc(GUISYS_FIELD_MENU_ID, menuId, 1);
    if (stack < 0)
        return 0;
    context.m_cachedMenuId = menuId;
    context.m_cachedStackIndex = stack;
    const int16_t menu = context.m_drawStack[stack].m_menuIndex;
    SMenuBlock* block = MenuBlockAt(menu);
    if (!block)
        return 0;
    if (block->m_header->m_itemCount == 0 && itemId != 0)
        return 0;
    if (itemId == 0)
    {
        *menuIndex = menu;
        *itemIndex = -1;
        *stackIndex = stack;
        return 1;
    }
    int16_t found = -1;
    // Tries the slot one below the id first: item 5 is looked for in slot 4. The slots are
    // searched in turn only when that one holds something else.
    SMenuItem* direct = MenuItemAt(menu, itemId - 1);
    if (direct && direct->m_itemId == itemId)
        found = int16_t(itemId - 1);
    for (int16_t i = 0; found < 0 && i < block->m_header->m_itemCount; ++i)
        if (block->m_items[i] && block->m_items[i]->m_itemId == itemId)
            found = i;
    if (found < 0)
        return 0;
    *menuIndex = menu;
    *itemIndex = found;
    *stackIndex = stack;
    *itemCount = block->m_header->m_itemCount;
    return 1;
}

// The old focus is dropped before the new index is checked, so this happens even when the call
// returns 0. Success needs an entry with a layer of its own. The menu id is stored beside the
// index so that SortDrawStack can find the window again.
int16_t FocusWindow(int16_t stackIndex)
{
    SGuiSysContext& context = GuiSysContext();
    DropWindowFocus();
    SDrawStackEntry* entry = DrawStackEntryAt(stackIndex);
    if (!entry || !OwnsLayer(*entry) || context.m_highestMenu < 0)
        return 0;
    entry->m_focused = 1;
    entry->m_priority = 4;
    context.m_focusMenuIndex = entry->m_menuIndex;
    context.m_focusMenuId = entry->m_menuId;
    context.m_focusStackIndex = stackIndex;
    g_GuiSysGraphicsManager.ReorderLayer(entry->m_layerId);
    SMenuItem* first = MenuItemAt(entry->m_menuIndex, 0);
    // A first item of type 510 switches to the picture just before its m_graphic2, 11 when that is
    // 12, and is marked for drawing again.
    if (first && first->m_type == 510)
    {
        first->m_graphic = int16_t(first->m_graphic2 - 1);
        first->m_drawn = 0;
    }
    return 1;
}

int16_t SetMenuFocus(int16_t menuId)
{
    SGuiSysContext& context = GuiSysContext();
    const int16_t stack =
        context.m_drawTop < 0 ? int16_t(-1) : whichloc(GUISYS_FIELD_MENU_ID, menuId, 1);
    // A window that already has the focus also answers 0, so 0 does not tell the caller that the
    // focus was lost.
    if (stack >= 0 && stack == context.m_focusStackIndex)
        return 0;
    if (stack < 0)
    {
        DropWindowFocus();
        return 0;
    }
    const int16_t result = FocusWindow(stack);
    // Window priorities are taken afresh from the layer order, replacing the 4 that FocusWindow
    // set. With m_highestMenu 9, layer index 3 gives 6; a lower layer index gives a higher
    // priority.
    for (int32_t i = 0; i <= context.m_drawTop; ++i)
    {
        SDrawStackEntry& entry = context.m_drawStack[i];
        if (IsWindowKind(entry.m_kind) && OwnsLayer(entry))
            entry.m_priority = entry.m_basePriority =
                int16_t(context.m_highestMenu -
                        int32_t(g_GuiSysGraphicsManager.GetLayerIndex(entry.m_layerId)));
    }
    return result;
}
