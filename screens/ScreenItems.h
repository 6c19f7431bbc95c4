#pragma once

#include <cstdint>

// Small writes to a screen's items: shown or hidden (attribute 0), the picture shown (attribute
// 1) and the base picture (attribute 7), and numbers shown as "%d".

void ShowItem(int16_t menuId, int16_t itemId, bool shown);
bool IsItemShown(int16_t menuId, int16_t itemId);
void ShowItemFrame(int16_t menuId, int16_t itemId, int16_t frame);
void SetItemBaseFrame(int16_t menuId, int16_t itemId, int16_t frame);
// The picture shown goes back to the item's base picture.
void ShowItemBaseFrame(int16_t menuId, int16_t itemId);
void ShowItemNumber(int16_t menuId, int16_t itemId, int32_t value);
