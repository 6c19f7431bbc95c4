/*
 * Turns a numeric screen id into a newly made screen object and bundles the functions that make
 * the state machine and the in-game interface. The bundle holds function pointers, so building it
 * creates neither object; whoever receives it decides when to call them. Once the machine exists,
 * CreateState picks the screen for an id and remembers the id it was asked for.
 */
#include "screens/InterfaceStateMachine.h"

#include "core/CoreDebug.h"
#include "screens/AboutState.h"
#include "screens/AddOrvexState.h"
#include "screens/AudioOptionsState.h"
#include "screens/ChooseSchoolState.h"
#include "screens/CreditsState.h"
#include "screens/CustomDictionaryState.h"
#include "screens/DisplayOptionsState.h"
#include "screens/GameInterface.h"
#include "screens/GameScreenState.h"
#include "screens/HelpState.h"
#include "screens/InterfaceStateIds.h"
#include "screens/LoadGameState.h"
#include "screens/LoginState.h"
#include "screens/MainMenuState.h"
#include "screens/ModemAnswerState.h"
#include "screens/ModemDialState.h"
#include "screens/NetworkConnectionState.h"
#include "screens/NetworkHostState.h"
#include "screens/NetworkJoinIpxState.h"
#include "screens/NetworkJoinState.h"
#include "screens/NetworkLobbyState.h"
#include "screens/NewGameState.h"
#include "screens/OpeningMoviesState.h"
#include "screens/OptionsMainState.h"
#include "screens/PlayerDBState.h"
#include "screens/PlayerOptionsState.h"
#include "screens/PreferencesState.h"
#include "screens/SaveGameState.h"
#include "screens/SchoolState.h"

#include <new>

namespace
{
// Matches the plain function pointer in CGameScreens, which a constructor cannot be assigned to.
// This new reports a lack of memory by throwing, not by returning null.
CCoreStateMachine* NewInterfaceStateMachine()
{
    return new CInterfaceStateMachine();
}

// Uses the non-throwing new, so the result is null when memory runs out and a caller has to test
// for it.
IGameInterface* NewGameInterface()
{
    return new (std::nothrow) CGameInterface();
}
} // namespace

// For ids handled with new, two requests for the same id give two separate objects, so members of
// an earlier screen do not carry over. The machine keeps only the id here, not the pointer; the
// new screen passes to the caller. A new screen needs its own case as well as its id, or it ends
// in the default branch.
CCoreState* CInterfaceStateMachine::CreateState(int32_t id)
{
    // Stored before the switch so that an id ending in the default branch is recorded as well.
    m_lastStateAsked = id;
    switch (id)
    {
    case INTERFACE_GAME:
        return new CInterfaceGameState();
    case INTERFACE_MAIN_MENU:
        return new CInterfaceMainMenuState();
    case INTERFACE_LOGIN:
        return new CInterfaceLoginState();
    case INTERFACE_NEW_GAME:
        return new CInterfaceNewGameState();
    case INTERFACE_ADD_ORVEX:
        return new CInterfaceAddOrvexState();
    case INTERFACE_OPENING_MOVIES:
        return new CInterfaceOpeningMoviesState();
    case INTERFACE_CREDITS:
        return new CInterfaceCreditsState();
    case INTERFACE_ABOUT:
        return new CInterfaceAboutState();
    case INTERFACE_HELP:
        return new CInterfaceHelpState();
    case INTERFACE_OPTIONS_MAIN:
        return new CInterfaceOptionsMainState();
    case INTERFACE_DISPLAY_OPTIONS:
        return new CInterfaceDisplayOptionsState();
    case INTERFACE_AUDIO_OPTIONS:
        return new CInterfaceAudioOptionsState();
    case INTERFACE_PLAYER_OPTIONS:
        return new CInterfacePlayerOptionsState();
    case INTERFACE_PREFERENCES:
        return new CInterfacePreferencesState();
    case INTERFACE_PLAYER_DB:
        return new CInterfacePlayerDBState();
    case INTERFACE_LOAD_GAME:
        return new CInterfaceLoadGameState();
    case INTERFACE_SAVE_GAME:
        return new CInterfaceSaveGameState();
    case INTERFACE_CUSTOM_DICTIONARY:
        return new CInterfaceCustomDictionaryState();
    case INTERFACE_CHOOSE_SCHOOL:
        return new CInterfaceChooseSchoolState();
    case INTERFACE_SCHOOL:
        return new CInterfaceSchoolState();
    case INTERFACE_NETWORK_CONNECTION:
        return new CNetworkConnectionState();
    case INTERFACE_NETWORK_LOBBY:
        return new CNetworkLobbyState();
    // Both host ids lead to the same class. The named factory functions tell the two variants
    // apart, so these cases do not call new directly as the join cases do.
    case INTERFACE_NETWORK_HOST_IPX:
        return CNetworkHostState::NewIpx();
    case INTERFACE_NETWORK_HOST_TCPIP:
        return CNetworkHostState::NewTcpIp();
    case INTERFACE_NETWORK_JOIN_TCPIP:
        return new CNetworkJoinTcpIpState();
    case INTERFACE_NETWORK_JOIN_IPX:
        return new CNetworkJoinIpxState();
    case INTERFACE_MODEM_ANSWER:
        return new CNetworkModemAnswerState();
    case INTERFACE_MODEM_DIAL:
        return new CNetworkModemDialState();
    // Null tells the caller that no screen was made; the debug message is the only other trace.
    default:
        CoreDebugPrint("CInterfaceStateMachine::CreateState Invalid Interface State");
        return nullptr;
    }
}

// Passes on the base class's own answer and keeps no pointer of its own, so it cannot fall out of
// step with the stack.
CCoreState* CInterfaceStateMachine::GetCurrentState()
{
    return CurrentState();
}

CGameScreens InterfaceGameScreens()
{
    CGameScreens screens;
    // The functions are stored, not called.
    screens.m_createStateMachine = NewInterfaceStateMachine;
    screens.m_createGameInterface = NewGameInterface;
    return screens;
}
