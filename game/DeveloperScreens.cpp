#include "game/DeveloperScreens.h"

#include "core/CoreApplication.h"
#include "core/CoreState.h"
#include "game/DeveloperTable.h"
#include "game/Lexavant2Application.h"
#include "game/RecordingGameInterface.h"

#include <new>

namespace
{
void (*g_tableStart)() = nullptr;

CLexavant2_Application* Application()
{
    return dynamic_cast<CLexavant2_Application*>(g_pApplication);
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
    void Enter(CCoreStateTransition*) override
    {
        if (g_tableStart)
        {
            void (*start)() = g_tableStart;
            g_tableStart = nullptr;
            start();
        }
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
