#pragma once

#include "screens/MenuScreenState.h"

#include <cstdint>

// The display options: board animations, the animated opponent, the tile set, the board style,
// a flat or upright board and the background. The screen edits a copy of them, keeps one item
// ticked in each radio group, and applies the copy at once when left with OK.
class CInterfaceDisplayOptionsState : public CMenuScreenState
{
public:
    CInterfaceDisplayOptionsState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

private:
    void ShowCurrentValues();
    void ChooseRadio(int16_t item);
    void Apply() const;

    bool m_animations = false;
    bool m_character = true;
    uint8_t m_tileSet = 1;
    int32_t m_upright = 0;
    int32_t m_boardStyle = 0;
    int32_t m_background = 0;
    bool m_saveOnExit = false;
};
