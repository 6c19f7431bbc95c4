#pragma once

// Pieces for the shell's tests: a screen on the headless display, pixel snapshots of what
// reaches the primary surface, a PNG for a person when pictures differ, and a window whose
// procedure records the messages it is given.

#include "core/CoreAppInitRecord.h"
#include "core/CoreDXSurface.h"
#include "core/CoreDirectDraw.h"
#include "core/CoreGraphic.h"
#include "core/CoreScreen.h"

#include "plat/PlatMessages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A screen on the headless display, as the windowed screen sets itself up: a 1024 x 768 565
// primary (the desktop) and a back buffer of the given size, with the pipeline's picture
// centred on the desktop. The display must exist while it lives.
class CTestScreen : public CCoreScreen
{
public:
    CTestScreen(uint32_t width = 800, uint32_t height = 600);
    ~CTestScreen() override;

    void ClearDisplay(uint32_t) override {}
    void UpdateFrame() override {}
    void FlipScreen(uint32_t) override {}
    void SetFullScreen(uint8_t) override {}

    // Only this part of the back buffer may reach the primary surface; the pipeline starts
    // again with no layers.
    void LimitDisplay(const CCoreRect& rect);
    // The window's part of the primary surface: the picture a person sees.
    std::vector<uint32_t> Shown();
    // The back buffer, all of it.
    std::vector<uint32_t> Composed();
};

// Every pixel of a surface's rectangle (all of it when null), read as its byte depth says.
std::vector<uint32_t> ReadPixels(CCoreSurface* surface, const CCoreRect* rect = nullptr);

// Writes pixels of the given format as a PNG, for a person to look at when a test fails.
void WriteTestPng(const std::string& name, uint32_t width, uint32_t height,
                  const std::vector<uint32_t>& pixels, const CCorePixelFormat& format);

// A 32-bit graphic of premultiplied pixels from a function of x and y.
template <typename Pixel>
std::unique_ptr<CCoreGraphic> MakeTestGraphic(int16_t x, int16_t y, int16_t width, int16_t height,
                                              const CCorePixelFormat& format, Pixel pixel)
{
    auto graphic = std::make_unique<CCoreGraphic>();
    if (!graphic->Create(x, y, width, height, &format, CORE_SURFACE_DIRECTDRAW))
        return nullptr;
    CCoreSurface* surface = graphic->GetSurface();
    uint8_t* pixels = surface->Lock(nullptr, 0);
    if (!pixels)
        return nullptr;
    const uint32_t bytes = surface->GetBytesPerPixel();
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column)
            CoreWritePixel(pixels + size_t(row) * surface->GetPitch() + size_t(column) * bytes,
                           bytes, pixel(column, row));
    surface->Unlock(nullptr);
    return graphic;
}

constexpr CCorePixelFormat kFormat32{32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
constexpr CCorePixelFormat kFormat555{16, 0x7C00, 0x03E0, 0x001F, 0};
constexpr CCorePixelFormat kFormat565{16, 0xF800, 0x07E0, 0x001F, 0};

// Messages a window's procedure was given, in order.
struct SRecordedMessage
{
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// A window of the window system (SDL's dummy driver in tests) whose procedure records.
class CRecordingWindow
{
public:
    CRecordingWindow();
    ~CRecordingWindow();
    CRecordingWindow(const CRecordingWindow&) = delete;
    CRecordingWindow& operator=(const CRecordingWindow&) = delete;

    PlatWindowHandle Handle() const { return m_window; }
    // Takes every queued message (one peek each), translating and dispatching it.
    void DrainQueue();
    std::vector<SRecordedMessage> m_messages;

private:
    static intptr_t Procedure(PlatWindowHandle window, uint32_t message, uintptr_t wParam,
                              intptr_t lParam);
    PlatWindowHandle m_window = nullptr;
};

// The settings of a small application for the tests: a window of 800 x 600, the pipeline and
// the state machine, nothing else.
CCoreAppInitRecord TestRecord(const char* name = "ShellTest");
