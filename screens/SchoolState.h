#pragma once

#include "core/CoreState.h"

#include <cstdint>

class CCoreStateMachine;
struct CCoreStateTransition;

// Interface state 4, the board screen of the training modes: board, rack, character and the
// training panel in a look of their own. Enter starts the training handler's exercise when
// none is running (one survives the screens pushed over this one); every frame's events go to
// the in-game interface, as on the game screen, whose Exit it shares.
class CInterfaceSchoolState : public CCoreState
{
public:
    CInterfaceSchoolState();
    void Enter(CCoreStateTransition* transition) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

private:
    int16_t m_menuId = 0;
    int16_t m_itemId = 0;
};
