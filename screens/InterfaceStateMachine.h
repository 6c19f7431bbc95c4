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
    // The id of the last screen the machine was asked to make, made or refused; -1 before any.
    int32_t GetLastStateAsked() const { return m_lastStateAsked; }

private:
    int32_t m_lastStateAsked = -1;
};

// What RegisterGameScreens gets from the program: this machine and the in-game interface.
CGameScreens InterfaceGameScreens();
