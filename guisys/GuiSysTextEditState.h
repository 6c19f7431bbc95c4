#pragma once

#include <cstdint>

// What the editable text box with the keyboard keeps besides its place: its key filter and the
// caret's blinking, counted in menu ticks.

constexpr int16_t GUISYS_CARET_PERIOD = 22;

struct SGuiSysTextEditState
{
    // A GuiSysKeyFilter (GuiSysTextField.h); null accepts every character.
    uint32_t (*m_keyFilter)(uint8_t character) = nullptr;
    int16_t m_blinkCountdown = GUISYS_CARET_PERIOD;
    int16_t m_blinkPeriod = GUISYS_CARET_PERIOD;
};
