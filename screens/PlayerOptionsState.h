#pragma once

#include "screens/MenuScreenState.h"

#include <cstdint>

// The player options: the current player's two preferences kept in the player database, drawing
// new tiles without the picker and hints from the common words only. The boxes change only what
// is shown; OK writes both to the database when the screen is left, Cancel nothing.
class CInterfacePlayerOptionsState : public CMenuScreenState
{
public:
    CInterfacePlayerOptionsState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

private:
    int32_t m_playerId = -1;
    bool m_saveOnExit = false;
    // Entered from the login screen's network-game mode, which is handed back on leaving.
    bool m_fromNetworkMode = false;
};
