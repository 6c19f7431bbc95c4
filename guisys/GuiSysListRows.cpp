/*
 * Holds the rows of all list boxes in one array, m_listStack, ordered by owning menu and without
 * gaps up to m_listTop, which is -1 when there are none. Callers name a row by menu id and a
 * number counted from 1 within that menu; FindRowSlot turns this into an array slot by counting.
 * Adding inserts behind the owner's last row, while removing empties slots and leaves SortListRows
 * to close them. Numbers and slots therefore hold only until the next addition, removal or change
 * of owner. Setters also mark the list lines that show the changed row as undrawn.
 */
#include "guisys/GuiSysListRows.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"

#include "core/CoreDebug.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

// Rows given up are kept for the next ones, so filling a list again takes no new memory.
MenuListRow* AcquireRow(const MenuListRow& source)
{
    // Returns null when no spare row exists and memory runs out; AddListRow then reports 0. A
    // reused row is overwritten whole, so nothing of its former content remains.
    std::vector<MenuListRow*>& spare = GuiSysContext().m_spareRows;
    if (spare.empty())
        return new (std::nothrow) MenuListRow(source);
    MenuListRow* row = spare.back();
    spare.pop_back();
    *row = source;
    return row;
}

// Leaves a gap in the array, so the caller must close it with SortListRows or reset the top. The
// row stays allocated and will be reused: a pointer kept to it would later show another row's
// data.
void ReleaseRow(MenuListRow*& row)
{
    if (!row)
        return;
    GuiSysContext().m_spareRows.push_back(row);
    row = nullptr;
}

// The stack index of the menu's n-th row, or -1.
int32_t FindRowSlot(int16_t menuId, int16_t n)
{
    // With owners 3, 3, 7, 7 the second row of menu 7 is in slot 3. Numbers below 1 match nothing.
    SGuiSysContext& context = GuiSysContext();
    int16_t count = 0;
    for (int32_t i = 0; i <= context.m_listTop; ++i)
    {
        MenuListRow* row = context.m_listStack[i];
        if (!row)
        {
            // A gap counts as the end of the rows, so even a lookup may lower the top.
            context.m_listTop = int16_t(i - 1);
            break;
        }
        if (row->m_owner == menuId && ++count == n)
            return i;
    }
    return -1;
}

void MarkLineShowing(int16_t menuId, int16_t n)
{
    SAttributeTarget target;
    // When the menu is not found there is no line to mark, and the change to the row stands all
    // the same.
    if (!FindAttributeTarget(menuId, 0, &target))
        return;
    SMenuBlock* block = MenuBlockAt(target.m_menuIndex);
    // A list line keeps the number of the row it shows in m_state.
    for (SMenuItem* item : block->m_items)
        if (item && IsListLineType(item->m_type) && item->m_state == n)
            item->m_drawn = 0;
}

} // namespace

void InitListRow(MenuListRow* row)
{
    *row = MenuListRow();
}

int16_t AddListRow(const MenuListRow* row, int16_t)
{
    // The row is copied, so the caller keeps its own. Returns 0 when the array is full, which is
    // logged just once while the flag stays set, or when no row could be had.
    SGuiSysContext& context = GuiSysContext();
    if (context.m_listTop >= GUISYS_MAX_LIST_ROWS - 1)
    {
        if (!context.m_listFullLogged)
            CoreDebugPrint("WARNING: List stack is FULL. Exit out and check your code.");
        context.m_listFullLogged = true;
        return 0;
    }
    MenuListRow*& slot = context.m_listStack[context.m_listTop + 1];
    if (slot)
        return 0;
    MenuListRow* added = AcquireRow(*row);
    if (!added)
        return 0;
    // The rows below are in order without gaps: the new one goes after the last row of its
    // owner or below, which is where sorting would put it.
    MenuListRow** first = context.m_listStack;
    MenuListRow** end = first + context.m_listTop + 1;
    // With owners 2, 5, 5, 9 a new row of 5 gets slot 3 and the 9 moves to slot 4. Taking the
    // upper bound, not the lower, makes it the last of its owner's rows.
    MenuListRow** at = std::upper_bound(first, end, added->m_owner,
                                        [](int16_t owner, const MenuListRow* each)
                                        { return owner < each->m_owner; });
    // The ranges overlap, so the copying has to run from the back. The full test above guarantees
    // that the slot at end exists.
    std::move_backward(at, end, end + 1);
    *at = added;
    ++context.m_listTop;
    RefreshListBox(row->m_owner);
    return 1;
}

// Closes the gaps and orders the rows by owner, each owner's rows keeping their order: the
// result of repeated neighbour swaps, reached by one stable insertion pass.
int16_t SortListRows()
{
    SGuiSysContext& context = GuiSysContext();
    // Rows never lie above the top: every change closes the gaps at once.
    const int32_t end = context.m_listTop + 1;
    int32_t count = 0;
    for (int32_t i = 0; i < end; ++i)
        if (MenuListRow* row = context.m_listStack[i])
            context.m_listStack[count++] = row;
    // Slots above the new top must be null, since AddListRow refuses to write into an occupied
    // one.
    std::fill(context.m_listStack + count, context.m_listStack + end, nullptr);
    for (int32_t i = 1; i < count; ++i)
    {
        MenuListRow* moving = context.m_listStack[i];
        int32_t j = i - 1;
        // Only a strictly greater owner is passed, which keeps equal owners in order. After a
        // removal the rows are still ordered and nothing moves here; a changed owner is what needs
        // this pass.
        for (; j >= 0 && context.m_listStack[j]->m_owner > moving->m_owner; --j)
            context.m_listStack[j + 1] = context.m_listStack[j];
        context.m_listStack[j + 1] = moving;
    }
    context.m_listTop = int16_t(count - 1);
    return 1;
}

int16_t ClearListRows(int16_t menuId, int16_t rowIndex)
{
    // A menuId of -1 empties the whole array, and a rowIndex of -1 drops all rows of the menu. Any
    // other rowIndex is an array slot, not a row number, and is not checked against menuId. No
    // list box is refreshed; RemoveListRow does that itself.
    SGuiSysContext& context = GuiSysContext();
    if (menuId == -1)
    {
        for (int32_t i = 0; i <= context.m_listTop; ++i)
            ReleaseRow(context.m_listStack[i]);
        context.m_listTop = -1;
        return 1;
    }
    if (rowIndex == -1)
    {
        for (int32_t i = 0; i <= context.m_listTop; ++i)
        {
            MenuListRow*& row = context.m_listStack[i];
            if (row && row->m_owner == menuId)
                ReleaseRow(row);
        }
        // Also 1 when the menu had no rows.
        return SortListRows();
    }
    if (rowIndex < 0 || rowIndex >= GUISYS_MAX_LIST_ROWS || !context.m_listStack[rowIndex])
        return 0;
    ReleaseRow(context.m_listStack[rowIndex]);
    return SortListRows();
}

int16_t RemoveListRow(int16_t menuId, int16_t n, int16_t)
{
    // The number has to become a slot first, because ClearListRows takes slots. The menu's later
    // rows each move down one number.
    const int32_t slot = FindRowSlot(menuId, n);
    if (slot < 0)
        return 0;
    ClearListRows(menuId, int16_t(slot));
    RefreshListBox(menuId);
    return 1;
}

MenuListRow* FindListRow(int16_t menuId, int16_t n)
{
    const int32_t slot = FindRowSlot(menuId, n);
    return slot < 0 ? nullptr : GuiSysContext().m_listStack[slot];
}

int16_t CountListRows(int16_t menuId)
{
    SGuiSysContext& context = GuiSysContext();
    int16_t count = 0;
    // Stops at a gap like FindRowSlot, but leaves the top as it is.
    for (int32_t i = 0; i <= context.m_listTop && context.m_listStack[i]; ++i)
        count = int16_t(count + (context.m_listStack[i]->m_owner == menuId));
    return count;
}

int16_t SetListRowField(int16_t menuId, int16_t n, int16_t code, int16_t value, const char* text)
{
    // Fails for a missing row or a code without a case below. Code 9 takes its value from text; a
    // null text changes nothing yet still returns 1.
    MenuListRow* row = FindListRow(menuId, n);
    if (!row || code < 0 || code > 31)
        return 0;
    switch (code)
    {
    case 0:
        row->m_owner = value;
        // The array is ordered by owner, so the row has to move. Coming from a lower menu id it
        // lands before the new owner's rows, from a higher one behind them.
        SortListRows();
        break;
    case 1:
        row->m_rowValue1 = value;
        break;
    case 2:
        row->m_rowValue2 = value;
        break;
    case 8:
        row->m_rowKey8 = value;
        break;
    case 9:
        if (text)
            GuiSysCopyText(row->m_rowText, GUISYS_ROW_TEXT_SIZE, text);
        break;
    case 10:
        row->m_rowValue10 = value;
        break;
    case 11:
        row->m_rowKey11 = value;
        break;
    case 13:
        row->m_rowGraphic = value;
        break;
    case 25:
        // Cut to a byte: 256 becomes 0.
        row->m_rowFlag25 = uint8_t(value);
        break;
    case 26:
        row->m_highlighted = uint8_t(value);
        break;
    case 31:
        row->m_rowAlign = value;
        break;
    default:
        return 0;
    }
    MarkLineShowing(menuId, n);
    return 1;
}

namespace
{

// The number among the menu's rows of the row whose key equals the value: the first or the
// last such row; 0 when none.
int16_t SearchRows(int16_t menuId, int16_t code, int16_t key)
{
    // Code 50 compares m_rowKey8, 51 m_rowKey11 and 52 m_rowGraphic. If the compared values are 4,
    // 7, 4, searching for 4 gives 3, but 1 under code 51, which stops at the first match.
    int16_t found = 0;
    for (int16_t n = 1; const MenuListRow* row = FindListRow(menuId, n); ++n)
    {
        const int16_t value = code == 50   ? row->m_rowKey8
                              : code == 51 ? row->m_rowKey11
                                           : row->m_rowGraphic;
        if (value != key)
            continue;
        found = n;
        if (code == 51)
            break;
    }
    return found;
}

} // namespace

int16_t GetListRowField(int16_t menuId, int16_t n, int16_t code, int16_t* value)
{
    // From 50 on the call is a search: n is the key to look for, and the value returned is a row
    // number. On failure value is left untouched.
    if (code >= 50)
    {
        if (code > 52)
            return 0;
        const int16_t found = SearchRows(menuId, code, n);
        if (!found)
            return 0;
        *value = found;
        return 1;
    }
    const int32_t slot = FindRowSlot(menuId, n);
    // Row n must exist even for codes 3 and 6, which concern the whole menu, so counting an empty
    // list returns 0 and writes nothing.
    if (slot < 0)
        return 0;
    const MenuListRow* row = GuiSysContext().m_listStack[slot];
    switch (code)
    {
    case 0:
        *value = row->m_owner;
        break;
    case 1:
        *value = row->m_rowValue1;
        break;
    case 2:
        *value = row->m_rowValue2;
        break;
    case 3:
        *value = CountListRows(menuId);
        break;
    // The menu's last row. It cannot be null, as row n was found and the count is at least 1.
    case 6:
        *value = FindListRow(menuId, CountListRows(menuId))->m_rowValue1;
        break;
    case 8:
        *value = row->m_rowKey8;
        break;
    case 10:
        *value = row->m_rowValue10;
        break;
    case 11:
        *value = row->m_rowKey11;
        break;
    // The array slot, in the form ClearListRows expects.
    case 12:
        *value = int16_t(slot);
        break;
    case 13:
        *value = row->m_rowGraphic;
        break;
    case 25:
        *value = row->m_rowFlag25;
        break;
    case 26:
        *value = row->m_highlighted;
        break;
    case 31:
        *value = row->m_rowAlign;
        break;
    // Unlike the setter, an unknown code below 50 succeeds with the value 0.
    default:
        *value = 0;
        break;
    }
    return 1;
}

int16_t SetListRowCell(int16_t menuId, int16_t n, int16_t code, int16_t value, int16_t column,
                       const char* text)
{
    MenuListRow* row = FindListRow(menuId, n);
    if (!row || column < 0 || column >= GUISYS_OVERLAYS)
        return 0;
    // Code 28 writes the first text and any code other than 27 and 28 the second. A null text
    // leaves the cell unchanged but still returns 1.
    if (code == 27)
        row->m_cellGraphic[column] = value;
    else if (text)
        GuiSysCopyText(code == 28 ? row->m_cellText[column] : row->m_cellText2[column],
                       GUISYS_CELL_TEXT_SIZE, text);
    // Only the line showing the row: the menu's panel redrawn would cover the menus above it.
    MarkLineShowing(menuId, n);
    return 1;
}

int16_t GetListRowCell(int16_t menuId, int16_t n, int16_t code, int16_t* value, int16_t column,
                       char* text, int32_t textSize)
{
    const MenuListRow* row = FindListRow(menuId, n);
    if (!row || column < 0 || column >= GUISYS_OVERLAYS)
        return 0;
    // A return of 1 says only that the row and column exist: with another code or a null
    // destination nothing is written.
    if (code == 27 && value)
        *value = row->m_cellGraphic[column];
    else if ((code == 28 || code == 29) && text)
        GuiSysCopyText(text, textSize,
                       code == 28 ? row->m_cellText[column] : row->m_cellText2[column]);
    return 1;
}

int16_t GetListRowText(int16_t menuId, int16_t n, char* text, int32_t textSize)
{
    const MenuListRow* row = FindListRow(menuId, n);
    if (!row || !text)
        return 0;
    GuiSysCopyText(text, textSize, row->m_rowText);
    return 1;
}

int16_t FindListRowText(int16_t menuId, const char* text)
{
    if (!text)
        return 0;
    // Whole texts are compared, case included, and the lowest matching number wins. Numbers start
    // at 1, which leaves 0 free to mean none.
    for (int16_t n = 1; const MenuListRow* row = FindListRow(menuId, n); ++n)
        if (std::strcmp(row->m_rowText, text) == 0)
            return n;
    return 0;
}
