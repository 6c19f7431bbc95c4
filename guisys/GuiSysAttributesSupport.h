#pragma once

#include "guisys/GuiSysMenuAccess.h"

#include <cstdint>

// Shared by the menu attributes and the item attributes.

// What an attribute call addresses, found through the draw stack.
struct SAttributeTarget
{
    int16_t m_menuId = 0;
    int16_t m_menuIndex = -1;
    int16_t m_itemIndex = -1;
    int16_t m_stackIndex = -1;
    SDrawStackEntry* m_entry = nullptr;
    SMenuHeader* m_header = nullptr;
    SMenuItem* m_item = nullptr;
};

// False when the menu or item is not there.
bool FindAttributeTarget(int16_t menuId, int16_t itemId, SAttributeTarget* target);

int16_t GetMenuOnlyAttribute(const SAttributeTarget& target, int16_t code, int16_t argument);
int16_t SetMenuOnlyAttribute(SAttributeTarget& target, int16_t code, int16_t value);
int16_t GetItemAttribute(const SAttributeTarget& target, int16_t code, int16_t argument);
int16_t SetItemAttribute(SAttributeTarget& target, int16_t code, int16_t value);

// Codes 12 to 15 of an item: where it is drawn and its size.
int16_t ItemPlacement(const SAttributeTarget& target, int16_t code);

// Adds the rectangle to the frame's invalid rectangle.
void AddInvalidRect(const CCoreRect& rect);
