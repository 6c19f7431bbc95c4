#pragma once

#include "core/CoreRect.h"

#include <cstdint>

// The small calls the screens make around items: texts, check-box values, hover timing, the
// caret colour, and drawing an item's text.

// The first item of the menu with that id gets the text; a null text changes nothing.
int16_t SetMenuItemText(int16_t menuId, int16_t itemId, const char* text);
// Copies at most size - 1 characters of the item's text, terminated.
int16_t GetMenuItemText(int16_t menuId, int16_t itemId, char* out, int32_t size);

// Check boxes show Graphic2 + 1 when set and nothing (-1) when not.
void ToggleItemValue(int16_t menuId, int16_t itemId);
void SetItemValueFlag(int16_t menuId, int16_t itemId, bool set);
bool IsItemValueSet(int16_t menuId, int16_t itemId);

// The shown menu's background (item 0) or item is on the screen as it stands now: the menus
// draw what changed once a frame, so what a frame set shows after the next one.
bool IsMenuItemDrawn(int16_t menuId, int16_t itemId);

void SetHoverDelay(int16_t ticks);
void SetHoverDuration(int16_t ticks);
// The caret's colour in every edit field; -1 (what the screens pass) is the default blue.
int16_t SetCaretColor(uint32_t colour);

// Draws text centred vertically in the rectangle; a text too wide goes word by word over as
// many lines as the rectangle holds, and what still does not fit is cut with "..". With wrap,
// a text that needs more lines is laid out in the item's text rectangle instead.
int16_t DrawItemText(int16_t font, const CCoreRect* rect, const char* text, int16_t wrap,
                     int16_t alignment, int16_t menuIndex, int16_t itemIndex, uint32_t colour);

// The menu's clip rectangle becomes its background picture's rectangle.
void SetMenuClipToBackground(int16_t menuIndex);
