#pragma once

#include "plat/PlatRect.h"

#include <cstdint>
#include <memory>
#include <vector>

// The display service the engine's screens, surfaces and palettes stand on: display modes, a
// primary surface with an optional back buffer, lockable memory surfaces with a known pixel
// format and pitch, rectangle copies and colour fills, and 256-entry palettes. This is the
// memory form: the primary lives in memory and a presenter (the window's) shows it.

// Results, with the values the engine tells apart.
constexpr int32_t DD_OK = 0;
constexpr int32_t DDERR_NODIRECTDRAWSUPPORT = static_cast<int32_t>(0x887600DE);
constexpr int32_t DDERR_SURFACEBUSY = static_cast<int32_t>(0x887601AE);
constexpr int32_t DDERR_SURFACELOST = static_cast<int32_t>(0x887601C2);
constexpr int32_t DDERR_WASSTILLDRAWING = static_cast<int32_t>(0x8876021C);
// Our own: refusals of the memory display.
constexpr int32_t PLAT_DISPLAY_INVALID_PARAMS = static_cast<int32_t>(0x88760F01);
constexpr int32_t PLAT_DISPLAY_INVALID_RECT = static_cast<int32_t>(0x88760F02);
constexpr int32_t PLAT_DISPLAY_OUT_OF_MEMORY = static_cast<int32_t>(0x88760F03);
constexpr int32_t PLAT_DISPLAY_NOT_LOCKED = static_cast<int32_t>(0x88760F04);
constexpr int32_t PLAT_DISPLAY_NO_MODE = static_cast<int32_t>(0x88760F05);
constexpr int32_t PLAT_DISPLAY_NO_DEVICE = static_cast<int32_t>(0x88760F06);

// What a query or a lock reports of a surface. surface points at the locked rectangle's first
// pixel and is null outside a lock.
struct CPlatSurfaceDesc
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;
    CPlatPixelFormat format;
    uint8_t* surface = nullptr;
};

// Surfaces larger than this are refused, as a display driver refuses what it cannot hold.
constexpr uint64_t PLAT_DISPLAY_MAX_SURFACE_BYTES = 256u << 20;

uint32_t PlatBytesPerPixel(uint32_t bitDepth);

class CPlatDisplaySurface;
class CPlatWindow;

// Shows the display's primary surface somewhere a person can see it.
class IPlatDisplayPresenter
{
public:
    virtual ~IPlatDisplayPresenter() = default;
    // The display entered (true) or left exclusive full-screen mode; the size is the mode's.
    virtual void SetExclusive(bool fullScreen, uint32_t width, uint32_t height) = 0;
    // The rectangles of the primary that changed since the last call.
    virtual void Present(const CPlatDisplaySurface& primary, const CPlatRect* rects,
                         uint32_t count) = 0;
};

// Keeps copies to a surface inside a window's client area (desktop coordinates).
class CPlatDisplayClipper
{
public:
    CPlatDisplayClipper(const CPlatDisplayClipper&) = delete;
    CPlatDisplayClipper& operator=(const CPlatDisplayClipper&) = delete;

    static int32_t Create(CPlatDisplayClipper** out);
    uint32_t AddRef();
    uint32_t Release();
    int32_t SetHWnd(CPlatWindow* window);
    // False while no window is set or the window has gone.
    bool GetClipRect(CPlatRect* out) const;

private:
    CPlatDisplayClipper() = default;
    ~CPlatDisplayClipper() = default;

    uint32_t m_references = 1;
    CPlatWindow* m_window = nullptr;
};

// A block of pixels in memory. Reference counted; the creator holds the first reference.
class CPlatDisplaySurface
{
public:
    CPlatDisplaySurface(const CPlatDisplaySurface&) = delete;
    CPlatDisplaySurface& operator=(const CPlatDisplaySurface&) = delete;

    // Pitch of an off-screen surface: rows rounded up to whole 4-byte words.
    static int32_t Create(uint32_t width, uint32_t height, const CPlatPixelFormat& format,
                          CPlatDisplaySurface** out);
    // Pitch of a device-independent bitmap: the width rounded up to a multiple of 4 pixels.
    static int32_t CreateDibSection(uint32_t width, uint32_t height, const CPlatPixelFormat& format,
                                    CPlatDisplaySurface** out);

    uint32_t AddRef();
    uint32_t Release();

    int32_t GetSurfaceDesc(CPlatSurfaceDesc* desc) const;
    // Locks a rectangle (the whole surface when null) that must lie inside the surface.
    int32_t Lock(const CPlatRect* rect, CPlatSurfaceDesc* desc);
    int32_t Unlock(const CPlatRect* rect);
    // Copies a rectangle of a surface with the same bytes per pixel; nothing is stretched.
    int32_t Blt(const CPlatRect* destRect, CPlatDisplaySurface* source,
                const CPlatRect* sourceRect);
    // Writes the colour's low bytes into every pixel of the rectangle, clipped to the surface.
    int32_t ColourFill(const CPlatRect* rect, uint32_t colour);
    // Copies to the surface are then cut to the clipper's window; null removes it.
    int32_t SetClipper(CPlatDisplayClipper* clipper);
    // The first byte of the pixels, for a presenter that reads them without a lock.
    const uint8_t* PixelData() const { return m_pixels.data(); }
    int32_t Restore();
    bool IsLost() const { return m_lost; }

    // For tests: the next count copies report busy, and whether copies fail outright.
    void SimulateBusy(uint32_t count) { m_busyReplies = count; }
    void SimulateBltFailure(bool fail) { m_failBlt = fail; }
    void SimulateLoss() { m_lost = true; }

    // The primary's attached back buffer (null when there is none); not an extra reference.
    CPlatDisplaySurface* AttachedSurface() const { return m_attached; }
    void SetAttachedSurface(CPlatDisplaySurface* back);

private:
    CPlatDisplaySurface(uint32_t width, uint32_t height, uint32_t pitch,
                        const CPlatPixelFormat& format);
    ~CPlatDisplaySurface();
    static int32_t Make(uint32_t width, uint32_t height, uint32_t pitch,
                        const CPlatPixelFormat& format, CPlatDisplaySurface** out);
    bool Contains(const CPlatRect& rect) const;

    uint32_t m_references = 1;
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_pitch;
    CPlatPixelFormat m_format;
    std::vector<uint8_t> m_pixels;
    uint32_t m_locks = 0;
    CPlatRect m_lockRect;
    CPlatDisplayClipper* m_clipper = nullptr;
    uint32_t m_busyReplies = 0;
    bool m_failBlt = false;
    bool m_lost = false;
    CPlatDisplaySurface* m_attached = nullptr;
    class CPlatDisplay* m_display = nullptr;
    friend class CPlatDisplay;
};

// A 256-colour palette object of the display: four bytes an entry, kept as given.
class CPlatDisplayPalette
{
public:
    explicit CPlatDisplayPalette(const uint8_t* entries);
    int32_t SetEntries(uint32_t first, uint32_t count, const uint8_t* entries);
    const uint8_t* Entries() const { return m_entries; }

private:
    uint8_t m_entries[1024] = {};
};

struct CPlatDisplayMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitDepth = 0;
};

// Cooperative levels.
constexpr uint32_t PLAT_DISPLAY_NORMAL = 0;
constexpr uint32_t PLAT_DISPLAY_EXCLUSIVE_FULLSCREEN = 1;

// The display device: one per process.
class CPlatDisplay
{
public:
    // The headless display: a desktop of the given size in 16-bit RGB565, offering that size and
    // 800 x 600 at 16 and 32 bits.
    explicit CPlatDisplay(uint32_t desktopWidth = 1024, uint32_t desktopHeight = 768);
    CPlatDisplay(const CPlatDisplay&) = delete;
    CPlatDisplay& operator=(const CPlatDisplay&) = delete;
    ~CPlatDisplay();

    void SetModes(std::vector<CPlatDisplayMode> modes) { m_modes = std::move(modes); }
    void SetDesktopFormat(const CPlatPixelFormat& format) { m_desktopFormat = format; }

    // The callback returns false to end the enumeration.
    using ModeCallback = bool (*)(const CPlatDisplayMode& mode, void* context);
    int32_t EnumDisplayModes(ModeCallback callback, void* context) const;
    int32_t SetCooperativeLevel(uint32_t level);
    // The same for a window, whose presenter then shows the primary surface.
    int32_t SetCooperativeLevel(CPlatWindow* window, uint32_t level);
    void SetPresenter(IPlatDisplayPresenter* presenter) { m_presenter = presenter; }
    int32_t SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitDepth);
    uint32_t CooperativeLevel() const { return m_level; }
    // The current display: the desktop, or the mode set in full screen.
    CPlatDisplayMode CurrentMode() const { return m_current; }
    const CPlatPixelFormat& DisplayFormat() const { return m_currentFormat; }

    // The primary surface of the current display; with a back buffer it forms a flip chain.
    int32_t CreatePrimarySurface(bool withBackBuffer, CPlatDisplaySurface** out);
    // A plain surface in system memory.
    int32_t CreateSurface(uint32_t width, uint32_t height, const CPlatPixelFormat& format,
                          CPlatDisplaySurface** out);
    int32_t CreatePalette(const uint8_t* entries, std::unique_ptr<CPlatDisplayPalette>* out);
    // Shows the back buffer: its pixels are copied to the primary and it keeps them.
    int32_t Flip(CPlatDisplaySurface* primary);
    int32_t RestoreAllSurfaces();
    int32_t CreateClipper(CPlatDisplayClipper** out) { return CPlatDisplayClipper::Create(out); }

    // Hands what changed on the primary since the last call to the presenter; false when
    // nothing had changed.
    bool Present();

    // For tests: the next Flip calls report that the display is still drawing.
    void SimulateStillDrawing(uint32_t count) { m_stillDrawingReplies = count; }
    uint32_t FlipCount() const { return m_flips; }

private:
    std::vector<CPlatDisplayMode> m_modes;
    CPlatDisplayMode m_desktop;
    CPlatPixelFormat m_desktopFormat;
    CPlatDisplayMode m_current;
    CPlatPixelFormat m_currentFormat;
    uint32_t m_level = PLAT_DISPLAY_NORMAL;
    uint32_t m_stillDrawingReplies = 0;
    uint32_t m_flips = 0;
    IPlatDisplayPresenter* m_presenter = nullptr;
    CPlatDisplaySurface* m_primary = nullptr; // not a reference
    std::vector<CPlatRect> m_changed;
    void NoteChange(const CPlatDisplaySurface* surface, const CPlatRect& rect);
    // Every live surface made by this display, so that all can be restored at once.
    std::vector<CPlatDisplaySurface*> m_surfaces;
    void Track(CPlatDisplaySurface* surface);
    void Forget(CPlatDisplaySurface* surface);
    friend class CPlatDisplaySurface;
};

CPlatPixelFormat PlatDisplayFormatForDepth(uint32_t bitDepth);
