/*
 * Picks the renderer for an item type and gives the renderers their shared steps: working out
 * where a part belongs, then drawing its picture and text. Positions start from the picture's own
 * place, are shifted with the menu's entry on the draw stack, and may be replaced by an item's
 * override. Drawing first reports to the draw recorder, if one is set, and then goes to the
 * graphics manager on the entry's layer. DrawSlidingMenuBackground writes the entry's position,
 * which the later placing of the menu's items builds on.
 */
#include "guisys/GuiSysItemRendering.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawRecorder.h"
#include "guisys/GuiSysDrawWrappers.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysMenuAccess.h"
#include "guisys/GuiSysPictures.h"
#include "guisys/GuiSysRenderers.h"

namespace
{

constexpr int16_t kFloatingTextButton = 55;

// A menu counts as unplaced when both coordinates are -1; with one of them at -1, as in -1, 40, it
// is placed.
bool HasPosition(const SDrawStackEntry* entry)
{
    return entry && !(entry->m_x == -1 && entry->m_y == -1);
}

// A picture the graphics manager holds; the others are skipped without a word, as menus name
// pictures their screen may not have loaded.
bool IsLoaded(int16_t graphic, int16_t area)
{
    // The sign is tested before the cast, which would turn a negative graphic into a huge number,
    // and the area before it is used to ask for a count.
    return graphic >= 0 && area >= 0 && area < GUISYS_GRAPHIC_AREAS &&
           uint32_t(graphic) < g_GuiSysGraphicsManager.GetGraphicCount(area);
}

// Font numbers outside 1 to 9, 0 among them, mean that the text is not drawn.
bool ShowsText(int16_t font)
{
    return font >= 1 && font <= 9;
}

// Attributes 12 and 13 of a list-box cell: its override position when set, else its picture's.
void CellPosition(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t* x, int16_t* y)
{
    const SDrawStackEntry* entry = DrawStackEntryAt(stackIndex);
    const SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    *x = *y = 0;
    // The outputs are already 0 here, so a missing entry or item gives the place 0, 0.
    if (!entry || !item)
        return;
    GetMenuAttribute(entry->m_menuId, item->m_itemId, 12, x);
    GetMenuAttribute(entry->m_menuId, item->m_itemId, 13, y);
}

} // namespace

// Types 3, 400 and 405 have a separate renderer for the disabled state; for the other types the
// enabled argument makes no difference. An unlisted type gives nullptr, which the caller has to
// test before calling.
GuiSysRenderer FindItemRenderer(int16_t type, int16_t enabled)
{
    switch (type)
    {
    case 3:
    case 400:
    case 405:
        return enabled ? RenderButton : RenderButtonDisabled;
    case 20:
        return RenderMarker;
    case 30:
    case 35:
    case 510:
        return RenderFramedIcon;
    case 31:
        return RenderFramedIconAlways;
    case 32:
        return RenderFramedIconPlaced;
    case 33:
        return RenderFramedIconShaded;
    case 34:
        return RenderFramedIconShadedPlaced;
    case 40:
        return RenderListLineColumns;
    case 41:
        return RenderListLine;
    case 45:
    case 230:
    case 231:
    case 232:
    case 233:
    case 234:
        return RenderSlider;
    case 50:
        return RenderTextButton;
    case 55:
        return RenderFloatingTextButton;
    case 60:
        return RenderFramedTextButton;
    case 61:
        return RenderFramedTextButtonHideable;
    case 80:
        return RenderLabel;
    case 90:
        return RenderCheckBox;
    case 91:
        return RenderToggleCheckBox;
    case 92:
        return RenderToggleBox;
    case 100:
        return RenderTextField;
    case 110:
        return RenderOptionLabel;
    case 120:
        return RenderPictureToggle;
    case 200:
        return RenderPlainButton;
    case 205:
        return RenderListLineIcon;
    case 220:
    case 221:
    case 222:
    case 223:
    case 225:
    case 226:
    case 227:
    case 228:
        return RenderIndicator;
    case 240:
    case 241:
    case 242:
    case 243:
        return RenderMovingSprite;
    case 250:
    case 251:
    case 252:
        return RenderAnimatedPicture;
    case 260:
    case 261:
        return RenderMovingSpriteOffset;
    case 300:
    case 305:
        return RenderListBoxCell;
    case 500:
        return RenderTextBox;
    default:
        return nullptr;
    }
}

// Moves a picture by as much as its menu was moved from the place of its background: a picture at
// 130 on a background at 100, with the menu now at 250, lands at 250 + 130 - 100 = 280. An
// unplaced menu leaves the picture at its own place, and a menu without a background counts from
// 0.
void MenuRelativePosition(const SDrawStackEntry* entry, int16_t graphic, int16_t area, int16_t* x,
                          int16_t* y)
{
    IGuiSysPictures* pictures = GuiSysPictures();
    *x = pictures->GetX(graphic, area);
    *y = pictures->GetY(graphic, area);
    if (!HasPosition(entry))
        return;
    const int16_t menuX =
        entry->m_graphic < 0 ? 0 : pictures->GetX(entry->m_graphic, entry->m_area);
    const int16_t menuY =
        entry->m_graphic < 0 ? 0 : pictures->GetY(entry->m_graphic, entry->m_area);
    *x = int16_t(*x + entry->m_x - menuX);
    *y = int16_t(*y + entry->m_y - menuY);
}

// Expects x and y to hold the reference's corner and moves them inwards: a width of 40 on a
// reference of 64 adds 32 - 20 = 12. In a direction where the picture is as large or larger, the
// corner stays.
void CentreOn(int16_t graphic, int16_t area, int16_t reference, int16_t referenceArea, int16_t* x,
              int16_t* y)
{
    IGuiSysPictures* pictures = GuiSysPictures();
    const int16_t width = pictures->GetWidth(graphic, area);
    const int16_t height = pictures->GetHeight(graphic, area);
    const int16_t referenceWidth = pictures->GetWidth(reference, referenceArea);
    const int16_t referenceHeight = pictures->GetHeight(reference, referenceArea);
    if (width < referenceWidth)
        *x = int16_t(*x + referenceWidth / 2 - width / 2);
    if (height < referenceHeight)
        *y = int16_t(*y + referenceHeight / 2 - height / 2);
}

// Alignments 0 to 2 are valid; a value outside them takes the fallback.
int16_t TextAlignment(int16_t alignment, int16_t fallback)
{
    return alignment < 0 || alignment > 2 ? fallback : alignment;
}

// A negative graphic has no place of its own, so its rectangle starts at 0, 0.
CCoreRect MenuRelativeRect(const SDrawStackEntry* entry, int16_t graphic, int16_t area)
{
    int16_t x = 0;
    int16_t y = 0;
    if (graphic >= 0)
        MenuRelativePosition(entry, graphic, area, &x, &y);
    IGuiSysPictures* pictures = GuiSysPictures();
    CCoreRect rect;
    CoreSetRect(&rect, x, y, x + pictures->GetWidth(graphic, area),
                y + pictures->GetHeight(graphic, area));
    return rect;
}

CCoreRect ItemPartRect(const SDrawStackEntry* entry, const SMenuItem& item, int16_t graphic,
                       int16_t area)
{
    CCoreRect rect = MenuRelativeRect(entry, graphic, area);
    int16_t placing = 0;
    int16_t placingArea = 0;
    int16_t frame = 0;
    // The override holds for the one picture that ItemPicture names as placing the item; other
    // parts keep their menu-relative place. List-box cells are left out because their override
    // reaches them through CellPosition.
    if (item.m_overrideX == GUISYS_NONE || item.m_overrideY == GUISYS_NONE ||
        IsListBoxCell(item.m_type) || !ItemPicture(&item, false, &placing, &placingArea, &frame) ||
        placing != graphic || placingArea != area)
        return rect;
    // The size is kept: a part 30 by 20 with an override of 200, 150 becomes 200, 150, 230, 170.
    CoreSetRect(&rect, item.m_overrideX, item.m_overrideY,
                item.m_overrideX + (rect.right - rect.left),
                item.m_overrideY + (rect.bottom - rect.top));
    return rect;
}

int16_t DrawItemGraphic(int16_t stackIndex, int16_t graphic, int16_t area, int16_t, int16_t x,
                        int16_t y, const CCoreRect* clip)
{
    // A negative graphic names no picture, whatever its frame.
    if (graphic < 0)
        return 0;
    const SDrawStackEntry* entry = DrawStackEntryAt(stackIndex);
    const int32_t layer = entry ? entry->m_layerId : -1;
    IGuiSysPictures* pictures = GuiSysPictures();
    // A coordinate of -1 asks for the picture's own, separately for x and y, so -1 cannot be used
    // as a real position.
    const int32_t drawX = x == -1 ? pictures->GetX(graphic, area) : x;
    const int32_t drawY = y == -1 ? pictures->GetY(graphic, area) : y;
    // The recorder is told before the loaded test, so it also learns of pictures that are then not
    // drawn.
    if (IGuiSysDrawRecorder* recorder = GuiSysContext().m_drawRecorder)
        recorder->OnGraphic(layer, graphic, area, drawX, drawY, clip);
    if (!IsLoaded(graphic, area))
        return 0;
    g_GuiSysGraphicsManager.SetCurrentLayer(layer);
    g_GuiSysGraphicsManager.DrawGraphicClipped(graphic, drawX, drawY, area, clip);
    return 1;
}

int16_t DrawItemTextIn(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t font,
                       const CCoreRect& rect, const char* text, int16_t alignment, uint32_t colour)
{
    if (!ShowsText(font) || !text || !*text)
        return 0;
    // The recorder and the drawing both get this bounded copy, so what is recorded matches what is
    // drawn.
    char line[GUISYS_ITEM_TEXT_SIZE];
    GuiSysCopyText(line, sizeof line, text);
    if (IGuiSysDrawRecorder* recorder = GuiSysContext().m_drawRecorder)
        recorder->OnText(font, rect, line, alignment, colour);
    const SDrawStackEntry* entry = DrawStackEntryAt(stackIndex);
    g_GuiSysGraphicsManager.SetCurrentLayer(entry ? entry->m_layerId : -1);
    // Wrap is 0, so LayoutText is not used here, though a high enough rectangle still takes
    // several lines.
    return DrawItemText(font, &rect, line, 0, alignment, menuIndex, itemIndex, colour);
}

// Draws a picture centred on the position graphic, and the text in that graphic's rectangle. The
// result is 1 even when the picture is not loaded; 0 means graphic -1 or a missing item or entry.
int16_t DrawItemPart(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t graphic,
                     int16_t area, int16_t positionGraphic, int16_t positionArea, uint32_t colour,
                     int16_t alignment, const char* text)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    const SDrawStackEntry* entry = DrawStackEntryAt(stackIndex);
    if (graphic == -1 || !item || !entry)
        return 0;
    const bool cell = IsListBoxCell(item->m_type);
    int16_t x = 0;
    int16_t y = 0;
    // Cells take their place from attributes 12 and 13, other items from the position graphic.
    // Without a position graphic the place stays 0, 0.
    if (cell)
        CellPosition(stackIndex, menuIndex, itemIndex, &x, &y);
    else if (positionGraphic >= 0)
    {
        const CCoreRect placed = ItemPartRect(entry, *item, positionGraphic, positionArea);
        x = int16_t(placed.left);
        y = int16_t(placed.top);
    }
    CentreOn(graphic, area, positionGraphic, positionArea, &x, &y);
    if (item->m_type == kFloatingTextButton)
    {
        // This type floats at its own graphic's place, which replaces the centred one worked out
        // above.
        MenuRelativePosition(entry, graphic, area, &x, &y);
        // Must run before m_lastX and m_lastY change, since it puts the background back at the
        // place they still hold.
        RestoreItemBackground(stackIndex, menuIndex, itemIndex);
        item->m_lastX = x;
        item->m_lastY = y;
        SaveAndDrawItemGraphic(stackIndex, menuIndex, itemIndex, graphic, area, x, y);
    }
    else
        DrawItemGraphic(stackIndex, graphic, area, item->m_graphicFrame, x, y);
    if (!text)
        return 1;
    CCoreRect rect = ItemPartRect(entry, *item, positionGraphic, positionArea);
    if (cell)
    {
        int16_t cellX = 0;
        int16_t cellY = 0;
        CellPosition(stackIndex, menuIndex, itemIndex, &cellX, &cellY);
        // The position graphic gives the size and the cell gives the corner, so the text moves
        // with the cell.
        CoreSetRect(&rect, cellX, cellY, cellX + (rect.right - rect.left),
                    cellY + (rect.bottom - rect.top));
        RefreshMenu(entry->m_menuId, GUISYS_REFRESH_EVERY_ITEM);
    }
    DrawItemTextIn(stackIndex, menuIndex, itemIndex, item->m_font, rect, text, alignment, colour);
    return 1;
}

// Unlike DrawItemPart, the one graphic gives both the place of the picture and the rectangle of
// the text, without centring or override.
int16_t DrawRowCell(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t graphic,
                    int16_t area, uint32_t colour, int16_t alignment, uint8_t font,
                    const char* text)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    const SDrawStackEntry* entry = DrawStackEntryAt(stackIndex);
    if (graphic == -1 || !item || !entry)
        return 0;
    int16_t x = 0;
    int16_t y = 0;
    if (graphic >= 0)
        MenuRelativePosition(entry, graphic, area, &x, &y);
    DrawItemGraphic(stackIndex, graphic, area, item->m_graphicFrame, x, y);
    // Font 255 stands for the item's own font. The item's font must be drawable even when another
    // one is passed.
    if (text && ShowsText(item->m_font))
        DrawItemTextIn(stackIndex, menuIndex, itemIndex, font == 255 ? item->m_font : int16_t(font),
                       MenuRelativeRect(entry, graphic, area), text, alignment, colour);
    return 1;
}

// Slots below firstSlot are left to the caller. The result is 1 as soon as one overlay was
// handled.
int16_t DrawItemOverlays(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex,
                         int16_t positionGraphic, int16_t positionArea, int32_t firstSlot)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item)
        return 0;
    int16_t drawn = 0;
    const int16_t alignment = TextAlignment(item->m_textAlign, 1);
    for (int32_t slot = firstSlot; slot < GUISYS_OVERLAYS; ++slot)
    {
        if (item->m_overlayGraphic[slot] == -1)
            continue;
        const char* text = item->m_overlayText[slot].GetText();
        // An empty text is passed as null because DrawItemPart tests for null alone; otherwise a
        // list-box cell would refresh its menu for a text that draws nothing.
        drawn = int16_t(drawn |
                        DrawItemPart(stackIndex, menuIndex, itemIndex, item->m_overlayGraphic[slot],
                                     item->m_overlayArea[slot], positionGraphic, positionArea,
                                     item->m_textColor, alignment, text && *text ? text : nullptr));
    }
    return drawn;
}

int16_t SaveAndDrawItemGraphic(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex,
                               int16_t graphic, int16_t area, int16_t x, int16_t y)
{
    IGuiSysDrawRecorder* recorder = GuiSysContext().m_drawRecorder;
    if (recorder && graphic >= 0)
    {
        const SDrawStackEntry* entry = DrawStackEntryAt(stackIndex);
        IGuiSysPictures* pictures = GuiSysPictures();
        // A coordinate of -1 is resolved for the recorder, while SaveAndDrawGraphic below receives
        // x and y unchanged.
        recorder->OnGraphic(entry ? entry->m_layerId : -1, graphic, area,
                            x == -1 ? pictures->GetX(graphic, area) : x,
                            y == -1 ? pictures->GetY(graphic, area) : y, nullptr);
    }
    if (!IsLoaded(graphic, area))
        return 0;
    return SaveAndDrawGraphic(graphic, x, y, area, -1, menuIndex, itemIndex, stackIndex);
}

int16_t RestoreItemBackground(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    // A last position of GUISYS_NONE means that there is no drawn place to restore.
    if (!item || item->m_lastX == GUISYS_NONE || item->m_lastY == GUISYS_NONE)
        return 0;
    if (IGuiSysDrawRecorder* recorder = GuiSysContext().m_drawRecorder)
        recorder->OnRestore(item->m_lastX, item->m_lastY);
    return RestoreGraphicBackground(-1, item->m_lastX, item->m_lastY, 0, 1, menuIndex, itemIndex,
                                    stackIndex);
}

// Draws the background of a sliding menu once per step: m_bgDrawn stops a repeat until something
// clears it. A menu still waiting to slide is passed over unless it is clipped to the screen.
int16_t DrawSlidingMenuBackground(int16_t stackIndex, int16_t menuIndex, int16_t* anyDrawn)
{
    SDrawStackEntry* entry = DrawStackEntryAt(stackIndex);
    SMenuHeader* header = MenuHeaderAt(menuIndex);
    if (!entry || !header || !header->m_visible || !header->m_slideFlag ||
        !(header->m_slideWait == 0 || header->m_clipToScreen) || entry->m_bgDrawn)
        return 0;
    if (header->m_motionCode >= 10 && header->m_motionCode <= 17)
        SetMenuClipToBackground(menuIndex);
    // Comes second so that the screen clip wins over the background clip when both apply.
    if (header->m_clipToScreen)
        header->m_clipRect = GuiSysContext().m_fullScreenRect;
    const int16_t x = header->m_slideX;
    const int16_t y = header->m_slideY;
    header->m_savedX = x;
    header->m_savedY = y;
    entry->m_bgDrawn = 1;
    *anyDrawn = 1;
    if (header->m_graphic != -1)
    {
        const int16_t picture = int16_t(header->m_graphic + header->m_slideFrameOffset);
        // Saved before the picture is drawn, or the copy would contain the picture itself. An
        // unset position leaves nothing to save.
        if (x != GUISYS_NONE && y != GUISYS_NONE && picture >= 0)
        {
            g_GuiSysGraphicsManager.SetCurrentLayer(entry->m_layerId);
            g_GuiSysGraphicsManager.SaveBackground(picture, x, y, header->m_area,
                                                   &header->m_savedBackground);
        }
        DrawItemGraphic(stackIndex, picture, header->m_area, -1, x, y, &header->m_clipRect);
    }
    // The background has just been painted over the menu's items, so they have to be drawn again.
    RefreshMenu(entry->m_menuId, GUISYS_REFRESH_EVERY_ITEM);
    // MenuRelativePosition reads these, which is how the items follow the menu to its new place.
    entry->m_x = x;
    entry->m_y = y;
    return 1;
}
