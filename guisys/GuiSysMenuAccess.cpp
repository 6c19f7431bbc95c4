/*
 * Lookups here go through the shared context and answer null for an index out of range or an empty
 * slot, so callers test the pointer rather than the index. Screen rectangles are built in steps:
 * the item's type picks one of its two pictures, EntryOffset gives the shift of the whole menu,
 * and ItemRect joins them. Redrawing is requested by clearing drawn flags; nothing is painted
 * here.
 */
#include "guisys/GuiSysMenuAccess.h"

#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysPictures.h"

SMenuBlock* MenuBlockAt(int32_t menuIndex)
{
    if (menuIndex < 0 || menuIndex >= GUISYS_MAX_MENUS)
        return nullptr;
    return GuiSysContext().m_menuTable[menuIndex];
}

SMenuHeader* MenuHeaderAt(int32_t menuIndex)
{
    SMenuBlock* block = MenuBlockAt(menuIndex);
    return block ? block->m_header : nullptr;
}

SMenuItem* MenuItemAt(int32_t menuIndex, int32_t itemIndex)
{
    SMenuBlock* block = MenuBlockAt(menuIndex);
    if (!block || itemIndex < 0 || itemIndex >= GUISYS_MAX_ITEMS)
        return nullptr;
    return block->m_items[itemIndex];
}

SDrawStackEntry* DrawStackEntryAt(int32_t stackIndex)
{
    SGuiSysContext& context = GuiSysContext();
    // m_drawTop is the index of the top entry, not a count, so it is itself a valid index.
    if (stackIndex < 0 || stackIndex > context.m_drawTop)
        return nullptr;
    return &context.m_drawStack[stackIndex];
}

void MarkMenuItems(int32_t menuIndex)
{
    SMenuBlock* block = MenuBlockAt(menuIndex);
    if (!block)
        return;
    for (SMenuItem* item : block->m_items)
        if (item)
            item->m_drawn = 0;
}

void MarkMenuBackground(SDrawStackEntry* entry)
{
    // Written before any check, so entry must not be null; a menu that is no longer in the table
    // only skips the item part.
    entry->m_bgDrawn = 0;
    SMenuBlock* block = MenuBlockAt(entry->m_menuIndex);
    if (!block)
        return;
    for (SMenuItem* item : block->m_items)
    {
        if (item && item->m_itemId == 0)
        {
            item->m_drawn = 0;
            return;
        }
    }
}

namespace
{

// Shares no type with UsesGraphic2. ItemPicture asks this one first, so a type added to both would
// use m_graphic.
bool UsesGraphic(int16_t type)
{
    switch (type)
    {
    case 3:
    case 20:
    case 50:
    case 55:
    case 200:
    case 300:
    case 305:
    case 400:
    case 405:
        return true;
    default:
        return false;
    }
}

bool UsesGraphic2(int16_t type, bool hitTest)
{
    // The ranges have gaps: 224 and 229, for example, belong to none of them.
    if ((type >= 30 && type <= 35) || (type >= 90 && type <= 92) || (type >= 220 && type <= 223) ||
        (type >= 225 && type <= 228) || (type >= 230 && type <= 234) ||
        (type >= 240 && type <= 243))
        return true;
    switch (type)
    {
    case 40:
    case 41:
    case 45:
    case 60:
    case 61:
    case 70:
    case 100:
    case 110:
    case 120:
    case 205:
    case 500:
        return true;
    // Type 80 gets a rectangle only for hit tests, types 260 and 261 only outside them.
    case 80:
        return hitTest;
    case 260:
    case 261:
        return !hitTest;
    default:
        return false;
    }
}

} // namespace

// On false the three outputs are left untouched.
bool ItemPicture(const SMenuItem* item, bool hitTest, int16_t* graphic, int16_t* area,
                 int16_t* frame)
{
    if (UsesGraphic(item->m_type))
    {
        *graphic = item->m_graphic;
        *area = item->m_graphicArea;
        *frame = item->m_graphicFrame;
        return true;
    }
    if (UsesGraphic2(item->m_type, hitTest))
    {
        *graphic = item->m_graphic2;
        *area = item->m_graphic2Area;
        *frame = item->m_graphic2Frame;
        return true;
    }
    return false;
}

void EntryOffset(const SDrawStackEntry* entry, int32_t* dx, int32_t* dy)
{
    *dx = 0;
    *dy = 0;
    // One coordinate at -1 is enough to cancel the shift on both axes. Otherwise, a background
    // placed at (100, 50) and drawn at (140, 70) shifts by (40, 20), and an item at (110, 60)
    // lands at (150, 80).
    if (entry->m_curX == -1 || entry->m_curY == -1)
        return;
    IGuiSysPictures* pictures = GuiSysPictures();
    *dx = entry->m_curX - pictures->GetX(entry->m_graphic, entry->m_area);
    *dy = entry->m_curY - pictures->GetY(entry->m_graphic, entry->m_area);
}

bool ItemRect(const SDrawStackEntry* entry, const SMenuItem* item, bool hitTest, CCoreRect* rect)
{
    int16_t graphic = 0;
    int16_t area = 0;
    int16_t frame = 0;
    if (!ItemPicture(item, hitTest, &graphic, &area, &frame))
        return false;
    // Comes before the test of graphic, so an item without a picture can still have a rectangle.
    // The override is used as it stands, without the entry's shift.
    if (item->m_overrideX != GUISYS_NONE && item->m_overrideY != GUISYS_NONE)
    {
        *rect = item->m_overrideRect;
        return true;
    }
    if (graphic < 0)
        return false;
    IGuiSysPictures* pictures = GuiSysPictures();
    int32_t dx = 0;
    int32_t dy = 0;
    EntryOffset(entry, &dx, &dy);
    const int32_t x = pictures->GetX(graphic, area) + dx;
    const int32_t y = pictures->GetY(graphic, area) + dy;
    CoreSetRect(rect, x, y, x + pictures->GetWidth(graphic, area),
                y + pictures->GetHeight(graphic, area));
    return true;
}

bool MenuRect(const SDrawStackEntry* entry, CCoreRect* rect)
{
    if (entry->m_graphic < 0)
        return false;
    IGuiSysPictures* pictures = GuiSysPictures();
    int32_t x = pictures->GetX(entry->m_graphic, entry->m_area);
    int32_t y = pictures->GetY(entry->m_graphic, entry->m_area);
    if (entry->m_curX != -1 && entry->m_curY != -1)
    {
        x = entry->m_curX;
        y = entry->m_curY;
    }
    CoreSetRect(rect, x, y, x + pictures->GetWidth(entry->m_graphic, entry->m_area),
                y + pictures->GetHeight(entry->m_graphic, entry->m_area));
    return true;
}

void DropWindowFocus()
{
    SGuiSysContext& context = GuiSysContext();
    // The entry may be gone already; the context's focus fields are reset below in either case.
    SDrawStackEntry* entry = DrawStackEntryAt(context.m_focusStackIndex);
    if (entry)
    {
        entry->m_focused = 0;
        // Undoes whatever priority the window had while focused.
        entry->m_priority = entry->m_basePriority;
        // When the item in slot 0 has type 510, it loses its picture and is marked for drawing.
        SMenuItem* first = MenuItemAt(entry->m_menuIndex, 0);
        if (first && first->m_type == 510)
        {
            first->m_graphic = -1;
            first->m_drawn = 0;
        }
    }
    context.m_focusMenuIndex = GUISYS_NONE;
    context.m_focusMenuId = GUISYS_NONE;
    context.m_focusStackIndex = GUISYS_NONE;
}

bool PointInRect(const CCoreRect& rect, int32_t x, int32_t y)
{
    // The right and bottom edges are outside: left 10 and right 20 hold x from 10 to 19, so
    // rectangles that touch share no point.
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

// With size 4, "Hello" becomes "Hel". A null source gives an empty string, while a null dest or a
// size below 1 writes nothing.
void GuiSysCopyText(char* dest, int32_t size, const char* source)
{
    if (!dest || size <= 0)
        return;
    int32_t length = 0;
    for (; source && length < size - 1 && source[length]; ++length)
        dest[length] = source[length];
    dest[length] = '\0';
}

bool OwnsLayer(const SDrawStackEntry& entry)
{
    return entry.m_layerId != GUISYS_NONE &&
           entry.m_layerId != g_GuiSysGraphicsManager.GetMenuLayer();
}

int32_t CreateWindowLayer(const SDrawStackEntry& entry)
{
    constexpr uint32_t kWindowDepth = 4;
    if (entry.m_graphic < 0)
        return GUISYS_NONE;
    IGuiSysPictures* pictures = GuiSysPictures();
    // The layer is placed at m_curX, m_curY without falling back to the picture's own position as
    // MenuRect does, so both must be set beforehand.
    const int32_t layer = g_GuiSysGraphicsManager.CreateOverlayLayer(
        entry.m_curX, entry.m_curY, pictures->GetWidth(entry.m_graphic, entry.m_area),
        pictures->GetHeight(entry.m_graphic, entry.m_area), kWindowDepth);
    // Folds every negative answer into GUISYS_NONE, the value OwnsLayer tests for.
    return layer < 0 ? GUISYS_NONE : layer;
}
