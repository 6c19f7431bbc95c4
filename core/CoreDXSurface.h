#pragma once

#include "core/CoreSurface.h"

// A surface whose pixels live in a display surface: plain system memory for graphics and
// layers, or the screen's own primary and back buffer (wrapped with Attach).
class CCoreDXSurface : public CCoreSurface
{
public:
    CCoreDXSurface() : CCoreSurface(CORE_SURFACE_DIRECTDRAW) {}
    ~CCoreDXSurface() override;

    bool Attach(CPlatDisplaySurface* source, const CCorePixelFormat* format) override;
    bool Initialize(uint32_t width, uint32_t height, const CCorePixelFormat* format) override;
    uint8_t* Lock(const CCoreRect* rect, uint32_t flags) override;
    void Unlock(const CCoreRect* rect) override;
    bool Blt(const CCoreRect* destRect, CCoreSurface* source, const CCoreRect* sourceRect,
             uint8_t flag) override;
    void ReleaseSurface() override;
    bool Restore() override;
    void EraseSurface(const CCoreRect* rect, uint32_t colour) override;
    void EraseSurfaceWaiting(const CCoreRect* rect, uint32_t colour) override;
    void DrawRectangle(const CCoreRect* rect, uint32_t colour) override;
    bool IsPixelTransparent(int32_t x, int32_t y) override;
    bool FindColor(uint32_t* outX, uint32_t* outY, uint32_t red, uint32_t green, uint32_t blue,
                   uint32_t alpha, uint8_t ignoreAlpha) override;
    CPlatDisplaySurface* GetDisplaySurface() const override { return m_surface; }

    uint32_t GetBusyCount() const { return m_busyCount; }

private:
    // A surface in use (locked, or inside a copy or fill) is refused at once: everything runs on
    // one thread, so waiting for it to come free would wait forever.
    bool TakeBusy(const char* where);
    void Fill(const CCoreRect* rect, uint32_t colour);

    uint32_t m_busyCount = 0;
    CPlatDisplaySurface* m_surface = nullptr;
    CPlatSurfaceDesc m_desc;
};
