#pragma once

#include "core/CoreState.h"

#include <cstdint>

class CCoreStateMachine;
struct CCoreStateTransition;

// Interface state 0, the board screen of a normal game: the board, the rack, the game bar, the
// scoreboard and the in-game interface's popups. Enter shows the game in its current position
// from the interface, the handlers, the board and the rack, so a screen pushed over it finds
// the same game on its return.
class CInterfaceGameState : public CCoreState
{
public:
    CInterfaceGameState();
    void Enter(CCoreStateTransition* transition) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

private:
    int16_t m_menuId = 0;
    int16_t m_itemId = 0;
};

// The Exit shared by the game and the training screen: menus unloaded, the board, the rack and
// the character put away.
void ExitBoardScreen();
