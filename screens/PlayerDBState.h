#pragma once

#include "screens/MenuScreenState.h"

#include <cstdint>

// The player statistics: a table of every active player of the player database, fourteen
// figures a row, of either the tournament games or the other games. The screen switches the
// database's statistics mode to choose the block and gives back the mode it found when it is
// left.
class CInterfacePlayerDBState : public CMenuScreenState
{
public:
    CInterfacePlayerDBState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    // False when the rows cannot be cleared or the list stack is full.
    bool FillStatsTable();

private:
    void ShowStatistics(bool tournament);

    bool m_modeOnEntry = false;
};
