#pragma once

#include "guisys/GuiSysTextField.h"

#include <cstdint>

// Editing a text box (item type 500): the box that has the keyboard takes typed characters
// through its key filter, moves its caret with the arrow keys, blinks the caret every 22 menu
// ticks and exchanges text with the desktop's clipboard. One box (or type-100 field) at a time
// has the keyboard; see also BeginFieldEdit and EndTextEdit, and GuiSysEditKeys.h for the keys.

// 1 when the box now has the keyboard; 0 when the item is not of type 500 or not there, the
// previous field keeping it. A width limit of -999 is the width of the item's Graphic2. The
// caret goes under the mouse pointer; the menu's priority becomes 5.
int32_t BeginTextEdit(uint16_t menuId, uint16_t itemId, int16_t x, int16_t maxLength,
                      int16_t widthLimit, GuiSysFullCallback fullCallback,
                      GuiSysKeyFilter keyFilter);
// At most 1024 characters as wide as the frame, printable ones only.
int32_t BeginTextEditDefault(uint16_t menuId, uint16_t itemId, int16_t x);
// 1 when the item has the keyboard; a type-100 field's cursor then goes under the pointer.
int16_t PlaceTextCursorAtPointer(uint16_t menuId, uint16_t itemId);

// The operations behind the keys, on the box at menu index and item index.
int16_t InsertEditChar(int16_t menuIndex, int16_t itemIndex, uint8_t character);
int16_t DeleteEditCharBefore(int16_t menuIndex, int16_t itemIndex);
int16_t DeleteEditCharAfter(int16_t menuIndex, int16_t itemIndex);
int16_t MoveEditCaretUp(int16_t menuIndex, int16_t itemIndex);
int16_t MoveEditCaretDown(int16_t menuIndex, int16_t itemIndex);
// The selection (SelStart to SelEnd, either order; the end not included), or the whole text
// without one. Copy and cut clear the selection; cut removes it.
int16_t CopyEditText(int16_t menuIndex, int16_t itemIndex);
int16_t CutEditText(int16_t menuIndex, int16_t itemIndex);
// Inserts the clipboard's text character by character, each through the box's own limits and
// filter, which stay the box's afterwards.
int16_t PasteEditText(int16_t menuIndex, int16_t itemIndex);
