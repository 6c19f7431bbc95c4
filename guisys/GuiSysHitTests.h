#pragma once

#include <cstdint>

// Which item, menu or window lies under a point of the screen, following the draw stack's
// order, the focus of windows and the transparency of the pictures; and which item a key's
// shortcut names. The bottom entry of the stack is never hit.

// The item the player points at: enabled items of visible menus, a focused window alone
// while it has the focus, list-box cells over everything. In a frame where a button was
// released it also opens the popup of a type-80 item and closes an open one.
int16_t FindItemAt(int32_t x, int32_t y, int16_t* menuId, int16_t* itemId);
// For the game screens: disabled items too, no edit or toggle items, windows like any menu,
// and no popups opened or closed.
int16_t FindGameItemAt(int32_t x, int32_t y, int16_t* menuId, int16_t* itemId);
// FindGameItemAt over the items that show a hover text.
int16_t FindHoverItemAt(int32_t x, int32_t y, int16_t* menuId, int16_t* itemId);
// The screens' name for FindGameItemAt: 0 and 0 when nothing is there.
void FindMenuItemAt(int32_t x, int32_t y, int16_t* menuId, int16_t* itemId);

int16_t FindMenuAt(int32_t x, int32_t y, int16_t* menuId);
int16_t FindWindowAt(int32_t x, int32_t y, int16_t* menuId);
// The stack index of the movable menu under the point, or -1.
int16_t FindMovableMenuAt(int32_t x, int32_t y);

// Shortcuts 1-88 are a scan code with neither Shift nor Control held, 89-176 the same with
// Shift held, 177-264 with Control held.
int16_t FindShortcutItem(int32_t scanCode, int16_t* menuId, int16_t* itemId);
