#pragma once

#include <cstdint>

// Scrolling a list box's lines by one row, and the sliders and scroll bars that follow the
// pointer.

// Codes: -1 nothing to scroll, -2 at the top, -3 at the end, -4 scrolled. Direction 0 scrolls
// toward later rows.
int16_t ScrollListLines(int16_t direction, int16_t menuId, int16_t visible);

// Called every frame while the menus are processed: a slider or scroll bar under a held button
// takes the pointer's value.
int16_t DragSliderKnob();
