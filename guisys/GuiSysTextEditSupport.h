#pragma once

#include "guisys/GuiSysMenuRecords.h"

#include <cstdint>
#include <string>

// Shared by the text box's edit files.

constexpr int32_t GUISYS_MOST_EDIT_CHARS = 30000;

// The box with the keyboard, or null when none is a text box.
SMenuItem* ActiveTextBox();
std::string EditText(const SMenuItem* item);
// Stores the text and marks the item for drawing.
void StoreEditText(SMenuItem* item, const std::string& text);
// The caret within the text.
int32_t EditCaret(const SMenuItem* item);
// The draw-stack entry's layer becomes the current one.
void SelectEditLayer(int16_t stackIndex);
