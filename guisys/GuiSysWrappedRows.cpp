/*
 * Turns one long text into list box rows. Both entry points prepare a template row and its blank
 * twin, then a shared loop pulls lines from a line breaker and adds a row for each until the text
 * ends or a row is refused. The list's visible lines are refilled only after that loop succeeds.
 */
#include "guisys/GuiSysWrappedRows.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysLineBreaker.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysMenuAccess.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{

constexpr int32_t kRowTimeDigits = 3;

// The rows' line limit: what RowText holds.
constexpr int32_t kMostRowChars = GUISYS_ROW_TEXT_SIZE - 1;

// Counts into *made, which the caller must set to 0 first. A refused row ends the loop with 0 and
// nothing is rolled back: if the third row is refused, two stay added and *made is 2.
int16_t AddRows(int16_t menuId, int16_t itemId, const MenuListRow& lineRow,
                const MenuListRow& emptyRow, const char* text, int16_t* made)
{
    int16_t room = 0;
    int16_t font = 0;
    if (!GetMenuAttribute(menuId, itemId, 14, &room))
        return 0;
    GetMenuAttribute(menuId, itemId, 4, &font);
    SGuiSysBreakRules rules;
    rules.m_font = g_GuiSysGraphicsManager.TranslateFont(font);
    // A list line no wider than its two margins still gives the breaker a room of 1, not zero or a
    // negative width.
    rules.m_room = int16_t(std::max<int32_t>(room - 2 * GUISYS_ROW_TEXT_MARGIN, 1));
    rules.m_controlCodes = true;
    rules.m_timeDigits = kRowTimeDigits;
    rules.m_mostChars = kMostRowChars;
    // A text longer than an int32_t counts is cut there: no list holds that many rows.
    const size_t length = std::min<size_t>(std::strlen(text), INT32_MAX);
    auto breaker = std::make_unique<CGuiSysLineBreaker>(text, int32_t(length), rules);
    for (;;)
    {
        const CGuiSysLineBreaker::EStep step = breaker->Next();
        if (step == CGuiSysLineBreaker::END)
            return 1;
        // Each pass works on a fresh copy, so one line's text cannot leak into the templates.
        MenuListRow row = step == CGuiSysLineBreaker::LINE ? lineRow : emptyRow;
        if (step == CGuiSysLineBreaker::LINE)
            GuiSysCopyText(row.m_rowText, GUISYS_ROW_TEXT_SIZE, breaker->Line());
        if (!AddListRow(&row))
            return 0;
        ++*made;
    }
}

// The space must be set before the copy so both templates carry it. It also replaces any text in a
// caller's row, which therefore never shows.
void PrepareTemplates(MenuListRow* lineRow, MenuListRow* emptyRow)
{
    GuiSysCopyText(lineRow->m_rowText, GUISYS_ROW_TEXT_SIZE, " ");
    *emptyRow = *lineRow;
}

} // namespace

int16_t AddWrappedTextRows(uint16_t menuId, uint16_t itemId, uint16_t itemCount, uint32_t colour,
                           uint16_t alignment, const char* text, uint16_t refill)
{
    if (!text || !GuiSysContext().m_menusLoaded || !*text)
        return 0;
    MenuListRow lineRow;
    InitListRow(&lineRow);
    lineRow.m_owner = int16_t(menuId);
    lineRow.m_rowColor = colour;
    lineRow.m_rowAlign = int16_t(alignment);
    MenuListRow emptyRow;
    PrepareTemplates(&lineRow, &emptyRow);
    int16_t made = 0;
    if (!AddRows(int16_t(menuId), int16_t(itemId), lineRow, emptyRow, text, &made))
        return 0;
    // Any other refill value leaves the showing of the new rows to the caller.
    if (refill == 1)
        FillListItems(int16_t(menuId), int16_t(itemCount));
    return made;
}

int16_t AddWrappedTextRowsEx(uint16_t menuId, uint16_t itemId, uint16_t itemCount,
                             const MenuListRow* row, const char* text)
{
    if (!text || !row || !GuiSysContext().m_menusLoaded || !*text)
        return 0;
    MenuListRow lineRow = *row;
    lineRow.m_owner = int16_t(menuId);
    MenuListRow emptyRow;
    PrepareTemplates(&lineRow, &emptyRow);
    int16_t made = 0;
    if (!AddRows(int16_t(menuId), int16_t(itemId), lineRow, emptyRow, text, &made))
        return 0;
    FillListItems(int16_t(menuId), int16_t(itemCount));
    return made;
}
