#pragma once

#include "screens/MenuScreenState.h"

// The help: the text of "help.dat" from the data folder as a scrolling list of wrapped lines;
// a missing file is reported in the message box, whose OK leaves as the back button does.
class CInterfaceHelpState : public CMenuScreenState
{
public:
    CInterfaceHelpState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    // Fills the list from "help.dat"; false when the file cannot be opened.
    bool LoadHelpText();

private:
    bool m_popupOpen = false;
};
