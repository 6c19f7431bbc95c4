#pragma once

#include <cstdint>

// The keys of the field that has the keyboard, as the frame hands them over: a text box (type
// 500) edits itself and blinks its caret; the other fields go to the shared text field. Tab
// moves the keyboard to the next field, Enter activates the field.

// What ProcessEditFieldKeys tells the frame.
constexpr int16_t GUISYS_EDIT_KEY_GO_ON = 0;
constexpr int16_t GUISYS_EDIT_KEY_END_FRAME = 1;
constexpr int16_t GUISYS_EDIT_KEY_ACTIVATED = 2;

// The frame's key for the field that has the keyboard (the caret blinks when there is none):
// END_FRAME when the frame ends at once with result 1 (Tab moved the focus), ACTIVATED when
// Enter wrote the field's ids into the pair.
int16_t ProcessEditFieldKeys(uint8_t scanCode, uint8_t virtualKey, uint8_t character,
                             int16_t* menuId, int16_t* itemId);

// Applies the frame's key to the box with the keyboard: the character taken from the keyboard's
// queue, or the virtual key when no character came. 0 without a key, and for Enter in a box
// without control codes (the caller takes it as activation); else 1.
int32_t HandleEditKey(uint8_t character, uint8_t virtualKey);
// Each frame while a box has the keyboard: keeps the caret's line in view and blinks the caret;
// tick says a menu tick passed this frame.
void UpdateEditCaret(bool tick);
