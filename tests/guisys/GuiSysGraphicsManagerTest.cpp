/*
 * Drives CGuiSysGraphicsManager against a real drawing pipeline and checks its layers, graphic
 * areas, font slots, text boxes and rectangles. The fixture supplies the screen, temporary files
 * and a default font, and each test begins with a menu layer and an overlay made by CreateLayers.
 * Results are read back from the pipeline's layer order, from pixels of the layer surfaces and
 * from the recorded debug text. Ids, areas and slots out of range are part of the contract: they
 * yield null, zero or a fallback, mostly with a warning.
 */
#include "guisys/GuiSysGraphicsManager.h"

#include "guisys/GameFont.h"

#include "core/CoreGraphic.h"
#include "core/DrawingPipeline.h"
#include "tests/guisys/GuiSysTestSupport.h"

#include <gtest/gtest.h>

namespace
{

class GuiSysGraphicsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The archive has to exist before CreateLayers, which receives it as the font to fall back
        // on.
        m_default = m_fixture.MakeArchive("Default", EdgeCaseFont(), kEdgeFirst, kEdgeLast);
        m_menuLayer = m_manager.CreateLayers(&m_fixture.m_screen, m_default, 0, 0, 800, 600, 4);
        ASSERT_GE(m_menuLayer, 0);
    }
    CDrawingPipeline& Pipeline() { return *m_fixture.m_screen.GetPipeline(); }
    // Dereferences what FindLayer returns, so the id must belong to a living layer; for a
    // destroyed one the tests ask FindLayer itself and expect null.
    CLayer& Layer(int32_t id) { return *Pipeline().FindLayer(uint32_t(id)); }

    // Declared before the manager, so the screen the manager was given is still there when the
    // manager is destroyed.
    CGuiSysDrawingFixture m_fixture;
    CGuiSysGraphicsManager m_manager;
    CGameFontArchive* m_default = nullptr;
    int32_t m_menuLayer = -1;
};

TEST_F(GuiSysGraphicsManagerTest, LayersStackOverlayAboveMenuAndWindowsBetween)
{
    const int32_t overlay = m_manager.GetOverlayLayer();
    EXPECT_EQ(m_manager.GetCurrentLayer(), m_menuLayer);
    // Indices count from the top down: the overlay comes directly before the menu layer.
    EXPECT_EQ(Pipeline().GetLayerIndex(uint32_t(overlay)) + 1,
              Pipeline().GetLayerIndex(uint32_t(m_menuLayer)));
    // No layer has the id 999, and the index for such an id is one past the bottom layer. It
    // therefore serves as the layer count here and below.
    EXPECT_EQ(Pipeline().GetLayerIndex(uint32_t(m_menuLayer)) + 1, Pipeline().GetLayerIndex(999))
        << "the menu layer is the bottom one";
    // The overlay is as large as the menu area, so a hover box shows anywhere.
    const CCoreRect overlayRect = Layer(overlay).GetScreenRect();
    EXPECT_EQ(overlayRect.right - overlayRect.left, 800);
    EXPECT_EQ(overlayRect.bottom - overlayRect.top, 600);
    EXPECT_TRUE(Layer(overlay).HasAlpha());
    EXPECT_TRUE(Layer(m_menuLayer).HasAlpha());

    const int32_t first = m_manager.CreateOverlayLayer(100, 100, 200, 100, 4);
    const int32_t second = m_manager.CreateOverlayLayer(150, 150, 200, 100, 4);
    // A new window goes in directly beneath the overlay, so the second one lies above the first.
    const uint32_t order[] = {uint32_t(overlay), uint32_t(second), uint32_t(first),
                              uint32_t(m_menuLayer)};
    for (uint32_t i = 1; i < 4; ++i)
        EXPECT_EQ(Pipeline().GetLayerIndex(order[i - 1]) + 1, Pipeline().GetLayerIndex(order[i]))
            << i;
    // Lifts the first window over the second, but still not over the overlay.
    m_manager.ReorderLayer(first);
    EXPECT_EQ(Pipeline().GetLayerIndex(uint32_t(first)),
              Pipeline().GetLayerIndex(uint32_t(overlay)) + 1);

    m_manager.SetCurrentLayer(first);
    EXPECT_EQ(m_manager.GetCurrentLayer(), first);
    const uint32_t before = Pipeline().GetLayerIndex(999);
    // Id 0 removes no layer, as the unchanged count shows, yet the call succeeds and the current
    // layer falls back from the first window to the menu layer.
    EXPECT_TRUE(m_manager.DestroyLayer(0));
    EXPECT_EQ(m_manager.GetCurrentLayer(), m_menuLayer) << "only the current layer is reset";
    EXPECT_EQ(Pipeline().GetLayerIndex(999), before);
    EXPECT_TRUE(m_manager.DestroyLayer(second));
    EXPECT_EQ(Pipeline().FindLayer(uint32_t(second)), nullptr);
    // A negative id selects the menu layer instead of being stored.
    m_manager.SetCurrentLayer(-5);
    EXPECT_EQ(m_manager.GetCurrentLayer(), m_menuLayer);

    EXPECT_EQ(m_manager.DestroyLayers(), -1);
    EXPECT_EQ(Pipeline().FindLayer(uint32_t(m_menuLayer)), nullptr);
    EXPECT_EQ(Pipeline().FindLayer(uint32_t(overlay)), nullptr);
    EXPECT_EQ(m_manager.GetPipeline(), nullptr);
}

TEST_F(GuiSysGraphicsManagerTest, AreasLoadOnceAndAnswerOutOfRangeWithNothing)
{
    CDebugRecorder debug;
    const std::string three = m_fixture.WritePictures("Three.gra", 3);
    const std::string two = m_fixture.WritePictures("Two.gra", 2);
    ASSERT_TRUE(m_manager.LoadGraphics(three.c_str(), 4));
    // A used area has to be unloaded before it can be loaded again; the refused call must leave
    // the three pictures in place.
    EXPECT_FALSE(m_manager.LoadGraphics(two.c_str(), 4));
    EXPECT_NE(debug.m_text.find("Load Area alread used 4"), std::string::npos) << debug.m_text;
    EXPECT_EQ(m_manager.GetGraphicCount(4), 3u) << "the old graphics stay";
    EXPECT_EQ(m_manager.GetGraphicX(2, 4), 20);
    EXPECT_EQ(m_manager.GetGraphicY(2, 4), 20);
    EXPECT_EQ(m_manager.GetGraphicWidth(2, 4), 4);
    m_manager.SetGraphicX(2, 4, 55);
    EXPECT_EQ(m_manager.GetGraphicX(2, 4), 55);

    // Index 3 is one past the three pictures in area 4, and area 5 is a valid one with nothing
    // loaded. Areas run from 0 to 9, so 10 is the first beyond them.
    const struct
    {
        int32_t index, area;
    } outside[] = {{3, 4}, {-1, 4}, {0, 5}, {0, -1}, {0, 10}, {0, 32767}};
    for (const auto& at : outside)
    {
        // Cleared for each case, so a warning from an earlier one cannot satisfy the check at the
        // end.
        debug.m_text.clear();
        EXPECT_EQ(m_manager.GetGraphic(at.index, at.area), nullptr);
        EXPECT_EQ(m_manager.GetGraphicWidth(at.index, at.area), 0);
        EXPECT_TRUE(m_manager.IsPixelTransparent(at.index, 1, 1, at.area));
        int32_t x = 0, y = 0;
        EXPECT_FALSE(m_manager.FindColorInGraphic(at.index, at.area, 0xFF000001, &x, &y));
        // These two calls return nothing; what is tested is that they do no harm without a
        // graphic.
        m_manager.DrawGraphic(at.index, 0, 0, at.area);
        m_manager.SetGraphicY(at.index, at.area, 1);
        EXPECT_NE(debug.m_text.find("out of range"), std::string::npos)
            << at.index << "," << at.area;
    }

    // The picture is 4 pixels wide, so columns -1 and 4 are just outside. Column 0 is inside but
    // transparent, and column 1 is opaque.
    EXPECT_TRUE(m_manager.IsPixelTransparent(0, -1, 0, 4)) << "outside the graphic";
    EXPECT_TRUE(m_manager.IsPixelTransparent(0, 4, 0, 4));
    EXPECT_TRUE(m_manager.IsPixelTransparent(0, 0, 0, 4));
    EXPECT_FALSE(m_manager.IsPixelTransparent(0, 1, 0, 4));
    int32_t x = 0, y = 0;
    // Picture 1 is blue 2: red in the low byte, then green, blue and alpha.
    ASSERT_TRUE(m_manager.FindColorInGraphic(1, 4, 0xFF020000, &x, &y));
    // Picture 1 stands at x = 10 and the colour is in its column 1: 10 + 1 = 11.
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 20) << "moved by the graphic's position";

    // The search takes the lowest free area and passes over 4, which is still in use. After these
    // nine loads all ten are full, and the next call gives -1.
    for (const int32_t area : {0, 1, 2, 3, 5, 6, 7, 8, 9})
        EXPECT_EQ(m_manager.LoadGraphicsInFreeArea(two.c_str()), area);
    EXPECT_EQ(m_manager.LoadGraphicsInFreeArea(two.c_str()), -1);
    m_manager.UnloadGraphics(7);
    EXPECT_EQ(m_manager.LoadGraphicsInFreeArea(two.c_str()), 7);
    m_manager.UnloadAll();
    EXPECT_EQ(m_manager.GetGraphicCount(4), 0u);
}

TEST_F(GuiSysGraphicsManagerTest, FontSlotsCountFromOneAndFallBackOnTheDefault)
{
    CDebugRecorder debug;
    STestFont wide = EdgeCaseFont();
    // The advance becomes 10 - 1 + 1 = 10 instead of 6, so the width of "AA" tells the fonts
    // apart: 20 for this one, 12 for the default.
    wide.glyphs['A' - kEdgeFirst].m_advanceWidth = 10;
    WriteBytes(m_fixture.m_folder.File("Wide.vkf"),
               EncodeTestArchive({wide}, kEdgeFirst, kEdgeLast));
    const std::string wideName = m_fixture.m_folder.File("Wide.vkf");
    // LoadFont and GetFontArchive count slots from 0, while TranslateFont and the measuring calls
    // count from 1: what is loaded here into slot 0 is font 1.
    ASSERT_TRUE(m_manager.LoadFont(wideName.c_str(), 0));
    EXPECT_FALSE(m_manager.LoadFont(wideName.c_str(), 0));
    EXPECT_NE(debug.m_text.find("Trying to load over slot 0 with font"), std::string::npos);
    EXPECT_FALSE(m_manager.LoadFont("Missing.vkf", 1));
    EXPECT_EQ(m_manager.GetFontArchive(1), nullptr) << "a failed read leaves the slot empty";

    EXPECT_EQ(m_manager.TranslateFont(1), m_manager.GetFontArchive(0)->GetNextFont(nullptr));
    // Font 3 means slot 2, which was never loaded, so the default font answers.
    EXPECT_EQ(m_manager.TranslateFont(3), m_default->GetNextFont(nullptr));
    EXPECT_EQ(m_manager.GetStringWidth(1, "AA"), 20);
    EXPECT_EQ(m_manager.GetStringWidth(2, "AA"), 12);
    EXPECT_EQ(m_manager.GetFontHeight(2), 16);

    // The warnings print the slot after 1 is taken off: 0 gives -1, 11 gives 10 and -7 gives -8. A
    // number out of range gets null, not the default font.
    const struct
    {
        int32_t slot;
        const char* warning;
    } outside[] = {{0, "iSlot -1  is out of range"},
                   {11, "iSlot 10  is out of range"},
                   {-7, "iSlot -8  is out of range"}};
    for (const auto& c : outside)
    {
        debug.m_text.clear();
        EXPECT_EQ(m_manager.TranslateFont(c.slot), nullptr);
        EXPECT_EQ(m_manager.GetFontHeight(c.slot), 0);
        EXPECT_EQ(m_manager.GetStringWidth(c.slot, "A"), 0);
        EXPECT_NE(debug.m_text.find(std::string("TranslateFont ") + c.warning), std::string::npos)
            << debug.m_text;
    }
    debug.m_text.clear();
    EXPECT_FALSE(m_manager.LoadFont(wideName.c_str(), 10));
    EXPECT_NE(debug.m_text.find("LoadFont iSlot 10  is out of range"), std::string::npos);

    // 20000 characters of 10 pixels make 200000, far more than 16 bits hold; the width has to stop
    // at 65535 and not wrap.
    const std::string many(20000, 'A');
    EXPECT_EQ(m_manager.GetStringWidth(1, many.c_str()), 65535) << "saturates";
}

TEST_F(GuiSysGraphicsManagerTest, TextBoxFitsItsTextInsideTheMargin)
{
    // 'A' 6 + 'A' 6 + ' ' 5 + five 'B' of 4: 37 pixels; line height 16.
    CCoreRect box{100, 50, 0, 0};
    // Only the top left corner is input; the call fills in the rest. The margin of 4 counts on
    // both sides: 100 + 37 + 2 * 4 = 145 and 50 + 16 + 2 * 4 = 74.
    m_manager.DrawTextBox(&box, 1, "AA BBBBB", 4, 0xFFFFFFFF, 0xFF000000);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.top, 50);
    EXPECT_EQ(box.right, 145);
    EXPECT_EQ(box.bottom, 74);
    CCoreSurface* overlay = Layer(m_manager.GetOverlayLayer()).GetSurface();
    EXPECT_EQ(ReadSurfacePixel(*overlay, 100, 50), 0xFFFFFFFF) << "outline";
    // Two pixels in from the corner is past the outline but still within the margin of 4, where no
    // text covers the fill.
    EXPECT_EQ(ReadSurfacePixel(*overlay, 102, 52), 0xFF000000) << "fill";
    EXPECT_EQ(ReadSurfacePixel(*overlay, 99, 50), 0u) << "outside";
    EXPECT_EQ(ReadSurfacePixel(*Layer(m_menuLayer).GetSurface(), 102, 52), 0u)
        << "the menu layer is left alone";

    CDebugRecorder debug;
    CGuiSysGraphicsManager bare;
    // Without a default archive, font 1 finds neither a loaded slot nor a fallback, so the
    // rectangle must come back unchanged.
    bare.CreateLayers(&m_fixture.m_screen, nullptr, 0, 0, 100, 100, 4);
    CCoreRect untouched{1, 2, 3, 4};
    bare.DrawTextBox(&untouched, 1, "AB", 4, 0xFFFFFFFF, 0xFF000000);
    EXPECT_EQ(untouched.right, 3) << "no font: nothing";
    EXPECT_NE(debug.m_text.find("Error Trying to use Font# 1  With String::AB"), std::string::npos);
    // These layers were put on the same screen as those of m_manager, so they are taken off before
    // the test ends.
    bare.DestroyLayers();
}

TEST_F(GuiSysGraphicsManagerTest, RectanglesFillAndEraseInLayerCoordinates)
{
    const int32_t window = m_manager.CreateOverlayLayer(100, 50, 40, 30, 4);
    m_manager.SetCurrentLayer(window);
    CCoreSurface* surface = Layer(window).GetSurface();
    // Left equals right, so there is no width although the height is 4.
    const CCoreRect flat{5, 5, 5, 9};
    m_manager.DrawRectangle(&flat, 0xFF00FF00);
    EXPECT_EQ(ReadSurfacePixel(*surface, 5, 5), 0u) << "an empty rectangle draws nothing";
    const CCoreRect area{2, 3, 12, 8};
    m_manager.DrawRectangle(&area, 0xFF00FF00);
    // (6, 5) is well inside the area, where a mere outline would leave the pixel at 0.
    EXPECT_EQ(ReadSurfacePixel(*surface, 6, 5), 0xFF00FF00) << "filled, not outlined";
    // Screen (104, 54) is the layer's (4, 4).
    const CCoreRect screen{104, 54, 106, 56};
    // Takes screen coordinates, unlike DrawRectangle: minus the layer's (100, 50) the area is (4,
    // 4) to (6, 6). Right and bottom are exclusive, so column 6 stays green.
    m_manager.EraseRect(&screen);
    EXPECT_EQ(ReadSurfacePixel(*surface, 4, 4), 0u);
    EXPECT_EQ(ReadSurfacePixel(*surface, 6, 4), 0xFF00FF00);

    CCoreGraphic* saved = nullptr;
    const std::string one = m_fixture.WritePictures("One.gra", 1);
    ASSERT_TRUE(m_manager.LoadGraphics(one.c_str(), 0));
    // Keeps what lies under the picture before drawing it. Column 0 of the picture is transparent,
    // so its first visible pixel lands at x = 5.
    m_manager.SaveAndDrawGraphic(0, 4, 4, 0, &saved);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(ReadSurfacePixel(*surface, 5, 4), 0xFF000001);
    // Puts the kept pixels back and sets the pointer to null: (5, 4) returns to its erased 0 and
    // (6, 5) to green. With nothing kept, the second call below returns false.
    EXPECT_TRUE(m_manager.RestoreBackground(4, 4, 1, &saved));
    EXPECT_EQ(saved, nullptr);
    EXPECT_EQ(ReadSurfacePixel(*surface, 5, 4), 0u);
    EXPECT_EQ(ReadSurfacePixel(*surface, 6, 5), 0xFF00FF00);
    EXPECT_FALSE(m_manager.RestoreBackground(4, 4, 1, &saved));
}

} // namespace
