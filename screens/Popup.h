#pragma once

#include <cstdint>

// The generic message box, menu 1000 of every screen's menu file: six buttons (1 and 2 "Yes",
// 3 and 4 "No", 5 "OK", 6 "Cancel") of which at most two are shown, and the message in item 7.
// The screen that shows it keeps running, remembers that it is open and hands every frame's
// ids to PopupResult.

constexpr int16_t kPopupMenu = 1000;
constexpr int16_t kPopupText = 7;
// x or y that keeps the place the menu file gives.
constexpr int32_t kPopupKeepPlace = 0x7FFF;

// Shows the box with the buttons (0 none) and the text in the font slot style.
void ShowPopup(int32_t firstButton, int32_t secondButton, const char* text, uint8_t style,
               int32_t unused, int32_t x, int32_t y);

// The button (1 to 6) the ids name, closing the box; 0 for anything else, the box left open.
int32_t PopupResult(int16_t menuId, int16_t itemId);
