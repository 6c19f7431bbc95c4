/*
 * Puts the current player's two stored flags into check boxes and writes them back when the screen
 * is left with OK. Enter fills the boxes, Process toggles them on the screen, and Exit reads them
 * again to get the values to store. Process leaves its verdict in m_saveOnExit for Exit, and the
 * player id taken on entry is the one written to.
 */
#include "screens/PlayerOptionsState.h"

#include "core/CoreDebug.h"
#include "core/CoreStateMachine.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "guisys/GuiSysItemCalls.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenServices.h"

namespace
{
constexpr int16_t kMenu = 2;
constexpr int16_t kNameItem = 1;
constexpr int16_t kAutomaticDrawItem = 2;
constexpr int16_t kCommonHintsItem = 3;
constexpr int16_t kCancelItem = 4;
constexpr int16_t kOkItem = 5;
// The login screen's network-game mode, which it reads back from the pop.
constexpr int32_t kNetworkMode = 2;

CPlayerDatabase* Players()
{
    CLexavant2_Application* application = ScreenApplication();
    return application ? application->GetPlayerDatabase() : nullptr;
}
} // namespace

CInterfacePlayerOptionsState::CInterfacePlayerOptionsState()
    : CMenuScreenState(INTERFACE_PLAYER_OPTIONS, "PlayerOptions.mnu")
{
}

void CInterfacePlayerOptionsState::Enter(CCoreStateTransition* record)
{
    ShowScreenMenu();
    // Leaving by any way other than OK must store nothing, even after an earlier visit that ended
    // with OK.
    m_saveOnExit = false;
    const COrvexGameEventHandler* game = ScreenGameHandler();
    m_playerId = game ? game->GetCurrentUser() : -1;
    int32_t parameter = 0;
    m_fromNetworkMode = ReadScreenParameter(record, &parameter) && parameter == kNetworkMode;
    CPlayerDatabase* players = Players();
    char name[64] = {};
    if (players)
        players->GetName(m_playerId, name, sizeof name);
    SetMenuItemText(kMenu, kNameItem, name);
    SetItemValueFlag(kMenu, kAutomaticDrawItem, players && players->GetFlagA(m_playerId));
    // Without a database the automatic draw box starts clear and the common hints box starts set.
    SetItemValueFlag(kMenu, kCommonHintsItem, !players || players->GetFlagB(m_playerId));
    ProcessMenus();
}

void CInterfacePlayerOptionsState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    const int16_t item = ReleasedOwnItem();
    // The name item, 1, passes this test too: it gets the sound and is forgotten, with no other
    // effect.
    if (item < kNameItem || item > kOkItem)
        return;
    PlayScreenSound("PopupButton");
    if (item == kAutomaticDrawItem || item == kCommonHintsItem)
        ToggleItemValue(kMenu, item);
    else if (item == kCancelItem || item == kOkItem)
    {
        m_saveOnExit = item == kOkItem;
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
        machine->SetTransitionUserData(m_fromNetworkMode ? kNetworkMode : 0);
    }
    ForgetItem();
}

void CInterfacePlayerOptionsState::Exit(CCoreStateMachine* machine)
{
    CPlayerDatabase* players = Players();
    if (m_saveOnExit && players)
    {
        // A failed write keeps the flags in memory; the player is not told.
        const bool savedA =
            players->SetFlagA(m_playerId, IsItemValueSet(kMenu, kAutomaticDrawItem));
        // Stored in its own statement, so that a failure of the first flag does not keep the
        // second from being written.
        const bool savedB = players->SetFlagB(m_playerId, IsItemValueSet(kMenu, kCommonHintsItem));
        if (!savedA || !savedB)
            CoreDebugPrint("CInterfacePlayerOptionsState::Exit Could not save the player flags");
    }
    CloseStateMenu(machine);
}
