#pragma once

#include <cstdint>

// Scrolling a text box (item type 500): its first visible line moves one line at a time, or its
// text moves ScrollSpeed pixels at a time when pixel scrolling. Down from the last line wraps
// to the first, so a box that scrolls by itself goes through its text again and again.

// One line up (not above the first) or down; answers 1.
int16_t ScrollTextBox(uint16_t up, int16_t menuIndex, int16_t itemIndex);
// One step of the text box that is item 1 of the menu, for its scroll arrows; -1 when it
// cannot move that way or is no text box.
int16_t StepTextBoxScroll(uint16_t up, uint16_t menuId);
// Once a menu tick: every enabled, blinking and unlocked text box of the draw stack counts its
// delay down and moves one step down when it runs out.
int16_t AutoScrollTextBoxes();
