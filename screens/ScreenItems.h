#pragma once

#include <cstdint>

// Small writes to a screen's items: shown or hidden (attribute 0), the picture shown (attribute
// 1) and the base picture (attribute 7), numbers shown as "%d", the colour of a list's chosen
// row and a column of buttons closed up over its hidden ones.

void ShowItem(int16_t menuId, int16_t itemId, bool shown);
bool IsItemShown(int16_t menuId, int16_t itemId);
void ShowItemFrame(int16_t menuId, int16_t itemId, int16_t frame);
void SetItemBaseFrame(int16_t menuId, int16_t itemId, int16_t frame);
// The picture shown goes back to the item's base picture.
void ShowItemBaseFrame(int16_t menuId, int16_t itemId);
void ShowItemNumber(int16_t menuId, int16_t itemId, int32_t value);

// The chosen row of a list (its field 25 set) takes the lines' second text colour, which the
// menu file makes the same as their first: lines 1 to `lines` of the menu get a colour of their
// own for it, so that the player sees which row Load, Save, Remove or Join acts on.
void ShowChosenRowsIn(int16_t menuId, int16_t lines);

// A label of a chosen row speaks in the chosen rows' colour, or, not chosen, in plainColour.
void ShowItemTextChosen(int16_t menuId, int16_t itemId, bool chosen, uint32_t plainColour);

// Closes up a column of items, listed top to bottom at the places their menu file gives them,
// so that its hidden items leave no hole: each shown item follows the shown one above it by
// the widest step of the column between them, keeping the wider gap between groups. The items
// are placed by their overrides (attributes 42 and 43); the menu must lie where its file puts it.
void CloseUpColumn(int16_t menuId, const int16_t* itemIds, int32_t count);
