/*
 * Keeps a display in memory: surfaces are pixel arrays, and drawing copies or fills bytes in them.
 * CPlatDisplay lists the surfaces it made without owning them, and a surface reports what Unlock,
 * Blt and ColourFill changed back to it through NoteChange, which keeps only the primary's
 * rectangles. Present hands those to the window's presenter and starts afresh. Surfaces and
 * clippers are reference counted and delete themselves at zero. CreatePrimarySurface takes size
 * and format from the current mode, so SetCooperativeLevel and SetDisplayMode belong before it.
 */
#include "plat/PlatDisplay.h"

#include "plat/PlatPresenter.h"
#include "plat/PlatWindow.h"

#include <algorithm>
#include <cstring>
#include <new>

// Only the low byte counts, and part of a byte takes a whole one: 15 bits give 1 + 1 = 2, 24 give
// 3.
uint32_t PlatBytesPerPixel(uint32_t bitDepth)
{
    const uint32_t bits = bitDepth & 0xFF;
    return (bits >> 3) + ((bits & 7) ? 1 : 0);
}

// A depth other than 8, 16 or 24 gets the 32-bit layout. At 16 bits the masks split as 5, 6 and 5
// bits; 8-bit pixels have none.
CPlatPixelFormat PlatDisplayFormatForDepth(uint32_t bitDepth)
{
    switch (bitDepth)
    {
    case 8:
        return {8, 0, 0, 0, 0};
    case 16:
        return {16, 0xF800, 0x07E0, 0x001F, 0};
    case 24:
        return {24, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    default:
        return {32, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    }
}

// ---------------------------------------------------------------------------------------------

CPlatDisplaySurface::CPlatDisplaySurface(uint32_t width, uint32_t height, uint32_t pitch,
                                         const CPlatPixelFormat& format)
    : m_width(width), m_height(height), m_pitch(pitch), m_format(format)
{
}

CPlatDisplaySurface::~CPlatDisplaySurface()
{
    if (m_attached)
        m_attached->Release();
    if (m_clipper)
        m_clipper->Release();
    // Without this the display would keep a dangling pointer in its list and, for the primary, in
    // m_primary.
    if (m_display)
        m_display->Forget(this);
}

// Shared end of both Create functions, which differ only in the pitch they pass. Apart from a null
// out, a failure here leaves the caller's pointer null; on success the pixels start as zeros.
int32_t CPlatDisplaySurface::Make(uint32_t width, uint32_t height, uint32_t pitch,
                                  const CPlatPixelFormat& format, CPlatDisplaySurface** out)
{
    if (!out)
        return PLAT_DISPLAY_INVALID_PARAMS;
    *out = nullptr;
    const uint32_t bits = format.bitDepth & 0xFF;
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX ||
        (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return PLAT_DISPLAY_INVALID_PARAMS;
    // Multiplied in 64 bits so that a large pitch and height cannot wrap below the limit.
    const uint64_t bytes = uint64_t(pitch) * height;
    if (bytes > PLAT_DISPLAY_MAX_SURFACE_BYTES)
        return PLAT_DISPLAY_OUT_OF_MEMORY;
    auto* surface = new (std::nothrow) CPlatDisplaySurface(width, height, pitch, format);
    if (!surface)
        return PLAT_DISPLAY_OUT_OF_MEMORY;
    try
    {
        surface->m_pixels.assign(static_cast<size_t>(bytes), 0);
    }
    catch (const std::bad_alloc&)
    {
        delete surface;
        return PLAT_DISPLAY_OUT_OF_MEMORY;
    }
    *out = surface;
    return DD_OK;
}

int32_t CPlatDisplaySurface::Create(uint32_t width, uint32_t height, const CPlatPixelFormat& format,
                                    CPlatDisplaySurface** out)
{
    const uint64_t row = uint64_t(width) * PlatBytesPerPixel(format.bitDepth);
    // Rows are padded to 4 bytes: 5 pixels of 16 bits take 10 bytes, and (10 + 3) & ~3 gives a
    // pitch of 12.
    const uint64_t pitch = (row + 3) & ~uint64_t(3);
    if (pitch > UINT32_MAX)
        return PLAT_DISPLAY_OUT_OF_MEMORY;
    return Make(width, height, static_cast<uint32_t>(pitch), format, out);
}

int32_t CPlatDisplaySurface::CreateDibSection(uint32_t width, uint32_t height,
                                              const CPlatPixelFormat& format,
                                              CPlatDisplaySurface** out)
{
    // Here the pixel count is rounded up before the bytes: 5 pixels of 16 bits become 8, a pitch
    // of 16 where Create gives 12.
    const uint64_t pitch =
        ((uint64_t(width) + 3) & ~uint64_t(3)) * PlatBytesPerPixel(format.bitDepth);
    if (pitch > UINT32_MAX)
        return PLAT_DISPLAY_OUT_OF_MEMORY;
    return Make(width, height, static_cast<uint32_t>(pitch), format, out);
}

uint32_t CPlatDisplaySurface::AddRef()
{
    return ++m_references;
}

uint32_t CPlatDisplaySurface::Release()
{
    const uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

void CPlatDisplaySurface::SetAttachedSurface(CPlatDisplaySurface* back)
{
    // Taken before the old reference is dropped, so attaching the same surface again cannot
    // destroy it in between.
    if (back)
        back->AddRef();
    if (m_attached)
        m_attached->Release();
    m_attached = back;
}

int32_t CPlatDisplaySurface::GetSurfaceDesc(CPlatSurfaceDesc* desc) const
{
    if (!desc)
        return PLAT_DISPLAY_INVALID_PARAMS;
    desc->width = m_width;
    desc->height = m_height;
    desc->pitch = m_pitch;
    desc->format = m_format;
    desc->surface = nullptr;
    return DD_OK;
}

bool CPlatDisplaySurface::Contains(const CPlatRect& rect) const
{
    // The signs are tested before the unsigned casts, which would turn -1 into a huge number.
    // Right and bottom are exclusive, so they may equal the size, and an empty rectangle passes.
    return rect.left >= 0 && rect.top >= 0 && rect.left <= rect.right && rect.top <= rect.bottom &&
           uint32_t(rect.right) <= m_width && uint32_t(rect.bottom) <= m_height;
}

int32_t CPlatDisplaySurface::Lock(const CPlatRect* rect, CPlatSurfaceDesc* desc)
{
    if (!desc)
        return PLAT_DISPLAY_INVALID_PARAMS;
    if (m_lost)
        return DDERR_SURFACELOST;
    const CPlatRect whole{0, 0, int32_t(m_width), int32_t(m_height)};
    const CPlatRect& area = rect ? *rect : whole;
    if (!Contains(area))
        return PLAT_DISPLAY_INVALID_RECT;
    GetSurfaceDesc(desc);
    // The pitch stays that of the whole surface, so rows of a partial lock are still m_pitch
    // apart. With 16-bit pixels and a pitch of 1600, left 10 and top 2 start at byte 3200 + 20 =
    // 3220.
    desc->surface = m_pixels.data() + size_t(area.top) * m_pitch +
                    size_t(area.left) * PlatBytesPerPixel(m_format.bitDepth);
    ++m_locks;
    m_lockRect = area;
    return DD_OK;
}

// Ignores its argument and reports the area that Lock stored. The report comes at unlock, because
// the caller writes through the pointer until then.
int32_t CPlatDisplaySurface::Unlock(const CPlatRect*)
{
    if (m_locks == 0)
        return PLAT_DISPLAY_NOT_LOCKED;
    --m_locks;
    if (m_display)
        m_display->NoteChange(this, m_lockRect);
    return DD_OK;
}

int32_t CPlatDisplaySurface::SetClipper(CPlatDisplayClipper* clipper)
{
    if (clipper)
        clipper->AddRef();
    if (m_clipper)
        m_clipper->Release();
    m_clipper = clipper;
    return DD_OK;
}

// Copies bytes without scaling or converting colours. While m_busyReplies is positive a call uses
// one up and does nothing else, so a caller that retries gets past this answer once they are
// spent.
int32_t CPlatDisplaySurface::Blt(const CPlatRect* destRect, CPlatDisplaySurface* source,
                                 const CPlatRect* sourceRect)
{
    if (!source)
        return PLAT_DISPLAY_INVALID_PARAMS;
    if (m_busyReplies > 0)
    {
        --m_busyReplies;
        return DDERR_SURFACEBUSY;
    }
    if (m_lost || source->m_lost)
        return DDERR_SURFACELOST;
    if (m_failBlt)
        return PLAT_DISPLAY_INVALID_PARAMS;
    const uint32_t bytes = PlatBytesPerPixel(m_format.bitDepth);
    if (bytes != PlatBytesPerPixel(source->m_format.bitDepth))
        return PLAT_DISPLAY_INVALID_PARAMS;
    CPlatRect dest = destRect ? *destRect : CPlatRect{0, 0, int32_t(m_width), int32_t(m_height)};
    CPlatRect from = sourceRect
                         ? *sourceRect
                         : CPlatRect{0, 0, int32_t(source->m_width), int32_t(source->m_height)};
    if (!Contains(dest) || !source->Contains(from))
        return PLAT_DISPLAY_INVALID_RECT;
    if (int64_t(dest.right) - dest.left != int64_t(from.right) - from.left ||
        int64_t(dest.bottom) - dest.top != int64_t(from.bottom) - from.top)
        return PLAT_DISPLAY_INVALID_RECT;
    CPlatRect clip;
    if (m_clipper && m_clipper->GetClipRect(&clip))
    {
        // Only what falls inside the window is copied; the source is cut by the same amounts.
        const int32_t left = std::max(dest.left, clip.left) - dest.left;
        const int32_t top = std::max(dest.top, clip.top) - dest.top;
        // A destination from 700 to 900 with the clip ending at 800 gives 100 here, and both
        // rectangles lose 100 columns on the right, so the remaining pixels keep their place.
        const int32_t right = dest.right - std::min(dest.right, clip.right);
        const int32_t bottom = dest.bottom - std::min(dest.bottom, clip.bottom);
        dest = {dest.left + left, dest.top + top, dest.right - right, dest.bottom - bottom};
        from = {from.left + left, from.top + top, from.right - right, from.bottom - bottom};
        if (dest.left >= dest.right || dest.top >= dest.bottom)
            return DD_OK;
    }
    const int64_t width = int64_t(dest.right) - dest.left;
    const int64_t height = int64_t(dest.bottom) - dest.top;
    if (m_display)
        m_display->NoteChange(this, dest);
    const size_t rowBytes = size_t(width) * bytes;
    uint8_t* to = m_pixels.data() + size_t(dest.top) * m_pitch + size_t(dest.left) * bytes;
    const uint8_t* in =
        source->m_pixels.data() + size_t(from.top) * source->m_pitch + size_t(from.left) * bytes;
    // A copy within one surface may overlap: walk the rows from the end that is safe.
    if (source == this && dest.top > from.top)
    {
        // Moving down by 10 rows, row 0 lands on source row 10; from the bottom up, that row has
        // already been copied. memmove covers overlap within a row.
        for (int64_t row = height - 1; row >= 0; --row)
            std::memmove(to + size_t(row) * m_pitch, in + size_t(row) * m_pitch, rowBytes);
        return DD_OK;
    }
    for (int64_t row = 0; row < height; ++row)
        std::memmove(to + size_t(row) * m_pitch, in + size_t(row) * source->m_pitch, rowBytes);
    return DD_OK;
}

// Cuts the rectangle to the surface where Blt would refuse it, and does not consult the clipper.
int32_t CPlatDisplaySurface::ColourFill(const CPlatRect* rect, uint32_t colour)
{
    if (m_lost)
        return DDERR_SURFACELOST;
    CPlatRect area = rect ? *rect : CPlatRect{0, 0, int32_t(m_width), int32_t(m_height)};
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    // m_width is unsigned and right is signed; comparing as int64_t keeps a negative right
    // negative, and the test below then finds the area empty.
    area.right = std::min<int64_t>(area.right, m_width);
    area.bottom = std::min<int64_t>(area.bottom, m_height);
    if (area.left >= area.right || area.top >= area.bottom)
        return DD_OK;
    if (m_display)
        m_display->NoteChange(this, area);
    const uint32_t bytes = PlatBytesPerPixel(m_format.bitDepth);
    // Lowest byte first: 0x1234 on a 16-bit surface is stored as 34 12. The fill uses as many of
    // the four bytes as a pixel has.
    uint8_t value[4];
    for (uint32_t i = 0; i < 4; ++i)
        value[i] = uint8_t(colour >> (8 * i));
    for (int32_t y = area.top; y < area.bottom; ++y)
    {
        uint8_t* pixel = m_pixels.data() + size_t(y) * m_pitch + size_t(area.left) * bytes;
        for (int32_t x = area.left; x < area.right; ++x, pixel += bytes)
            std::memcpy(pixel, value, bytes);
    }
    return DD_OK;
}

int32_t CPlatDisplaySurface::Restore()
{
    m_lost = false;
    return DD_OK;
}

// ---------------------------------------------------------------------------------------------

int32_t CPlatDisplayClipper::Create(CPlatDisplayClipper** out)
{
    if (!out)
        return PLAT_DISPLAY_INVALID_PARAMS;
    *out = new (std::nothrow) CPlatDisplayClipper;
    return *out ? DD_OK : PLAT_DISPLAY_OUT_OF_MEMORY;
}

uint32_t CPlatDisplayClipper::AddRef()
{
    return ++m_references;
}

uint32_t CPlatDisplayClipper::Release()
{
    const uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

int32_t CPlatDisplayClipper::SetHWnd(CPlatWindow* window)
{
    if (!PlatIsWindow(window))
        return PLAT_DISPLAY_INVALID_PARAMS;
    // The pointer is kept without ownership, which is why GetClipRect asks PlatIsWindow again when
    // it is used.
    m_window = window;
    return DD_OK;
}

// False means there is no window to clip to, and Blt then copies the full rectangle.
bool CPlatDisplayClipper::GetClipRect(CPlatRect* out) const
{
    if (!out || !PlatIsWindow(m_window))
        return false;
    *out = m_window->GetClientRect();
    return true;
}

// ---------------------------------------------------------------------------------------------

CPlatDisplayPalette::CPlatDisplayPalette(const uint8_t* entries)
{
    if (entries)
        std::memcpy(m_entries, entries, sizeof m_entries);
}

int32_t CPlatDisplayPalette::SetEntries(uint32_t first, uint32_t count, const uint8_t* entries)
{
    // first is tested before the subtraction, so 256 - first cannot wrap; first 250 allows a count
    // of 6 but not 7. An entry is 4 bytes.
    if (!entries || first > 256 || count > 256 - first)
        return PLAT_DISPLAY_INVALID_PARAMS;
    std::memcpy(m_entries + 4 * first, entries, 4 * size_t(count));
    return DD_OK;
}

// ---------------------------------------------------------------------------------------------

CPlatDisplay::CPlatDisplay(uint32_t desktopWidth, uint32_t desktopHeight)
    : m_desktop{desktopWidth, desktopHeight, 16}, m_desktopFormat(PlatDisplayFormatForDepth(16)),
      m_current(m_desktop), m_currentFormat(m_desktopFormat)
{
    m_modes = {{800, 600, 16}, {800, 600, 32}};
    if (desktopWidth != 800 || desktopHeight != 600)
    {
        m_modes.push_back({desktopWidth, desktopHeight, 16});
        m_modes.push_back({desktopWidth, desktopHeight, 32});
    }
}

CPlatDisplay::~CPlatDisplay()
{
    // Surfaces may outlive the display; with the pointer cleared, their destructors and drawing
    // calls skip it.
    for (CPlatDisplaySurface* surface : m_surfaces)
        surface->m_display = nullptr;
}

void CPlatDisplay::Track(CPlatDisplaySurface* surface)
{
    surface->m_display = this;
    // No reference is taken: the surface removes itself through Forget when it is destroyed.
    m_surfaces.push_back(surface);
}

void CPlatDisplay::Forget(CPlatDisplaySurface* surface)
{
    if (surface == m_primary)
    {
        m_primary = nullptr;
        // The rectangles belong to the old primary's picture and would be out of place on another.
        m_changed.clear();
    }
    m_surfaces.erase(std::remove(m_surfaces.begin(), m_surfaces.end(), surface), m_surfaces.end());
}

int32_t CPlatDisplay::EnumDisplayModes(ModeCallback callback, void* context) const
{
    if (!callback)
        return PLAT_DISPLAY_INVALID_PARAMS;
    for (const CPlatDisplayMode& mode : m_modes)
        if (!callback(mode, context))
            break;
    return DD_OK;
}

// The normal level goes back to the desktop's mode at once, while the exclusive level is only
// recorded until SetDisplayMode picks a mode.
int32_t CPlatDisplay::SetCooperativeLevel(uint32_t level)
{
    if (level != PLAT_DISPLAY_NORMAL && level != PLAT_DISPLAY_EXCLUSIVE_FULLSCREEN)
        return PLAT_DISPLAY_INVALID_PARAMS;
    m_level = level;
    if (level == PLAT_DISPLAY_NORMAL)
    {
        m_current = m_desktop;
        m_currentFormat = m_desktopFormat;
        if (m_presenter)
            m_presenter->SetExclusive(false, m_desktop.width, m_desktop.height);
    }
    return DD_OK;
}

int32_t CPlatDisplay::SetCooperativeLevel(CPlatWindow* window, uint32_t level)
{
    if (window && !PlatIsWindow(window))
        return PLAT_DISPLAY_INVALID_PARAMS;
    // Set before the level, so that a return to the normal level reaches the new window's
    // presenter.
    m_presenter = window ? window->GetPresenter() : nullptr;
    return SetCooperativeLevel(level);
}

int32_t CPlatDisplay::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitDepth)
{
    if (m_level != PLAT_DISPLAY_EXCLUSIVE_FULLSCREEN)
        return PLAT_DISPLAY_INVALID_PARAMS;
    for (const CPlatDisplayMode& mode : m_modes)
        if (mode.width == width && mode.height == height && mode.bitDepth == bitDepth)
        {
            m_current = mode;
            m_currentFormat = PlatDisplayFormatForDepth(bitDepth);
            if (m_presenter)
                m_presenter->SetExclusive(true, width, height);
            return DD_OK;
        }
    return PLAT_DISPLAY_NO_MODE;
}

int32_t CPlatDisplay::CreatePrimarySurface(bool withBackBuffer, CPlatDisplaySurface** out)
{
    int32_t result =
        CPlatDisplaySurface::Create(m_current.width, m_current.height, m_currentFormat, out);
    if (result != DD_OK)
        return result;
    Track(*out);
    // A new primary shows nothing of what the old one held.
    m_primary = *out;
    m_changed.clear();
    // The whole surface counts as changed, so the first Present shows it even before anything is
    // drawn.
    NoteChange(m_primary, {0, 0, int32_t(m_current.width), int32_t(m_current.height)});
    if (withBackBuffer)
    {
        CPlatDisplaySurface* back = nullptr;
        result = CreateSurface(m_current.width, m_current.height, m_currentFormat, &back);
        if (result != DD_OK)
        {
            (*out)->Release();
            *out = nullptr;
            return result;
        }
        (*out)->SetAttachedSurface(back);
        // The primary now holds its own reference, so the one from creation is given up and the
        // primary alone keeps the back buffer alive.
        back->Release();
    }
    return DD_OK;
}

int32_t CPlatDisplay::CreateSurface(uint32_t width, uint32_t height, const CPlatPixelFormat& format,
                                    CPlatDisplaySurface** out)
{
    const int32_t result = CPlatDisplaySurface::Create(width, height, format, out);
    if (result == DD_OK)
        Track(*out);
    return result;
}

int32_t CPlatDisplay::CreatePalette(const uint8_t* entries,
                                    std::unique_ptr<CPlatDisplayPalette>* out)
{
    if (!entries || !out)
        return PLAT_DISPLAY_INVALID_PARAMS;
    out->reset(new (std::nothrow) CPlatDisplayPalette(entries));
    return *out ? DD_OK : PLAT_DISPLAY_OUT_OF_MEMORY;
}

// Copies the back buffer to the primary instead of exchanging the two, so the back buffer keeps
// its picture and both surface pointers keep their roles. Blt's refusals come back unchanged, and
// only a success counts in m_flips.
int32_t CPlatDisplay::Flip(CPlatDisplaySurface* primary)
{
    if (!primary || !primary->AttachedSurface())
        return PLAT_DISPLAY_INVALID_PARAMS;
    if (m_stillDrawingReplies > 0)
    {
        --m_stillDrawingReplies;
        return DDERR_WASSTILLDRAWING;
    }
    if (primary->IsLost())
        return DDERR_SURFACELOST;
    const int32_t result = primary->Blt(nullptr, primary->AttachedSurface(), nullptr);
    if (result == DD_OK)
        ++m_flips;
    return result;
}

int32_t CPlatDisplay::RestoreAllSurfaces()
{
    for (CPlatDisplaySurface* surface : m_surfaces)
        surface->Restore();
    return DD_OK;
}

void CPlatDisplay::NoteChange(const CPlatDisplaySurface* surface, const CPlatRect& rect)
{
    if (surface != m_primary || rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    // Many small changes are shown as their bounding box.
    constexpr size_t kMostRects = 64;
    if (m_changed.size() < kMostRects)
    {
        m_changed.push_back(rect);
        return;
    }
    // The 65th rectangle arrives with 64 held: they are joined into the first slot, the new one is
    // added, and the list shrinks to 1. More area than changed may be shown, never less.
    CPlatRect& all = m_changed.front();
    for (const CPlatRect& r : m_changed)
        all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
               std::max(all.bottom, r.bottom)};
    all = {std::min(all.left, rect.left), std::min(all.top, rect.top),
           std::max(all.right, rect.right), std::max(all.bottom, rect.bottom)};
    m_changed.resize(1);
}

// Without a presenter the changes are still dropped and the result is true; false means there was
// nothing to show.
bool CPlatDisplay::Present()
{
    if (!m_primary || m_changed.empty())
        return false;
    if (m_presenter)
        m_presenter->Present(*m_primary, m_changed.data(), uint32_t(m_changed.size()));
    m_changed.clear();
    return true;
}
