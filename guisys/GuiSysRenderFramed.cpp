/*
 * Draws two-part items by painting the frame first and then placing the second picture against it.
 * The framed icons share DrawFramedIcon and the check boxes share DrawCheckBox; the public
 * renderers only choose a set of rules, while option labels and indicators have their own
 * sequence. m_drawn guards the whole item for icons and indicators, but only the frame for check
 * boxes and option labels, whose remaining parts are repainted on each call. A pressed indicator
 * also reaches outside its own item and ends the rollover held in the GuiSys context.
 */
#include "guisys/GuiSysRenderers.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysPictures.h"
#include "guisys/GuiSysRendererSupport.h"

// Items drawn as a frame (Graphic2) with a second picture on it (Graphic): framed icons, check
// boxes, option buttons and indicators.

namespace
{

constexpr int32_t kLabelOffset = 24;
// Used instead of the item's m_textColor, which option labels ignore.
constexpr uint32_t kOptionLabelColour = 0xff000000;

// The wrappers fill this by position, as in {false, true, true}. All fields are bool, so changing
// their order would compile and silently change every wrapper.
struct SFramedIconRules
{
    bool hiddenWhenDisabled = false;
    bool shadedWhenDisabled = false;
    bool iconAtOwnPlace = false;
};

int16_t DrawFramedIcon(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex,
                       const SFramedIconRules& rules, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    // A hidden item leaves before m_drawn is set, so it is still due for drawing when it becomes
    // enabled.
    if (rules.hiddenWhenDisabled && !item.m_enabled)
        return 1;
    int16_t x = 0;
    int16_t y = 0;
    ItemPosition(target, &x, &y);
    if (item.m_drawn != 0)
        return 1;
    // The shaded frame is the picture right after the normal one, 50 and 51, whereas framed text
    // buttons and check boxes with a label go two further.
    const int16_t frame =
        int16_t(item.m_graphic2 + (rules.shadedWhenDisabled && !item.m_enabled ? 1 : 0));
    DrawItemGraphic(stackIndex, frame, item.m_graphic2Area, item.m_graphic2Frame, x, y);
    item.m_drawn = 1;
    // x and y hold the frame's corner up to here and are then reused for the icon, so the frame
    // has to be drawn first.
    if (item.m_graphic != -1)
    {
        // The icon goes either where the menu places its picture or to the middle of the frame.
        // Centring measures Graphic2 itself, also when the shaded frame was drawn.
        if (rules.iconAtOwnPlace)
            MenuRelativePosition(target.m_entry, item.m_graphic, item.m_graphicArea, &x, &y);
        else
            CentreOn(item.m_graphic, item.m_graphicArea, item.m_graphic2, item.m_graphic2Area, &x,
                     &y);
        DrawItemGraphic(stackIndex, item.m_graphic, item.m_graphicArea, item.m_graphicFrame, x, y);
    }
    *anyDrawn = 1;
    DrawOverlaysOf(target, item.m_graphic2, item.m_graphic2Area);
    return 1;
}

// The y that centres picture on the frame when it is lower than the frame.
int16_t CentredY(const SMenuItem& item, int16_t picture, int16_t area, int16_t y)
{
    IGuiSysPictures* pictures = GuiSysPictures();
    const int16_t frameHeight = pictures->GetHeight(item.m_graphic2, item.m_graphic2Area);
    const int16_t height = pictures->GetHeight(picture, area);
    // The halves are rounded separately: y 100, frame height 20 and picture height 7 give 100 + 10
    // - 3 = 107. A picture as high as the frame or higher keeps y.
    return height < frameHeight ? int16_t(y + frameHeight / 2 - height / 2) : y;
}

// A check box's label: the frame's rectangle moved 24 pixels right.
void DrawLabel(const SRenderTarget& target, uint32_t colour)
{
    const SMenuItem& item = *target.m_item;
    CCoreRect rect = MenuRelativeRect(target.m_entry, item.m_graphic2, item.m_graphic2Area);
    // The width is taken before left moves, so the box keeps the frame's width: 10 to 30 becomes
    // 34 to 54.
    const int32_t width = rect.right - rect.left;
    rect.left += kLabelOffset;
    rect.right = rect.left + width;
    DrawItemTextIn(target.m_stackIndex, target.m_menuIndex, target.m_itemIndex, item.m_font, rect,
                   ItemText(item), TextAlignment(item.m_textAlign, 0), colour);
}

// What differs between the three check box renderers. disabledFrame and stateMark are both steps
// from Graphic2, so within one set they should name different pictures.
struct SCheckBoxRules
{
    int16_t disabledFrame = 2;
    bool label = true;
    // The picture after Graphic2 shown while State is set; 0 for none.
    int16_t stateMark = 0;
};

int16_t DrawCheckBox(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex,
                     const SCheckBoxRules& rules, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    int16_t x = 0;
    int16_t y = 0;
    ItemPosition(target, &x, &y);
    // Only the frame depends on m_drawn. The label, icon and mark below are drawn on every call,
    // so they also follow a state changed without a redraw of the frame.
    if (item.m_drawn == 0)
    {
        const int16_t frame = int16_t(item.m_graphic2 + (item.m_enabled ? 0 : rules.disabledFrame));
        DrawItemGraphic(stackIndex, frame, item.m_graphic2Area, item.m_graphic2Frame, x, y);
        *anyDrawn = 1;
        item.m_drawn = 1;
    }
    if (rules.label)
        DrawLabel(target, item.m_textColor);
    // The result reports the icon's draw alone; without an icon it stays 0 even if the frame or
    // the mark was painted.
    int16_t result = 0;
    if (item.m_graphic != -1)
        result =
            DrawItemGraphic(stackIndex, item.m_graphic, item.m_graphicArea, item.m_graphicFrame, x,
                            CentredY(item, item.m_graphic, item.m_graphicArea, y));
    // The mark comes after the icon and covers it where they overlap. It depends on the state, not
    // on m_enabled, so a disabled box keeps its mark.
    if (rules.stateMark && item.m_state != 0)
    {
        const int16_t mark = int16_t(item.m_graphic2 + rules.stateMark);
        DrawItemGraphic(stackIndex, mark, item.m_graphic2Area, item.m_graphic2Frame, x,
                        CentredY(item, mark, item.m_graphic2Area, y));
    }
    return result;
}

} // namespace

// Draws nothing while disabled; otherwise the icon is centred on the frame.
int16_t RenderFramedIcon(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                         int16_t*, int16_t*, int16_t* anyDrawn)
{
    return DrawFramedIcon(stackIndex, menuIndex, itemIndex, {true, false, false}, anyDrawn);
}

// A disabled item looks the same as an enabled one.
int16_t RenderFramedIconAlways(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                               int16_t*, int16_t*, int16_t* anyDrawn)
{
    return DrawFramedIcon(stackIndex, menuIndex, itemIndex, {false, false, false}, anyDrawn);
}

// Like RenderFramedIconAlways, but the icon keeps its own place in the menu.
int16_t RenderFramedIconPlaced(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                               int16_t*, int16_t*, int16_t* anyDrawn)
{
    return DrawFramedIcon(stackIndex, menuIndex, itemIndex, {false, false, true}, anyDrawn);
}

// Stays visible while disabled, with the picture after Graphic2 as frame and the icon centred.
int16_t RenderFramedIconShaded(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                               int16_t*, int16_t*, int16_t* anyDrawn)
{
    return DrawFramedIcon(stackIndex, menuIndex, itemIndex, {false, true, false}, anyDrawn);
}

// The shaded frame of RenderFramedIconShaded together with the icon at its own place.
int16_t RenderFramedIconShadedPlaced(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex,
                                     int16_t*, int16_t*, int16_t*, int16_t* anyDrawn)
{
    return DrawFramedIcon(stackIndex, menuIndex, itemIndex, {false, true, true}, anyDrawn);
}

// The state changes nothing here; the icon in Graphic is the only mark. With Graphic2 70 the
// disabled frame is 72.
int16_t RenderCheckBox(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*, int16_t*,
                       int16_t*, int16_t* anyDrawn)
{
    return DrawCheckBox(stackIndex, menuIndex, itemIndex, {2, true, 0}, anyDrawn);
}

// Graphic2 70 gives 72 as the disabled frame and 71 as the mark for a nonzero state.
int16_t RenderToggleCheckBox(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                             int16_t*, int16_t*, int16_t* anyDrawn)
{
    return DrawCheckBox(stackIndex, menuIndex, itemIndex, {2, true, 1}, anyDrawn);
}

// The steps are swapped against RenderToggleCheckBox: Graphic2 70 gives 71 when disabled and 72 as
// the mark. There is no label.
int16_t RenderToggleBox(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                        int16_t*, int16_t*, int16_t* anyDrawn)
{
    return DrawCheckBox(stackIndex, menuIndex, itemIndex, {1, false, 2}, anyDrawn);
}

int16_t RenderOptionLabel(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                          int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    int16_t x = 0;
    int16_t y = 0;
    ItemPosition(target, &x, &y);
    // The frame is the same whether the item is enabled or not, and is painted once; label and
    // picture follow on every call.
    if (item.m_drawn == 0)
    {
        DrawItemGraphic(stackIndex, item.m_graphic2, item.m_graphic2Area, item.m_graphic2Frame, x,
                        y);
        *anyDrawn = 1;
        item.m_drawn = 1;
    }
    DrawLabel(target, kOptionLabelColour);
    if (item.m_graphic == -1)
        return 0;
    // The picture changes with the state, but its y is worked out from the height of Graphic, so
    // both pictures sit at the same y.
    return DrawItemGraphic(stackIndex, int16_t(item.m_graphic + (item.m_state != 0 ? 1 : 0)),
                           item.m_graphicArea, item.m_graphicFrame, x,
                           CentredY(item, item.m_graphic, item.m_graphicArea, y));
}

int16_t RenderIndicator(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                        int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& item = *target.m_item;
    // These two types vanish when disabled and keep m_drawn as it was.
    if (!item.m_enabled && (item.m_type == 222 || item.m_type == 227))
        return 0;
    if (item.m_drawn != 0)
        return 1;
    int16_t x = 0;
    int16_t y = 0;
    ItemPosition(target, &x, &y);
    DrawItemGraphic(stackIndex, item.m_graphic2, item.m_graphic2Area, item.m_graphic2Frame, x, y);
    item.m_drawn = 1;
    *anyDrawn = 1;
    // The disabled look is painted over the plain frame, and the call ends with 0; as m_drawn is
    // set, the next call answers 1. Type 223 goes on, so below this block a disabled item is
    // always of type 223.
    if (!item.m_enabled && item.m_type != 223)
    {
        DrawItemGraphic(stackIndex, int16_t(item.m_graphic2 + 2), item.m_graphic2Area,
                        item.m_graphic2Frame, x, y);
        return 0;
    }
    int16_t iconX = x;
    int16_t iconY = y;
    CentreOn(item.m_graphic, item.m_graphicArea, item.m_graphic2, item.m_graphic2Area, &iconX,
             &iconY);
    if (item.m_overlayGraphic[0] != -1)
    {
        const char* text = item.m_overlayText[0].GetText();
        // Pressing and disabling both shift the picture: overlay 80 becomes 81 with a press offset
        // of 1, and 81 for a disabled item that isn't pressed. It is placed against the frame.
        DrawItemPart(
            stackIndex, menuIndex, itemIndex,
            int16_t(item.m_overlayGraphic[0] + item.m_pressOffset + (item.m_enabled ? 0 : 1)),
            item.m_overlayArea[0], item.m_graphic2, item.m_graphic2Area, item.m_textColor,
            TextAlignment(item.m_textAlign, 1), text && *text ? text : nullptr);
    }
    if (item.m_pressOffset == 0)
    {
        // Types 221 and 226 show their icon only while active; the others show it whenever they
        // aren't pressed. m_frameOffset picks the picture counted from Graphic.
        if (!(item.m_active == 0 && (item.m_type == 221 || item.m_type == 226)))
            DrawItemGraphic(stackIndex, int16_t(item.m_graphic + item.m_frameOffset),
                            item.m_graphicArea, item.m_graphicFrame, iconX, iconY);
    }
    else
    {
        // A pressed indicator draws no icon and ends the current rollover, whichever item holds
        // it. This is a reference into the context, so it must be reset last: the steps before
        // still read its ids and indices.
        SGuiSysItemPlace& rollover = GuiSysContext().m_rollover;
        if (rollover.m_menuId != -1 && rollover.m_itemId != -1)
        {
            SetMenuItemStateValue(rollover.m_menuId, rollover.m_itemId, 35, -1,
                                  GUISYS_ROLLOVER_SLOT);
            // The lookup can yield null, in which case there is no active flag to clear.
            if (SMenuItem* rolled = MenuItemAt(rollover.m_menuIndex, rollover.m_itemIndex))
                rolled->m_active = 0;
            rollover = SGuiSysItemPlace();
        }
    }
    DrawOverlaysOf(target, item.m_graphic2, item.m_graphic2Area, 1);
    return 1;
}
