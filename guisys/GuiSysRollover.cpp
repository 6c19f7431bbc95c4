/*
 * Keeps at most one item highlighted under the pointer. UpdateRollover looks up the item at the
 * point, has RestoreRollover undo the last highlight when the pointer is elsewhere, and then lets
 * TakeRollover highlight the new item if its type and settings allow it. The context's m_rollover
 * names the highlighted item, and m_frame.m_rolloverTextColor holds its former text colour. There
 * is room for one such colour, so the old item must be restored before a new one is taken.
 */
#include "guisys/GuiSysProcessMenus.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysHitTests.h"
#include "guisys/GuiSysListRows.h"

namespace
{

constexpr uint32_t kNoColour = 0xFFFFFFFF;

bool AlwaysRollsOver(int16_t type)
{
    return type == 225 || type == 226 || type == 228;
}

bool RollsOverWhenSet(int16_t type)
{
    switch (type)
    {
    case 3:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 40:
    case 41:
    case 50:
    case 55:
    case 60:
    case 61:
    case 90:
    case 91:
    case 92:
    case 100:
    case 110:
    case 120:
    case 205:
    case 220:
    case 221:
    case 222:
    case 223:
    case 227:
    case 240:
    case 241:
    case 242:
    case 243:
    case 300:
    case 305:
    case 500:
        return true;
    default:
        return false;
    }
}

// A list line finds its row by m_state, so the row carries the highlight too; other item types are
// left alone.
void MarkRow(int16_t menuId, const SMenuItem& line, uint8_t highlighted)
{
    if (!IsListLineType(line.m_type))
        return;
    if (MenuListRow* row = FindListRow(menuId, line.m_state))
        row->m_highlighted = highlighted;
}

void RestoreRollover()
{
    SGuiSysContext& context = GuiSysContext();
    SGuiSysItemPlace& rollover = context.m_rollover;
    SAttributeTarget target;
    // Looked up again by ids, not by the stored indexes. If the item is gone there is nothing to
    // undo, but the record is still cleared below.
    if (FindAttributeTarget(rollover.m_menuId, rollover.m_itemId, &target))
    {
        SetMenuItemValue(rollover.m_menuId, rollover.m_itemId, 25,
                         context.m_frame.m_rolloverTextColor);
        SetMenuItemStateValue(rollover.m_menuId, rollover.m_itemId, 35, -1, GUISYS_ROLLOVER_SLOT);
        // TakeRollover sets m_active for types 225, 226 and 228; only 228 loses it here.
        if (target.m_item->m_type == 228)
            target.m_item->m_active = 0;
        MarkRow(rollover.m_menuId, *target.m_item, 0);
        target.m_item->m_drawn = 0;
    }
    rollover = SGuiSysItemPlace();
}

void TakeRollover(const SAttributeTarget& target)
{
    SGuiSysContext& context = GuiSysContext();
    SMenuItem* item = target.m_item;
    // One of the two is enough for the types in RollsOverWhenSet. A type 30 item with neither is
    // passed over and m_rollover stays as it was.
    const bool set = item->m_rolloverColor != kNoColour || item->m_rolloverOverlay != -1;
    if (!AlwaysRollsOver(item->m_type) && !(RollsOverWhenSet(item->m_type) && set))
        return;
    SGuiSysItemPlace& rollover = context.m_rollover;
    rollover.m_menuId = target.m_menuId;
    rollover.m_itemId = item->m_itemId;
    rollover.m_menuIndex = target.m_menuIndex;
    rollover.m_itemIndex = target.m_itemIndex;
    rollover.m_stackIndex = target.m_stackIndex;
    rollover.m_type = item->m_type;
    // Must be read before the colour is replaced below, as RestoreRollover writes it back even for
    // an item that only showed an overlay.
    context.m_frame.m_rolloverTextColor = item->m_textColor;
    // An item that only shows an overlay keeps its text colour (the default 0xFFFFFFFF means
    // no rollover colour).
    if (item->m_rolloverColor != kNoColour)
        SetMenuItemValue(target.m_menuId, item->m_itemId, 25, item->m_rolloverColor);
    if (AlwaysRollsOver(item->m_type))
        item->m_active = 1;
    if (item->m_rolloverOverlay != -1)
        SetMenuItemStateValue(target.m_menuId, item->m_itemId, 35, item->m_rolloverOverlay,
                              GUISYS_ROLLOVER_SLOT);
    MarkRow(target.m_menuId, *item, 1);
    item->m_drawn = 0;
}

} // namespace

int16_t UpdateRollover(int32_t x, int32_t y, int16_t* menuId, int16_t* itemId)
{
    SGuiSysContext& context = GuiSysContext();
    int16_t foundMenu = 0;
    int16_t foundItem = 0;
    const bool found = FindItemAt(x, y, &foundMenu, &foundItem) != 0;
    SAttributeTarget target;
    const bool known = found && FindAttributeTarget(foundMenu, foundItem, &target);
    SGuiSysItemPlace& rollover = context.m_rollover;
    // An item that is still under the pointer is not taken again; that would save its rollover
    // colour as its normal one.
    if (rollover.m_menuId != -1 && !(known && rollover.m_menuIndex == target.m_menuIndex &&
                                     rollover.m_itemIndex == target.m_itemIndex))
        RestoreRollover();
    if (known && rollover.m_menuId == -1)
        TakeRollover(target);
    // The ids are handed out for an item that does not roll over too; with nothing found, the
    // caller's variables stay untouched.
    if (!found)
        return 0;
    *menuId = foundMenu;
    *itemId = foundItem;
    return 1;
}
