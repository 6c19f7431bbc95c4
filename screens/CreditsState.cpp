/*
 * Shows a text file in a menu item and pops the screen on the back button or Escape.
 */
#include "screens/CreditsState.h"

#include "core/CoreFilePaths.h"
#include "core/CoreStateMachine.h"
#include "guisys/GuiSysItemCalls.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenTextFile.h"

#include <string>

namespace
{
constexpr int16_t kTextItem = 1;
constexpr int16_t kBackItem = 2;
} // namespace

CInterfaceCreditsState::CInterfaceCreditsState()
    : CMenuScreenState(INTERFACE_CREDITS, "Credits.mnu")
{
}

void CInterfaceCreditsState::Enter(CCoreStateTransition*)
{
    ShowScreenMenu();
    // The buffer goes in with the bare name and then serves as the path to read, so it has the
    // full path size.
    char path[CORE_MAX_PATH] = "Credits.txt";
    std::string text;
    // Without the file the item keeps the menu file's own text.
    if (FindDataFile(path, CORE_FOLDER_DATA) && ReadScreenTextFile(path, &text))
        SetMenuItemText(2, kTextItem, text.c_str());
    ProcessMenus();
}

void CInterfaceCreditsState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    const int16_t item = ReleasedOwnItem();
    // Escape is tested apart from the item, since it leaves without any item released.
    if (item == kBackItem || EscapeWentDown())
    {
        PlayScreenSound("PopupButton");
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
    }
    // Other items are forgotten too, so that a release is not seen again on the next pass.
    if (item != 0)
        ForgetItem();
}

void CInterfaceCreditsState::Exit(CCoreStateMachine* machine)
{
    CloseStateMenu(machine);
}
