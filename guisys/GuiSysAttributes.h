#pragma once

#include <cstdint>

// The numbered attributes through which the screens and the menu system's own code read and
// change menus (item id 0) and items, each write marking for drawing what it changed.

// Codes 30, 35 and 36 take an argument in *value; *value is 0 before a failed lookup.
int16_t GetMenuAttribute(int16_t menuId, int16_t itemId, int16_t code, int16_t* value);
int16_t SetMenuAttribute(int16_t menuId, int16_t itemId, int16_t code, int16_t value);
int16_t GetMenuItemValue(int16_t menuId, int16_t itemId, int16_t code, uint32_t* value);
int16_t SetMenuItemValue(int16_t menuId, int16_t itemId, int16_t code, uint32_t value);
// Code 35 writes the overlay graphic, 36 its area, of entry index 0-13.
int16_t SetMenuItemStateValue(int16_t menuId, int16_t itemId, int16_t code, int16_t value,
                              int16_t index);

// Arguments of SetMenuItemState that change nothing.
constexpr int16_t GUISYS_UNCHANGED = -2;
// Priorities of SetMenuItemState: back to the base, or the base plus one for both.
constexpr int16_t GUISYS_PRIORITY_BASE = -3;
constexpr int16_t GUISYS_PRIORITY_RAISE = -4;

// For an item: every item of the menu with that id; for item id 0: the menu.
int16_t SetMenuItemState(int16_t menuId, int16_t itemId, int16_t enabled, int16_t graphic2,
                         int16_t graphic, int16_t priority, int16_t state, int16_t x, int16_t y);

// Menu -99 with code -99: every menu again. Otherwise the menu's background, and code -98 all
// its items, 1 its type-20 items, 2 those of them with a second graphic.
int16_t RefreshMenu(int16_t menuId, int16_t code);
constexpr int16_t GUISYS_REFRESH_EVERY_MENU = -99;
constexpr int16_t GUISYS_REFRESH_EVERY_ITEM = -98;
