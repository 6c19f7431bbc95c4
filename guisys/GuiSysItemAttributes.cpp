// The attributes of items: plain fields read and written as they are, and the codes with more
// behaviour (enabling, pictures, positions, rollover, drop-down choices, animations).

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysAttributesSupport.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysItemBehaviours.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysPictures.h"

#include <cstring>

namespace
{

// The field a plain code reads and writes, and whether a write draws the item again.
int16_t* PlainField(SMenuItem* item, int16_t code, bool* draws)
{
    *draws = true;
    // Codes found in this first switch return with draws still true, those in the second with it
    // false. A null result tells the callers that the code has to be handled by their own switch.
    switch (code)
    {
    case 10:
        return &item->m_type;
    case 18:
        return &item->m_attr18;
    case 19:
        return &item->m_graphicArea;
    case 26:
        return &item->m_textAlign;
    case 34:
        return &item->m_maxLength;
    case 44:
        return &item->m_pressOffset;
    case 51:
        return &item->m_blinkGraphic;
    case 52:
        return &item->m_frameChanged;
    case 53:
        return &item->m_graphicFrame;
    case 54:
        return &item->m_graphic2Frame;
    case 55:
        return &item->m_attr55;
    case 56:
        return &item->m_attr56;
    default:
        break;
    }
    *draws = false;
    switch (code)
    {
    case 20:
        return &item->m_graphic2Area;
    case 31:
        return &item->m_frameOffset;
    case 32:
        return &item->m_repeatCount;
    case 33:
        return &item->m_attr33;
    case 39:
        return &item->m_attr39;
    case 47:
        return &item->m_blink;
    case 49:
        return &item->m_blinkPeriod;
    case 50:
        return &item->m_blinkCount;
    case 57:
        return &item->m_baseGraphic;
    case 58:
        return &item->m_attr58;
    case 59:
        return &item->m_shortcut;
    case 60:
        return &item->m_repeatDelay;
    case 61:
        return &item->m_repeatRamp;
    case 62:
        return &item->m_visibleLines;
    case 63:
        return &item->m_attr63;
    case 64:
        return &item->m_attr64;
    case 66:
        return &item->m_attr66;
    case 67:
        return &item->m_frozen;
    default:
        return nullptr;
    }
}

// Pictures that travel toward their Graphic2's place when started.
bool IsMovingPicture(int16_t type)
{
    return type >= 250 && type <= 252;
}

bool IsAnimatedPicture(int16_t type)
{
    return (type >= 250 && type <= 252) || type == 260 || type == 261;
}

bool IsRolloverItem(const SAttributeTarget& target)
{
    const SGuiSysItemPlace& rollover = GuiSysContext().m_rollover;
    return rollover.m_menuIndex == target.m_menuIndex && rollover.m_itemIndex == target.m_itemIndex;
}

void ForgetRollover()
{
    GuiSysContext().m_rollover = SGuiSysItemPlace();
}

int16_t CountItemsOfType(int32_t menuIndex, int16_t type)
{
    SMenuBlock* block = MenuBlockAt(menuIndex);
    int16_t count = 0;
    for (int32_t n = 0; n < block->m_header->m_itemCount; ++n)
        count = int16_t(count + (block->m_items[n] && block->m_items[n]->m_type == type));
    return count;
}

int16_t CountListLines(int32_t menuIndex, int16_t type)
{
    // Type 45 asks for whichever list type the menu uses: 40 is tried first, then 41, then 205,
    // and the first with a count above 0 answers. With no type-40 items, six of type 41 and two of
    // type 205 the result is 6.
    if (type != 45)
        return type == 40 || type == 41 || type == 205 ? CountItemsOfType(menuIndex, type) : 0;
    for (int16_t each : {int16_t(40), int16_t(41), int16_t(205)})
        if (const int16_t count = CountItemsOfType(menuIndex, each))
            return count;
    return 0;
}

void SetEnabled(SAttributeTarget& target, int16_t value)
{
    SMenuItem* item = target.m_item;
    const int16_t enabled = uint8_t(value);
    // An unchanged value ends here, so the background is not restored and the picture not reset a
    // second time.
    if (enabled == item->m_enabled)
        return;
    // An animated picture gets its saved background put back at its last position before the
    // item's state changes.
    if (!enabled && IsAnimatedPicture(item->m_type))
        g_GuiSysGraphicsManager.RestoreBackground(item->m_lastX, item->m_lastY, 1,
                                                  &item->m_savedBackground);
    // A disabled item must neither keep its rollover picture nor stay the rollover item.
    if (!enabled && IsRolloverItem(target))
    {
        item->m_overlayGraphic[GUISYS_ROLLOVER_SLOT] = -1;
        ForgetRollover();
    }
    SetMenuItemState(target.m_menuId, item->m_itemId, value, GUISYS_UNCHANGED, GUISYS_UNCHANGED,
                     GUISYS_UNCHANGED, GUISYS_UNCHANGED, GUISYS_UNCHANGED, GUISYS_UNCHANGED);
    // Enabling and disabling both bring back the base picture and the second text colour. The
    // values -1 and 0xFFFFFFFF mean there is none, and then the current one stays.
    if (item->m_graphic != -1 && item->m_baseGraphic != -1)
        item->m_graphic = item->m_baseGraphic;
    if (item->m_textColor != 0xFFFFFFFF && item->m_textColor2 != 0xFFFFFFFF)
        item->m_textColor = item->m_textColor2;
}

// A list-box cell's rectangle follows its override position and the size of its picture.
void PlaceListBoxCell(SAttributeTarget& target)
{
    SMenuItem* item = target.m_item;
    IGuiSysPictures* pictures = GuiSysPictures();
    // Without a Graphic of its own the cell is measured by Graphic2. With the override position
    // 100, 40 and a picture of 32 by 16 the rectangle becomes 100, 40, 132, 56.
    const bool own = item->m_graphic != -1;
    const int16_t graphic = own ? item->m_graphic : item->m_graphic2;
    const int16_t area = own ? item->m_graphicArea : item->m_graphic2Area;
    CoreSetRect(&item->m_overrideRect, item->m_overrideX, item->m_overrideY,
                item->m_overrideX + pictures->GetWidth(graphic, area),
                item->m_overrideY + pictures->GetHeight(graphic, area));
    MarkMenuBackground(target.m_entry);
    MarkMenuItems(target.m_menuIndex);
}

// Choice n of a drop-down: the list menu named by the next item's Graphic2 gives the row,
// by its key 11 when its rows carry one, else by number.
int16_t ChooseDropDownRow(SAttributeTarget& target, int16_t n)
{
    SMenuItem* item = target.m_item;
    // The choice is recorded and the menu's old rows are cleared before the lookup, so a return of
    // 0 still leaves the new number in place.
    item->m_attr40 = n;
    item->m_state = n;
    item->m_drawn = 0;
    ClearListRows(target.m_menuId, -1);
    SMenuItem* opener = MenuItemAt(target.m_menuIndex, target.m_itemIndex + 1);
    if (!opener)
        return 0;
    const int16_t listMenu = opener->m_graphic2;
    const MenuListRow* chosen = nullptr;
    bool keyed = false;
    for (int16_t row = 1; const MenuListRow* each = FindListRow(listMenu, row); ++row)
    {
        keyed = keyed || each->m_rowKey11 != -1;
        if (each->m_rowKey11 == n && !chosen)
            chosen = each;
    }
    // One keyed row is enough to rule out choosing by number. With keys 5, 9 and 12 a choice of 9
    // takes row 2 and a choice of 2 finds nothing; in a list without keys a choice of 2 takes row
    // 2.
    if (!keyed)
        chosen = FindListRow(listMenu, n);
    if (!chosen)
        return 0;
    // The new owner is set on a copy, so the row in the list menu keeps its own.
    MenuListRow copy = *chosen;
    copy.m_owner = target.m_menuId;
    if (!AddListRow(&copy))
        return 0;
    FillListItemsFromEnd(target.m_menuId, 1);
    return 1;
}

int16_t SetActive(SAttributeTarget& target, int16_t value)
{
    SMenuItem* item = target.m_item;
    if (value == 0)
    {
        item->m_active = 0;
        item->m_drawn = 0;
        return 1;
    }
    const int16_t previous = item->m_active;
    // Types 251 and 252 are started on each nonzero write, and when that fails the method returns
    // before m_active is written.
    if ((item->m_type == 251 || item->m_type == 252) &&
        !StartMovingPicture(target.m_menuIndex, target.m_itemIndex))
        return 0;
    if (item->m_graphic != -1 && item->m_baseGraphic != -1)
        item->m_graphic = item->m_baseGraphic;
    // The frame offset begins at 0 when m_attr64 is 0 or 3, otherwise at the state counted from 0:
    // state 4 gives offset 3. Type 222 keeps the offset it has.
    if (item->m_type != 222)
        item->m_frameOffset =
            item->m_attr64 == 0 || item->m_attr64 == 3 ? int16_t(0) : int16_t(item->m_state - 1);
    // The value in previous was read before the start call above, so this asks whether the item
    // was at rest beforehand. A type-250 picture that is already active is therefore not started
    // again.
    if (IsMovingPicture(item->m_type) && previous == 0)
        StartMovingPicture(target.m_menuIndex, target.m_itemIndex);
    if (item->m_type == 260 || item->m_type == 261)
        item->m_aux8 = 1;
    // A positive m_attr63 replaces the value passed in: with m_attr63 at 20, writing 1 makes
    // m_active 20.
    item->m_active = item->m_attr63 > 0 ? item->m_attr63 : value;
    item->m_drawn = 0;
    return 1;
}

} // namespace

// Codes 12 to 15 ask for x, y, width and height; another code would fall into the default and give
// the height. The target needs its stack entry for 12 and 13 unless the override position answers
// first.
int16_t ItemPlacement(const SAttributeTarget& target, int16_t code)
{
    const SMenuItem* item = target.m_item;
    // The override position counts once both halves are set; until then the picture's place is
    // used.
    if ((code == 12 || code == 13) && item->m_overrideX != GUISYS_NONE &&
        item->m_overrideY != GUISYS_NONE)
        return code == 12 ? item->m_overrideX : item->m_overrideY;
    int16_t graphic = 0;
    int16_t area = 0;
    int16_t frame = 0;
    if (!ItemPicture(item, false, &graphic, &area, &frame) || graphic < 0)
        return 0;
    IGuiSysPictures* pictures = GuiSysPictures();
    const SDrawStackEntry* entry = target.m_entry;
    switch (code)
    {
    case 12:
    {
        // An entry x of -1 leaves the menu at its picture's own place. Otherwise the item keeps
        // its distance from the menu's picture: entry at 200, menu picture at 50 and item picture
        // at 80 give 200 - 50 + 80 = 230.
        const int16_t x = pictures->GetX(graphic, area);
        return entry->m_x == -1
                   ? x
                   : int16_t(entry->m_x - pictures->GetX(entry->m_graphic, entry->m_area) + x);
    }
    case 13:
    {
        const int16_t y = pictures->GetY(graphic, area);
        return entry->m_y == -1
                   ? y
                   : int16_t(entry->m_y - pictures->GetY(entry->m_graphic, entry->m_area) + y);
    }
    case 14:
        return pictures->GetWidth(graphic, area);
    default:
        return pictures->GetHeight(graphic, area);
    }
}

int16_t GetItemAttribute(const SAttributeTarget& target, int16_t code, int16_t argument)
{
    SMenuItem* item = target.m_item;
    bool draws = false;
    if (int16_t* field = PlainField(item, code, &draws))
        return *field;
    IGuiSysPictures* pictures = GuiSysPictures();
    int16_t graphic = 0;
    int16_t area = 0;
    int16_t frame = 0;
    switch (code)
    {
    case 0:
        return item->m_enabled;
    case 1:
        return item->m_graphic;
    case 4:
    case 28:
        return item->m_font;
    case 7:
        return item->m_graphic2;
    case 8:
        return item->m_state;
    case 9:
    case 11:
        return target.m_header->m_itemCount;
    case 12:
    case 13:
    case 14:
    case 15:
        return ItemPlacement(target, code);
    case 16:
    case 17:
        // These are the picture's own coordinates, without the shift for a moved menu that codes
        // 12 and 13 apply.
        if (!ItemPicture(item, false, &graphic, &area, &frame) || graphic < 0)
            return 0;
        return code == 16 ? pictures->GetX(graphic, area) : pictures->GetY(graphic, area);
    case 21:
    case 22:
    {
        if (item->m_graphic < 0)
            return 0;
        // Codes 21 and 22 want the placement of Graphic alone, so a temporary item given that
        // picture is placed instead: 21 - 9 = 12 asks for x, 22 - 9 = 13 for y. The real item is
        // not changed.
        SAttributeTarget asPicture = target;
        SMenuItem picture(item->m_graphicArea);
        picture.m_type = 3;
        picture.m_graphic = item->m_graphic;
        asPicture.m_item = &picture;
        return ItemPlacement(asPicture, int16_t(code - 9));
    }
    case 23:
        return item->m_graphic < 0 ? int16_t(0)
                                   : pictures->GetWidth(item->m_graphic, item->m_graphicArea);
    case 24:
        return item->m_graphic < 0 ? int16_t(0)
                                   : pictures->GetHeight(item->m_graphic, item->m_graphicArea);
    case 29:
        return item->m_rolloverOverlay;
    case 30:
        return CountListLines(target.m_menuIndex, argument);
    case 35:
        // The argument is the overlay slot; one out of range reads as 0, while -1 marks an empty
        // slot.
        return argument >= 0 && argument < GUISYS_OVERLAYS ? item->m_overlayGraphic[argument]
                                                           : int16_t(0);
    case 36:
        return argument >= 0 && argument < GUISYS_OVERLAYS ? item->m_overlayArea[argument]
                                                           : int16_t(0);
    case 38:
        return item->m_type;
    case 40:
        return item->m_attr40;
    case 41:
        return item->m_hoverEnabled;
    case 45:
        return item->m_active;
    default:
        return 0;
    }
}

int16_t SetItemAttribute(SAttributeTarget& target, int16_t code, int16_t value)
{
    SMenuItem* item = target.m_item;
    bool draws = false;
    if (int16_t* field = PlainField(item, code, &draws))
    {
        *field = value;
        if (code == 53 || code == 54)
            item->m_frameChanged = 1;
        if (code == 58)
            item->m_scrollSpeed = int8_t(value);
        if (draws)
            item->m_drawn = 0;
        return 1;
    }
    // Shortens SetMenuItemState to the three values the cases below change; the enabled value and
    // the rest go in as GUISYS_UNCHANGED.
    const auto state = [&](int16_t graphic2, int16_t graphic, int16_t newState)
    {
        return SetMenuItemState(target.m_menuId, item->m_itemId, GUISYS_UNCHANGED, graphic2,
                                graphic, GUISYS_UNCHANGED, newState, GUISYS_UNCHANGED,
                                GUISYS_UNCHANGED);
    };
    switch (code)
    {
    case 0:
        SetEnabled(target, value);
        return 1;
    case 1:
        // SetEnabled and SetActive go back to the base picture, so it has to change too or they
        // would bring the old one back.
        item->m_baseGraphic = value;
        state(GUISYS_UNCHANGED, value, GUISYS_UNCHANGED);
        // The cell's rectangle depends on the size of its picture, so it is worked out after the
        // new picture is set.
        if (IsListBoxCell(item->m_type))
            PlaceListBoxCell(target);
        return 1;
    case 4:
    case 28:
        item->m_font = int8_t(value);
        item->m_drawn = 0;
        return 1;
    case 7:
    {
        const int16_t before = item->m_graphic2;
        const int16_t result = state(value, GUISYS_UNCHANGED, GUISYS_UNCHANGED);
        // Motion starts again if Graphic2 really changed; writing the same value leaves a picture
        // under way alone.
        if (IsMovingPicture(item->m_type) && item->m_graphic2 != before)
            StartMovingPicture(target.m_menuIndex, target.m_itemIndex);
        return result;
    }
    case 8:
        return state(GUISYS_UNCHANGED, GUISYS_UNCHANGED, value);
    case 12:
    case 13:
        // A negative picture index names no picture to move.
        if (item->m_graphic < 0)
            return 0;
        if (code == 12)
            GuiSysPictures()->SetX(item->m_graphic, item->m_graphicArea, value);
        else
            GuiSysPictures()->SetY(item->m_graphic, item->m_graphicArea, value);
        return 1;
    case 29:
        // This compares with the old overlay, so it has to come before the assignment; otherwise
        // the old picture would stay in the rollover slot.
        if (item->m_rolloverOverlay != -1 &&
            item->m_overlayGraphic[GUISYS_ROLLOVER_SLOT] == item->m_rolloverOverlay)
        {
            item->m_overlayGraphic[GUISYS_ROLLOVER_SLOT] = -1;
            ForgetRollover();
        }
        item->m_rolloverOverlay = value;
        item->m_drawn = 0;
        return 1;
    case 37:
        item->m_drawn = value;
        return 1;
    case 38:
        item->m_type = value;
        MarkMenuItems(target.m_menuIndex);
        return 1;
    case 40:
        return ChooseDropDownRow(target, value);
    case 41:
        item->m_hoverEnabled = uint8_t(value);
        return 1;
    case 42:
    case 43:
        (code == 42 ? item->m_overrideX : item->m_overrideY) = value;
        // Codes 42 and 43 each write one half of the position, so the rectangle is complete after
        // the second of them. Its size comes from the item's picture.
        CoreSetRect(&item->m_overrideRect, item->m_overrideX, item->m_overrideY,
                    item->m_overrideX + ItemPlacement(target, 14),
                    item->m_overrideY + ItemPlacement(target, 15));
        item->m_drawn = 0;
        return 1;
    case 45:
        return SetActive(target, value);
    // A code without a case changes nothing and still returns 1.
    default:
        return 1;
    }
}
