#pragma once

#include "screens/MenuScreenState.h"

// The options menu: the hub that opens every option and information screen, each of which
// pops back to it.
class CInterfaceOptionsMainState : public CMenuScreenState
{
public:
    CInterfaceOptionsMainState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;
};
