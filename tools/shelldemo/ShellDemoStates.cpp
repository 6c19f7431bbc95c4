/*
 * Runs one pass of the demo for whichever state is current, reading mouse and keyboard from the
 * application and passing the results to its scene. The scene state animates, places tiles and
 * edits the typed line; F1 pushes the help state, which shows the panel on entry, hides it on exit
 * and pops itself. Both states empty the character queue, while single keys such as Escape are
 * read separately as virtual keys. The states hold only a pointer to the application, so the typed
 * text survives a visit to the help.
 */
#include "tools/shelldemo/ShellDemoStates.h"

#include "core/CoreKeyboard.h"
#include "core/CoreMouse.h"
#include "tools/shelldemo/ShellDemoApplication.h"

#include "plat/PlatMessages.h"

#include <cstdio>

namespace
{
// The limit counts the typed characters alone; the prompt and cursor that SetTypedText adds come
// on top.
constexpr size_t kLongestLine = 50;

void ShowStatus(CShellDemoApplication* application)
{
    CCoreMouse& mouse = application->GetMouse();
    const CCoreKeyboard& keyboard = application->GetKeyboard();
    char text[96];
    // snprintf cuts the text to the buffer. Key codes are in hexadecimal, so Escape shows as KEY
    // 1B.
    std::snprintf(text, sizeof text, "POINTER %d,%d   KEY %02X SCAN %02X", mouse.GetX(),
                  mouse.GetY(), keyboard.GetLastVirtualKey(), keyboard.GetLastScanCode());
    application->GetScene().SetStatus(text);
}

// The pointer follows the mouse on every screen.
void FollowMouse(CShellDemoApplication* application)
{
    CCoreMouse& mouse = application->GetMouse();
    if (mouse.GetFlag(CCoreMouse::MOVED))
        application->GetScene().MovePointer(mouse.GetX(), mouse.GetY());
}
} // namespace

void CShellDemoSceneState::Enter(CCoreStateTransition*) {}

void CShellDemoSceneState::Process(CCoreStateMachine* machine)
{
    CShellDemoApplication* app = m_application;
    CShellDemoScene& scene = app->GetScene();
    CCoreMouse& mouse = app->GetMouse();
    CCoreKeyboard& keyboard = app->GetKeyboard();
    // The time is read once, so the ball, the running ripple and a ripple started by this click
    // share the same moment.
    const int32_t time = app->GetTime();
    scene.MoveBall(time);
    scene.UpdateRipple(time);
    FollowMouse(app);
    if (mouse.GetFlag(CCoreMouse::LEFT_DOWN))
        scene.PlaceTile(mouse.GetX(), mouse.GetY(), time);

    std::string& typed = app->GetTypedText();
    bool changed = false;
    // Several characters can be waiting in one pass; zero marks the end of the queue.
    for (uint8_t c = keyboard.GetChar(); c; c = keyboard.GetChar())
    {
        // A backspace on an empty line fails this test and the next one too, as 0x08 is below
        // 0x20, so it does nothing.
        if (c == 0x08 && !typed.empty())
        {
            typed.pop_back();
            changed = true;
        }
        else if (c >= 0x20 && typed.size() < kLongestLine)
        {
            typed += char(c);
            changed = true;
        }
    }
    // The line is redrawn once per pass, however many characters arrived.
    if (changed)
        scene.SetTypedText(typed);

    // The key is kept in a local so that the status test and the choices below act on the same
    // value.
    const uint8_t key = keyboard.GetLastVirtualKey();
    if (mouse.GetFlag(CCoreMouse::MOVED) || key)
        ShowStatus(app);
    if (key == VK_ESCAPE)
        app->SetQuit(1);
    else if (key == VK_F1)
        machine->RequestTransition(SHELL_DEMO_HELP, CORE_TRANSITION_PUSH);
    else if (key == VK_F11)
        app->SetFullScreen(app->GetSettings().m_fullScreen ? 0 : 1);
}

void CShellDemoSceneState::Exit(CCoreStateMachine*) {}

void CShellDemoHelpState::Enter(CCoreStateTransition*)
{
    m_application->GetScene().ShowHelp(true);
}

void CShellDemoHelpState::Process(CCoreStateMachine* machine)
{
    // The help has to move the pointer itself, since the scene state's Process is what does it
    // otherwise.
    FollowMouse(m_application);
    CCoreKeyboard& keyboard = m_application->GetKeyboard();
    // What is typed over the help does not reach the line.
    while (keyboard.GetChar())
    {
    }
    const uint8_t key = keyboard.GetLastVirtualKey();
    // A pop needs no target, so -1 is passed, which is none of this machine's state ids.
    if (key == VK_ESCAPE || key == VK_F1)
        machine->RequestTransition(-1, CORE_TRANSITION_POP);
}

void CShellDemoHelpState::Exit(CCoreStateMachine*)
{
    m_application->GetScene().ShowHelp(false);
}

CCoreState* CShellDemoStateMachine::CreateState(int32_t id)
{
    // Each call makes a new object and keeps no pointer to it, so its lifetime is up to the
    // caller. An unknown id gives null.
    switch (id)
    {
    case SHELL_DEMO_SCENE:
        return new CShellDemoSceneState(m_application);
    case SHELL_DEMO_HELP:
        return new CShellDemoHelpState(m_application);
    default:
        return nullptr;
    }
}
