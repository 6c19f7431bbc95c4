#pragma once

#include "guisys/GuiSysMenuRecords.h"

#include <cstdint>

// Fills a list box with a long text: the text is broken into lines that fit the list line's
// width, by the rules of the text boxes with every control code recognised and "^T" taking
// three characters, and each line becomes one row. An empty line (a line break with nothing on
// it) becomes a row of one space. Lines also break at 255 characters, which a row holds.

// Rows start from the defaults with the owner, the colour and the alignment given; refill 1
// shows them in itemCount lines afterwards. The number of rows made, 0 when the list stack is
// full (after the rows already added).
int16_t AddWrappedTextRows(uint16_t menuId, uint16_t itemId, uint16_t itemCount, uint32_t colour,
                           uint16_t alignment, const char* text, uint16_t refill);
// Rows are copies of the row given, owned by the menu; always shown in itemCount lines.
int16_t AddWrappedTextRowsEx(uint16_t menuId, uint16_t itemId, uint16_t itemCount,
                             const MenuListRow* row, const char* text);
