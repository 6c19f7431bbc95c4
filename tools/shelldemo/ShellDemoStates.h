#pragma once

#include "core/CoreState.h"
#include "core/CoreStateMachine.h"

class CShellDemoApplication;

enum EShellDemoState : int32_t
{
    SHELL_DEMO_SCENE = 0,
    SHELL_DEMO_HELP = 1,
};

// The scene: the ball moves, the pointer follows the mouse, clicks put tiles, typing fills the
// line; F1 opens the help over it and Escape ends the program.
class CShellDemoSceneState : public CCoreState
{
public:
    explicit CShellDemoSceneState(CShellDemoApplication* application)
        : CCoreState(SHELL_DEMO_SCENE), m_application(application)
    {
    }
    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

private:
    CShellDemoApplication* m_application;
};

// The help panel over the scene, which stands still meanwhile; Escape or F1 closes it.
class CShellDemoHelpState : public CCoreState
{
public:
    explicit CShellDemoHelpState(CShellDemoApplication* application)
        : CCoreState(SHELL_DEMO_HELP), m_application(application)
    {
    }
    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

private:
    CShellDemoApplication* m_application;
};

class CShellDemoStateMachine : public CCoreStateMachine
{
public:
    explicit CShellDemoStateMachine(CShellDemoApplication* application) : m_application(application)
    {
    }
    CCoreState* CreateState(int32_t id) override;

private:
    CShellDemoApplication* m_application;
};
