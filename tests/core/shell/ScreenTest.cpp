/*
 * Runs CCoreScreenDirectDraw from start-up through drawing, mode switches and surface loss,
 * comparing pixels at successive stages. Layers are composed into the back buffer, from there the
 * picture goes to the primary surface, and the presenter holds what the window shows. In windowed
 * mode the primary stands for the whole desktop and the window is an area of it; in full screen it
 * has the size of the screen and the offset is 0. A test calls Start first, since the other
 * helpers use the screen it creates.
 */
#include "core/CoreDirectDraw.h"
#include "core/CoreScreenDirectDraw.h"
#include "core/DrawingPipeline.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/core/GraphicsTestSupport.h"
#include "tests/core/shell/ShellTestSupport.h"

#include "plat/PlatPresenter.h"
#include "plat/PlatWindow.h"

#include <gtest/gtest.h>

namespace
{
// The windowed screen as start-up makes it, on SDL's dummy desktop of 1024 x 768.
class ScreenTest : public ::testing::Test
{
protected:
    // Follows the order mode, window, Init, and returns Init's result, where 0 is success. The
    // window creation is checked here, so a test needs to look only at the returned value.
    int32_t Start(uint32_t width = 800, uint32_t height = 600, uint8_t full = 0)
    {
        m_screen = std::make_unique<CCoreScreenDirectDraw>();
        m_screen->SetMode(1024, 768, width, height, 16 | uint32_t(full) << 16 | 1u << 24);
        CCoreWindowParams params;
        // Centres the window on the desktop: (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84, the
        // offsets the tests expect. Full screen starts at 0,0.
        params.x = full ? 0 : (1024 - int32_t(width)) / 2;
        params.y = full ? 0 : (768 - int32_t(height)) / 2;
        params.width = int32_t(width);
        params.height = int32_t(height);
        params.title = "Screen test";
        params.procedure = [](PlatWindowHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t
        { return 0; };
        params.style = PLAT_WS_POPUP;
        EXPECT_TRUE(m_screen->CreateAppWindow(&params));
        return m_screen->Init();
    }

    ~ScreenTest() override
    {
        // A test that never called Start has no screen to shut down.
        if (m_screen)
            m_screen->Shutdown();
    }

    CDrawingPipeline* Pipeline() { return m_screen->GetPipeline(); }

    // A picture over the whole screen and a patch in a second layer.
    void Draw()
    {
        // The layers differ in depth, two bytes below and four bytes with alpha on top, so
        // composing has to convert between formats.
        const uint32_t background = Pipeline()->AddLayerBottom(0, 0, 800, 600, 2, 0);
        const uint32_t top = Pipeline()->AddLayerTop(300, 200, 100, 100, 4, 1);
        // Paints twelve bands of 50 lines with distinct colours, from 0 up to 11 * 0x0421, so a
        // picture shifted vertically would not compare equal.
        for (int32_t band = 0; band < 600; band += 50)
        {
            const CCoreRect r{0, band, 800, band + 50};
            Pipeline()->FillRect(background, &r, uint32_t(band / 50) * 0x0421);
        }
        // Relative to its layer, so the patch appears on the screen from 300,200 to 400,300.
        const CCoreRect patch{0, 0, 100, 100};
        Pipeline()->FillRect(top, &patch, 0xFFFF8000);
    }

    // The window's picture against the primary's window area, widened from 565.
    void ExpectWindowShowsPrimary(const CCoreRect& area)
    {
        const CPlatPresenter* presenter = m_screen->GetWindow().GetHandle()->GetPresenter();
        ASSERT_NE(presenter, nullptr);
        const std::vector<uint32_t> primary = ReadPixels(m_screen->GetPrimarySurface(), &area);
        const std::vector<uint32_t>& picture = presenter->GetPicture();
        // The loop indexes both vectors together, so their sizes must agree first.
        ASSERT_EQ(picture.size(), primary.size());
        // Counting gives one failure for a wrong picture instead of up to 480000, one for each
        // pixel of 800 x 600.
        size_t differences = 0;
        for (size_t i = 0; i < picture.size(); ++i)
            differences += picture[i] != PlatWidenPixel(primary[i], kFormat565);
        EXPECT_EQ(differences, 0u);
    }

    // Members are destroyed in reverse order, so the screen goes first, while the application and
    // the message recorder still exist.
    CFakeApplication m_application;
    CMessageRecorder m_messages;
    std::unique_ptr<CCoreScreenDirectDraw> m_screen;
};

TEST_F(ScreenTest, AWindowedScreenComposesIntoTheWindowsPlaceOnTheDesktop)
{
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(m_screen->GetType(), CORE_SCREEN_DIRECTDRAW);
    EXPECT_EQ(g_pScreen, m_screen.get());
    ASSERT_NE(g_pPrimarySurface, nullptr);
    // The primary has the width of the desktop, the back buffer only that of the window.
    EXPECT_EQ(m_screen->GetPrimarySurface()->GetWidth(), 1024u);
    EXPECT_EQ(m_screen->GetBackBuffer()->GetWidth(), 800u);
    EXPECT_EQ(Pipeline()->GetOffsetX(), 112);
    EXPECT_EQ(Pipeline()->GetOffsetY(), 84);
    // The window rectangle is in desktop coordinates and starts at 112; the display rectangle is
    // in the screen's own and ends at 800.
    EXPECT_EQ(m_screen->GetWindowRect().left, 112);
    EXPECT_EQ(m_screen->GetDisplayRect().right, 800);

    Draw();
    m_screen->Render();
    // The window's place on the desktop: 112 + 800 = 912 and 84 + 600 = 684.
    const CCoreRect window{112, 84, 912, 684};
    const std::vector<uint32_t> shown = ReadPixels(m_screen->GetPrimarySurface(), &window);
    EXPECT_EQ(shown, ReadPixels(m_screen->GetBackBuffer()));
    ExpectWindowShowsPrimary(window);
    EXPECT_TRUE(m_messages.m_messages.empty());
}

TEST_F(ScreenTest, AWindowLargerThanTheDesktopIsRefused)
{
    // Both sides exceed the 1024 x 768 desktop, so Init must fail with this code and a single
    // message.
    EXPECT_EQ(Start(1280, 1024), CORE_SCREEN_DESKTOP_UNSUITABLE);
    ASSERT_EQ(m_messages.m_messages.size(), 1u);
    EXPECT_EQ(m_messages.m_messages[0], "CCoreScreen::InitFail: Display resolution must be at "
                                        "least 1280 x 1024 for Windowed mode.");
    EXPECT_EQ(m_screen->GetWindow().GetHandle(), nullptr) << "the failure closes the window";
}

TEST_F(ScreenTest, SwitchingToFullScreenAndBackKeepsTheLayersAndRedrawsAll)
{
    ASSERT_EQ(Start(), 0);
    Draw();
    m_screen->Render();
    // The reference picture for the rest of the test. Nothing is drawn after this, so later
    // matches can only come from the layers surviving and being redrawn in full.
    const std::vector<uint32_t> picture = ReadPixels(m_screen->GetBackBuffer());
    const uint32_t layers = Pipeline()->GetLayerIndex(CORE_NO_LAYER);

    m_screen->SetFullScreen(1);
    EXPECT_EQ(m_screen->IsFullScreen(), 1);
    EXPECT_EQ(g_pDirectDraw->CooperativeLevel(), PLAT_DISPLAY_EXCLUSIVE_FULLSCREEN);
    EXPECT_EQ(m_screen->GetPrimarySurface()->GetWidth(), 800u);
    EXPECT_EQ(Pipeline()->GetOffsetX(), 0);
    EXPECT_EQ(Pipeline()->GetLayerIndex(CORE_NO_LAYER), layers);
    m_screen->Render();
    EXPECT_EQ(ReadPixels(m_screen->GetBackBuffer()), picture) << "the whole picture again";
    // Here the primary is compared only after UpdateFrame, whereas in windowed mode Render alone
    // brings the picture there.
    m_screen->UpdateFrame();
    const CCoreRect all{0, 0, 800, 600};
    EXPECT_EQ(ReadPixels(m_screen->GetPrimarySurface(), &all), picture);
    ExpectWindowShowsPrimary(all);

    m_screen->SetFullScreen(0);
    EXPECT_EQ(g_pDirectDraw->CooperativeLevel(), PLAT_DISPLAY_NORMAL);
    EXPECT_EQ(Pipeline()->GetOffsetX(), 112);
    EXPECT_EQ(m_screen->GetWindowRect().top, 84);
    m_screen->Render();
    const CCoreRect window{112, 84, 912, 684};
    EXPECT_EQ(ReadPixels(m_screen->GetPrimarySurface(), &window), picture);
    ExpectWindowShowsPrimary(window);
}

TEST_F(ScreenTest, FullScreenClearsBothBuffersAndRestoresALostSurface)
{
    ASSERT_EQ(Start(800, 600, 1), 0);
    CPlatDisplaySurface* back = g_pPrimarySurface->AttachedSurface();
    ASSERT_NE(back, nullptr);
    // The two buffers get different non-zero colours, so a clear that misses either of them is
    // noticed.
    g_pPrimarySurface->ColourFill(nullptr, 0x1234);
    back->ColourFill(nullptr, 0x4321);
    m_screen->ClearDisplay(0);
    const CCoreRect all{0, 0, 800, 600};
    for (uint32_t pixel : ReadPixels(m_screen->GetPrimarySurface(), &all))
        ASSERT_EQ(pixel, 0u);
    for (uint32_t pixel : ReadPixels(m_screen->GetBackBuffer()))
        ASSERT_EQ(pixel, 0u);

    const uint32_t flips = g_pDirectDraw->FlipCount();
    // The display will report that it is still drawing; FlipScreen has to try again, yet the count
    // must rise by exactly one.
    g_pDirectDraw->SimulateStillDrawing(2);
    m_screen->FlipScreen(0);
    EXPECT_EQ(g_pDirectDraw->FlipCount(), flips + 1) << "repeated while the display draws";

    Draw();
    // Rendering before the loss deals with what Draw marked, so that the changes pending at the
    // end stem from the restored surface.
    m_screen->Render();
    g_pPrimarySurface->SimulateLoss();
    m_screen->FlipScreen(0);
    EXPECT_FALSE(g_pPrimarySurface->IsLost());
    EXPECT_TRUE(Pipeline()->HasPendingChanges()) << "everything to be drawn again";
}
} // namespace
