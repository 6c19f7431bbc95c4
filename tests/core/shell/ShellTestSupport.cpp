/*
 * Implements the helpers shared by the shell tests: a screen built on bare display surfaces, pixel
 * readers, a PNG writer for looking at results, and a window that records its messages.
 * CTestScreen fills in the state of CCoreScreen by hand and then runs the base Init, after which
 * Composed reads the back buffer and Shown the primary. CRecordingWindow receives messages through
 * a static procedure that finds the object through s_recording. The global g_pDirectDraw must
 * exist before a CTestScreen is built.
 */
#include "tests/core/shell/ShellTestSupport.h"

#include "core/DrawingPipeline.h"

#include "plat/PlatMessageQueue.h"
#include "plat/PlatPresenter.h"
#include "plat/PlatWindow.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>

CTestScreen::CTestScreen(uint32_t width, uint32_t height)
{
    m_width = width;
    m_height = height;
    m_bitDepth = 16;
    m_usePipeline = 1;
    CPlatDisplaySurface* primary = nullptr;
    CPlatDisplaySurface* back = nullptr;
    EXPECT_EQ(g_pDirectDraw->CreatePrimarySurface(false, &primary), DD_OK);
    // The back surface takes the display's own format, so pixels read from it and from the primary
    // can be compared directly.
    EXPECT_EQ(g_pDirectDraw->CreateSurface(width, height, g_pDirectDraw->DisplayFormat(), &back),
              DD_OK);
    auto* primaryWrapper = new CCoreDXSurface;
    primaryWrapper->Attach(primary, nullptr);
    auto* backWrapper = new CCoreDXSurface;
    backWrapper->Attach(back, nullptr);
    // Gives up the references obtained on creation. This has to follow Attach, since from here on
    // the surfaces are reached through the wrappers.
    primary->Release();
    back->Release();
    m_pPrimary = primaryWrapper;
    m_pBack = backWrapper;
    m_displayRect = {0, 0, int32_t(width), int32_t(height)};
    // Comes last because the size, depth, surfaces and display rectangle set above must be in
    // place when the base class initialises.
    CCoreScreen::Init();
}

CTestScreen::~CTestScreen() = default;

void CTestScreen::LimitDisplay(const CCoreRect& rect)
{
    m_displayRect = rect;
    // Initialises the pipeline again with its present offsets, so that it works with the new
    // display rectangle while its position stays the same.
    m_pPipeline->Init(m_pPipeline->GetOffsetX(), m_pPipeline->GetOffsetY(), this);
}

std::vector<uint32_t> CTestScreen::Shown()
{
    // The pipeline's offset is the place of the picture on the primary: with 112,84 and 800 x 600
    // this reads 112,84 to 912,684.
    const CCoreRect window{m_pPipeline->GetOffsetX(), m_pPipeline->GetOffsetY(),
                           m_pPipeline->GetOffsetX() + int32_t(m_width),
                           m_pPipeline->GetOffsetY() + int32_t(m_height)};
    return ReadPixels(m_pPrimary, &window);
}

std::vector<uint32_t> CTestScreen::Composed()
{
    return ReadPixels(m_pBack);
}

// Returns raw pixel values row by row, in the surface's own format. A null rect means the whole
// surface, and a failed lock gives an empty vector, so callers comparing results should check the
// size.
std::vector<uint32_t> ReadPixels(CCoreSurface* surface, const CCoreRect* rect)
{
    const CCoreRect all{0, 0, int32_t(surface->GetWidth()), int32_t(surface->GetHeight())};
    const CCoreRect area = rect ? *rect : all;
    std::vector<uint32_t> pixels;
    // The pointer is to the top left of the area, so the loops below count from 0 rather than from
    // area.left and area.top.
    const uint8_t* base = surface->Lock(&area, 0);
    if (!base)
        return pixels;
    const uint32_t bytes = surface->GetBytesPerPixel();
    // Rows are a pitch apart, which may be more than width times bytes. At two bytes a pixel, x =
    // 3 in row 1 lies at pitch + 6.
    for (int32_t y = 0; y < area.bottom - area.top; ++y)
        for (int32_t x = 0; x < area.right - area.left; ++x)
            pixels.push_back(
                CoreReadPixel(base + size_t(y) * surface->GetPitch() + size_t(x) * bytes, bytes));
    surface->Unlock(&area);
    return pixels;
}

// Expects at least width * height pixels, stored row by row. If the file cannot be opened it
// returns quietly, as the picture is only an aid.
void WriteTestPng(const std::string& name, uint32_t width, uint32_t height,
                  const std::vector<uint32_t>& pixels, const CCorePixelFormat& format)
{
    const std::string path = ::testing::TempDir() + name + ".png";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Created before setjmp, so a jump back from libpng does not pass over the construction or
    // destruction of the vector.
    std::vector<png_byte> row(size_t(width) * 3);
    // The first return is 0 and enters the block. An error inside libpng jumps back here with a
    // non-zero value, which skips the writing and goes on to the cleanup.
    if (!setjmp(png_jmpbuf(png)))
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (uint32_t y = 0; y < height; ++y)
        {
            for (uint32_t x = 0; x < width; ++x)
            {
                // Widened to eight bits a channel, 0xFF102030 gives the bytes 0x10, 0x20, 0x30;
                // the casts drop the higher bits, and so the alpha.
                const uint32_t p = PlatWidenPixel(pixels[size_t(y) * width + x], format);
                row[3 * x] = png_byte(p >> 16);
                row[3 * x + 1] = png_byte(p >> 8);
                row[3 * x + 2] = png_byte(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    std::printf("wrote %s\n", path.c_str());
}

namespace
{
// The static procedure receives no object, so this points to the window that records. There is one
// slot: a second window alive at the same time would take over the recording.
CRecordingWindow* s_recording = nullptr;
} // namespace

CRecordingWindow::CRecordingWindow()
{
    m_window = CPlatWindow::Create("Recording", 112, 84, 800, 600, PLAT_WS_POPUP, Procedure);
    EXPECT_NE(m_window, nullptr);
    // Set only after creation, so messages sent while the window is being created are not
    // recorded.
    s_recording = this;
}

CRecordingWindow::~CRecordingWindow()
{
    // Cleared before Destroy, so messages sent during destruction do not reach an object that is
    // going away.
    s_recording = nullptr;
    CPlatWindow::Destroy(m_window);
}

intptr_t CRecordingWindow::Procedure(PlatWindowHandle, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam)
{
    if (s_recording)
        s_recording->m_messages.push_back({message, wParam, lParam});
    return 0;
}

void CRecordingWindow::DrainQueue()
{
    CPlatMessage message;
    // Stops at an empty queue or after 10000 messages, so a procedure that keeps posting cannot
    // hang the test.
    for (int i = 0; i < 10000 && PlatPeekMessage(&message, nullptr, 0, 0, PM_REMOVE); ++i)
    {
        PlatTranslateMessage(&message);
        PlatDispatchMessage(&message);
    }
}

// Returns a record by value with settings for an 800 x 600 window on a 1280 x 1024 screen; a test
// can alter its copy without affecting others.
CCoreAppInitRecord TestRecord(const char* name)
{
    CCoreAppInitRecord record;
    record.m_applicationName = name;
    record.m_windowClassName = "SHELLTEST";
    record.m_registryKeyPath = (std::string("Software\\Lexavant Tests\\") + name).c_str();
    record.m_windowStyle = 0x80000000;
    record.m_windowWidth = 800;
    record.m_windowHeight = 600;
    record.m_bitDepth = 16;
    record.m_screenWidth = 1280;
    record.m_screenHeight = 1024;
    record.m_majorVersion = 1;
    record.m_useDirectDraw = 1;
    record.m_screenUsesPipeline = 1;
    return record;
}
