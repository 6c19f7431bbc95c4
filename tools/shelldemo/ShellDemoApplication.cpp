/*
 * Runs the demonstration on top of the engine's application: it builds the scene, starts the state
 * machine, and on each tick feeds scripted input before the engine's own work.
 */
#include "tools/shelldemo/ShellDemoApplication.h"

#include "core/CoreScreen.h"
#include "tools/shelldemo/ShellDemoStates.h"

#include "plat/PlatClock.h"
#include "plat/PlatWindow.h"

bool CShellDemoApplication::Initialize(const CCoreAppInitRecord* record,
                                       CoreInstanceHandle instance, int32_t showCommand,
                                       CoreWindowHandle* outWindow)
{
    if (!CCoreApplication::Initialize(record, instance, showCommand, outWindow))
        return false;
    m_startTime = PlatTickCount();
    // Comes after the base class's Initialize, since the scene is built on the screen's pipeline.
    if (!GetScreen() || !m_scene.Build(GetScreen()->GetPipeline()))
    {
        ErrorBox("The demonstration could not build its scene.", __FILE__, __LINE__);
        return false;
    }
    // The scene draws its own pointer.
    PlatShowCursor(false);
    return GetStateMachine() && GetStateMachine()->Start(SHELL_DEMO_SCENE);
}

void CShellDemoApplication::CreateStateMachine()
{
    SetStateMachine(new CShellDemoStateMachine(this));
}

void CShellDemoApplication::SetScript(CPlatInputScript script, uint32_t frameLimit)
{
    m_script = std::move(script);
    m_frameLimit = frameLimit;
}

int32_t CShellDemoApplication::GetTime() const
{
    // Unsigned subtraction keeps the difference right when the tick count wraps past zero.
    return int32_t(PlatTickCount() - m_startTime);
}

void CShellDemoApplication::Tick()
{
    // Played before the count goes up, so the first tick plays frame 0.
    m_script.Play(m_frame);
    CCoreApplication::Tick();
    ++m_frame;
    // With a limit of 3, the third tick raises the count to 3 and asks to quit.
    if (m_frameLimit && m_frame >= m_frameLimit)
        SetQuit(1);
}
