/*
 * Keeps the main window's parameters and handle, and creates, shows, places and closes it through
 * the platform layer. Create either adopts a window passed in or makes one, and m_owned remembers
 * which, so that only a window made here is destroyed here. Position and size are stored as well
 * as applied, since Center works from the stored size.
 */
#include "core/CoreWindow.h"

#include "core/CoreDirectDraw.h"

#include "plat/PlatVideo.h"
#include "plat/PlatWindow.h"

void CoreGetDesktopSize(uint32_t* width, uint32_t* height)
{
    if (g_pDirectDraw)
    {
        const CPlatDisplayMode mode = g_pDirectDraw->CurrentMode();
        *width = mode.width;
        *height = mode.height;
        return;
    }
    PlatDesktopSize(width, height);
}

CCoreWindow::~CCoreWindow()
{
    DestroyWindow();
}

uint32_t CCoreWindow::Create(const CCoreWindowParams* params)
{
    if (!params)
        return 1;
    m_window = params->existingWindow;
    m_x = params->x;
    m_y = params->y;
    m_width = params->width;
    m_height = params->height;
    m_title = params->title;
    m_className = params->className;
    m_procedure = params->procedure;
    m_style = params->style;
    m_instance = params->instance;
    m_iconId = params->iconId;
    m_cursorId = params->cursorId;
    m_menuId = params->menuId;
    m_brush = params->brush;
    // An adopted window is neither moved nor resized to the parameters, and m_owned is not set for
    // it.
    if (m_window)
        return 0;
    // The window class is the window system's business here: its style (no double clicks),
    // arrow cursor and black background are what every window has.
    m_window =
        CPlatWindow::Create(m_title.GetAnsi(), m_x, m_y, m_width, m_height, m_style, m_procedure);
    m_owned = m_window != nullptr;
    return m_window ? 0 : 1;
}

// Clearing both fields makes a second call harmless, such as the destructor's after an explicit
// one. An adopted window is only forgotten.
void CCoreWindow::DestroyWindow()
{
    if (m_owned && m_window)
        CPlatWindow::Destroy(m_window);
    m_owned = false;
    m_window = nullptr;
}

void CCoreWindow::Show()
{
    if (!PlatIsWindow(m_window))
        return;
    m_window->Show();
    m_window->Focus();
}

void CCoreWindow::Hide()
{
    if (PlatIsWindow(m_window))
        m_window->Hide();
}

void CCoreWindow::Center()
{
    uint32_t desktopWidth = 0;
    uint32_t desktopHeight = 0;
    CoreGetDesktopSize(&desktopWidth, &desktopHeight);
    // The casts keep the subtraction signed. A 640 by 480 window on a 1024 by 768 desktop lands at
    // 192, 144; one 1024 wide on an 800 wide desktop gets x = -112 instead of a huge unsigned
    // value.
    SetPosition((int32_t(desktopWidth) - m_width) / 2, (int32_t(desktopHeight) - m_height) / 2,
                m_width, m_height);
}

void CCoreWindow::SetPosition(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    // The stored values change even when there is no window to move.
    if (PlatIsWindow(m_window))
        m_window->Move(x, y, width, height);
}
