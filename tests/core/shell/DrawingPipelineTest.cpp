/*
 * Draws through a CDrawingPipeline onto a headless 565 screen and checks which rectangles reach
 * the window and what the pixels are. Tests change layers and then call Frame, which renders the
 * changes to the primary surface and presents it to CPresentSpy. Check goes further: it compares
 * an incremental frame and a full redraw with a picture composed directly from the layers. Shown
 * resets the spy, so a test must look at the recorded rectangles before it reads pixels.
 */
#include "core/DrawingPipeline.h"
#include "core/CoreAnimation.h"
#include "core/CoreLayerFont.h"
#include "core/CoreRand.h"
#include "tests/core/GraphicsTestSupport.h"
#include "tests/core/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
// Records what reaches the window: the rectangles of the primary surface shown each frame.
class CPresentSpy : public IPlatDisplayPresenter
{
public:
    void SetExclusive(bool, uint32_t, uint32_t) override {}
    void Present(const CPlatDisplaySurface&, const CPlatRect* rects, uint32_t count) override
    {
        // Replaces the earlier rectangles, so the list describes the last present only, while the
        // count runs on until the spy is reset.
        m_rects.assign(rects, rects + count);
        ++m_presents;
    }
    std::vector<CPlatRect> m_rects;
    uint32_t m_presents = 0;
};

// A font whose characters are filled boxes, 6 x 9 with a pixel of space.
class CBoxFont : public ICoreLayerFont
{
public:
    bool DrawText(const char* text, CCoreSurface* surface, int32_t x, int32_t y, int32_t,
                  uint32_t colour) override
    {
        for (int32_t i = 0; text[i]; ++i)
        {
            // Right and bottom are exclusive: at x = 10 the second character covers 17 to 22,
            // leaving column 16 empty.
            const CCoreRect box{x + 7 * i, y + 1, x + 7 * i + 6, y + 10};
            // Fills in the alpha byte, so callers can pass a plain 0xRRGGBB and still get opaque
            // text on a layer with alpha.
            surface->EraseSurface(&box, 0xFF000000 | colour);
        }
        return true;
    }
    int32_t GetCharAdvance(uint8_t) override { return 7; }
    int32_t GetLineHeight() override { return 11; }
};

// Fixture with a screen, its pipeline and a spy on the presenter. Tests draw into layers by id,
// call Frame and then inspect m_spy, or call Check to compare whole pictures.
class DrawingPipelineTest : public ::testing::Test
{
protected:
    explicit DrawingPipelineTest(uint32_t width = 800, uint32_t height = 600)
        : m_screen(width, height)
    {
        g_pDirectDraw->SetPresenter(&m_spy);
        g_pDirectDraw->Present(); // the new primary, shown once
        // Forgets that first present, so each test counts from zero.
        m_spy = CPresentSpy();
        m_pipeline = m_screen.GetPipeline();
    }
    // The display object outlives this body and holds a pointer to m_spy, so the spy is detached
    // before the members are destroyed.
    ~DrawingPipelineTest() override { g_pDirectDraw->SetPresenter(nullptr); }

    // What the window shows. Reading the primary locks it, which counts as a change: the
    // spy forgets it.
    std::vector<uint32_t> Shown()
    {
        std::vector<uint32_t> shown = m_screen.Shown();
        g_pDirectDraw->Present();
        m_spy = CPresentSpy();
        return shown;
    }

    // Renders a frame and shows it, as the screen does.
    void Frame()
    {
        m_pipeline->Render();
        g_pDirectDraw->Present();
    }

    // The picture the layers make, composed whole, bottom first, without any dirty rectangle.
    std::vector<uint32_t> Expected()
    {
        auto reference = MakeSurface(kFormat565, m_screen.GetWidth(), m_screen.GetHeight());
        // The list runs from the top layer down through GetNext. The walk finds the last one and
        // then returns by GetPrev, so upper layers are drawn over lower ones; with no layers both
        // loops are skipped.
        CLayer* bottom = m_pipeline->GetTopLayer();
        while (bottom && bottom->GetNext())
            bottom = bottom->GetNext();
        for (CLayer* layer = bottom; layer; layer = layer->GetPrev())
        {
            if (!layer->IsActive())
                continue;
            const CCoreRect at = layer->GetScreenRect();
            // The source is in the layer's own coordinates, the destination on the screen: a 50 x
            // 50 layer at (100, 100) gives {0, 0, 50, 50} and {100, 100, 150, 150}.
            const CCoreRect whole{0, 0, at.right - at.left, at.bottom - at.top};
            if (layer->HasAlpha())
                layer->DrawTransparent(reference.get(), &whole, &at);
            else
                layer->Draw(reference.get(), &whole, &at);
        }
        return ReadPixels(reference.get());
    }

    // What the window shows after an incremental frame, and after a full redraw, must both be
    // what the layers make.
    void Check(const std::string& step)
    {
        Frame();
        const std::vector<uint32_t> expected = Expected();
        const std::vector<uint32_t> incremental = Shown();
        // The first frame has already used up the pending changes. Marking everything dirty makes
        // the second frame redraw the whole screen instead of leaving the incremental result in
        // place.
        m_pipeline->InvalidateAll();
        Frame();
        const std::vector<uint32_t> full = Shown();
        const bool same = incremental == expected && full == expected;
        EXPECT_TRUE(same) << "after " << step;
        // The file names are fixed, so only the first mismatch of a test is written; later ones
        // would overwrite the pictures nearest to the cause.
        if (!same && !m_wrote)
        {
            m_wrote = true;
            const uint32_t w = m_screen.GetWidth();
            const uint32_t h = m_screen.GetHeight();
            WriteTestPng("pipeline-incremental", w, h, incremental, kFormat565);
            WriteTestPng("pipeline-full", w, h, full, kFormat565);
            WriteTestPng("pipeline-expected", w, h, expected, kFormat565);
        }
    }

    // Declaration order matters: members are built from the top down and destroyed in reverse, so
    // the display, the message recorder and the spy exist before the screen and outlast it.
    CHeadlessDisplay m_display;
    CMessageRecorder m_messages;
    CPresentSpy m_spy;
    CTestScreen m_screen;
    CDrawingPipeline* m_pipeline;
    bool m_wrote = false;
};

bool Same(const CPlatRect& a, const CPlatRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A 555 picture whose red steps every 8 pixels across, green every 8 down and blue every 16 along
// the diagonal, so a misplaced copy shows up. Pixel (80, 16) has red 10, green 2 and blue 6, which
// makes 0x2846.
std::unique_ptr<CCoreGraphic> Gradient(int16_t width, int16_t height)
{
    return MakeTestGraphic(
        0, 0, width, height, CCorePixelFormat{16, 0x7C00, 0x03E0, 0x001F, 0},
        [](int32_t x, int32_t y)
        { return uint32_t(((x / 8) % 32) << 10 | ((y / 8) % 32) << 5 | ((x + y) / 16) % 32); });
}

// A 32-bit disc with an opaque core, a half-transparent rim and clear corners. The colours are
// already multiplied by alpha: red 250 becomes 250 * 128 / 255 = 125 on the rim.
std::unique_ptr<CCoreGraphic> Disc(int16_t size, uint32_t red, uint32_t green)
{
    return MakeTestGraphic(
        0, 0, size, size, kFormat32,
        [=](int32_t x, int32_t y)
        {
            // Distances are doubled to stay in integers while the centre lies between two pixels:
            // for size 40, columns 19 and 20 give -1 and 1.
            const int32_t dx = 2 * x + 1 - size;
            const int32_t dy = 2 * y + 1 - size;
            const int32_t d = dx * dx + dy * dy;
            // With doubled distances the 4 taken off means a rim two pixels wide. For size 40, d
            // below 1296 is opaque, below 1600 half transparent, and the rest clear.
            const uint32_t a = d < (size - 4) * (size - 4) ? 255 : d < size * size ? 128 : 0;
            return a << 24 | (red * a / 255) << 16 | (green * a / 255) << 8 | (40 * a / 255);
        });
}

TEST_F(DrawingPipelineTest, OverlappingChangesInTwoLayersReachTheWindowAsOneRectangle)
{
    const uint32_t a = m_pipeline->AddLayerBottom(0, 0, 800, 600, 2, 0);
    const uint32_t b = m_pipeline->AddLayerTop(0, 0, 800, 600, 4, 1);
    const CCoreRect first{0, 0, 10, 10};
    const CCoreRect second{5, 5, 20, 20};
    // Full red in the 555 layer, which the 565 primary shows as 0xF800. The other layer gets blue
    // with alpha 0x80 so that the red shows through.
    m_pipeline->FillRect(a, &first, 0x7C00);
    m_pipeline->FillRect(b, &second, 0x800000FF);
    Frame();
    ASSERT_EQ(m_spy.m_rects.size(), 1u);
    // The union {0, 0, 20, 20}, moved by (112, 84) because the presenter is given desktop
    // coordinates and the window lies there.
    EXPECT_TRUE(Same(m_spy.m_rects[0], {112, 84, 132, 104}));
    // Both layers, bottom first, in the union: the blue over red, and red alone at (2, 2).
    const std::vector<uint32_t> shown = Shown();
    EXPECT_EQ(shown[2 * 800 + 2], 0xF800u);
    // Looks at the red and blue fields rather than one exact value, which leaves the rounding of
    // the blend open.
    const uint32_t both = shown[7 * 800 + 7];
    EXPECT_TRUE((both & 0x001F) != 0 && (both & 0xF800) != 0 && both != 0xF800) << std::hex << both;
    EXPECT_EQ(shown[15 * 800 + 15] & 0xF800, 0u) << "blue alone beyond the red";
}

TEST_F(DrawingPipelineTest, OnlyTheInsideOfTheClipReachesThePrimary)
{
    m_screen.LimitDisplay({0, 0, 400, 300});
    const uint32_t layer = m_pipeline->AddLayerBottom(0, 0, 800, 600, 2, 0);
    // Straddles the corner of the allowed area, so only {390, 290, 400, 300} may be shown, and
    // pixel (405, 305) lies in the part that must not be.
    const CCoreRect r{390, 290, 410, 310};
    m_pipeline->FillRect(layer, &r, 0x7FFF);
    Frame();
    ASSERT_EQ(m_spy.m_rects.size(), 1u);
    EXPECT_TRUE(Same(m_spy.m_rects[0], {112 + 390, 84 + 290, 112 + 400, 84 + 300}));
    const std::vector<uint32_t> composed = m_screen.Composed();
    // White in 555 has five green bits; widened to six they leave the lowest at 0, hence 0xFFDF
    // and not 0xFFFF.
    EXPECT_EQ(composed[305 * 800 + 405], 0xFFDFu) << "the back buffer holds all of it";
    EXPECT_EQ(Shown()[305 * 800 + 405], 0u);
}

TEST_F(DrawingPipelineTest, DeactivatingDropsPendingChangesAndRedrawsWithoutTheLayer)
{
    const uint32_t bottom = m_pipeline->AddLayerBottom(0, 0, 800, 600, 2, 0);
    const uint32_t top = m_pipeline->AddLayerTop(100, 100, 50, 50, 2, 0);
    const CCoreRect all{0, 0, 800, 600};
    const CCoreRect part{0, 0, 50, 50};
    m_pipeline->FillRect(bottom, &all, 0x001F);
    m_pipeline->FillRect(top, &part, 0x7C00);
    Frame();
    EXPECT_EQ(Shown()[120 * 800 + 120], 0xF800u);

    const CCoreRect corner{0, 0, 5, 5};
    // Leaves a green change pending. It must vanish with the layer, or (101, 101) would not show
    // the background's blue below.
    m_pipeline->FillRect(top, &corner, 0x03E0);
    m_pipeline->SetLayerActive(top, 0);
    EXPECT_TRUE(m_pipeline->FindLayer(top)->GetDirtyList().IsEmpty());
    Frame();
    ASSERT_EQ(m_spy.m_rects.size(), 1u);
    // The layer's whole area, {100, 100, 150, 150} plus the window offset, and not just the 5 x 5
    // corner that was pending.
    EXPECT_TRUE(Same(m_spy.m_rects[0], {212, 184, 262, 234}));
    EXPECT_EQ(Shown()[120 * 800 + 120], 0x001Fu);
    EXPECT_EQ(Shown()[101 * 800 + 101], 0x001Fu);
}

TEST_F(DrawingPipelineTest, LayerOrderAndIds)
{
    // Ids count up from 0 in order of creation and say nothing about position; GetLayerIndex
    // counts from the top.
    const uint32_t a = m_pipeline->AddLayerTop(0, 0, 10, 10, 2, 0);    // id 0
    const uint32_t b = m_pipeline->AddLayerBottom(0, 0, 10, 10, 2, 0); // below a
    const uint32_t c = m_pipeline->InsertLayerBefore(b, 0, 0, 10, 10, 2, 0);
    const uint32_t d = m_pipeline->InsertLayerAfter(a, 0, 0, 10, 10, 2, 0);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(d, 3u);
    // Top to bottom: a, d, c, b.
    EXPECT_EQ(m_pipeline->GetLayerIndex(a), 0u);
    EXPECT_EQ(m_pipeline->GetLayerIndex(d), 1u);
    EXPECT_EQ(m_pipeline->GetLayerIndex(c), 2u);
    EXPECT_EQ(m_pipeline->GetLayerIndex(b), 3u);
    // An unknown id gives the number of layers, 4 here and 3 once d is destroyed.
    EXPECT_EQ(m_pipeline->GetLayerIndex(99), 4u);
    // After means directly below: the order becomes d, c, b, a.
    m_pipeline->ReorderLayerAfter(a, b);
    EXPECT_EQ(m_pipeline->GetLayerIndex(a), 3u);
    // Placing a layer after itself must leave the list as it is.
    m_pipeline->ReorderLayerAfter(c, c);
    EXPECT_EQ(m_pipeline->GetLayerIndex(c), 1u);
    m_pipeline->DestroyLayer(d);
    EXPECT_EQ(m_pipeline->FindLayer(d), nullptr);
    EXPECT_EQ(m_pipeline->GetLayerIndex(99), 3u);
    int32_t x = 0;
    int32_t y = 0;
    m_pipeline->MoveLayer(b, 30, 40);
    // Subtracts the layer's position: 35 - 30 = 5 and 41 - 40 = 1.
    m_pipeline->ScreenToLayer(b, 35, 41, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 1);

    // Init removes the layers and restarts the ids at 0, so an id kept from before can name a
    // different layer.
    m_pipeline->Init(0, 0, &m_screen);
    EXPECT_EQ(m_pipeline->GetTopLayer(), nullptr);
    EXPECT_EQ(m_pipeline->AddLayerTop(0, 0, 10, 10, 2, 0), 0u);
    // Asking FindLayer or GetLayerIndex for an unknown id is not an error, unlike the calls in the
    // next test.
    EXPECT_TRUE(m_messages.m_messages.empty());
}

TEST_F(DrawingPipelineTest, UnknownLayersAreReported)
{
    m_pipeline->DestroyLayer(7);
    m_pipeline->MoveLayer(7, 0, 0);
    m_pipeline->SetLayerActive(7, 1);
    // The only layer gets id 0, so 7 stays unknown and each reorder call below has exactly one bad
    // argument.
    const uint32_t real = m_pipeline->AddLayerTop(0, 0, 10, 10, 2, 0);
    m_pipeline->ReorderLayerAfter(7, real);
    m_pipeline->ReorderLayerAfter(real, 7);
    EXPECT_EQ(m_pipeline->CreateGraphicFromLayer(7, nullptr), nullptr);
    // Compared in order and to the letter, including the double spaces.
    const std::vector<std::string> expected = {
        "CCoreGraphic::Error: CDrawingPipeline::DestroyLayer  Layer Not Found",
        "CCoreGraphic::Error: CDrawingPipeline::MoveLayer  Layer Not Found",
        "CCoreGraphic::Error: CDrawingPipeline::SetLayerActive  Layer Not Found",
        "CCoreGraphic::Error: CDrawingPipeline::ReorderLayerAfter  Moving Layer Not Found",
        "CCoreGraphic::Error: CDrawingPipeline::ReorderLayerAfter  After Layer Not Found",
        "CCoreGraphic::Error: CDrawingPipeline::CreateGraphicFromLayer   Invalid Layer  7",
    };
    EXPECT_EQ(m_messages.m_messages, expected);
}

TEST_F(DrawingPipelineTest, AFailedCopyToThePrimaryIsReported)
{
    const uint32_t layer = m_pipeline->AddLayerBottom(0, 0, 800, 600, 2, 0);
    const CCoreRect r{0, 0, 10, 10};
    m_pipeline->FillRect(layer, &r, 1);
    // The failure is switched on for this one frame. A single dirty rectangle means a single copy,
    // and so one message.
    m_screen.GetPrimarySurface()->GetDisplaySurface()->SimulateBltFailure(true);
    Frame();
    m_screen.GetPrimarySurface()->GetDisplaySurface()->SimulateBltFailure(false);
    EXPECT_EQ(m_messages.m_messages, std::vector<std::string>{"CCoreGraphic::Error: Blt failed!"});
}

TEST_F(DrawingPipelineTest, DisabledRendersNothingAndOutlineMarksTheRectangles)
{
    const uint32_t layer = m_pipeline->AddLayerBottom(0, 0, 800, 600, 2, 0);
    const CCoreRect r{10, 10, 20, 20};
    m_pipeline->FillRect(layer, &r, 0x001F);
    m_pipeline->SetEnabled(0);
    Frame();
    // Frame did call Present, but a primary surface without changes is not passed on to the
    // presenter.
    EXPECT_EQ(m_spy.m_presents, 0u);
    // The fill made before disabling is still pending, so this frame draws it, now with the
    // outline.
    m_pipeline->SetEnabled(1);
    m_pipeline->SetOutline(1);
    Frame();
    const std::vector<uint32_t> shown = Shown();
    EXPECT_EQ(shown[10 * 800 + 10], 0xFFFFu);
    // Column 19 is the last one inside the exclusive right edge of 20, so the outline lies within
    // the rectangle.
    EXPECT_EQ(shown[15 * 800 + 19], 0xFFFFu);
    EXPECT_EQ(shown[15 * 800 + 15], 0x001Fu);
}

TEST_F(DrawingPipelineTest, TheGlobalPipelineIsTheFirstAndGoesWithIt)
{
    EXPECT_EQ(g_pDrawingPipeline, m_pipeline);
    {
        // A second pipeline must neither take over the global pointer while it lives nor clear it
        // when it is destroyed.
        CDrawingPipeline second;
        EXPECT_EQ(g_pDrawingPipeline, m_pipeline);
    }
    EXPECT_EQ(g_pDrawingPipeline, m_pipeline);
}

TEST_F(DrawingPipelineTest, IncrementalFramesShowWhatTheLayersMakeAndASpriteLeavesNoTrail)
{
    auto gradient = Gradient(800, 600);
    auto ball = Disc(40, 250, 120);
    auto small = Disc(16, 40, 250);
    CBoxFont font;
    // The layers mix depths 2, 3 and 4 with and without alpha and overlap one another, so
    // different drawing paths meet in one picture. Each AddLayerTop goes above the ones before it.
    const uint32_t background = m_pipeline->AddLayerBottom(0, 0, 800, 600, 2, 0);
    const uint32_t panel = m_pipeline->AddLayerTop(100, 100, 300, 200, 4, 1);
    const uint32_t band = m_pipeline->AddLayerTop(0, 400, 800, 60, 3, 1);
    const uint32_t strip = m_pipeline->AddLayerTop(500, 0, 80, 600, 3, 0);
    const uint32_t mask = m_pipeline->AddLayerTop(200, 250, 120, 90, 2, 1);
    const uint32_t sprite = m_pipeline->AddLayerTop(0, 0, 40, 40, 4, 1);
    const uint32_t frames = m_pipeline->AddLayerTop(600, 300, 64, 64, 4, 1);

    m_pipeline->DrawGraphic(background, gradient.get(), 0, 0, nullptr);
    const CCoreRect panelAll{0, 0, 300, 200};
    m_pipeline->FillRect(panel, &panelAll, 0x80102040);
    m_pipeline->DrawText(panel, &font, 10, 10, "HELLO", 0, nullptr, 0xFFFF00);
    const CCoreRect bandAll{0, 0, 800, 60};
    // Puts 0x40 above a 16-bit colour, as this layer has alpha. The strip is equally deep but has
    // none and takes 0x336699 as one colour.
    m_pipeline->FillRect(band, &bandAll, 0x40 << 16 | 0x3C00);
    const CCoreRect stripAll{0, 0, 80, 600};
    m_pipeline->FillRect(strip, &stripAll, 0x336699);
    const CCoreRect maskHalf{0, 0, 60, 90};
    // In this 16-bit layer the top bit is the alpha. Only the left half is filled, which leaves
    // the right half to show what lies below.
    m_pipeline->FillRect(mask, &maskHalf, 0x8000 | 0x03E0);
    m_pipeline->DrawGraphic(sprite, ball.get(), 0, 0, nullptr);
    Check("the first picture");

    for (int step = 0; step < 12; ++step)
    {
        // Each step of (37, 23) is shorter than the 40 x 40 sprite, so the old and new areas
        // overlap and both must be redrawn.
        m_pipeline->MoveLayer(sprite, int16_t(30 + 37 * step), int16_t(60 + 23 * step));
        Check("a sprite move");
    }
    const CCoreRect inner{40, 40, 120, 90};
    m_pipeline->EraseRect(panel, &inner, nullptr);
    Check("an erase");
    m_pipeline->SetLayerActive(panel, 0);
    Check("a layer switched off");
    m_pipeline->SetLayerActive(panel, 1);
    Check("the layer switched on");
    // Directly below the background, the bottom layer so far, so the opaque gradient hides the
    // sprite.
    m_pipeline->ReorderLayerAfter(sprite, background);
    Check("the sprite under everything");
    m_pipeline->DestroyLayer(band);
    Check("a layer destroyed");
    m_pipeline->FindLayer(panel)->Resize(360, 150);
    Check("a resize");
    m_pipeline->MoveLayer(panel, -50, -30);
    Check("a layer partly off the top left");
    m_pipeline->MoveLayer(strip, 770, 590);
    Check("a layer partly off the bottom right");
    m_pipeline->DrawGraphicTransparent(background, small.get(), 300, 300, nullptr);
    Check("a blended draw into the background");

    // The 40-pixel ball stands between two 16-pixel discs, so anything left of the larger frame
    // would show around the smaller one.
    CCoreGraphic* list[] = {small.get(), ball.get(), small.get()};
    CCoreAnimationCentered animation;
    animation.Init(m_pipeline, frames, 100, 10, 3, list, 32, 32);
    // The times begin below the 100 given to Init and end beyond 100 + 3 * 10, and the picture has
    // to be right at each of them.
    for (int32_t time = 90; time <= 140; time += 10)
    {
        animation.Update(time, 1);
        Check("an animation frame at " + std::to_string(time));
    }
}

// The same on a smaller screen, to afford many frames.
class SmallDrawingPipelineTest : public DrawingPipelineTest
{
protected:
    // 76800 pixels to a picture instead of 480000, which counts because Check composes and reads
    // whole pictures at every step.
    SmallDrawingPipelineTest() : DrawingPipelineTest(320, 240) {}
};

TEST_F(SmallDrawingPipelineTest, RandomChangesShowWhatTheLayersMake)
{
    auto gradient = Gradient(320, 240);
    auto ball = Disc(30, 200, 60);
    const uint32_t background = m_pipeline->AddLayerBottom(0, 0, 320, 240, 2, 0);
    m_pipeline->DrawGraphic(background, gradient.get(), 0, 0, nullptr);
    std::vector<uint32_t> layers = {background};
    const uint32_t depths[] = {2, 3, 4};
    // Depth repeats every three layers and alpha every two, so the six layers cover each pairing
    // once: (2, alpha), (3, none), (4, alpha), (2, none), (3, alpha), (4, none).
    for (int i = 0; i < 6; ++i)
        layers.push_back(m_pipeline->AddLayerTop(40 * i, 30 * i, 60 + 10 * i, 50, depths[i % 3],
                                                 uint8_t(i % 2 == 0)));
    // A fixed seed lets a failing step be reached again by running the test once more.
    std::mt19937 random(20240611);
    // Gives 0 to n - 1; n must be above zero.
    auto pick = [&](int32_t n) { return int32_t(random() % uint32_t(n)); };
    for (int step = 0; step < 200; ++step)
    {
        // The background stays where it is and stays on, so every area has an opaque layer.
        const uint32_t id = layers[1 + size_t(pick(int32_t(layers.size()) - 1))];
        // Left and top may be negative, and right may come out smaller than left, for example 60
        // and 20, so empty and inverted rectangles are tried too.
        const CCoreRect r{pick(80) - 10, pick(60) - 10, pick(80) + 10, pick(60) + 10};
        switch (pick(7))
        {
        case 0:
            // Positions run from -30 to 349 and from -30 to 269, so layers also hang over the
            // edges or leave the screen.
            m_pipeline->MoveLayer(id, int16_t(pick(380) - 30), int16_t(pick(300) - 30));
            break;
        case 1:
            // All 32 random bits are passed, so layers with alpha get arbitrary alpha values as
            // well.
            m_pipeline->FillRect(id, &r, random());
            break;
        case 2:
            m_pipeline->EraseRect(id, &r, nullptr);
            break;
        case 3:
            m_pipeline->SetLayerActive(id, uint8_t(pick(2)));
            break;
        case 4:
            m_pipeline->DrawGraphicTransparent(id, ball.get(), pick(80) - 20, pick(60) - 20,
                                               nullptr);
            break;
        case 5:
            // Below the background a layer is hidden, but still drawn.
            m_pipeline->ReorderLayerAfter(id, layers[size_t(pick(int32_t(layers.size())))]);
            break;
        default:
            // Keeps the 15 colour bits of the 555 background.
            m_pipeline->FillRect(background, &r, random() & 0x7FFF);
            break;
        }
        Check("random step " + std::to_string(step));
        // Stops at the first wrong step, since the following ones would mostly repeat the same
        // difference.
        if (HasFailure())
            break;
    }
}
} // namespace
