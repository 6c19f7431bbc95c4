#pragma once

#include "core/CoreStateMachine.h"
#include "game/GameInterface.h"

// Stand-ins for the screens while they do not exist: an opening state (2) that makes the game
// objects and goes on to the table, and a developer table (0, the game screen's id) that shows
// the running game's board and ends the program on Escape, and an empty network lobby (18)
// where a machine waits for the host's start. The in-game interface is the recording one.
class CDeveloperStateMachine : public CCoreStateMachine
{
public:
    CCoreState* CreateState(int32_t id) override;
};

// What RegisterGameScreens gets from the program and the tools.
CGameScreens DeveloperGameScreens();

// Called once when the table is first entered (the program starts its game there).
void SetDeveloperTableStart(void (*start)());
