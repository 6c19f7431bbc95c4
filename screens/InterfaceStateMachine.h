#pragma once

#include "core/CoreStateMachine.h"
#include "game/GameInterface.h"

// The one state machine of the game: the engine's stack of screens with the factory that turns
// an interface state id into a new screen. An id whose screen this build does not have is
// refused like an id outside the table.
class CInterfaceStateMachine : public CCoreStateMachine
{
public:
    CCoreState* CreateState(int32_t id) override;
    // The screen on top of the stack, or null.
    CCoreState* GetCurrentState();
};

// What RegisterGameScreens gets from the program: this machine, and the recording in-game
// interface until the game screen exists.
CGameScreens InterfaceGameScreens();
