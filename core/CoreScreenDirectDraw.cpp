/*
 * Puts the composed picture on the display, either by flipping a full-screen primary with its
 * attached back buffer or by copying an off-screen back buffer into the window. Init builds the
 * display object, the surfaces and their CCoreDXSurface wrappers, then lets the base class make
 * the pipeline. SetFullScreen runs Init a second time, when the display object and the pipeline
 * survive and only the surfaces are new. The display object and the primary surface are globals
 * that Init fills and Shutdown clears, so both must be treated as shared state.
 */
#include "core/CoreScreenDirectDraw.h"

#include "core/CoreDXSurface.h"
#include "core/CoreDebug.h"
#include "core/CoreDirectDraw.h"
#include "core/DrawingPipeline.h"

#include "plat/PlatVideo.h"

bool g_bHas24BitMode = false;

namespace
{
const char* const kUpdateText =
    "Please update your version of Direct X with the Game CD AND/OR make sure you have the "
    "latest video card drivers. Consult the 'ReadMe' file if you have any questions.";
} // namespace

CCoreScreenDirectDraw::CCoreScreenDirectDraw()
{
    g_pScreen = this;
    // The flag is global and outlives a screen, so a new screen clears what an earlier enumeration
    // found.
    g_bHas24BitMode = false;
}

CCoreScreenDirectDraw::~CCoreScreenDirectDraw()
{
    // The virtual call resolves to this class's Shutdown here. It must run before the base
    // destructor, which knows nothing of the clipper, the raw surfaces or the display object.
    Shutdown();
}

// Looks only at modes of the display size and asks for more until one has the wanted depth. A
// 24-bit mode listed after the match goes unnoticed, which does no harm because Init consults that
// flag only when no match was found.
bool CCoreScreenDirectDraw::EnumDisplayModesCallback(const CPlatDisplayMode& mode, void* context)
{
    auto* screen = static_cast<CCoreScreenDirectDraw*>(context);
    if (mode.width == screen->m_displayWidth && mode.height == screen->m_displayHeight)
    {
        if (mode.bitDepth == 24)
            g_bHas24BitMode = true;
        if (mode.bitDepth == screen->m_bitDepth)
            screen->m_modeFound = 1;
    }
    return !screen->m_modeFound;
}

int32_t CCoreScreenDirectDraw::Init()
{
    UpdateWindowRect();
    // An existing display object means the mode is being switched. Creation and enumeration are
    // then skipped, and the pipeline has to be moved and redrawn further down.
    const bool repeated = g_pDirectDraw != nullptr;
    char text[512];
    int32_t result;
    if (!repeated)
    {
        CPlatDisplay* display = nullptr;
        result = CheckDirectDrawResult(PlatDirectDrawCreate(&display));
        if (result < 0)
            return Fail(result, "DirectDrawCreate FAILED");
        g_pDirectDraw = display;
        result =
            CheckDirectDrawResult(g_pDirectDraw->EnumDisplayModes(EnumDisplayModesCallback, this));
        if (result < 0)
        {
            CoreFormat(text, sizeof text, "EnumDisplayModes FAILED. %s", kUpdateText);
            return Fail(result, text);
        }
        // Falls back from 32 to 24 bits when the display offers only the latter at this size.
        // Marking the mode as found records that the adjusted depth is one the enumeration has
        // seen.
        if (!m_modeFound && g_bHas24BitMode && m_bitDepth == 32)
        {
            m_bitDepth = 24;
            m_modeFound = 1;
        }
    }
    CoreWindowHandle window = m_window.GetHandle();
    if (!g_pPrimarySurface)
    {
        if (!m_fullScreen)
        {
            result = g_pDirectDraw->SetCooperativeLevel(window, PLAT_DISPLAY_NORMAL);
            if (result < 0)
                return Fail(result, "SetCooperativeLevel FAILED");
            result = g_pDirectDraw->CreatePrimarySurface(false, &g_pPrimarySurface);
            if (result < 0)
                return Fail(result, "Primary CreateSurface FAILED");
            CPlatSurfaceDesc desc;
            g_pPrimarySurface->GetSurfaceDesc(&desc);
            // The desktop keeps its own mode when windowed, so the primary surface's description
            // tells whether the window's picture fits on it.
            if (desc.width < m_width || desc.height < m_height)
                return InitFail(this, CORE_SCREEN_DESKTOP_UNSUITABLE,
                                "Display resolution must be at least %d x %d for Windowed mode.",
                                int32_t(m_width), int32_t(m_height));
            // A desktop below 16 bits passes only if it has exactly the requested depth: 8 bits is
            // accepted when 8 was asked for and refused when 16 was. From 16 bits up the depths
            // may differ.
            const uint32_t depth = desc.format.bitDepth & 0xFF;
            if (depth < 16 && depth != m_bitDepth)
                return Fail(CORE_SCREEN_DESKTOP_UNSUITABLE,
                            "You must change your display to at least 16 bit color for Windowed "
                            "mode.");
        }
        else
        {
            result = g_pDirectDraw->SetCooperativeLevel(window, PLAT_DISPLAY_EXCLUSIVE_FULLSCREEN);
            if (result != DD_OK)
            {
                CoreFormat(text, sizeof text, "SetCooperativeLevel FAILED. %s", kUpdateText);
                return Fail(result, text);
            }
            result = g_pDirectDraw->SetDisplayMode(m_width, m_height, m_bitDepth);
            if (result != DD_OK)
            {
                CoreFormat(text, sizeof text, "SetDisplayMode FAILED. %s", kUpdateText);
                return Fail(result, text);
            }
            result = g_pDirectDraw->CreatePrimarySurface(true, &g_pPrimarySurface);
            if (result < 0)
            {
                CoreFormat(text, sizeof text, "CreateSurface FAILED. %s", kUpdateText);
                return Fail(result, text);
            }
        }
    }
    if (!m_fullScreen)
    {
        result = g_pDirectDraw->CreateSurface(m_width, m_height, g_pDirectDraw->DisplayFormat(),
                                              &m_pBackSurface);
        if (result < 0)
            return Fail(result, "Back CreateSurface FAILED");
        result = g_pDirectDraw->CreateClipper(&m_pClipper);
        if (result < 0)
            return Fail(result, "CreateClipper FAILED");
        // The clipper follows the window, so copies to the primary, which covers the whole
        // desktop, stay within the window's visible part.
        result = m_pClipper->SetHWnd(window);
        if (result < 0)
            return Fail(result, "SetHWnd FAILED");
        result = g_pPrimarySurface->SetClipper(m_pClipper);
        if (result < 0)
            return Fail(result, "SetClipper FAILED");
        // After leaving full screen the kept pipeline still has offsets of 0, 0, so it and the
        // window both go to the centred position.
        if (repeated)
        {
            int32_t x;
            int32_t y;
            CentredPosition(&x, &y);
            if (m_pPipeline)
                m_pPipeline->SetOffsets(x, y);
            m_window.SetPosition(x, y, m_window.GetWidth(), m_window.GetHeight());
            // Moving the window tells the screen where it now is.
            UpdateWindowRect();
        }
    }
    else
    {
        // In full screen the back buffer belongs to the primary's flipping chain and is fetched
        // rather than created.
        m_pBackSurface = g_pPrimarySurface->AttachedSurface();
        if (!m_pBackSurface)
            return Fail(PLAT_DISPLAY_INVALID_PARAMS, "GetAttachedSurface FAILED");
        // ReleaseSurfaces releases m_pBackSurface in both modes, so the fetched surface needs a
        // reference of its own to match the one a created surface has.
        m_pBackSurface->AddRef();
        // The picture fills the display from its top left corner, so the centring offsets of
        // windowed mode must go.
        if (repeated && m_pPipeline)
            m_pPipeline->SetOffsets(0, 0);
    }
    auto* primary = new CCoreDXSurface;
    // The member takes the wrapper before Attach is tried, so when Attach fails Shutdown can still
    // free it.
    m_pPrimary = primary;
    if (!primary || !primary->Attach(g_pPrimarySurface, nullptr))
        return Fail(-1, "Failed to create primary surface");
    auto* back = new CCoreDXSurface;
    m_pBack = back;
    if (!back || !back->Attach(m_pBackSurface, nullptr))
        return Fail(-1, "Failed to create back surface");
    m_displayRect = {0, 0, int32_t(back->GetWidth()), int32_t(back->GetHeight())};
    // The pipeline is made last, when the surfaces and the display rectangle it may ask the screen
    // for are in place.
    if (!m_pPipeline)
        CCoreScreen::Init();
    // The new back buffer holds nothing of the old picture: all of it is drawn again.
    else if (repeated)
        InvalidateAll();
    return 0;
}

// Frees everything tied to the current mode but leaves the pipeline and the display object, which
// a mode switch keeps. The wrappers go before the surfaces they are attached to, and the cleared
// pointers let Init build anew and allow a second call.
void CCoreScreenDirectDraw::ReleaseSurfaces()
{
    delete m_pPrimary;
    m_pPrimary = nullptr;
    delete m_pBack;
    m_pBack = nullptr;
    if (m_pClipper)
        m_pClipper->Release();
    m_pClipper = nullptr;
    if (m_pBackSurface)
        m_pBackSurface->Release();
    m_pBackSurface = nullptr;
    if (g_pPrimarySurface)
        g_pPrimarySurface->Release();
    g_pPrimarySurface = nullptr;
}

void CCoreScreenDirectDraw::Shutdown()
{
    // The base class drops the pipeline first, while the surfaces and the display object still
    // exist. The display object goes last, since the surfaces were created from it.
    CCoreScreen::Shutdown();
    ReleaseSurfaces();
    delete g_pDirectDraw;
    g_pDirectDraw = nullptr;
}

void CCoreScreenDirectDraw::RestoreSurfaces()
{
    if (g_pDirectDraw)
        CheckDirectDrawResult(g_pDirectDraw->RestoreAllSurfaces());
    // Restored surfaces do not get their old contents back, so the whole picture has to be drawn
    // again.
    InvalidateAll();
}

void CCoreScreenDirectDraw::CopyBackToWindow()
{
    if (!g_pPrimarySurface || !m_pBackSurface)
        return;
    // The source is measured from the back buffer's corner, while m_windowRect is in desktop
    // coordinates. That rectangle must be refreshed after a move, or the picture lands where the
    // window used to be.
    const CPlatRect source{0, 0, m_window.GetWidth(), m_window.GetHeight()};
    if (g_pPrimarySurface->Blt(&m_windowRect, m_pBackSurface, &source) < 0)
        CoreDebugPrint2("Blt from m_pDDSBack failed!", "CCoreScreen::UpdateFrame");
}

void CCoreScreenDirectDraw::ClearDisplay(uint32_t colour)
{
    if (!m_pBackSurface)
        return;
    if (m_fullScreen)
    {
        // Flipping exchanges the two buffers, so one fill would leave the old picture in the
        // other. Fill, flip and fill again clears both.
        if (m_pBackSurface->ColourFill(nullptr, colour) != DD_OK)
            CoreDebugPrint2("Clear back buffer 1st failed!", "CCoreScreen::ClearDisplay");
        FlipScreen(1);
        if (m_pBackSurface->ColourFill(nullptr, colour) != DD_OK)
            CoreDebugPrint2("Clear back buffer 2nd failed!", "CCoreScreen::ClearDisplay");
    }
    else
    {
        if (m_pBackSurface->ColourFill(nullptr, colour) != DD_OK)
            CoreDebugPrint2("Clear back buffer failed!", "CCoreScreen::ClearDisplay");
        CopyBackToWindow();
    }
    if (g_pDirectDraw)
        g_pDirectDraw->Present();
}

void CCoreScreenDirectDraw::UpdateFrame()
{
    if (m_fullScreen)
        FlipScreen(0);
    else
        CopyBackToWindow();
    if (g_pDirectDraw)
        g_pDirectDraw->Present();
}

// With wait equal to 1 there is a single Flip and a failure is only logged. Any other value
// repeats the Flip for as long as the display reports that it is still drawing, and restores the
// surfaces if they were lost.
void CCoreScreenDirectDraw::FlipScreen(uint32_t wait)
{
    if (!g_pDirectDraw || !g_pPrimarySurface)
        return;
    if (wait == 1)
    {
        if (g_pDirectDraw->Flip(g_pPrimarySurface) != DD_OK)
            CoreDebugPrint2("Flip with wait Error!", "CCoreScreen::FlipScreen");
        return;
    }
    int32_t result;
    while ((result = g_pDirectDraw->Flip(g_pPrimarySurface)) == DDERR_WASSTILLDRAWING)
    {
    }
    if (result == DDERR_SURFACELOST)
        RestoreSurfaces();
}

void CCoreScreenDirectDraw::SetFullScreen(uint8_t full)
{
    if (full == m_fullScreen || !g_pDirectDraw)
        return;
    g_pDirectDraw->SetCooperativeLevel(m_window.GetHandle(), PLAT_DISPLAY_NORMAL);
    // The surfaces have to go before Init runs, because Init creates a primary only when
    // g_pPrimarySurface is null. The flag changes in between, so Init builds for the new mode.
    ReleaseSurfaces();
    m_fullScreen = full;
    Init();
}
