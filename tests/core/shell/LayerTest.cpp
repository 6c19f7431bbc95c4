/*
 * Exercises CLayer against a headless display by drawing into a layer, then checking two results:
 * the pixels on its surface and the rectangles on its dirty list. Drawing calls take coordinates
 * relative to the layer, while the dirty list holds screen coordinates, so expected rectangles
 * include the layer's origin. Dirty copies the list out and ExpectRects compares it in list order,
 * which makes the order of marking part of what is tested. Single layers are built directly; the
 * pruning tests need neighbours above and below and so create their layers through
 * CDrawingPipeline.
 */
#include "core/Layer.h"
#include "core/CoreLayerFont.h"
#include "core/DrawingPipeline.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/core/GraphicsTestSupport.h"
#include "tests/core/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Copies the rectangles out in list order and leaves the list as it was, so a test has to call
// Clear itself when earlier marks would get in the way.
std::vector<CCoreRect> Dirty(CLayer* layer)
{
    std::vector<CCoreRect> rects;
    for (const CRectNode* node = layer->GetDirtyList().GetHead(); node; node = node->next)
        rects.push_back(node->rect);
    return rects;
}

void ExpectRects(const std::vector<CCoreRect>& actual, const std::vector<CCoreRect>& expected)
{
    // The sizes must match before indexing. A failed ASSERT returns from this helper only, and the
    // calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_EQ(actual[i].left, expected[i].left) << i;
        EXPECT_EQ(actual[i].top, expected[i].top) << i;
        EXPECT_EQ(actual[i].right, expected[i].right) << i;
        EXPECT_EQ(actual[i].bottom, expected[i].bottom) << i;
    }
}

// Each character is 7 pixels wide and draws nothing; lines are 11 high.
class CTestFont : public ICoreLayerFont
{
public:
    // Records the last call as text@x,y/argument/colour, so one string comparison covers the
    // values the layer passes on. The surface is ignored.
    bool DrawText(const char* text, CCoreSurface*, int32_t x, int32_t y, int32_t argument,
                  uint32_t colour) override
    {
        m_drawn = std::string(text) + "@" + std::to_string(x) + "," + std::to_string(y) + "/" +
                  std::to_string(argument) + "/" + std::to_string(colour);
        return true;
    }
    int32_t GetCharAdvance(uint8_t) override { return 7; }
    int32_t GetLineHeight() override { return 11; }
    std::string m_drawn;
};

class LayerTest : public ::testing::Test
{
protected:
    CHeadlessDisplay m_display;
    CMessageRecorder m_messages;
};

TEST_F(LayerTest, PixelFormatFollowsDepthAndAlpha)
{
    struct SCase
    {
        uint32_t depth;
        uint8_t alpha;
        CCorePixelFormat format;
    };
    // At two bytes the alpha flag adds the top bit, 0x8000, as alpha mask; at four bytes the flag
    // makes no difference, and one byte has no masks at all.
    const SCase cases[] = {
        {1, 0, {8, 0, 0, 0, 0}},
        {1, 1, {8, 0, 0, 0, 0}},
        {2, 0, {16, 0x7C00, 0x03E0, 0x001F, 0}},
        {2, 1, {16, 0x7C00, 0x03E0, 0x001F, 0x8000}},
        {3, 0, {24, 0xFF0000, 0x00FF00, 0x0000FF, 0}},
        {3, 1, {24, 0x7C00, 0x03E0, 0x001F, 0xFF0000}},
        {4, 0, {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}},
        {4, 1, {32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}},
    };
    for (const SCase& c : cases)
    {
        CLayer layer(0, 10, 20, 8, 4, c.depth, nullptr, nullptr, c.alpha, CORE_SURFACE_DIRECTDRAW);
        EXPECT_TRUE(layer.GetGraphic()->GetHeader().format == c.format)
            << c.depth << " " << int(c.alpha);
        ASSERT_NE(layer.GetSurface(), nullptr);
        EXPECT_EQ(layer.GetSurface()->GetWidth(), 8u);
    }
    EXPECT_TRUE(m_messages.m_messages.empty());
}

TEST_F(LayerTest, BadDepthIsReportedAndLeavesNoUsableSurface)
{
    // A depth of 5 lies just past the accepted range of 1 to 4. The constructor still returns an
    // object, so the calls below must cope with it.
    CLayer layer(0, 0, 0, 8, 8, 5, nullptr, nullptr, 0, CORE_SURFACE_DIRECTDRAW);
    ASSERT_FALSE(m_messages.m_messages.empty());
    EXPECT_EQ(m_messages.m_messages[0],
              "CLayer::Error: CLayer::CLayer Invalid Byte Depth (should be between 1 and 4)");
    CCoreSurface* surface = layer.GetSurface();
    // Either outcome is accepted: no surface at all, or one that refuses to lock.
    EXPECT_TRUE(!surface || !surface->Lock(nullptr, 0));
    const CCoreRect r{0, 0, 4, 4};
    // Nothing is checked after these two calls; the test passes if they return without crashing.
    layer.FillRect(&r, 1);
    layer.EraseRect(&r, nullptr);
}

TEST_F(LayerTest, DrawingMarksOnlyWhatLiesInsideTheLayerAndTheClip)
{
    CLayer layer(0, 100, 100, 50, 50, 4, nullptr, nullptr, 1, CORE_SURFACE_DIRECTDRAW);
    auto graphic =
        MakeTestGraphic(0, 0, 20, 20, kFormat32, [](int32_t, int32_t) { return 0xFF102030u; });
    layer.DrawGraphic(graphic.get(), 40, 40, nullptr);
    // The 20 x 20 graphic at 40,40 would reach 60,60, but the layer ends at 50,50. The part from
    // 40 to 50, moved by the layer's origin of 100, gives 140 to 150.
    ExpectRects(Dirty(&layer), {{140, 140, 150, 150}});
    // Surface pixels are addressed from the layer's corner, so 49,49 is its last pixel.
    EXPECT_EQ(ReadSurfacePixel(*layer.GetSurface(), 49, 49), 0xFF102030u);

    layer.GetDirtyList().Clear();
    const CCoreRect clip{0, 0, 45, 45};
    layer.DrawGraphicTransparent(graphic.get(), 40, 40, &clip);
    // The clip is in layer coordinates too and ends at 45, which cuts the mark at 100 + 45 = 145.
    ExpectRects(Dirty(&layer), {{140, 140, 145, 145}});

    // The graphic's own position stands in for 32767.
    layer.GetDirtyList().Clear();
    graphic->SetPosition(3, 4);
    // An unset x replaces both coordinates: the 0 passed for y is ignored and the graphic's 3,4 is
    // used, so the mark starts at 103,104.
    layer.DrawGraphic(graphic.get(), CORE_GRAPHIC_UNSET, 0, nullptr);
    ExpectRects(Dirty(&layer), {{103, 104, 123, 124}});
}

TEST_F(LayerTest, TextMarksTheAdvancesAndTheLineHeight)
{
    CLayer layer(0, 10, 20, 200, 40, 4, nullptr, nullptr, 1, CORE_SURFACE_DIRECTDRAW);
    CTestFont font;
    layer.DrawText(&font, 5, 6, "ABCD", 9, nullptr, 0xABCDEF);
    EXPECT_EQ(font.m_drawn, "ABCD@5,6/9/" + std::to_string(0xABCDEF));
    // Four characters of 7 pixels make 28 across and the font's line height makes 11 down,
    // starting at 10 + 5 = 15 and 20 + 6 = 26.
    ExpectRects(Dirty(&layer), {{15, 26, 15 + 28, 26 + 11}});
}

TEST_F(LayerTest, EraseIsCutToClipAndLayer)
{
    CLayer layer(0, 10, 10, 20, 20, 2, nullptr, nullptr, 0, CORE_SURFACE_DIRECTDRAW);
    const CCoreRect all{0, 0, 20, 20};
    layer.FillRect(&all, 0x7FFF);
    // Without this the mark left by the fill, which covers the whole layer, would hide what the
    // erase marks.
    layer.GetDirtyList().Clear();
    const CCoreRect rect{-5, -5, 12, 40};
    const CCoreRect clip{2, 0, 100, 100};
    layer.EraseRect(&rect, &clip);
    // Horizontally -5 to 12 is cut by the clip to 2 to 12; vertically -5 to 40 is cut by the layer
    // to 0 to 20. Adding the origin of 10 gives the expected rectangle.
    ExpectRects(Dirty(&layer), {{12, 10, 22, 30}});
    // The four pixels sit on both sides of the erased edges. Left is inclusive and right
    // exclusive, so x = 2 and x = 11 are erased while x = 1 and x = 12 keep the fill.
    EXPECT_EQ(ReadSurfacePixel(*layer.GetSurface(), 1, 5), 0x7FFFu);
    EXPECT_EQ(ReadSurfacePixel(*layer.GetSurface(), 2, 5), 0u);
    EXPECT_EQ(ReadSurfacePixel(*layer.GetSurface(), 11, 19), 0u);
    EXPECT_EQ(ReadSurfacePixel(*layer.GetSurface(), 12, 19), 0x7FFFu);
}

TEST_F(LayerTest, InactiveLayerChangesPixelsButMarksNothing)
{
    CLayer layer(0, 0, 0, 20, 20, 2, nullptr, nullptr, 0, CORE_SURFACE_DIRECTDRAW);
    layer.SetActive(0);
    const CCoreRect r{2, 2, 6, 6};
    layer.FillRect(&r, 0x1234);
    layer.DrawRectangle(&r, 0x4321);
    // The rectangle is an outline drawn after the fill: its corner 2,2 takes the second colour,
    // and 3,3 inside it keeps the first.
    EXPECT_EQ(ReadSurfacePixel(*layer.GetSurface(), 3, 3), 0x1234u);
    EXPECT_EQ(ReadSurfacePixel(*layer.GetSurface(), 2, 2), 0x4321u);
    EXPECT_TRUE(Dirty(&layer).empty());
}

TEST_F(LayerTest, PruningSkipsAreasDirtyAboveAndDropsThoseBelow)
{
    CDrawingPipeline pipeline;
    // Each AddLayerTop puts the new layer above those before it, so the order of these calls fixes
    // which is bottom, middle and top.
    const uint32_t bottomId = pipeline.AddLayerTop(0, 0, 100, 100, 2, 0);
    const uint32_t middleId = pipeline.AddLayerTop(0, 0, 100, 100, 2, 0);
    const uint32_t topId = pipeline.AddLayerTop(0, 0, 100, 100, 2, 0);
    CLayer* bottom = pipeline.FindLayer(bottomId);
    CLayer* middle = pipeline.FindLayer(middleId);
    CLayer* top = pipeline.FindLayer(topId);

    const CCoreRect big{0, 0, 60, 60};
    const CCoreRect inside{10, 10, 20, 20};
    top->Invalidate(&big, 0);
    // The area 10 to 20 lies wholly within the 0 to 60 already dirty on top, so the middle layer
    // need not record it.
    middle->FillRect(&inside, 1);
    EXPECT_TRUE(Dirty(middle).empty()) << "already dirty above";

    // With 0 as second argument the rectangle is recorded although the top layer is dirty there,
    // which gives the bottom layer something to lose later.
    bottom->Invalidate(&inside, 0);
    const CCoreRect other{70, 70, 90, 90};
    middle->FillRect(&other, 1);
    // The rectangle 70 to 90 does not contain the bottom layer's 10 to 20, so that mark stays.
    ExpectRects(Dirty(bottom), {inside});
    // Reaching 65, this is not contained in the top layer's 60 x 60 and so gets recorded. It also
    // stops short of 70, so it does not merge with the earlier mark.
    const CCoreRect covering{0, 0, 65, 65};
    middle->FillRect(&covering, 1);
    EXPECT_TRUE(Dirty(bottom).empty()) << "inside what the middle layer redraws";
    ExpectRects(Dirty(middle), {other, covering});
}

TEST_F(LayerTest, AnInactiveLayerAboveDoesNotStandInForTheArea)
{
    CDrawingPipeline pipeline;
    const uint32_t bottomId = pipeline.AddLayerTop(0, 0, 100, 100, 2, 0);
    const uint32_t topId = pipeline.AddLayerTop(0, 0, 100, 100, 2, 0);
    CLayer* bottom = pipeline.FindLayer(bottomId);
    CLayer* top = pipeline.FindLayer(topId);
    pipeline.SetLayerActive(topId, 0);
    const CCoreRect big{0, 0, 60, 60};
    // The top layer is inactive by now, so this must leave no mark that would make the fill below
    // look already covered.
    top->Invalidate(&big, 1);
    const CCoreRect inside{10, 10, 20, 20};
    bottom->FillRect(&inside, 1);
    ExpectRects(Dirty(bottom), {inside});
    // Nor does an inactive layer drop what the layers below must redraw.
    top->Invalidate(&big, 1);
    ExpectRects(Dirty(bottom), {inside});
}

TEST_F(LayerTest, MoveDirtiesOldAndNewPlace)
{
    CLayer layer(0, 10, 10, 20, 20, 4, nullptr, nullptr, 1, CORE_SURFACE_DIRECTDRAW);
    const CCoreRect r{0, 0, 5, 5};
    layer.FillRect(&r, 1);
    layer.Move(100, 50);
    // Both places are marked at the full size of the layer. The small mark from the fill lies
    // inside the old place and does not show up separately.
    ExpectRects(Dirty(&layer), {{10, 10, 30, 30}, {100, 50, 120, 70}});
    EXPECT_EQ(layer.GetScreenRect().left, 100);
}

TEST_F(LayerTest, ResizeKeepsThePictureAndSurvivesOutOfMemory)
{
    CLayer layer(0, 10, 10, 20, 20, 2, nullptr, nullptr, 0, CORE_SURFACE_DIRECTDRAW);
    const CCoreRect all{0, 0, 20, 20};
    layer.FillRect(&all, 0x2222);
    layer.Resize(30, 25);
    ASSERT_NE(layer.GetSurface(), nullptr);
    EXPECT_EQ(layer.GetSurface()->GetWidth(), 30u);
    // The old 20 x 20 picture keeps its place at the top left, with 19,19 its last pixel; the area
    // gained by growing, such as 25,22, reads 0.
    EXPECT_EQ(ReadSurfacePixel(*layer.GetSurface(), 19, 19), 0x2222u);
    EXPECT_EQ(ReadSurfacePixel(*layer.GetSurface(), 25, 22), 0u);
    EXPECT_EQ(layer.GetScreenRect().left, 10);

    CCoreGraphic* before = layer.GetGraphic();
    {
        // The braces confine the simulated failure to this one Resize, so the checks below run
        // after it has ended.
        CAllocationFailure noMemory(0);
        layer.Resize(40, 40);
    }
    // A resize that cannot allocate must leave the old graphic in place: same pointer, width still
    // 30 and the picture intact.
    EXPECT_EQ(layer.GetGraphic(), before);
    EXPECT_EQ(layer.GetSurface()->GetWidth(), 30u);
    EXPECT_EQ(ReadSurfacePixel(*layer.GetSurface(), 19, 19), 0x2222u);
}

TEST_F(LayerTest, CopyOfPartOfTheLayer)
{
    CLayer layer(0, 0, 0, 20, 20, 4, nullptr, nullptr, 1, CORE_SURFACE_DIRECTDRAW);
    const CCoreRect part{4, 4, 8, 10};
    layer.FillRect(&part, 0xFF00FF00);
    CCoreGraphic* copy = layer.CreateGraphicFromLayer(&part);
    ASSERT_NE(copy, nullptr);
    // The copy is as large as the rectangle, 8 - 4 = 4 by 10 - 4 = 6, and has its own origin, so
    // its last pixel is 3,5.
    EXPECT_EQ(copy->GetHeader().width, 4);
    EXPECT_EQ(copy->GetHeader().height, 6);
    EXPECT_EQ(ReadSurfacePixel(*copy->GetSurface(), 3, 5), 0xFF00FF00u);
    // The caller owns the graphic returned by CreateGraphicFromLayer.
    delete copy;
}
} // namespace
