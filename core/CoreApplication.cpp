/*
 * Runs the main loop and answers the window's messages. Run repeats Tick and PostFrame until the
 * quit flag is set. Tick takes a message, which can come back through StaticWindowProc to
 * WindowProc, then serves movies, screen and sound, and last lets the state machine act.
 * WindowProc steers the loop through two flags: quit ends it, and suspended skips movies, screen
 * and sound but not the state machine. PostFrame must follow Tick, or the frame's input would be
 * cleared before the state machine ran.
 */
#include "core/CoreApplication.h"

#include "core/CoreDebug.h"
#include "core/CoreScreen.h"
#include "core/CoreStateMachine.h"
#include "core/DrawingPipeline.h"

#include "plat/PlatMessageBox.h"
#include "plat/PlatMessageQueue.h"

CCoreApplication::CCoreApplication()
{
    g_pApplication = this;
}

CCoreApplication::~CCoreApplication()
{
    // Named with its class because a virtual call can no longer reach a derived override here: the
    // derived part is already destroyed.
    CCoreApplication::Shutdown();
    m_keyboard.Reset();
    if (g_pApplication == this)
        g_pApplication = nullptr;
}

CCoreString CCoreApplication::GetRegistryKeyPath()
{
    return m_settings.m_registryKeyPath;
}

intptr_t CCoreApplication::StaticWindowProc(CoreWindowHandle window, uint32_t message,
                                            uintptr_t wParam, intptr_t lParam)
{
    // The global may be null or hold another implementation of the interface. The cast gives null
    // for both, and the message gets default handling.
    if (auto* application = dynamic_cast<CCoreApplication*>(g_pApplication))
        return application->WindowProc(window, message, wParam, lParam);
    return PlatDefWindowProc(window, message, wParam, lParam);
}

void CCoreApplication::ErrorBox(const char* text, const char*, int32_t)
{
    PlatMessageBox(text, "CCoreApplication Error", PLAT_MB_OK);
}

intptr_t CCoreApplication::PumpMessage(uint32_t first, uint32_t last)
{
    CPlatMessage message;
    if (!PlatPeekMessage(&message, nullptr, first, last, PM_REMOVE))
        return 0;
    // Kept because Run returns the last message's wParam. The flag beside it is needed since a
    // return of 0 can mean an empty queue or a handler that answered 0.
    m_message = message;
    m_tookMessage = true;
    PlatTranslateMessage(&message);
    return PlatDispatchMessage(&message);
}

void CCoreApplication::Tick()
{
    PumpMessage(0, 0);
    if (!m_suspended)
    {
        UpdateMovies();
        if (m_pScreen)
            m_pScreen->Render();
        ServeSound();
    }
    if (m_pStateMachine)
        m_pStateMachine->Process();
}

void CCoreApplication::PostFrame()
{
    m_mouse.ClearButtons();
    m_keyboard.ClearLastKey();
}

void CCoreApplication::ServiceSubsystems(uint8_t sound, uint8_t video, uint8_t screen,
                                         uint8_t mouse)
{
    if (m_suspended)
        return;
    if (sound)
        ServeSound();
    if (video)
        UpdateMovies();
    if (screen && m_pScreen)
        m_pScreen->Render();
    if (mouse)
        m_mouse.PumpMouseMove();
}

// A suspended program counts as idle, so Run can wait between frames in the background. Without a
// pipeline there is no render count to judge by, so that counts as idle too.
bool CCoreApplication::FrameWasIdle()
{
    if (m_suspended)
        return true;
    CDrawingPipeline* pipeline = m_pScreen ? m_pScreen->GetPipeline() : nullptr;
    return !pipeline || (pipeline->GetLastRenderCount() == 0 && !pipeline->HasPendingChanges());
}

int32_t CCoreApplication::Run()
{
    while (!m_quit)
    {
        m_tookMessage = false;
        Tick();
        PostFrame();
        // A frame with nothing to do waits a moment for input rather than spin a core; a
        // posted message ends the wait at once.
        if (!m_quit && !m_tookMessage && FrameWasIdle())
            PlatWaitMessage(1);
    }
    return int32_t(m_message.wParam);
}

void CCoreApplication::CreateStateMachine()
{
    ErrorBox("CCoreApplication::This Should be overloaded in the sub class to customize the state "
             "machine",
             __FILE__, __LINE__);
}

intptr_t CCoreApplication::WindowProc(CoreWindowHandle window, uint32_t message, uintptr_t wParam,
                                      intptr_t lParam)
{
    // The first of the three to return nonzero consumes the message, and the switch below does not
    // see it.
    if (m_mouse.HandleMessage(message, wParam, lParam) ||
        m_keyboard.HandleMessage(message, wParam, lParam) ||
        NotifyCDAudio(window, message, wParam, lParam))
        return 0;
    switch (message)
    {
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUIT:
        // Only the flag is set; Run leaves after finishing the current frame.
        m_quit = 1;
        return 0;
    case WM_MOVE:
        if (m_pScreen)
            m_pScreen->UpdateWindowRect();
        return 0;
    case WM_ACTIVATE:
        if (wParam == WA_ACTIVE)
            CoreDebugPrint("WA_ACTIVE");
        else if (wParam == WA_CLICKACTIVE)
            CoreDebugPrint("WA_CLICKACTIVE");
        else if (wParam == WA_INACTIVE)
            CoreDebugPrint("WA_INACTIVE");
        return 0;
    case WM_PAINT:
    case WM_SYSCOLORCHANGE:
    case WM_PALETTEISCHANGING:
    case WM_PALETTECHANGED:
        // The picture is the presenter's to show again; painting only validates the window.
        return 0;
    case WM_ACTIVATEAPP:
    {
        m_suspended = wParam == 0 ? 1 : 0;
        CDrawingPipeline* pipeline = m_pScreen ? m_pScreen->GetPipeline() : nullptr;
        if (pipeline && m_pScreen->UsesPipeline())
            pipeline->SetEnabled(m_suspended ? 0 : 1);
        if (m_suspended)
            CoreDebugPrint("Application Suspended");
        else
        {
            CoreDebugPrint("Application Resumed");
            if (m_pScreen)
                m_pScreen->RestoreSurfaces();
        }
        return 0;
    }
    case WM_DISPLAYCHANGE:
        CoreDebugPrint("WM_DISPLAYCHANGE");
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam internally, so they are masked off before
        // comparing. An lParam of 2 means the display is being switched off. The pipeline's
        // enabled state is not changed here, unlike on WM_ACTIVATEAPP.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE ||
            ((wParam & 0xFFF0) == SC_MONITORPOWER && lParam == 2))
            m_suspended = 1;
        return PlatDefWindowProc(window, message, wParam, lParam);
    default:
        return PlatDefWindowProc(window, message, wParam, lParam);
    }
}
