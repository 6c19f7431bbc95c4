#pragma once

#include <cstdint>

// The text screen of the menu demonstration: a multi-line box and two fields that take the
// keyboard when clicked, a wheel turned every few frames and a gem sent on a trip by a button.
// It prints "field MENU ITEM TEXT" for Enter in a field and for every field when the screen is
// left, and "arrived MENU ITEM" when the gem's trip ends.

void EnterTextScreen();
void ProcessTextScreen();
// True when the activation was the text screen's.
bool ActivateOnTextScreen(int16_t menuId, int16_t itemId);
void ExitTextScreen();
