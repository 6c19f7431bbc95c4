/*
 * Hooks the menu system into the engine's shell and runs it in numbered frames. SetScript belongs
 * before the run, because each Tick looks up its own frame number in the script and the snaps.
 * Initialize starts the state machine on the first screen, and a failed snap is remembered for the
 * exit code.
 */
#include "tools/menudemo/MenuDemoApplication.h"

#include "tools/menudemo/MenuDemoStates.h"
#include "tools/shelldemo/ShellDemoPng.h"

#include "plat/PlatPresenter.h"
#include "plat/PlatWindow.h"

#include <cstdio>
#include <utility>

CMenuDemoApplication::CMenuDemoApplication()
{
    SetMenuSystemHook(&m_menuHook);
}

CMenuDemoApplication::~CMenuDemoApplication()
{
    // Shutdown runs while the hook is still installed and m_menuHook still exists; the pointer is
    // cleared before that member is destroyed.
    Shutdown();
    SetMenuSystemHook(nullptr);
}

bool CMenuDemoApplication::Initialize(const CCoreAppInitRecord* record, CoreInstanceHandle instance,
                                      int32_t showCommand, CoreWindowHandle* outWindow)
{
    if (!CCoreApplication::Initialize(record, instance, showCommand, outWindow))
        return false;
    m_window = *outWindow;
    // A missing state machine also makes start-up fail.
    return GetStateMachine() && GetStateMachine()->Start(MENU_DEMO_BUTTONS);
}

void CMenuDemoApplication::CreateStateMachine()
{
    SetStateMachine(new CMenuDemoStateMachine(this));
}

void CMenuDemoApplication::SetScript(CPlatInputScript script, std::map<uint32_t, std::string> snaps,
                                     uint32_t frameLimit, std::string pngFolder)
{
    m_script = std::move(script);
    m_snaps = std::move(snaps);
    m_frameLimit = frameLimit;
    m_pngFolder = std::move(pngFolder);
}

void CMenuDemoApplication::Tick()
{
    m_script.Play(m_frame);
    CCoreApplication::Tick();
    const auto snap = m_snaps.find(m_frame);
    if (snap != m_snaps.end())
        Snap(snap->second);
    // Counted after the snap, so input and snap share one number. With a limit of 3, frames 0, 1
    // and 2 play and the third Tick asks to quit.
    ++m_frame;
    if (m_frameLimit && m_frame >= m_frameLimit)
        SetQuit(1);
}

void CMenuDemoApplication::Snap(const std::string& name)
{
    // Without a folder, snaps are skipped and do not count as failures.
    if (m_pngFolder.empty())
        return;
    // What this frame drew reaches the window with one more render.
    ServiceSubsystems(0, 0, 1, 0);
    const CPlatPresenter* presenter = m_window ? m_window->GetPresenter() : nullptr;
    const std::string path = m_pngFolder + "/" + name + ".png";
    if (presenter && WriteShellDemoPng(path, presenter->GetWidth(), presenter->GetHeight(),
                                       presenter->GetPicture()))
        return;
    // A missing window or presenter ends here too.
    std::fprintf(stderr, "menudemo: could not write %s\n", path.c_str());
    m_snapsWritten = false;
}
