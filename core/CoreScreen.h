#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreFormat.h"
#include "core/CoreRect.h"
#include "core/CoreWindow.h"

#include <cstdint>

class CCoreSurface;
class CDrawingPipeline;

constexpr uint32_t CORE_SCREEN_BASE = 0;
constexpr uint32_t CORE_SCREEN_DIRECTDRAW = 1;
constexpr uint32_t CORE_SCREEN_GDI = 2;

// The display: the main window, the primary surface a person sees, the back buffer the
// drawing pipeline composes into, and the pipeline.
class CCoreScreen : public CCoreAllocated
{
public:
    CCoreScreen() = default;
    CCoreScreen(const CCoreScreen&) = delete;
    CCoreScreen& operator=(const CCoreScreen&) = delete;
    virtual ~CCoreScreen();

    virtual uint32_t GetType() const { return CORE_SCREEN_BASE; }
    // 0 on success, else the failure code of InitFail. This part makes the pipeline.
    virtual int32_t Init();
    // The pipeline's Render, unless there is no application, it is suspended, or there is no
    // pipeline; then what changed is shown.
    virtual void Render();
    virtual void Shutdown();
    // The window's client area on the desktop (after the window moved).
    virtual void UpdateWindowRect();
    virtual void InvalidateAll();
    virtual void RestoreSurfaces();
    virtual void ClearDisplay(uint32_t colour) = 0;
    // Shows the whole back buffer.
    virtual void UpdateFrame() = 0;
    virtual void FlipScreen(uint32_t wait) = 0;
    virtual void SetFullScreen(uint8_t full) = 0;

    // mode: bit depth in bits 0-15, full screen in bits 16-23, pipeline in bits 24-31.
    void SetMode(uint32_t displayWidth, uint32_t displayHeight, uint32_t width, uint32_t height,
                 uint32_t mode);
    bool CreateAppWindow(const CCoreWindowParams* params);

    // Formats the text, writes it to the debugger output, closes the window, shows the text
    // in a box captioned "CCoreScreen::InitFail" and returns the code.
    template <typename... Arguments>
    static int32_t InitFail(CCoreScreen* screen, int32_t code, const char* format,
                            const Arguments&... arguments)
    {
        char text[512];
        CoreFormat(text, sizeof text, format, arguments...);
        return InitFailText(screen, code, text);
    }

    CCoreSurface* GetPrimarySurface() const { return m_pPrimary; }
    CCoreSurface* GetBackBuffer() const { return m_pBack; }
    CDrawingPipeline* GetPipeline() const { return m_pPipeline; }
    const CCoreRect& GetDisplayRect() const { return m_displayRect; }
    const CCoreRect& GetWindowRect() const { return m_windowRect; }
    CCoreWindow& GetWindow() { return m_window; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetDisplayWidth() const { return m_displayWidth; }
    uint32_t GetDisplayHeight() const { return m_displayHeight; }
    uint32_t GetBitDepth() const { return m_bitDepth; }
    uint8_t IsFullScreen() const { return m_fullScreen; }
    uint8_t IsModeFound() const { return m_modeFound; }
    uint8_t UsesPipeline() const { return m_usePipeline; }

protected:
    static int32_t InitFailText(CCoreScreen* screen, int32_t code, const char* text);
    // Where a window centred on the desktop sits: (desktop - window) / 2.
    void CentredPosition(int32_t* x, int32_t* y) const;

    CCoreSurface* m_pPrimary = nullptr;
    CCoreSurface* m_pBack = nullptr;
    CDrawingPipeline* m_pPipeline = nullptr;
    uint32_t m_displayWidth = 0;
    uint32_t m_displayHeight = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_bitDepth = 0;
    CCoreRect m_windowRect;
    CCoreRect m_displayRect;
    uint8_t m_fullScreen = 0;
    uint8_t m_modeFound = 0;
    uint8_t m_usePipeline = 0;
    CCoreWindow m_window;
};

extern CCoreScreen* g_pScreen;
