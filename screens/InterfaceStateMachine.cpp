#include "screens/InterfaceStateMachine.h"

#include "core/CoreDebug.h"
#include "game/RecordingGameInterface.h"
#include "screens/AboutState.h"
#include "screens/CreditsState.h"
#include "screens/HelpState.h"
#include "screens/InterfaceStateIds.h"
#include "screens/OpeningMoviesState.h"

#include <new>

namespace
{
CCoreStateMachine* NewInterfaceStateMachine()
{
    return new CInterfaceStateMachine();
}

IGameInterface* NewRecordingGameInterface()
{
    return new (std::nothrow) CRecordingGameInterface();
}
} // namespace

CCoreState* CInterfaceStateMachine::CreateState(int32_t id)
{
    switch (id)
    {
    case INTERFACE_OPENING_MOVIES:
        return new CInterfaceOpeningMoviesState();
    case INTERFACE_CREDITS:
        return new CInterfaceCreditsState();
    case INTERFACE_ABOUT:
        return new CInterfaceAboutState();
    case INTERFACE_HELP:
        return new CInterfaceHelpState();
    default:
        CoreDebugPrint("CInterfaceStateMachine::CreateState Invalid Interface State");
        return nullptr;
    }
}

CCoreState* CInterfaceStateMachine::GetCurrentState()
{
    return CurrentState();
}

CGameScreens InterfaceGameScreens()
{
    CGameScreens screens;
    screens.m_createStateMachine = NewInterfaceStateMachine;
    screens.m_createGameInterface = NewRecordingGameInterface;
    return screens;
}
