/*
 * Checks a menu's drawing request, selects the layer, fills in default positions and hands the
 * picture to the graphics manager. The current layer is shared state, so the calls that draw or
 * restore select it anew instead of relying on the one before. A return of 0 means that nothing
 * was drawn or restored, or for the width that there is no picture.
 */
#include "guisys/GuiSysDrawWrappers.h"

#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysMenuAccess.h"
#include "guisys/GuiSysPictures.h"

namespace
{

bool NothingToDraw(int16_t graphic, int16_t frame)
{
    return graphic < 0 && frame == -1;
}

void SelectLayer(int16_t stackIndex)
{
    const SDrawStackEntry* entry = DrawStackEntryAt(stackIndex);
    // A stack index without an entry passes -1 on, rather than leaving the previous call's layer
    // selected.
    g_GuiSysGraphicsManager.SetCurrentLayer(entry ? entry->m_layerId : -1);
}

void OwnPosition(int16_t graphic, int16_t area, int16_t* x, int16_t* y)
{
    IGuiSysPictures* pictures = GuiSysPictures();
    // Each coordinate is replaced on its own: x = -1 with y = 40 keeps the 40. PushDrawStack
    // differs, as it needs both at -1.
    if (*x == -1)
        *x = pictures->GetX(graphic, area);
    if (*y == -1)
        *y = pictures->GetY(graphic, area);
}

} // namespace

int16_t GetGraphicWidth(int16_t graphic, int16_t area, int16_t frame)
{
    if (NothingToDraw(graphic, frame))
        return 0;
    return GuiSysPictures()->GetWidth(graphic, area);
}

int16_t DrawMenuGraphicClipped(int16_t graphic, int16_t x, int16_t y, int16_t area, int16_t frame,
                               int16_t stackIndex, int16_t menuIndex)
{
    const SMenuHeader* header = MenuHeaderAt(menuIndex);
    if (NothingToDraw(graphic, frame) || !header)
        return 0;
    return DrawEntryGraphicClipped(graphic, x, y, area, frame, &header->m_clipRect, stackIndex);
}

int16_t DrawEntryGraphicClipped(int16_t graphic, int16_t x, int16_t y, int16_t area, int16_t frame,
                                const CCoreRect* clip, int16_t stackIndex)
{
    if (NothingToDraw(graphic, frame))
        return 0;
    SelectLayer(stackIndex);
    OwnPosition(graphic, area, &x, &y);
    g_GuiSysGraphicsManager.DrawGraphicClipped(graphic, x, y, area, clip);
    return 1;
}

int16_t SaveAndDrawGraphic(int16_t graphic, int16_t x, int16_t y, int16_t area, int16_t frame,
                           int16_t menuIndex, int16_t itemIndex, int16_t stackIndex)
{
    if (NothingToDraw(graphic, frame))
        return 0;
    SMenuHeader* header = MenuHeaderAt(menuIndex);
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    // An item index that names no item must stop here; otherwise its background would be saved
    // over the menu's own.
    if (!header || (itemIndex >= 0 && !item))
        return 0;
    SelectLayer(stackIndex);
    OwnPosition(graphic, area, &x, &y);
    if (!item)
    {
        // The position is stored after -1 has been resolved, because RestoreGraphicBackground does
        // not replace -1 by the picture's own place.
        header->m_savedX = x;
        header->m_savedY = y;
    }
    g_GuiSysGraphicsManager.SaveAndDrawGraphic(
        graphic, x, y, area, item ? &item->m_savedBackground : &header->m_savedBackground);
    return 1;
}

// The graphic and the area are ignored: the saved background and the position decide what is put
// back.
int16_t RestoreGraphicBackground(int16_t, int16_t x, int16_t y, int16_t, int16_t deleteAfter,
                                 int16_t menuIndex, int16_t itemIndex, int16_t stackIndex)
{
    SMenuHeader* header = MenuHeaderAt(menuIndex);
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (x == GUISYS_NONE || y == GUISYS_NONE || !header || (itemIndex >= 0 && !item))
        return 0;
    SelectLayer(stackIndex);
    g_GuiSysGraphicsManager.RestoreBackground(
        x, y, uint8_t(deleteAfter), item ? &item->m_savedBackground : &header->m_savedBackground);
    return 1;
}
