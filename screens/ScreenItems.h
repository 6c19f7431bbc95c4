#pragma once

#include <cstdint>

// Small writes to a screen's items: shown or hidden (attribute 0), the picture shown (attribute
// 1) and the base picture (attribute 7), numbers shown as "%d" and the colour of a list's chosen
// row.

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
