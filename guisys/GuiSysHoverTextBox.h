#pragma once

#include "core/CoreRect.h"

#include <cstdint>

// The hover box: when the pointer rests on an item with hover text for the hover delay, a small
// box with the item's text as the menu file wrote it (on a column list line, the second text
// of the column under the pointer) is drawn just below the pointer in the overlay layer. It
// follows the pointer and goes when the pointer leaves the item or its menu, when a button is
// held, and after the hover duration when one is set. The frame calls ProcessHoverTextBox
// once a frame and counts the ticks.

// 1 when the hover box was shown, redrawn or removed.
int16_t ProcessHoverTextBox();

// Draws a box with the text at x, y (-1, -1: 2 pixels below the pointer); 0 for a null, empty
// or "NULL" text.
int16_t DrawHoverTextBox(CCoreRect* rect, const char* text, int16_t font, int16_t x, int16_t y);
// Forgets the box, erasing it when shown; the delay starts again.
void ResetHoverTextBox();
