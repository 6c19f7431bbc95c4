/*
 * Declares the bitmap-backed kind of surface, where creating, locking and copying do real work,
 * while erasing, drawing rectangles and querying pixels are stubs that leave the pixels alone.
 */
#pragma once

#include "core/CoreSurface.h"

// A surface over a device-independent bitmap: rows top-down, each row as wide as the width
// rounded up to a multiple of 4 pixels.
class CCoreDIBSurface : public CCoreSurface
{
public:
    CCoreDIBSurface() : CCoreSurface(CORE_SURFACE_DIB) {}
    ~CCoreDIBSurface() override;

    bool Attach(CPlatDisplaySurface* source, const CCorePixelFormat* format) override;
    bool Initialize(uint32_t width, uint32_t height, const CCorePixelFormat* format) override;
    uint8_t* Lock(const CCoreRect* rect, uint32_t flags) override;
    void Unlock(const CCoreRect* rect) override;
    bool Blt(const CCoreRect* destRect, CCoreSurface* source, const CCoreRect* sourceRect,
             uint8_t flag) override;
    void ReleaseSurface() override;
    // Answers true without doing anything, even when there is no bitmap.
    bool Restore() override { return true; }
    void EraseSurface(const CCoreRect*, uint32_t) override {}
    void EraseSurfaceWaiting(const CCoreRect*, uint32_t) override {}
    void DrawRectangle(const CCoreRect*, uint32_t) override {}
    bool IsPixelTransparent(int32_t, int32_t) override { return false; }
    // Reports no match and leaves the output coordinates unwritten.
    bool FindColor(uint32_t*, uint32_t*, uint32_t, uint32_t, uint32_t, uint32_t, uint8_t) override
    {
        return false;
    }
    CPlatDisplaySurface* GetDisplaySurface() const override { return m_dib; }

private:
    // Owned by this object; null until Initialize succeeds and again after ReleaseSurface.
    CPlatDisplaySurface* m_dib = nullptr;
};
