#pragma once

#include <cstdint>

// A long text as list rows of a list menu, each row as wide as the list's line item allows in
// that item's font: lines break at LF and between words; a word wider than the line is cut
// where it no longer fits. The rows go after the menu's rows; the result is how many were
// added (fewer when the list stack is full).
int32_t AddScreenWrappedRows(int16_t menuId, int16_t itemId, int16_t rowItems, uint32_t colour,
                             int16_t textAttribute, const char* text);
