#pragma once

#include <cstdint>

// What the frame asks of the multi-line text boxes, the edit fields and the hover box.

// 1 when the hover box was shown, redrawn or removed.
int16_t ProcessHoverTextBox();
// One step up or down for the text box with item id 1 of the menu; -1 when nothing moved.
int16_t StepTextBoxScroll(uint16_t up, uint16_t menuId);
// Once a menu tick.
int16_t AutoScrollTextBoxes();
// What ProcessEditFieldKeys tells the frame.
constexpr int16_t GUISYS_EDIT_KEY_GO_ON = 0;
constexpr int16_t GUISYS_EDIT_KEY_END_FRAME = 1;
constexpr int16_t GUISYS_EDIT_KEY_ACTIVATED = 2;

// The frame's key for the field that has the keyboard (the caret blinks when there is none):
// END_FRAME when the frame ends at once with result 1 (Tab moved the focus), ACTIVATED when
// Enter wrote the field's ids into the pair.
int16_t ProcessEditFieldKeys(uint8_t scanCode, uint8_t virtualKey, uint8_t character,
                             int16_t* menuId, int16_t* itemId);
