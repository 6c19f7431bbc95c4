#pragma once

#include "core/CoreRect.h"

#include <cstdint>

struct SMenuItem;

// The layout of a text box's text (item type 500): one walk over the text, broken into lines
// that fit the box's text rectangle, that either draws the visible lines, finds the character
// under a point, or finds where a character index stands. Lines are one font height plus 2
// pixels high; lines above FirstLine are laid out but take no room. Texts of more than 30000
// characters are refused.

constexpr uint16_t GUISYS_NO_POSITION = 0xFFFF;

// Drawing: draw 1, pointer -1, -1, no position; answers the line reached, kept in LineCount.
// Hit test: draw 0, a pointer and a position, which receives the character index under the
// point (GUISYS_NO_POSITION when on no line); answers the number of lines.
// Caret: draw 0, pointer -1, -1, *position the index, both out-parameters; they receive its x
// and y; answers its line number.
// 0 for a refused text: too long, no menus loaded, no font, no rectangle, or empty.
int32_t LayoutText(int16_t menuIndex, int16_t itemIndex, const char* text, int16_t pointerX,
                   int16_t pointerY, uint16_t* position, uint8_t draw, uint16_t* outX,
                   uint16_t* outY);

// Draws one line through a one-column hotspot on the current layer. While an edit field is
// active, centred text places its caret.
int16_t DrawTextLine(int16_t x, int16_t y, int16_t width, int16_t height, uint32_t colour,
                     int16_t alignment, int16_t fontSlot, const char* text);

// The item's text rectangle: TextRect, or when its left is -999 the item's place and size,
// which is then kept in TextRect. False when the item's menu is not in the draw stack.
bool TextBoxRect(int16_t menuIndex, int16_t itemIndex, CCoreRect* rect);

// The line height of the item's font: its height plus 2.
int32_t TextBoxLineHeight(const SMenuItem* item);
