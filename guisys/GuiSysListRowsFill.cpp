#include "guisys/GuiSysListRows.h"

// Filling a list box's lines with its rows: line k shows row first + k - 1.

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"

#include <algorithm>

namespace
{

int16_t ItemType(int16_t menuId, int16_t itemId)
{
    int16_t type = 0;
    GetMenuAttribute(menuId, itemId, 10, &type);
    return type;
}

void ShowRowInLine(int16_t menuId, int16_t line, int16_t n, const MenuListRow* row)
{
    SetMenuAttribute(menuId, line, 8, n);
    SetMenuItemText(menuId, line, row->m_rowText);
    if (ItemType(menuId, line) == 40)
        SetMenuAttribute(menuId, line, 1, row->m_rowGraphic);
    RefreshListBox(menuId);
}

// Row numbers count from 1, so 0 marks a line without a row; -1 stands for no picture. It sets no
// text itself.
void ClearLines(int16_t menuId, int16_t lines)
{
    for (int16_t line = 1; line <= lines; ++line)
    {
        SetMenuAttribute(menuId, line, 8, 0);
        SetMenuAttribute(menuId, line, 1, -1);
    }
}

// Shows rows first.. in lines 1..lines; 0 when the rows run out first.
int16_t ShowRowsFrom(int16_t menuId, int16_t lines, int16_t first)
{
    for (int16_t line = 1; line <= lines; ++line)
    {
        const int16_t n = int16_t(first + line - 1);
        const MenuListRow* row = FindListRow(menuId, n);
        if (!row)
            return 0;
        ShowRowInLine(menuId, line, n, row);
    }
    return 1;
}

} // namespace

int16_t FillListItems(int16_t menuId, int16_t lines)
{
    ClearLines(menuId, lines);
    if (CountListRows(menuId) == 0)
        return 0;
    return ShowRowsFrom(menuId, lines, 1);
}

int16_t FillListItemsFrom(int16_t menuId, int16_t lines, int16_t first)
{
    ClearLines(menuId, lines);
    const int16_t rows = CountListRows(menuId);
    if (rows == 0 || first > rows)
        return 0;
    // Keeps the last line on the last row: with 10 rows, 4 lines and first 9, first becomes 7 and
    // rows 7 to 10 show. With fewer rows than lines this falls below 1, which the max below raises
    // to 1.
    if (first + lines > rows)
        first = int16_t(rows - lines + 1);
    return ShowRowsFrom(menuId, lines, std::max<int16_t>(first, 1));
}

int16_t FillListItemsFromEnd(int16_t menuId, int16_t lines)
{
    const int16_t rows = CountListRows(menuId);
    if (rows == 0)
        return 0;
    // The result is dropped on purpose of the return value: a list shorter than its lines starts
    // at row 1 and still answers 1.
    ShowRowsFrom(menuId, lines, std::max<int16_t>(int16_t(rows - lines + 1), 1));
    return 1;
}
