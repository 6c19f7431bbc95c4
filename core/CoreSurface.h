#pragma once

#include "core/CoreAlloc.h"
#include "core/CorePixelFormat.h"
#include "core/CoreRect.h"

#include <cstdint>

constexpr uint32_t CORE_SURFACE_DIRECTDRAW = 1;
constexpr uint32_t CORE_SURFACE_DIB = 2;

// A block of pixels of a known format that can be locked for direct access, filled and copied.
// The requested format is what the engine's own pixel code assumes; the actual format is what
// the display reports.
class CCoreSurface : public CCoreAllocated
{
public:
    explicit CCoreSurface(uint32_t kind) : m_kind(kind) {}
    CCoreSurface(const CCoreSurface&) = delete;
    CCoreSurface& operator=(const CCoreSurface&) = delete;
    virtual ~CCoreSurface() = default;

    virtual bool Attach(CPlatDisplaySurface* source, const CCorePixelFormat* format) = 0;
    virtual bool Initialize(uint32_t width, uint32_t height, const CCorePixelFormat* format) = 0;
    // The address of the rectangle's first pixel (of the surface when null), or null.
    virtual uint8_t* Lock(const CCoreRect* rect, uint32_t flags) = 0;
    virtual void Unlock(const CCoreRect* rect) = 0;
    // Copies from another surface of the same format into this one.
    virtual bool Blt(const CCoreRect* destRect, CCoreSurface* source, const CCoreRect* sourceRect,
                     uint8_t flag) = 0;
    virtual void ReleaseSurface() = 0;
    virtual bool Restore() = 0;
    virtual void EraseSurface(const CCoreRect* rect, uint32_t colour) = 0;
    // The same fill, waiting until the display accepts it.
    virtual void EraseSurfaceWaiting(const CCoreRect* rect, uint32_t colour) = 0;
    virtual void DrawRectangle(const CCoreRect* rect, uint32_t colour) = 0;
    virtual bool IsPixelTransparent(int32_t x, int32_t y) = 0;
    virtual bool FindColor(uint32_t* outX, uint32_t* outY, uint32_t red, uint32_t green,
                           uint32_t blue, uint32_t alpha, uint8_t ignoreAlpha) = 0;
    // The smallest rectangle holding every pixel with alpha (or colour, without an alpha mask).
    virtual bool GetOpaqueBounds(CCoreRect* out);
    // Of an 8-bit surface: the box of every pixel that is not the key.
    virtual void GetColourKeyBounds(CCoreRect* out, uint8_t key);
    virtual bool IsFullyOpaque();
    // The display's pixel block behind this surface (null while none).
    virtual CPlatDisplaySurface* GetDisplaySurface() const = 0;

    uint32_t GetKind() const { return m_kind; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetPitch() const { return m_pitch; }
    const CCorePixelFormat& GetRequestedFormat() const { return m_requestedFormat; }
    const CCorePixelFormat& GetActualFormat() const { return m_actualFormat; }
    uint32_t GetBytesPerPixel() const { return CoreBytesPerPixel(m_requestedFormat.bitDepth); }
    int32_t GetPaletteIndex() const { return m_paletteIndex; }
    void SetPaletteIndex(int32_t index) { m_paletteIndex = index; }
    void SetAlphaMask(uint32_t mask) { m_requestedFormat.alphaMask = mask; }

protected:
    uint32_t m_kind;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_pitch = 0;
    CCorePixelFormat m_requestedFormat;
    CCorePixelFormat m_actualFormat;
    int32_t m_paletteIndex = -1;
};

// Reads and writes one pixel of bytesPerPixel bytes (1 to 4), little-endian.
uint32_t CoreReadPixel(const uint8_t* pixel, uint32_t bytesPerPixel);
void CoreWritePixel(uint8_t* pixel, uint32_t bytesPerPixel, uint32_t value);
