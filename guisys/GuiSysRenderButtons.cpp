/*
 * Draws the button, label, marker and cell items of a menu. A renderer first resolves its three
 * indices through FindRenderTarget and gives up with 0 when that fails, so the item is touched
 * only after a successful lookup. The picture goes down first, then the text, then the overlays,
 * each covering what came before. The item's m_drawn is the state kept between calls: where a
 * renderer tests it, a nonzero value skips the picture, and painting sets it and raises *anyDrawn.
 * Some renderers don't test it, or test it for the picture alone, so what lies outside the test is
 * painted again on every call.
 */
#include "guisys/GuiSysRenderers.h"

#include "guisys/GuiSysItemBehaviours.h"
#include "guisys/GuiSysRendererSupport.h"

// Buttons, labels and pictures: a button's pictures are consecutive graphics of one area, up,
// pressed and disabled, so the one shown is Graphic + State while enabled and Graphic + 2
// while disabled.

namespace
{

// Only the pair -1, -1 means no position; an entry at -1, 40 still counts as placed.
bool HasPosition(const SDrawStackEntry* entry)
{
    return !(entry->m_x == -1 && entry->m_y == -1);
}

// A button's text over its up picture's rectangle, one pixel right and down while pressed.
void DrawButtonText(const SRenderTarget& target)
{
    const SMenuItem& item = *target.m_item;
    // The rectangle comes from the up picture even while another one is shown, so the text doesn't
    // jump if the pictures differ in size.
    CCoreRect rect = MenuRelativeRect(target.m_entry, item.m_graphic, item.m_graphicArea);
    // Right and bottom stay, so the box also shrinks by a pixel: 10, 20, 110, 50 becomes 11, 21,
    // 110, 50.
    if (item.m_state != 0)
    {
        ++rect.left;
        ++rect.top;
    }
    DrawItemTextIn(target.m_stackIndex, target.m_menuIndex, target.m_itemIndex, item.m_font, rect,
                   ItemText(item), TextAlignment(item.m_textAlign, 1), item.m_textColor);
}

// With Graphic 40, state 0 gives 40, state 1 gives 41 and a disabled item 42 whatever its state.
// The state isn't clamped, so a state of 2 on an enabled item would also give 42.
int16_t ShownPicture(const SMenuItem& item)
{
    return int16_t(item.m_graphic + (item.m_enabled ? item.m_state : int16_t(2)));
}

// Framed text buttons: the frame, the icon centred on it while enabled, the text, overlays.
int16_t DrawFramedTextButton(const SRenderTarget& target, int16_t* anyDrawn)
{
    SMenuItem& item = *target.m_item;
    // The result 1 doesn't tell whether anything was painted; *anyDrawn does, and it stays
    // untouched here.
    if (item.m_drawn != 0)
        return 1;
    *anyDrawn = 1;
    int16_t x = 0;
    int16_t y = 0;
    ItemPosition(target, &x, &y);
    // The frame ignores m_state: Graphic2 of 60 gives 60 while enabled and 62 while disabled,
    // never 61.
    const int16_t frame = int16_t(item.m_graphic2 + (item.m_enabled ? 0 : 2));
    DrawItemGraphic(target.m_stackIndex, frame, item.m_graphic2Area, item.m_graphic2Frame, x, y);
    item.m_drawn = 1;
    // -1 means no icon. The frame in use is exactly Graphic2 here, since the disabled frame
    // doesn't reach this block, so centring on Graphic2 matches what was drawn.
    if (item.m_graphic != -1 && item.m_enabled)
    {
        int16_t iconX = x;
        int16_t iconY = y;
        CentreOn(item.m_graphic, item.m_graphicArea, item.m_graphic2, item.m_graphic2Area, &iconX,
                 &iconY);
        DrawItemGraphic(target.m_stackIndex, item.m_graphic, item.m_graphicArea,
                        item.m_graphicFrame, iconX, iconY);
    }
    DrawItemTextIn(target.m_stackIndex, target.m_menuIndex, target.m_itemIndex, item.m_font,
                   ItemPartRect(target.m_entry, item, item.m_graphic2, item.m_graphic2Area),
                   ItemText(item), TextAlignment(item.m_textAlign, 1), item.m_textColor);
    // Overlays come last so that they lie over the text.
    DrawOverlaysOf(target, item.m_graphic2, item.m_graphic2Area);
    return 1;
}

} // namespace

// The result is 0 unless the picture's draw or the overlays report something, while *anyDrawn is
// raised in either case once the item is found. m_enabled isn't consulted; RenderButtonDisabled
// draws that look.
int16_t RenderButton(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*, int16_t*,
                     int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    int16_t x = -1;
    int16_t y = -1;
    // For an unplaced entry x and y stay -1, -1 and are handed on like that.
    if (HasPosition(target.m_entry))
        MenuRelativePosition(target.m_entry, item.m_graphic, item.m_graphicArea, &x, &y);
    int16_t result = 0;
    // Items of other types get no picture here, only their overlays and the drawn mark.
    const bool pushButton = item.m_type == 3 || item.m_type == 400 || item.m_type == 405;
    if (pushButton && item.m_drawn == 0)
        result = DrawItemGraphic(stackIndex, int16_t(item.m_graphic + item.m_state),
                                 item.m_graphicArea, item.m_graphicFrame, x, y);
    item.m_drawn = 1;
    // This lies outside the m_drawn test, so an unpressed button gets its overlays on every call
    // and a pressed one gets none.
    if (item.m_state == 0 && DrawOverlaysOf(target, item.m_graphic, item.m_graphicArea))
        result = 1;
    *anyDrawn = 1;
    return result;
}

// Paints the disabled picture on every call, as m_drawn is set but not tested.
int16_t RenderButtonDisabled(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                             int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    // An item with a Graphic2 above 0 has no disabled look here. It leaves before m_drawn is set
    // and so stays marked for drawing; 0 and -1 both go on.
    if (item.m_graphic2 > 0)
        return 0;
    int16_t x = -1;
    int16_t y = -1;
    if (HasPosition(target.m_entry))
        ItemPosition(target, &x, &y);
    if (item.m_graphic != -1)
        DrawItemGraphic(stackIndex, int16_t(item.m_graphic + 2), item.m_graphicArea,
                        item.m_graphicFrame, x, y);
    DrawOverlaysOf(target, item.m_graphic, item.m_graphicArea);
    item.m_drawn = 1;
    *anyDrawn = 1;
    return 1;
}

// Neither text nor overlays are drawn, and m_drawn isn't tested, so each call repaints the
// picture. The result is that of the picture's draw.
int16_t RenderPlainButton(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                          int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    int16_t x = -1;
    int16_t y = -1;
    if (HasPosition(target.m_entry))
        MenuRelativePosition(target.m_entry, item.m_graphic, item.m_graphicArea, &x, &y);
    const int16_t result = DrawItemGraphic(stackIndex, ShownPicture(item), item.m_graphicArea,
                                           item.m_graphicFrame, x, y);
    item.m_drawn = 1;
    *anyDrawn = 1;
    return result;
}

int16_t RenderTextButton(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                         int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    // As in RenderButtonDisabled, a disabled item with a Graphic2 above 0 is left alone, its
    // m_drawn included.
    if (!item.m_enabled && item.m_graphic2 > 0)
        return 0;
    int16_t result = 1;
    // Type 50 alone brings its own picture. Other types get just text and overlays, and their
    // m_drawn keeps its value.
    if (item.m_type == 50 && item.m_drawn == 0)
    {
        int16_t x = 0;
        int16_t y = 0;
        ItemPosition(target, &x, &y);
        result = DrawItemGraphic(stackIndex, ShownPicture(item), item.m_graphicArea,
                                 item.m_graphicFrame, x, y);
        item.m_drawn = 1;
        *anyDrawn = 1;
    }
    // The text is outside the m_drawn test and is drawn on each call, also when the picture was
    // skipped.
    DrawButtonText(target);
    if (item.m_state == 0)
        DrawOverlaysOf(target, item.m_graphic, item.m_graphicArea);
    return result;
}

// The counterpart of RenderTextButton for a picture that lies on a saved background, which has to
// be put back before the picture changes or goes away.
int16_t RenderFloatingTextButton(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                                 int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    // Hiding means restoring what was behind the picture and forgetting its last place, so that no
    // later step takes the old place for a current one.
    if (!item.m_enabled && item.m_graphic2 > 0)
    {
        RestoreItemBackground(stackIndex, menuIndex, itemIndex);
        item.m_lastX = item.m_lastY = GUISYS_NONE;
        return 0;
    }
    int16_t result = 1;
    if (item.m_type == 55 && item.m_drawn == 0)
    {
        // The old background must return before the next save, or the save would pick up the
        // previous picture as background.
        RestoreItemBackground(stackIndex, menuIndex, itemIndex);
        const int16_t picture = ShownPicture(item);
        int16_t x = 0;
        int16_t y = 0;
        // The place is looked up for the shown picture, not the up picture, so each state can sit
        // at its own spot in the menu.
        MenuRelativePosition(target.m_entry, picture, item.m_graphicArea, &x, &y);
        result = SaveAndDrawItemGraphic(stackIndex, menuIndex, itemIndex, picture,
                                        item.m_graphicArea, x, y);
        // Records where the picture now lies; the hiding branch above resets this pair to
        // GUISYS_NONE.
        item.m_lastX = x;
        item.m_lastY = y;
        item.m_drawn = 1;
        *anyDrawn = 1;
    }
    DrawButtonText(target);
    if (item.m_state == 0)
        DrawOverlaysOf(target, item.m_graphic, item.m_graphicArea);
    return result;
}

// A disabled item is still drawn, with its disabled frame and without the icon;
// RenderFramedTextButtonHideable leaves it out.
int16_t RenderFramedTextButton(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                               int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    return DrawFramedTextButton(target, anyDrawn);
}

int16_t RenderFramedTextButtonHideable(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex,
                                       int16_t*, int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    if (item.m_enabled)
        return DrawFramedTextButton(target, anyDrawn);
    // A disabled item paints nothing, yet its first call raises *anyDrawn so that the screen
    // presents the frame in which it vanished. Later calls find m_drawn set and change nothing.
    if (item.m_drawn == 0)
    {
        item.m_drawn = 1;
        *anyDrawn = 1;
    }
    return 0;
}

int16_t RenderLabel(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*, int16_t*,
                    int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    // Other types and labels already drawn answer 1 without painting.
    if (item.m_type != 80 || item.m_drawn != 0)
        return 1;
    // The attributes give a label no position (they answer 0, 0), so both pictures go where
    // the label's picture is placed in its menu.
    int16_t x = 0;
    int16_t y = 0;
    MenuRelativePosition(target.m_entry, item.m_graphic, item.m_graphicArea, &x, &y);
    // Graphic2 goes first because Graphic lies on it at the same corner. A disabled label shows
    // Graphic2 alone, but keeps its text.
    int16_t result = DrawItemGraphic(stackIndex, item.m_graphic2, item.m_graphic2Area,
                                     item.m_graphic2Frame, x, y);
    if (item.m_enabled)
        result = DrawItemGraphic(stackIndex, item.m_graphic, item.m_graphicArea,
                                 item.m_graphicFrame, x, y);
    item.m_drawn = 1;
    *anyDrawn = 1;
    DrawItemTextIn(stackIndex, menuIndex, itemIndex, item.m_font,
                   MenuRelativeRect(target.m_entry, item.m_graphic, item.m_graphicArea),
                   ItemText(item), TextAlignment(item.m_textAlign, 1), item.m_textColor);
    return result;
}

int16_t RenderMarker(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*, int16_t*,
                     int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    // A disabled marker answers 1 but keeps m_drawn at its value, so it is still due for drawing
    // once it is enabled.
    if (!item.m_enabled || item.m_drawn != 0)
        return 1;
    if (item.m_graphic2 != -1)
    {
        int16_t x = 0;
        int16_t y = 0;
        ItemPosition(target, &x, &y);
        // The picture sits one pixel right and down of the item's position. A coordinate of -1 is
        // passed on unchanged, since adding 1 would turn it into a real 0; each axis is tested by
        // itself.
        DrawItemGraphic(stackIndex, item.m_graphic2, item.m_graphic2Area, item.m_graphic2Frame,
                        x == -1 ? x : int16_t(x + 1), y == -1 ? y : int16_t(y + 1));
    }
    *anyDrawn = 1;
    item.m_drawn = 1;
    // Each overlay lies on its own picture.
    for (int32_t slot = 0; slot < GUISYS_OVERLAYS; ++slot)
    {
        if (item.m_overlayGraphic[slot] == -1)
            continue;
        const char* text = item.m_overlayText[slot].GetText();
        // An empty text is passed as null, the same as no text.
        DrawItemPart(stackIndex, menuIndex, itemIndex, item.m_overlayGraphic[slot],
                     item.m_overlayArea[slot], item.m_overlayGraphic[slot],
                     item.m_overlayArea[slot], item.m_textColor, TextAlignment(item.m_textAlign, 1),
                     text && *text ? text : nullptr);
    }
    return 1;
}

int16_t RenderPictureToggle(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                            int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    int16_t x = 0;
    int16_t y = 0;
    // A negative Graphic has no place to look up, so x and y stay 0.
    if (item.m_graphic >= 0)
        MenuRelativePosition(target.m_entry, item.m_graphic, item.m_graphicArea, &x, &y);
    int16_t itemX = 0;
    int16_t itemY = 0;
    ItemPosition(target, &itemX, &itemY);
    // This block must come first: it sets m_drawn, which keeps a disabled item out of the block
    // below. Disabled items so show Graphic2, enabled ones Graphic.
    if (!item.m_enabled && item.m_drawn == 0)
    {
        DrawItemGraphic(stackIndex, item.m_graphic2, item.m_graphic2Area, item.m_graphic2Frame,
                        itemX, itemY);
        item.m_drawn = 1;
        *anyDrawn = 1;
    }
    if (item.m_drawn == 0)
    {
        item.m_drawn = 1;
        *anyDrawn = 1;
        // Any nonzero state counts as on: Graphic 20 is drawn as 20 when off and 21 for states 1
        // or 5.
        if (item.m_graphic != -1)
            DrawItemGraphic(stackIndex, int16_t(item.m_graphic + (item.m_state != 0 ? 1 : 0)),
                            item.m_graphicArea, item.m_graphicFrame, x, y);
    }
    return 1;
}

int16_t RenderListBoxCell(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                          int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    // Type 305 disappears when disabled; the other types are drawn alike either way.
    if (item.m_type == 305 && !item.m_enabled)
        return 0;
    // With m_aux8 set the cell draws no picture of its own. It leaves m_drawn alone, so the
    // placing is repeated on every call, and a zero m_itemColor turns it off.
    if (item.m_aux8 != 0)
    {
        if (item.m_itemColor != 0)
            PlaceItemOnMarkerColor(menuIndex, itemIndex);
        return 0;
    }
    if (item.m_drawn == 0)
    {
        item.m_drawn = 1;
        int16_t x = 0;
        int16_t y = 0;
        ItemPosition(target, &x, &y);
        if (item.m_graphic != -1)
            DrawItemGraphic(stackIndex, item.m_graphic, item.m_graphicArea, item.m_graphicFrame, x,
                            y);
        *anyDrawn = 1;
        // Unlike in RenderButton, the overlays are inside the m_drawn test and are painted once
        // together with the cell.
        DrawOverlaysOf(target, item.m_graphic, item.m_graphicArea);
    }
    return 1;
}
