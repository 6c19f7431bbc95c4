/*
 * Implements a surface over a display surface that is either created by Initialize or shared
 * through Attach. Lock, Blt and Fill first pass through TakeBusy, so a nested use is refused, and
 * a successful Lock needs its Unlock before the next operation. DrawRectangle, IsPixelTransparent
 * and FindColor reach the pixels through that same Lock and Unlock pair, so they fail while a
 * caller holds a lock. The size, pitch and formats kept by Attach and Initialize steer their pixel
 * loops.
 */
#include "core/CoreDXSurface.h"

#include "core/CoreDebug.h"
#include "core/CoreDirectDraw.h"
#include "core/CorePalette.h"
#include "core/CorePaletteTable.h"
#include "plat/PlatClock.h"

#include <cstdio>

CCoreDXSurface::~CCoreDXSurface()
{
    if (m_surface)
        m_surface->Release();
}

// Raises the count from 0 to 1, or reports the place and refuses. A caller that gets true must see
// that the count is lowered again, on its failure paths too.
bool CCoreDXSurface::TakeBusy(const char* where)
{
    if (m_busyCount != 0)
    {
        CoreDebugPrint2("Surface is busy", where);
        return false;
    }
    ++m_busyCount;
    return true;
}

bool CCoreDXSurface::Attach(CPlatDisplaySurface* source, const CCorePixelFormat* format)
{
    if (!source)
        return false;
    // The new reference is taken before the old one is dropped, so attaching the surface already
    // held cannot destroy it in between.
    source->AddRef();
    if (m_surface)
        m_surface->Release();
    m_surface = source;
    if (m_surface->GetSurfaceDesc(&m_desc) != DD_OK)
        return false;
    m_width = m_desc.width;
    m_height = m_desc.height;
    m_pitch = m_desc.pitch;
    m_actualFormat = m_desc.format;
    m_requestedFormat = format ? *format : m_actualFormat;
    return true;
}

// Chooses the channel masks for a bit depth. The primary surface's masks win when its depth is the
// same, so both share one pixel layout; with a 32-bit primary, a 16-bit request falls through to
// the fixed 5-5-5 masks with one alpha bit. Other depths, such as 8, get zero masks.
static CCorePixelFormat DescribedFormat(uint32_t bitDepth)
{
    CPlatSurfaceDesc primary;
    if (g_pPrimarySurface && g_pPrimarySurface->GetSurfaceDesc(&primary) == DD_OK &&
        (primary.format.bitDepth & 0xFF) == bitDepth)
        return {bitDepth, primary.format.redMask, primary.format.greenMask, primary.format.blueMask,
                primary.format.alphaMask};
    switch (bitDepth)
    {
    case 16:
        return {16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    case 24:
        return {24, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    case 32:
        return {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
    default:
        return {bitDepth, 0, 0, 0, 0};
    }
}

bool CCoreDXSurface::Initialize(uint32_t width, uint32_t height, const CCorePixelFormat* format)
{
    if (!g_pDirectDraw)
    {
        CoreDebugPrint("CCoreDXSurface::Initialize: Cannot create a surface at this time!");
        return false;
    }
    if (!format)
        return false;
    ReleaseSurface();
    // Only the depth of the caller's format shapes the new surface. The caller's masks are kept in
    // m_requestedFormat, while m_actualFormat takes what the surface reports, so the two can
    // differ.
    const CCorePixelFormat described = DescribedFormat(format->bitDepth & 0xFF);
    if (g_pDirectDraw->CreateSurface(width, height, described, &m_surface) != DD_OK)
    {
        m_surface = nullptr;
        CoreDebugPrint("CCoreDXSurface::Initialize failed!");
        return false;
    }
    if (m_surface->GetSurfaceDesc(&m_desc) != DD_OK)
        CoreDebugPrint("CCoreDXSurface::Initialize GetSurfaceDesc() failed!");
    m_width = width;
    m_height = height;
    m_pitch = m_desc.pitch;
    m_requestedFormat = *format;
    m_actualFormat = m_desc.format;
    return true;
}

uint8_t* CCoreDXSurface::Lock(const CCoreRect* rect, uint32_t)
{
    if (!m_surface || !TakeBusy("CCoreDXSurface::Lock"))
        return nullptr;
    m_desc = CPlatSurfaceDesc();
    if (m_surface->Lock(rect, &m_desc) != DD_OK)
    {
        // Gives the busy mark back, since no Unlock follows a failed lock and later operations
        // would be refused.
        --m_busyCount;
        CoreDebugPrint("CCoreDXSurface::Lock failed!");
        return nullptr;
    }
    return m_desc.surface;
}

void CCoreDXSurface::Unlock(const CCoreRect* rect)
{
    // An Unlock without a Lock is ignored, which keeps the unsigned count from wrapping below 0.
    if (m_busyCount < 1)
    {
        m_busyCount = 0;
        return;
    }
    // The mark is lowered only when the unlock works; otherwise the surface stays busy until a
    // later Unlock succeeds or ReleaseSurface resets the count.
    if (m_surface && m_surface->Unlock(rect) == DD_OK)
        --m_busyCount;
    else
        CoreDebugPrint("CCoreDXSurface::Unlock failed!");
}

bool CCoreDXSurface::Blt(const CCoreRect* destRect, CCoreSurface* source,
                         const CCoreRect* sourceRect, uint8_t)
{
    if (!m_surface || !source || !source->GetDisplaySurface() || !TakeBusy("CCoreDXSurface::Blt"))
        return false;
    int32_t result;
    // Tries again every 20 ms for as long as the answer is busy; any other result ends the loop.
    while ((result = m_surface->Blt(destRect, source->GetDisplaySurface(), sourceRect)) ==
           DDERR_SURFACEBUSY)
        PlatSleep(20);
    --m_busyCount;
    return result >= 0;
}

void CCoreDXSurface::ReleaseSurface()
{
    if (m_surface)
        m_surface->Release();
    m_surface = nullptr;
    m_busyCount = 0;
    m_desc = CPlatSurfaceDesc();
}

bool CCoreDXSurface::Restore()
{
    return m_surface && m_surface->Restore() == DD_OK;
}

void CCoreDXSurface::Fill(const CCoreRect* rect, uint32_t colour)
{
    if (!m_surface || !TakeBusy("EraseSurface"))
        return;
    const int32_t result = m_surface->ColourFill(rect, colour);
    --m_busyCount;
    if (result != DD_OK)
        CoreDebugPrint2("Erase Surface Failed", "EraseSurface");
}

void CCoreDXSurface::EraseSurface(const CCoreRect* rect, uint32_t colour)
{
    Fill(rect, colour);
}

// Behaves exactly as EraseSurface does: a surface already in use is refused here too, without
// waiting.
void CCoreDXSurface::EraseSurfaceWaiting(const CCoreRect* rect, uint32_t colour)
{
    Fill(rect, colour);
}

void CCoreDXSurface::DrawRectangle(const CCoreRect* rect, uint32_t colour)
{
    if (!m_surface || !rect || rect->right - rect->left < 2 || rect->bottom - rect->top < 2)
        return;
    // Only the rectangle is locked, so pixels is its top left corner and the loops below count
    // from 0.
    uint8_t* pixels = Lock(rect, 0);
    if (!pixels)
    {
        CoreDebugPrint2("Surface Lock for source surface failed!", "Draw Rectangle");
        return;
    }
    const uint32_t bits = m_actualFormat.bitDepth & 0xFF;
    if (bits == 8)
        CoreDebugPrint2("Draw Rectangle No implemented for 8 bit", "Draw Rectangle");
    else if (bits == 16 || bits == 24 || bits == 32)
    {
        const uint32_t bytes = bits / 8;
        const int32_t width = rect->right - rect->left;
        const int32_t height = rect->bottom - rect->top;
        for (int32_t y = 0; y < height; ++y)
        {
            uint8_t* row = pixels + size_t(y) * m_pitch;
            // The first and last rows are filled across, and the rows between get only their two
            // end pixels. A 4 by 3 rectangle at 32 bits writes 4, 2 and 4 pixels, with the right
            // edge at byte offset 12.
            if (y == 0 || y == height - 1)
                for (int32_t x = 0; x < width; ++x)
                    CoreWritePixel(row + size_t(x) * bytes, bytes, colour);
            else
            {
                CoreWritePixel(row, bytes, colour);
                CoreWritePixel(row + size_t(width - 1) * bytes, bytes, colour);
            }
        }
    }
    Unlock(rect);
}

bool CCoreDXSurface::IsPixelTransparent(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || uint32_t(x) >= m_width || uint32_t(y) >= m_height)
    {
        char text[64];
        std::snprintf(text, sizeof text, "Offset Out Of Surface  %d, %d", x, y);
        CoreDebugPrint2(text, "IsPixelTransparent");
        return false;
    }
    // Right and bottom are exclusive: pixel (5, 7) locks (5, 7, 6, 8), and the returned pointer is
    // that pixel.
    const CCoreRect one{x, y, x + 1, y + 1};
    const uint8_t* pixel = Lock(&one, 0);
    if (!pixel)
        return false;
    const uint32_t bytes = GetBytesPerPixel();
    const uint32_t value = CoreReadPixel(pixel, bytes);
    bool transparent;
    // Up to 8 bits the value is a palette index, judged by the last byte of its four-byte entry:
    // index 3 looks at byte 15. Above that, a pixel is transparent when its alpha bits are all
    // zero, and never when the format has no alpha mask.
    if ((m_requestedFormat.bitDepth & 0xFF) <= 8)
    {
        // Without a palette only index 0 is transparent.
        const CCorePalette* palette = GetSurfacePalette(this);
        transparent = value == 0 || (palette && palette->GetEntries()[4 * (value & 0xFF) + 3] == 0);
    }
    else
        transparent =
            m_requestedFormat.alphaMask != 0 && (value & m_requestedFormat.alphaMask) == 0;
    Unlock(&one);
    return transparent;
}

// Places an 8-bit component into a mask: its top bits to the mask's width, at the mask's place.
static uint32_t PlaceComponent(uint32_t component, uint32_t mask)
{
    // __builtin_ctz is undefined for 0, so an absent channel must leave here.
    if (!mask)
        return 0;
    const uint32_t low = uint32_t(__builtin_ctz(mask));
    const uint32_t width = uint32_t(__builtin_popcount(mask));
    // For mask 0x03E0, low and width are both 5: component 200 becomes 200 >> 3 = 25, then 25 << 5
    // = 0x320. The bit count equals the width only if the mask's bits are adjacent.
    const uint32_t value =
        width <= 8 ? (component & 0xFF) >> (8 - width) : (component & 0xFF) << (width - 8);
    return (value << low) & mask;
}

// Searches row by row from the top left and stops at the first match; the outputs are written only
// then, and either may be null. Components are cut to the channel's width before comparing, so in
// a 5-bit channel 200 and 207 both become 25 and match the same pixels.
bool CCoreDXSurface::FindColor(uint32_t* outX, uint32_t* outY, uint32_t red, uint32_t green,
                               uint32_t blue, uint32_t alpha, uint8_t ignoreAlpha)
{
    const CCorePixelFormat& format = m_requestedFormat;
    uint32_t mask = format.redMask | format.greenMask | format.blueMask;
    uint32_t target = PlaceComponent(red, format.redMask) |
                      PlaceComponent(green, format.greenMask) |
                      PlaceComponent(blue, format.blueMask);
    if (!ignoreAlpha)
    {
        mask |= format.alphaMask;
        target |= PlaceComponent(alpha, format.alphaMask);
    }
    const uint8_t* pixels = Lock(nullptr, 0);
    if (!pixels)
        return false;
    const uint32_t bytes = GetBytesPerPixel();
    bool found = false;
    for (uint32_t y = 0; y < m_height && !found; ++y)
    {
        // Rows are stepped by the pitch, as they may be longer than width times bytes.
        const uint8_t* pixel = pixels + size_t(y) * m_pitch;
        for (uint32_t x = 0; x < m_width; ++x, pixel += bytes)
            if ((CoreReadPixel(pixel, bytes) & mask) == target)
            {
                if (outX)
                    *outX = x;
                if (outY)
                    *outY = y;
                found = true;
                break;
            }
    }
    Unlock(nullptr);
    return found;
}
