#pragma once

#include "screens/MenuScreenState.h"

// The about box: the program's version numbers; any key or a left click leaves it.
class CInterfaceAboutState : public CMenuScreenState
{
public:
    CInterfaceAboutState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;
};
