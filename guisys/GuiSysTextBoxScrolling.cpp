/*
 * Scrolls text boxes by whole lines or by pixels within a line. AutoScrollTextBoxes works through
 * the draw stack on a countdown, while StepTextBoxScroll serves one menu's box; both go down by
 * pixels through StepDown, which calls ScrollTextBox once a line is full. Only StepTextBoxScroll
 * asks CanScroll first, so it stops at the last full page where a box moving by itself runs on and
 * wraps. m_firstLine counts from 1, and m_scrollPixels is the offset that goes with it.
 */
#include "guisys/GuiSysTextBoxScrolling.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysMenuAccess.h"
#include "guisys/GuiSysTextLayout.h"

namespace
{

void MoveFirstLine(bool up, SMenuItem* item)
{
    // A new first line starts without an offset; a caller that wants another one must set it
    // afterwards.
    item->m_scrollPixels = 0;
    if (up)
        item->m_firstLine = int16_t(item->m_firstLine > 1 ? item->m_firstLine - 1 : 1);
    else if (++item->m_firstLine > item->m_lineCount)
        item->m_firstLine = 1;
}

// One step down: a line, or ScrollSpeed pixels with a line once they make one.
void StepDown(int16_t menuIndex, int16_t itemIndex, SMenuItem* item)
{
    if (item->m_scrollSpeed == 0)
    {
        ScrollTextBox(0, menuIndex, itemIndex);
        return;
    }
    item->m_scrollPixels = int8_t(item->m_scrollPixels + item->m_scrollSpeed);
    // With a line height of 12 and a speed of 5 the offset goes 5, 10, 15; the third step moves on
    // a line and the offset restarts at 0, not 3.
    if (item->m_scrollPixels >= TextBoxLineHeight(item))
        ScrollTextBox(0, menuIndex, itemIndex);
}

// Whether the box can move a line that way: up once past its first line, down while lines
// below the page remain.
bool CanScroll(bool up, const SMenuItem& box)
{
    if (up)
        return box.m_firstLine != 1;
    if (box.m_firstLine == 1)
        return box.m_lineCount > box.m_pageLines;
    return box.m_lineCount - box.m_firstLine > box.m_pageLines - 1;
}

} // namespace

int16_t ScrollTextBox(uint16_t up, int16_t menuIndex, int16_t itemIndex)
{
    SMenuItem* item = MenuItemAt(menuIndex, itemIndex);
    if (!item)
        return 1;
    MoveFirstLine(up != 0, item);
    if (const SMenuHeader* header = MenuHeaderAt(menuIndex))
        RefreshListBox(header->m_menuId);
    return 1;
}

int16_t AutoScrollTextBoxes()
{
    SGuiSysContext& context = GuiSysContext();
    for (int32_t stack = 0; stack <= context.m_drawTop; ++stack)
    {
        const SDrawStackEntry& entry = context.m_drawStack[stack];
        const SMenuBlock* block = MenuBlockAt(entry.m_menuIndex);
        if (entry.m_menuId == 0 || !block)
            continue;
        for (int16_t index = 0; index < GUISYS_MAX_ITEMS; ++index)
        {
            SMenuItem* item = block->m_items[index];
            if (!item || item->m_type != GUISYS_TEXT_BOX_TYPE || !item->m_enabled ||
                !item->m_blink || item->m_scrollLock)
                continue;
            // A count of 3 goes 2, 1, 0 and the box steps on the third call; a delay of 1 or less
            // steps on each call.
            if (--item->m_scrollCount >= 1)
                continue;
            StepDown(entry.m_menuIndex, index, item);
            item->m_drawn = 0;
            item->m_scrollCount = item->m_scrollDelay;
        }
    }
    return 1;
}

int16_t StepTextBoxScroll(uint16_t up, uint16_t menuId)
{
    int16_t menuIndex = -1;
    int16_t itemIndex = -1;
    int16_t stackIndex = -1;
    int16_t count = 0;
    if (!FindMenuItem(int16_t(menuId), 1, &menuIndex, &itemIndex, &stackIndex, &count))
        return -1;
    SMenuItem* box = MenuItemAt(menuIndex, itemIndex);
    if (!box || box->m_type != GUISYS_TEXT_BOX_TYPE || !CanScroll(up != 0, *box))
        return -1;
    if (box->m_scrollSpeed == 0)
        MoveFirstLine(up != 0, box);
    else if (up)
    {
        box->m_scrollPixels = int8_t(box->m_scrollPixels - box->m_scrollSpeed);
        if (box->m_scrollPixels <= 0)
        {
            ScrollTextBox(1, menuIndex, itemIndex);
            // Going up, the offset counts down from a full line: height 12 and speed 4 give 8, 4,
            // 0 and then the next line up. It is set after ScrollTextBox because that call clears
            // it.
            box->m_scrollPixels = int8_t(TextBoxLineHeight(box));
        }
    }
    else
        StepDown(menuIndex, itemIndex, box);
    box->m_drawn = 0;
    RefreshListBox(int16_t(menuId));
    return 1;
}
