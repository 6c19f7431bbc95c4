/*
 * Plays short animations on a pipeline layer and reads the layer's pixels to see which frame was
 * drawn and where. The fixture adds one layer and three graphics that differ in position, width
 * and colour, so a pixel's low byte tells the frame: 0x10, 0x11 or 0x12. Time is passed to Update
 * as a plain number, so the tests never wait. Init has to come first, since it hands over the
 * pipeline, the layer and the frames that later calls use.
 */
#include "core/CoreAnimation.h"
#include "core/DrawingPipeline.h"
#include "tests/core/GraphicsTestSupport.h"
#include "tests/core/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class CoreAnimationTest : public ::testing::Test
{
protected:
    CoreAnimationTest()
    {
        m_layer = m_pipeline.AddLayerTop(0, 0, 400, 300, 4, 1);
        for (int i = 0; i < 3; ++i)
            m_frames.push_back(MakeTestGraphic(int16_t(10 * i), int16_t(5 * i), int16_t(20 + 2 * i),
                                               10, kFormat32,
                                               [=](int32_t, int32_t) { return 0xFF000010u + i; }));
        for (auto& frame : m_frames)
            m_list.push_back(frame.get());
    }

    uint32_t Pixel(int32_t x, int32_t y)
    {
        return ReadSurfacePixel(*m_pipeline.FindLayer(m_layer)->GetSurface(), x, y);
    }

    CHeadlessDisplay m_display;
    CDrawingPipeline m_pipeline;
    uint32_t m_layer = 0;
    // Owns the graphics; m_list holds bare pointers to them in the same order, in the form that
    // Init takes.
    std::vector<std::unique_ptr<CCoreGraphic>> m_frames;
    std::vector<CCoreGraphic*> m_list;
};

TEST_F(CoreAnimationTest, FramesFollowStartTimeAndInterval)
{
    CCoreAnimation animation;
    // Starts at 1000 with 100 per frame, so the table below matches (time - 1000) / 100: 1150
    // gives frame 1. Before the start, the current frame is -1.
    EXPECT_EQ(animation.Init(&m_pipeline, m_layer, 1000, 100, 3, m_list.data(), 50, 60), 3);
    struct SStep
    {
        int32_t time;
        int32_t frame;
    };
    const SStep steps[] = {{900, -1}, {1000, 0}, {1050, 0}, {1100, 1}, {1150, 1}, {1200, 2}};
    for (const SStep& step : steps)
    {
        animation.Update(step.time, 1);
        EXPECT_EQ(animation.GetCurrentFrame(), step.frame) << step.time;
    }
    EXPECT_EQ(Pixel(50, 60), 0xFF000012u);
    // The next update ends it; without erasing, the last frame stays.
    animation.Update(1300, 0);
    EXPECT_EQ(animation.IsActive(), 0u);
    EXPECT_EQ(Pixel(50, 60), 0xFF000012u);
    animation.Update(1400, 1);
    animation.Redraw();
    EXPECT_EQ(Pixel(50, 60), 0xFF000012u) << "a finished animation ignores updates";
    // EraseFrame still works after the end, which is how a last frame that was left standing gets
    // removed.
    animation.EraseFrame();
    EXPECT_EQ(Pixel(50, 60), 0u);
}

TEST_F(CoreAnimationTest, ErasingThePreviousFrameClearsItsArea)
{
    CCoreAnimation animation;
    animation.Init(&m_pipeline, m_layer, 0, 10, 3, m_list.data(), 100, 100);
    animation.Update(0, 1);
    // Column 119 is the last one of the 20-pixel frame 0. Column 121 below belongs to frame 1
    // alone, which is 22 wide.
    EXPECT_EQ(Pixel(119, 100), 0xFF000010u);
    animation.Update(10, 1);
    EXPECT_EQ(Pixel(121, 100), 0xFF000011u);
    animation.Update(20, 1);
    animation.Update(30, 1);
    EXPECT_EQ(Pixel(100, 100), 0u) << "the last frame erased on the final update";
}

TEST_F(CoreAnimationTest, ThePlacementOfEachVariant)
{
    auto frame =
        MakeTestGraphic(0, 0, 20, 10, kFormat32, [](int32_t, int32_t) { return 0xFF0000FFu; });
    CCoreGraphic* one[] = {frame.get()};
    CCoreAnimationCentered centred;
    centred.Init(&m_pipeline, m_layer, 0, 10, 1, one, 100, 100);
    centred.Update(0, 0);
    int16_t x = 0;
    int16_t y = 0;
    centred.GetPosition(&x, &y);
    // Half the frame's size is taken off the given point: 100 - 20 / 2 = 90 and 100 - 10 / 2 = 95.
    EXPECT_EQ(x, 90);
    EXPECT_EQ(y, 95);
    EXPECT_EQ(Pixel(90, 95), 0xFF0000FFu);
    EXPECT_EQ(Pixel(89, 95), 0u);

    // Frames at (0, 0), (10, 5) and (20, 10), 20, 22 and 24 wide, 10 high.
    CCoreAnimationCenteredOnFirst onFirst;
    onFirst.Init(&m_pipeline, m_layer, 0, 10, 3, m_list.data(), 200, 150);
    onFirst.Update(0, 0);
    onFirst.Update(10, 0);
    onFirst.GetPosition(&x, &y);
    // The first frame is centred at (190, 145); the second keeps its offset of (10, 5) from the
    // first and so lands at (200, 150).
    EXPECT_EQ(x, 200 - 10 + 10);
    EXPECT_EQ(y, 150 - 5 + 5);

    CCoreAnimationCenteredOnLast onLast;
    onLast.Init(&m_pipeline, m_layer, 0, 10, 3, m_list.data(), 200, 150);
    onLast.Update(0, 0);
    onLast.GetPosition(&x, &y);
    // The last frame, 24 wide, would be centred at (188, 145). Frame 0 lies (20, 10) before it,
    // which gives (168, 135).
    EXPECT_EQ(x, 200 - 12 + (0 - 20));
    EXPECT_EQ(y, 150 - 5 + (0 - 10));

    // Drawn at each frame's own position.
    CCoreAnimation own;
    own.Init(&m_pipeline, m_layer, 0, 10, 3, m_list.data(), CORE_GRAPHIC_UNSET, 0);
    own.Update(0, 0);
    own.Update(10, 0);
    // Frame 0 covers this pixel too, so the colour shows that frame 1 was drawn over it at its own
    // position.
    EXPECT_EQ(Pixel(10, 5), 0xFF000011u);
}

TEST_F(CoreAnimationTest, NoFramesPlaysNothing)
{
    CCoreAnimation animation;
    // A negative count is taken as 0, and the calls that follow must cope with having no frame to
    // draw or erase.
    EXPECT_EQ(animation.Init(&m_pipeline, m_layer, 0, 10, -3, m_list.data(), 0, 0), 0);
    animation.Redraw();
    animation.EraseFrame();
    animation.Update(0, 1);
    EXPECT_EQ(animation.IsActive(), 0u);
}
} // namespace
