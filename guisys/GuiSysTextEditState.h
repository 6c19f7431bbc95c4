#pragma once

#include "guisys/GuiSysTextField.h"

#include <cstdint>

// What the editable text box with the keyboard keeps besides its place: its key filter and the
// caret's blinking, counted in menu ticks.

constexpr int16_t GUISYS_CARET_PERIOD = 22;

struct SGuiSysTextEditState
{
    // Null accepts every character.
    GuiSysKeyFilter m_keyFilter = nullptr;
    int16_t m_blinkCountdown = GUISYS_CARET_PERIOD;
    int16_t m_blinkPeriod = GUISYS_CARET_PERIOD;
};
