/*
 * Draws list box lines by painting the line's background and then the content of the row found
 * through the menu id and the line's m_state. DrawTextLine serves both single-text renderers,
 * while RenderListLineColumns spreads a row over the line's overlay places. LineColour,
 * LineAlignment and LineFont turn the row's settings into usable values and accept a null row,
 * which the columns need for empty lines. m_drawn is set once the background is down, so a line
 * without a row isn't painted again until it is marked.
 */
#include "guisys/GuiSysRenderers.h"

#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysRendererSupport.h"

// The lines of a list box: each shows the row whose number it holds in State.

namespace
{

constexpr int16_t kIconLine = 205;

// m_rowFlag25 beats the highlight, which beats the row's own colour. A chosen colour of 0 counts
// as unset and gives the context's default; without a row the line's colour is returned as it is,
// even 0.
uint32_t LineColour(const SMenuItem& line, const MenuListRow* row)
{
    if (!row)
        return line.m_textColor;
    uint32_t colour = row->m_rowColor;
    if (row->m_highlighted && !row->m_rowFlag25)
        colour = line.m_rolloverColor;
    // Comes after the highlight test so that it has the last word. Type 205 takes m_textColor
    // here, the other types m_textColor2.
    if (row->m_rowFlag25)
        colour = line.m_type == kIconLine ? line.m_textColor : line.m_textColor2;
    // The file's default is stored as a 16-bit value: -1 is white.
    return colour != 0 ? colour : uint32_t(int32_t(GuiSysContext().m_defaultTextColor));
}

int16_t LineAlignment(const MenuListRow* row)
{
    // Values outside 0 to 2 fall back to 0, so a stored 5 is treated as 0.
    return row && row->m_rowAlign >= 0 && row->m_rowAlign <= 2 ? row->m_rowAlign : int16_t(0);
}

uint8_t LineFont(const MenuListRow* row)
{
    // 255 stands for no font of its own; FontOf replaces it with the line's font.
    return row ? row->m_rowFont : uint8_t(255);
}

int16_t FontOf(const SMenuItem& line, uint8_t font)
{
    return font == 255 ? line.m_font : int16_t(font);
}

// Tests the line's own font, not the row's: with a line font of 0, a row font of 3 still shows no
// text.
bool ShowsText(const SMenuItem& line)
{
    return line.m_font >= 1 && line.m_font <= 9;
}

// Lines of types 41 and 205: the background, for 205 the icons, then the row's text.
int16_t DrawTextLine(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& line = *target.m_item;
    if (!line.m_enabled || line.m_drawn != 0)
        return 1;
    int16_t x = 0;
    int16_t y = 0;
    ItemPosition(target, &x, &y);
    DrawItemGraphic(stackIndex, line.m_graphic2, line.m_graphic2Area, line.m_graphic2Frame, x, y);
    line.m_drawn = 1;
    *anyDrawn = 1;
    // States below 1 hold no row; the empty background is a complete result, hence 1.
    if (line.m_state < 1)
        return 1;
    const MenuListRow* row = FindListRow(target.m_entry->m_menuId, line.m_state);
    // The state names a row that the list doesn't have. The background stays and the line counts
    // as drawn, but the result is 0.
    if (!row)
        return 0;
    if (line.m_type == kIconLine)
    {
        // The line's icon lies under the row's picture, both at the line's corner. The row's
        // picture is taken from the line's graphic area and frame, as the row supplies only the
        // number.
        if (line.m_graphic != -1)
            DrawItemGraphic(stackIndex, line.m_graphic, line.m_graphicArea, line.m_graphicFrame, x,
                            y);
        if (row->m_rowGraphic != -1)
            DrawItemGraphic(stackIndex, row->m_rowGraphic, line.m_graphicArea, line.m_graphicFrame,
                            x, y);
    }
    if (ShowsText(line))
    {
        // The margin is taken off both sides, so the text keeps clear of the background's edges
        // whatever its alignment.
        CCoreRect text = MenuRelativeRect(target.m_entry, line.m_graphic2, line.m_graphic2Area);
        text.left += GUISYS_ROW_TEXT_MARGIN;
        text.right -= GUISYS_ROW_TEXT_MARGIN;
        DrawItemTextIn(stackIndex, menuIndex, itemIndex, FontOf(line, LineFont(row)), text,
                       row->m_rowText, LineAlignment(row), LineColour(line, row));
    }
    return 1;
}

} // namespace

// Same work as RenderListLineIcon: the item's type, not the renderer called, decides whether icons
// are drawn.
int16_t RenderListLine(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*, int16_t*,
                       int16_t*, int16_t* anyDrawn)
{
    return DrawTextLine(stackIndex, menuIndex, itemIndex, anyDrawn);
}

int16_t RenderListLineIcon(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                           int16_t*, int16_t*, int16_t* anyDrawn)
{
    return DrawTextLine(stackIndex, menuIndex, itemIndex, anyDrawn);
}

int16_t RenderListLineColumns(int16_t stackIndex, int16_t menuIndex, int16_t itemIndex, int16_t*,
                              int16_t*, int16_t*, int16_t* anyDrawn)
{
    SRenderTarget target;
    if (!FindRenderTarget(stackIndex, menuIndex, itemIndex, &target))
        return 0;
    SMenuItem& line = *target.m_item;
    if (line.m_drawn != 0 || !line.m_enabled)
        return 1;
    int16_t x = 0;
    int16_t y = 0;
    ItemPosition(target, &x, &y);
    DrawItemGraphic(stackIndex, line.m_graphic2, line.m_graphic2Area, line.m_graphic2Frame, x, y);
    // States below 1 aren't filtered out here; a failed lookup is handled as an empty line below.
    const MenuListRow* row = FindListRow(target.m_entry->m_menuId, line.m_state);
    *anyDrawn = 1;
    line.m_drawn = 1;
    const uint32_t colour = LineColour(line, row);
    const int16_t alignment = LineAlignment(row);
    // Runs without a row too, with null text and the line's own colour, so the cells of an empty
    // line are also drawn.
    for (int32_t slot = 0; slot < GUISYS_OVERLAYS; ++slot)
        if (line.m_overlayGraphic[slot] != -1)
            DrawRowCell(stackIndex, menuIndex, itemIndex, line.m_overlayGraphic[slot],
                        line.m_overlayArea[slot], colour, alignment, LineFont(row),
                        row ? row->m_cellText[slot] : nullptr);
    if (!row)
        return 0;
    // A second pass, so the row's pictures lie over the cells drawn above. Both numbers must be
    // set: the row gives the picture, the line's overlay its place.
    for (int32_t slot = 0; slot < GUISYS_OVERLAYS; ++slot)
        if (row->m_cellGraphic[slot] != -1 && line.m_overlayGraphic[slot] != -1)
            DrawItemPart(stackIndex, menuIndex, itemIndex, row->m_cellGraphic[slot], row->m_rowArea,
                         line.m_overlayGraphic[slot], line.m_overlayArea[slot], colour, alignment,
                         row->m_cellText[slot]);
    if (line.m_graphic != -1)
    {
        // x and y are no longer needed for the background and now receive the icon's corner; the
        // icon lies on top of the cells.
        CentreOn(line.m_graphic, line.m_graphicArea, line.m_graphic2, line.m_graphic2Area, &x, &y);
        DrawItemGraphic(stackIndex, line.m_graphic, line.m_graphicArea, line.m_graphicFrame, x, y);
    }
    return 1;
}
