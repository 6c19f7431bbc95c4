/*
 * Keeps the list of open windows and ties each to an SDL window, a presenter and a hold on the
 * video service. Create builds these and lists the window last; Destroy works the other way,
 * unlisting it first. List lookups take the lock, since other threads may ask. Positions are
 * stored relative to the first display's origin and shifted when handed to SDL.
 */
#include "plat/PlatWindow.h"

#include "plat/PlatAnsiText.h"
#include "plat/PlatInput.h"
#include "plat/PlatMessageQueue.h"
#include "plat/PlatPresenter.h"
#include "plat/PlatVideo.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace
{
// Windows may be asked about from any thread (a post checks its window).
std::mutex s_windowsLock;
// In order of creation, so the front is the oldest; guarded by s_windowsLock.
std::vector<CPlatWindow*> s_windows;
CPlatPoint s_cursor;
bool s_cursorShown = true;

SDL_Window* Native(void* window)
{
    return static_cast<SDL_Window*>(window);
}

CPlatPoint DesktopOrigin()
{
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0)
        return {};
    return {bounds.x, bounds.y};
}
} // namespace

CPlatWindow* CPlatWindow::Create(const char* title, int32_t x, int32_t y, int32_t width,
                                 int32_t height, uint32_t style, PlatWindowProcedure procedure)
{
    // Video is acquired last in the test, so refused arguments leave no hold to give back.
    if (!procedure || width <= 0 || height <= 0 || !PlatAcquireVideo())
        return nullptr;
    auto* window = new (std::nothrow) CPlatWindow;
    if (!window)
    {
        PlatReleaseVideo();
        return nullptr;
    }
    window->m_x = x;
    window->m_y = y;
    window->m_width = width;
    window->m_height = height;
    window->m_procedure = procedure;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (style & PLAT_WS_POPUP)
        flags |= SDL_WINDOW_BORDERLESS;
    const CPlatPoint origin = DesktopOrigin();
    window->m_native = SDL_CreateWindow(PlatAnsiToUtf8(title).c_str(), origin.x + x, origin.y + y,
                                        width, height, flags);
    if (!window->m_native)
    {
        // The destructor gives the video hold back, so no separate release is needed here.
        delete window;
        return nullptr;
    }
    window->m_windowId = SDL_GetWindowID(Native(window->m_native));
    // If this allocation fails the window still opens without a presenter, hence the null tests in
    // Move and PlaceNative.
    window->m_presenter.reset(new (std::nothrow) CPlatPresenter(window));
    if (window->m_presenter)
        window->m_presenter->Open();
    PlatClaimMessageQueue();
    PlatSetEventPump(PlatPumpEvents);
    std::lock_guard hold(s_windowsLock);
    if (s_windows.empty())
        PlatForgetHeldInput();
    s_windows.push_back(window);
    return window;
}

void CPlatWindow::Destroy(CPlatWindow* window)
{
    {
        // Unlisted first, so PlatIsWindow denies the window before its queued messages are
        // discarded and its memory is freed. A handle not in the list, such as one already
        // destroyed, is ignored.
        std::lock_guard hold(s_windowsLock);
        auto it = std::find(s_windows.begin(), s_windows.end(), window);
        if (it == s_windows.end())
            return;
        s_windows.erase(it);
    }
    PlatDiscardWindowMessages(window);
    delete window;
}

CPlatWindow::~CPlatWindow()
{
    // The presenter goes while the SDL window still exists, and the video hold last, since
    // destroying a window needs the subsystem.
    m_presenter.reset();
    if (m_native)
        SDL_DestroyWindow(Native(m_native));
    PlatReleaseVideo();
}

void CPlatWindow::Show()
{
    SDL_ShowWindow(Native(m_native));
    m_visible = true;
}

void CPlatWindow::Hide()
{
    SDL_HideWindow(Native(m_native));
    m_visible = false;
}

void CPlatWindow::Focus()
{
    SDL_RaiseWindow(Native(m_native));
}

void CPlatWindow::PlaceNative()
{
    if (m_presenter && m_presenter->IsFullScreen())
        return;
    const CPlatPoint origin = DesktopOrigin();
    SDL_SetWindowPosition(Native(m_native), origin.x + m_x, origin.y + m_y);
}

void CPlatWindow::Move(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A zero or negative side counts as a change too, but the old size is then kept; the position
    // is taken regardless.
    const bool resized = width != m_width || height != m_height;
    m_x = x;
    m_y = y;
    if (width > 0 && height > 0)
    {
        m_width = width;
        m_height = height;
    }
    if (resized && !(m_presenter && m_presenter->IsFullScreen()))
        SDL_SetWindowSize(Native(m_native), m_width, m_height);
    PlaceNative();
    if (resized && m_presenter)
        m_presenter->Open();
}

bool PlatIsWindow(PlatWindowHandle window)
{
    if (!window)
        return false;
    std::lock_guard hold(s_windowsLock);
    return std::find(s_windows.begin(), s_windows.end(), window) != s_windows.end();
}

PlatWindowHandle PlatWindowFromId(uint32_t windowId)
{
    std::lock_guard hold(s_windowsLock);
    for (CPlatWindow* window : s_windows)
        if (window->GetWindowId() == windowId)
            return window;
    return nullptr;
}

PlatWindowHandle PlatFirstWindow()
{
    std::lock_guard hold(s_windowsLock);
    return s_windows.empty() ? nullptr : s_windows.front();
}

CPlatPoint PlatCursorPosition()
{
    return s_cursor;
}

void PlatNoteCursor(PlatWindowHandle window, int32_t clientX, int32_t clientY)
{
    const CPlatRect client = window ? window->GetClientRect() : CPlatRect();
    // With the client area at (100, 50), a pointer at (5, 7) inside it is kept as (105, 57).
    s_cursor = {client.left + clientX, client.top + clientY};
}

void PlatShowCursor(bool show)
{
    s_cursorShown = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool PlatIsCursorShown()
{
    return s_cursorShown;
}
