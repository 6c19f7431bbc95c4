#pragma once

#include <cstdint>

// Scrolling a text box (item type 500): its first visible line moves one line at a time, or its
// text moves ScrollSpeed pixels at a time when pixel scrolling. Down from the last line wraps
// to the first, so a box that scrolls by itself goes through its text again and again.

// One line up (not above the first) or down; answers 1.
int16_t ScrollTextBox(uint16_t up, int16_t menuIndex, int16_t itemIndex);
// StepTextBoxScroll, for a box's scroll arrows, and AutoScrollTextBoxes, once a menu tick for
// every enabled, blinking and unlocked box, are in GuiSysTextBoxes.h.
