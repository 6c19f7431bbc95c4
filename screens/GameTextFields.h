#pragma once

#include "guisys/GuiSysTextField.h"

#include <cstdint>

// The single-line text fields of the game screen's popups (item 1 of the look-up, chat and
// finder menus): how long a text each takes and which characters it lets through.

struct CGameTextField
{
    int16_t m_menu = 0;
    int16_t m_maxLength = 0;
    GuiSysKeyFilter m_filter = nullptr;
};

// The field of a menu, or null for a menu without one.
const CGameTextField* FindGameTextField(int16_t menu);

// The filters: the letters a-z and A-Z (ASCII, whatever the locale); a letter, '?' or '*'.
uint32_t IsLetterChar(uint8_t character);
uint32_t IsWordPatternChar(uint8_t character);

// Gives the field the keyboard, or moves its caret under the pointer when it has it; false for
// a menu without a field.
bool StartGameTextField(int16_t menu);
