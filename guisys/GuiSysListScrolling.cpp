/*
 * Scrolls in place: each line item keeps the number of the row it shows in m_state, and a step
 * adds 1 or -1 to it and loads that row's text again. ScrollListLines first checks the outermost
 * lines for room, so the shift itself tests no limits.
 */
#include "guisys/GuiSysListScrolling.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"

namespace
{

constexpr int16_t kColumnsLine = 40;

// The row number line itemId shows; 0 when there is no such line.
int16_t ShownRow(int16_t menuId, int16_t itemId)
{
    SAttributeTarget target;
    return FindAttributeTarget(menuId, itemId, &target) ? target.m_item->m_state : int16_t(0);
}

// Every line 1..visible shows the row delta further on.
void ShiftLines(int16_t menuId, int16_t visible, int16_t delta)
{
    for (int16_t id = 1; id <= visible; ++id)
    {
        SAttributeTarget target;
        // Ids without an item are skipped, and the remaining lines still move.
        if (!FindAttributeTarget(menuId, id, &target))
            continue;
        SMenuItem* line = target.m_item;
        line->m_state = int16_t(line->m_state + delta);
        line->m_drawn = 0;
        if (const MenuListRow* row = FindListRow(menuId, line->m_state))
        {
            char text[GUISYS_ROW_TEXT_SIZE];
            GuiSysCopyText(text, sizeof text, row->m_rowText);
            SetMenuItemText(menuId, id, text);
        }
        // These lines also carry a picture. A row that cannot be read gives -1, so the previous
        // row's picture does not stay.
        if (line->m_type == kColumnsLine)
        {
            int16_t graphic = -1;
            if (!GetListRowField(menuId, line->m_state, 13, &graphic))
                graphic = -1;
            SetMenuAttribute(menuId, id, 1, graphic);
        }
    }
    // Runs after all lines have moved, because the knob and arrows are worked out from the new row
    // numbers.
    RefreshListBox(menuId);
}

} // namespace

int16_t ScrollListLines(int16_t direction, int16_t menuId, int16_t visible)
{
    const int16_t rows = CountListRows(menuId);
    if (rows <= 0 || rows <= visible)
        return GUISYS_SCROLL_NONE;
    const int16_t first = ShownRow(menuId, 1);
    const int16_t last = ShownRow(menuId, visible);
    if (direction == 0)
    {
        if (last == 0)
            return GUISYS_SCROLL_NONE;
        // With 10 rows and a last line on row 9 there is room for one more step (10 < 10 is
        // false); on row 10 the end is reached.
        if (rows < last + 1)
            return GUISYS_SCROLL_AT_END;
        ShiftLines(menuId, visible, 1);
        return GUISYS_SCROLL_BOTH;
    }
    if (first - 1 < 1)
        return GUISYS_SCROLL_AT_TOP;
    ShiftLines(menuId, visible, -1);
    return GUISYS_SCROLL_BOTH;
}
