#pragma once

#include "screens/MenuScreenState.h"

// The credits: the text of "Credits.txt" from the data folder in a scrolling text box; the
// back button leaves.
class CInterfaceCreditsState : public CMenuScreenState
{
public:
    CInterfaceCreditsState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;
};
