/*
 * Gives screens named calls for the numbered attributes and values of menu items, and keeps no
 * state of its own. Most calls pass straight through to the menu system. CloseUpColumn is the
 * exception: it reads the items' own places and shown flags and writes override places from them,
 * so items must be shown or hidden before it runs, and it must run again when that changes.
 */
#include "screens/ScreenItems.h"

#include "core/CoreFormat.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"

#include <algorithm>

namespace
{
constexpr int16_t kShown = 0;
constexpr int16_t kFrame = 1;
constexpr int16_t kBaseFrame = 7;
constexpr int16_t kTextColourCode = 25;
constexpr int16_t kChosenRowColourCode = 48;
constexpr int16_t kOwnX = 16;
constexpr int16_t kOwnY = 17;
constexpr int16_t kOverrideX = 42;
constexpr int16_t kOverrideY = 43;
// Deep red, in the menu files' order 0x00BBGGRR: against the lines' parchment it stands out
// from the dark text of the other rows.
constexpr uint32_t kChosenRowColour = 0x1820B8;
} // namespace

void ShowItem(int16_t menuId, int16_t itemId, bool shown)
{
    SetMenuAttribute(menuId, itemId, kShown, shown ? 1 : 0);
}

bool IsItemShown(int16_t menuId, int16_t itemId)
{
    int16_t shown = 0;
    // An item whose attribute cannot be read counts as hidden.
    return GetMenuAttribute(menuId, itemId, kShown, &shown) && shown != 0;
}

void ShowItemFrame(int16_t menuId, int16_t itemId, int16_t frame)
{
    SetMenuAttribute(menuId, itemId, kFrame, frame);
}

void SetItemBaseFrame(int16_t menuId, int16_t itemId, int16_t frame)
{
    SetMenuAttribute(menuId, itemId, kBaseFrame, frame);
}

void ShowItemBaseFrame(int16_t menuId, int16_t itemId)
{
    int16_t base = 0;
    if (GetMenuAttribute(menuId, itemId, kBaseFrame, &base))
        SetMenuAttribute(menuId, itemId, kFrame, base);
}

void ShowItemNumber(int16_t menuId, int16_t itemId, int32_t value)
{
    // The longest value, "-2147483648", takes 11 characters and the closing zero.
    char text[16];
    CoreFormat(text, sizeof text, "%d", value);
    SetMenuItemText(menuId, itemId, text);
}

void ShowChosenRowsIn(int16_t menuId, int16_t lines)
{
    for (int16_t line = 1; line <= lines; ++line)
        SetMenuItemValue(menuId, line, kChosenRowColourCode, kChosenRowColour);
}

void ShowItemTextChosen(int16_t menuId, int16_t itemId, bool chosen, uint32_t plainColour)
{
    SetMenuItemValue(menuId, itemId, kTextColourCode, chosen ? kChosenRowColour : plainColour);
}

// With own y places 100, 130, 160 and 210 and the second item hidden, the first stays at 100, the
// third moves to 130 (widest step 30) and the fourth to 180 (step 50).
void CloseUpColumn(int16_t menuId, const int16_t* itemIds, int32_t count)
{
    int16_t placedY = 0;
    int16_t previousY = 0;
    int16_t widestStep = 0;
    bool anyPlaced = false;
    for (int32_t i = 0; i < count; ++i)
    {
        int16_t x = 0;
        int16_t y = 0;
        if (!GetMenuAttribute(menuId, itemIds[i], kOwnX, &x) ||
            !GetMenuAttribute(menuId, itemIds[i], kOwnY, &y))
            continue;
        // Steps are measured between neighbours of the column, hidden ones included, which is why
        // previousY is set before the shown test.
        if (i > 0)
            widestStep = std::max(widestStep, int16_t(y - previousY));
        previousY = y;
        if (!IsItemShown(menuId, itemIds[i]))
            continue;
        // The first shown item keeps its own y even when items above it are hidden, so the column
        // never moves up as a whole.
        placedY = anyPlaced ? int16_t(placedY + widestStep) : y;
        anyPlaced = true;
        widestStep = 0;
        SetMenuAttribute(menuId, itemIds[i], kOverrideX, x);
        SetMenuAttribute(menuId, itemIds[i], kOverrideY, placedY);
    }
}
