/*
 * Three numbers decide everything here: the total of rows, the lines visible and the first row
 * shown. They come from the row stack and the line items, or, when item 1 is a text box, from that
 * item's own line fields. RefreshListBox turns them into a knob percentage and then has
 * UpdateScrollArrows ask GetListScrollState about each direction.
 */
#include "guisys/GuiSysListRows.h"

// Where a list box stands among its rows: the knob of its scroll bar, how far it can scroll
// either way, and which of its arrows can be used.

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"

#include <algorithm>

int16_t RefreshListBox(int16_t menuId)
{
    SAttributeTarget target;
    if (!FindAttributeTarget(menuId, 0, &target))
        return 0;
    SMenuBlock* block = MenuBlockAt(target.m_menuIndex);
    SMenuItem* bar = nullptr;
    // The first item of type 45 is the bar; a menu without one answers 0 and nothing is changed.
    for (int32_t n = 0; !bar && n < block->m_header->m_itemCount; ++n)
        if (block->m_items[n] && block->m_items[n]->m_type == 45)
            bar = block->m_items[n];
    if (!bar)
        return 0;
    bar->m_drawn = 0;
    SAttributeTarget first;
    const bool hasFirst = FindAttributeTarget(menuId, 1, &first);
    const bool textBox = hasFirst && first.m_item->m_type == GUISYS_TEXT_BOX_TYPE;
    const int16_t rows = CountListRows(menuId);
    // The scroll bar's delay and ramp fields name the list's arrow items.
    const auto updateArrows = [&]
    {
        // Arrows are touched only when the bar names both of them and has a line count to compare
        // with.
        if (bar->m_repeatDelay != GUISYS_NONE && bar->m_repeatRamp != GUISYS_NONE &&
            bar->m_visibleLines >= 1)
            UpdateScrollArrows(menuId, bar->m_visibleLines, bar->m_repeatDelay, bar->m_repeatRamp);
    };
    // An empty list still updates its arrows, which disables both, but leaves the knob's value
    // alone.
    if (rows == 0 && !textBox)
    {
        updateArrows();
        return 0;
    }
    int32_t visible = 0;
    int32_t total = 0;
    int32_t shown = 0;
    if (textBox)
    {
        // A text box's page size is also written to the bar, because updateArrows reads the line
        // count from there.
        visible = bar->m_visibleLines = first.m_item->m_pageLines;
        total = first.m_item->m_lineCount;
        shown = first.m_item->m_firstLine;
    }
    else if (hasFirst)
    {
        int16_t count = 0;
        // The visible lines are counted as the items that share item 1's type, so another item of
        // that type in the menu would count as a line.
        for (SMenuItem* item : block->m_items)
            count = int16_t(count + (item && item->m_type == first.m_item->m_type));
        visible = count;
        total = rows;
        shown = first.m_item->m_state;
    }
    if (visible == 0)
        return 0;
    // span is how many different first rows there can be. With 20 rows and 5 lines it is 16: first
    // row 8 gives 800 / 16 = 50 and row 16 gives 100. Row 1 is forced to 0, as the division would
    // give 6, and a span of 1 or less never reaches the division.
    const int32_t span = total + 1 - visible;
    bar->m_attr39 =
        span <= 1 || shown == 1 ? int16_t(0) : int16_t(std::min(100, shown * 100 / span));
    updateArrows();
    return 1;
}

namespace
{

// The row number line itemId of the menu shows; 0 when there is no such line.
int16_t ShownRowOf(int16_t menuId, int16_t itemId)
{
    SAttributeTarget target;
    return FindAttributeTarget(menuId, itemId, &target) ? target.m_item->m_state : int16_t(0);
}

} // namespace

int16_t GetListScrollState(int16_t mode, int16_t menuId, int16_t visible)
{
    SAttributeTarget menu;
    if (!FindAttributeTarget(menuId, 0, &menu) || menu.m_header->m_itemCount <= 0)
        return GUISYS_SCROLL_NONE;
    SAttributeTarget box;
    if (FindAttributeTarget(menuId, 1, &box) && box.m_item->m_type == GUISYS_TEXT_BOX_TYPE)
    {
        const SMenuItem* item = box.m_item;
        if (item->m_firstLine == 1)
            return item->m_lineCount > item->m_pageLines ? GUISYS_SCROLL_AT_TOP
                                                         : GUISYS_SCROLL_NONE;
        return item->m_lineCount - item->m_firstLine <= item->m_pageLines - 1 ? GUISYS_SCROLL_AT_END
                                                                              : GUISYS_SCROLL_BOTH;
    }
    const int16_t rows = CountListRows(menuId);
    if (rows <= 0 || rows <= visible)
        return GUISYS_SCROLL_NONE;
    const int16_t first = ShownRowOf(menuId, 1);
    const int16_t last = ShownRowOf(menuId, visible);
    // Mode 0 looks at the last visible line and mode 1 at the first, so a mode never reports the
    // opposite end. A last line with row number 0 shows no row, hence the answer 0.
    if (mode == 0)
    {
        if (last == 0)
            return 0;
        if (rows <= last)
            return GUISYS_SCROLL_AT_END;
    }
    else if (first - 1 <= 0)
        return GUISYS_SCROLL_AT_TOP;
    return GUISYS_SCROLL_BOTH;
}

int16_t UpdateScrollArrows(int16_t menuId, int16_t visible, int16_t upId, int16_t downId)
{
    // Both arrows are enabled first, so one disabled by an earlier call comes back once the list
    // has left that end.
    SetMenuAttribute(menuId, upId, 0, 1);
    SetMenuAttribute(menuId, downId, 0, 1);
    if (GetListScrollState(0, menuId, visible) == GUISYS_SCROLL_NONE)
    {
        SetMenuAttribute(menuId, upId, 0, 0);
        SetMenuAttribute(menuId, downId, 0, 0);
        return GUISYS_SCROLL_NONE;
    }
    if (GetListScrollState(1, menuId, visible) == GUISYS_SCROLL_AT_TOP)
    {
        SetMenuAttribute(menuId, upId, 0, 0);
        return GUISYS_SCROLL_AT_TOP;
    }
    if (GetListScrollState(0, menuId, visible) == GUISYS_SCROLL_AT_END)
    {
        SetMenuAttribute(menuId, downId, 0, 0);
        return GUISYS_SCROLL_AT_END;
    }
    return GUISYS_SCROLL_BOTH;
}
