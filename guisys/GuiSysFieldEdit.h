#pragma once

#include "guisys/GuiSysTextField.h"

#include <cstdint>

// Editing a type-100 text field or the row a list line shows, through the one shared text
// field, on a buffer of the menu system's; every accepted change is copied back to the item's
// text or the row's.

// Starts editing a type-100 field (the shared text field, on a buffer of the menu system's) or
// the row a list line shows. A background of -1 puts the item's Graphic2 behind the text. A key
// filter stays the item's own, for every later edit of it; without one it keeps the filter it
// was last given, at first the printable characters.
int16_t BeginFieldEdit(int16_t menuId, int16_t itemId, int16_t background, int16_t maxLength,
                       GuiSysKeyFilter keyFilter = nullptr);
// Tab's way into a field: editing it over its Graphic2 within its own MaxLength (without a
// limit when it has none).
int16_t BeginFieldEditWithinItsLength(int16_t menuId, int16_t itemId);
// The screens' name for BeginFieldEdit.
int16_t SetItemNumber(int16_t menuId, int16_t itemId, int16_t background, int16_t maxLength);
// Takes the keyboard focus from whichever field has it (the menu and item are not needed),
// its text kept; 0 when none had it.
int16_t EndTextEdit(int16_t menuId = 0, int16_t itemId = 0);
// Copies the shared field's text back to the item (or row) being edited; 0 when none is.
int16_t StoreFieldEdit();
