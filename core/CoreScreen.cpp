/*
 * Keeps the requested display mode, makes the drawing pipeline and passes rendering and
 * invalidation on to it. SetMode has to run before Init, since Init reads the pipeline flag and
 * the window size stored there. The primary and back surfaces come from a derived screen, but
 * their pointers live here and are freed here too.
 */
#include "core/CoreScreen.h"

#include "core/CoreApplicationServices.h"
#include "core/CoreDebug.h"
#include "core/CoreDirectDraw.h"
#include "core/CoreSurface.h"
#include "core/DrawingPipeline.h"

#include "plat/PlatMessageBox.h"
#include "plat/PlatWindow.h"

CCoreScreen* g_pScreen = nullptr;

CCoreScreen::~CCoreScreen()
{
    delete m_pPipeline;
    delete m_pPrimary;
    delete m_pBack;
    if (g_pScreen == this)
        g_pScreen = nullptr;
}

void CCoreScreen::SetMode(uint32_t displayWidth, uint32_t displayHeight, uint32_t width,
                          uint32_t height, uint32_t mode)
{
    m_displayWidth = displayWidth;
    m_displayHeight = displayHeight;
    m_width = width;
    m_height = height;
    // A mode of 0x01010010 gives a bit depth of 16, full screen 1 and pipeline 1; the uint8_t cast
    // cuts the pipeline bits off the full-screen value.
    m_bitDepth = mode & 0xFFFF;
    m_fullScreen = uint8_t(mode >> 16);
    m_usePipeline = uint8_t(mode >> 24);
}

bool CCoreScreen::CreateAppWindow(const CCoreWindowParams* params)
{
    return m_window.Create(params) == 0;
}

// The sizes are subtracted as signed numbers, so an 800-wide desktop with a 1024-wide window gives
// x = -112 instead of a wrapped value.
void CCoreScreen::CentredPosition(int32_t* x, int32_t* y) const
{
    uint32_t desktopWidth = 0;
    uint32_t desktopHeight = 0;
    CoreGetDesktopSize(&desktopWidth, &desktopHeight);
    *x = (int32_t(desktopWidth) - int32_t(m_width)) / 2;
    *y = (int32_t(desktopHeight) - int32_t(m_height)) / 2;
}

int32_t CCoreScreen::Init()
{
    if (!m_usePipeline || m_pPipeline)
        return 0;
    m_pPipeline = new CDrawingPipeline;
    if (m_pPipeline)
    {
        // A window centred on the desktop receives the composed picture at its own place.
        int32_t x;
        int32_t y;
        CentredPosition(&x, &y);
        m_pPipeline->Init(x, y, this);
    }
    return 0;
}

void CCoreScreen::Render()
{
    if (!g_pApplication || g_pApplication->IsSuspended() || !m_pPipeline)
        return;
    m_pPipeline->Render();
    // The display keeps what reached the primary surface; the window shows it now.
    if (g_pDirectDraw)
        g_pDirectDraw->Present();
}

void CCoreScreen::Shutdown()
{
    // Each pointer is cleared once deleted, so a second Shutdown or the destructor finds nothing
    // left to free.
    delete m_pPipeline;
    m_pPipeline = nullptr;
    delete m_pPrimary;
    m_pPrimary = nullptr;
    delete m_pBack;
    m_pBack = nullptr;
}

void CCoreScreen::UpdateWindowRect()
{
    // Without a live window the last known rectangle stays in place.
    if (PlatIsWindow(m_window.GetHandle()))
        m_windowRect = m_window.GetHandle()->GetClientRect();
}

void CCoreScreen::InvalidateAll()
{
    if (m_pPipeline)
        m_pPipeline->InvalidateAll();
}

void CCoreScreen::RestoreSurfaces()
{
    InvalidateAll();
}

int32_t CCoreScreen::InitFailText(CCoreScreen* screen, int32_t code, const char* text)
{
    CoreDebugPrint2(text, "CCoreScreen::InitFail");
    if (screen)
        screen->m_window.DestroyWindow();
    PlatMessageBox(text, "CCoreScreen::InitFail", PLAT_MB_OK);
    return code;
}
