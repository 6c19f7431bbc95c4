#pragma once

#include <cstdint>

// Scrolling a text box (item type 500): its first visible line moves one line at a time, or its
// text moves ScrollSpeed pixels at a time when pixel scrolling. Down from the last line wraps
// to the first, so a box that scrolls by itself goes through its text again and again.

// One line up (not above the first) or down; answers 1.
int16_t ScrollTextBox(uint16_t up, int16_t menuIndex, int16_t itemIndex);
// One step up or down for the text box with item id 1 of the menu, as its scroll arrows ask;
// -1 when nothing moved.
int16_t StepTextBoxScroll(uint16_t up, uint16_t menuId);
// Once a menu tick, for every enabled, blinking and unlocked box.
int16_t AutoScrollTextBoxes();
