#pragma once

#include "core/CoreScreen.h"

#include "plat/PlatDisplay.h"

// The screen on the display service: full screen with its own display mode and a flipping
// primary with one back buffer, or in a window on the desktop with an off-screen back buffer
// and a clipper. It serves both values of "Use Direct Draw".
class CCoreScreenDirectDraw : public CCoreScreen
{
public:
    // Becomes g_pScreen.
    CCoreScreenDirectDraw();
    ~CCoreScreenDirectDraw() override;

    uint32_t GetType() const override { return CORE_SCREEN_DIRECTDRAW; }
    int32_t Init() override;
    void Shutdown() override;
    void RestoreSurfaces() override;
    void ClearDisplay(uint32_t colour) override;
    void UpdateFrame() override;
    void FlipScreen(uint32_t wait) override;
    void SetFullScreen(uint8_t full) override;

private:
    static bool EnumDisplayModesCallback(const CPlatDisplayMode& mode, void* screen);
    int32_t Fail(int32_t code, const char* text) { return InitFail(this, code, text); }
    void ReleaseSurfaces();
    void CopyBackToWindow();

    CPlatDisplaySurface* m_pBackSurface = nullptr;
    CPlatDisplayClipper* m_pClipper = nullptr;
};

// A 24-bit display mode of the display size exists.
extern bool g_bHas24BitMode;

// The result of a windowed start on a desktop that cannot hold the window.
constexpr int32_t CORE_SCREEN_DESKTOP_UNSUITABLE = static_cast<int32_t>(0x8876024E);
