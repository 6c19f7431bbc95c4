#include "game/DeveloperScreens.h"

#include "core/CoreApplication.h"
#include "core/CoreState.h"
#include "game/DeveloperTable.h"
#include "game/Lexavant2Application.h"
#include "game/OrvexCharacter.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlaySurface.h"
#include "game/PlaySurfaceFiles.h"
#include "game/RecordingGameInterface.h"
#include "game/SongPlayer.h"

#include <new>

namespace
{
void (*g_tableStart)() = nullptr;

CLexavant2_Application* Application()
{
    return dynamic_cast<CLexavant2_Application*>(g_pApplication);
}

// As the game screen does on entering: the character in its corner, unless the game is a
// network game or the option is off. The display options screen gives the option its default
// (on) when it is missing; while that screen does not exist, the table does.
void ShowCharacter(CLexavant2_Application& application)
{
    COrvexCharacter* character = application.GetCharacter();
    const COrvexHandlerContext* context = application.GetPlaySurface().m_handlers;
    if (!character || !context)
        return;
    ReadOptionBool(context->m_registryKeyPath, "OrvexCharacter", true);
    const COrvexGameEventHandler* game = application.GetGameHandler();
    character->SetCharacterEnabled(true, game && game->GetGameType() == kGameTypeNetwork);
}

class CDeveloperOpeningState : public CCoreState
{
public:
    CDeveloperOpeningState() : CCoreState(kOpeningMoviesState) {}
    void Enter(CCoreStateTransition*) override {}
    void Process(CCoreStateMachine* machine) override
    {
        if (CLexavant2_Application* application = Application())
            application->CreateGameObjects();
        machine->RequestTransition(kGameScreenState, CORE_TRANSITION_CHANGE);
    }
    void Exit(CCoreStateMachine*) override {}
};

class CDeveloperTableState : public CCoreState
{
public:
    CDeveloperTableState() : CCoreState(kGameScreenState) {}
    void Enter(CCoreStateTransition* transition) override
    {
        if (g_tableStart)
        {
            void (*start)() = g_tableStart;
            g_tableStart = nullptr;
            start();
        }
        CLexavant2_Application* application = Application();
        if (!application)
            return;
        ShowCharacter(*application);
        // Coming from the opening, where the main menu would start the music, the table does.
        if (transition && transition->m_previousStateId == kOpeningMoviesState &&
            application->GetSongPlayer())
            application->GetSongPlayer()->Play();
    }
    void Process(CCoreStateMachine*) override
    {
        CLexavant2_Application* application = Application();
        if (!application)
            return;
        if (application->GetKeyboard().GetLastScanCode() == 1)
            application->SetQuit(1);
        m_table.Draw(*application);
    }
    void Exit(CCoreStateMachine*) override {}

private:
    CDeveloperTable m_table;
};

// The network lobby's place: a machine waits here for the host's start of the game.
class CDeveloperLobbyState : public CCoreState
{
public:
    CDeveloperLobbyState() : CCoreState(kNetworkLobbyState) {}
    void Enter(CCoreStateTransition*) override {}
    void Process(CCoreStateMachine*) override {}
    void Exit(CCoreStateMachine*) override {}
};

CCoreStateMachine* NewDeveloperStateMachine()
{
    return new CDeveloperStateMachine();
}

IGameInterface* NewRecordingGameInterface()
{
    return new (std::nothrow) CRecordingGameInterface();
}
} // namespace

CCoreState* CDeveloperStateMachine::CreateState(int32_t id)
{
    if (id == kOpeningMoviesState)
        return new CDeveloperOpeningState();
    if (id == kGameScreenState)
        return new CDeveloperTableState();
    if (id == kNetworkLobbyState)
        return new CDeveloperLobbyState();
    return nullptr;
}

CGameScreens DeveloperGameScreens()
{
    CGameScreens screens;
    screens.m_createStateMachine = NewDeveloperStateMachine;
    screens.m_createGameInterface = NewRecordingGameInterface;
    return screens;
}

void SetDeveloperTableStart(void (*start)())
{
    g_tableStart = start;
}
