/*
 * Turns a released menu item into a screen change by looking its id up in a table. Enter shows the
 * menu and sets up the one item that depends on a current player; Process then acts on one item at
 * a time.
 */
#include "screens/OptionsMainState.h"

#include "core/CoreStateMachine.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "guisys/GuiSysAttributes.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kPlayerOptionsItem = 4;
constexpr int16_t kBackItem = 8;

// The screen each item opens, by item id; the back item pops instead.
constexpr int32_t kItemScreens[] = {
    -1,
    INTERFACE_AUDIO_OPTIONS,
    INTERFACE_DISPLAY_OPTIONS,
    INTERFACE_CREDITS,
    INTERFACE_PLAYER_OPTIONS,
    INTERFACE_PREFERENCES,
    INTERFACE_PLAYER_DB,
    INTERFACE_ABOUT,
    -1,
    INTERFACE_CUSTOM_DICTIONARY,
};
// The highest valid index, 9 for the ten entries; it grows with the table.
constexpr int16_t kLastItem = int16_t(sizeof kItemScreens / sizeof kItemScreens[0] - 1);

bool HasCurrentPlayer()
{
    CLexavant2_Application* application = ScreenApplication();
    COrvexGameEventHandler* handler = application ? application->GetGameHandler() : nullptr;
    // An index of -1 means that no player is current.
    return handler && handler->GetCurrentPlayer() != -1;
}
} // namespace

CInterfaceOptionsMainState::CInterfaceOptionsMainState()
    : CMenuScreenState(INTERFACE_OPTIONS_MAIN, "OptionsMain.mnu")
{
}

void CInterfaceOptionsMainState::Enter(CCoreStateTransition*)
{
    ShowScreenMenu();
    // The player options item gets 1 in its attribute 0 only with a current player, and 0 also
    // when there is no handler.
    SetMenuAttribute(2, kPlayerOptionsItem, 0, HasCurrentPlayer() ? 1 : 0);
    ProcessMenus();
}

void CInterfaceOptionsMainState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    const int16_t item = ReleasedOwnItem();
    // Keeps the table index in range; 0 is no release.
    if (item < 1 || item > kLastItem)
        return;
    PlayScreenSound("PopupButton");
    if (item == kBackItem)
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
    else
        machine->RequestTransition(kItemScreens[item], CORE_TRANSITION_PUSH);
    ForgetItem();
}

void CInterfaceOptionsMainState::Exit(CCoreStateMachine* machine)
{
    CloseStateMenu(machine);
}
