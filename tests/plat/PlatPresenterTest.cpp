/*
 * Checks how pixels are widened to 32 bits and which changes a display passes to its presenter.
 * CPresentSpy stands in for the presenter and keeps what it is handed. The display tests change
 * surfaces, call Present and then compare the spy's rectangles. Present returns true only when the
 * primary changed since the last call, so each test first presents the new primary to start from a
 * clean state.
 */
#include "plat/PlatPresenter.h"
#include "plat/PlatDisplay.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(PlatPresenter, SixteenBitPixelsWidenByRepeatingTheirBits)
{
    const CPlatPixelFormat rgb565{16, 0xF800, 0x07E0, 0x001F, 0};
    const CPlatPixelFormat rgb555{16, 0x7C00, 0x03E0, 0x001F, 0};
    const CPlatPixelFormat xrgb{32, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    struct SCase
    {
        uint32_t pixel;
        const CPlatPixelFormat* format;
        uint32_t wide;
    };
    // A 5-bit 16 becomes 16 << 3 | 16 >> 2 = 0x84, and a 6-bit 32 becomes 32 << 2 | 32 >> 4 =
    // 0x82. Repeating the top bits takes 31 to 255, where a plain shift would stop at 248. The
    // formats have no alpha mask, and the top byte comes out as 0xFF.
    const SCase cases[] = {
        {0xFFFF, &rgb565, 0xFFFFFFFF},
        {0x0000, &rgb565, 0xFF000000},
        {16u << 11 | 32u << 5 | 16u, &rgb565, 0xFF848284},
        {0x7FFF, &rgb555, 0xFFFFFFFF},
        {16u << 10 | 1u << 5 | 31u, &rgb555, 0xFF8408FF},
        {0x123456, &xrgb, 0xFF123456},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(PlatWidenPixel(c.pixel, *c.format), c.wide) << std::hex << c.pixel;
}

// Records what the display hands over.
class CPresentSpy : public IPlatDisplayPresenter
{
public:
    void SetExclusive(bool fullScreen, uint32_t width, uint32_t) override
    {
        // Leaving full screen is recorded as 0, so one list shows both the calls and their order.
        m_exclusive.push_back(fullScreen ? int32_t(width) : 0);
    }
    void Present(const CPlatDisplaySurface&, const CPlatRect* rects, uint32_t count) override
    {
        // Replaces the earlier list, so m_rects holds only the latest Present.
        m_rects.assign(rects, rects + count);
    }
    std::vector<int32_t> m_exclusive;
    std::vector<CPlatRect> m_rects;
};

TEST(PlatDisplayPresent, ChangesToThePrimaryReachThePresenterOnce)
{
    CPlatDisplay display(1024, 768);
    CPresentSpy spy;
    display.SetPresenter(&spy);
    CPlatDisplaySurface* primary = nullptr;
    ASSERT_EQ(display.CreatePrimarySurface(false, &primary), DD_OK);
    ASSERT_TRUE(display.Present());
    ASSERT_EQ(spy.m_rects.size(), 1u);
    EXPECT_EQ(spy.m_rects[0].right, 1024) << "a new primary is shown whole";
    EXPECT_FALSE(display.Present()) << "nothing changed since";

    CPlatDisplaySurface* back = nullptr;
    ASSERT_EQ(display.CreateSurface(100, 100, display.DisplayFormat(), &back), DD_OK);
    back->ColourFill(nullptr, 0x1234);
    EXPECT_FALSE(display.Present()) << "other surfaces are not shown";
    const CPlatRect to{10, 20, 60, 70};
    const CPlatRect from{0, 0, 50, 50};
    ASSERT_EQ(primary->Blt(&to, back, &from), DD_OK);
    const CPlatRect fill{0, 0, 5, 5};
    primary->ColourFill(&fill, 0);
    CPlatSurfaceDesc desc;
    const CPlatRect locked{100, 100, 110, 120};
    ASSERT_EQ(primary->Lock(&locked, &desc), DD_OK);
    primary->Unlock(nullptr);
    ASSERT_TRUE(display.Present());
    // One rectangle each for the blit, the fill and the lock, in that order. The blit counts with
    // its target, left 10, not its source, and the lock counts although nothing was written
    // through it.
    ASSERT_EQ(spy.m_rects.size(), 3u);
    EXPECT_EQ(spy.m_rects[0].left, 10);
    EXPECT_EQ(spy.m_rects[1].right, 5);
    EXPECT_EQ(spy.m_rects[2].bottom, 120);

    ASSERT_EQ(display.SetCooperativeLevel(PLAT_DISPLAY_EXCLUSIVE_FULLSCREEN), DD_OK);
    ASSERT_EQ(display.SetDisplayMode(800, 600, 16), DD_OK);
    ASSERT_EQ(display.SetCooperativeLevel(PLAT_DISPLAY_NORMAL), DD_OK);
    // Exactly two calls are expected: asking for full screen reports nothing by itself, the mode
    // change reports 800, and the return to normal reports 0.
    EXPECT_EQ(spy.m_exclusive, (std::vector<int32_t>{800, 0}));

    back->Release();
    primary->Release();
    EXPECT_FALSE(display.Present()) << "the primary is gone";
}

TEST(PlatDisplayPresent, ManySmallChangesBecomeTheirBoundingBox)
{
    CPlatDisplay display(1024, 768);
    CPresentSpy spy;
    display.SetPresenter(&spy);
    CPlatDisplaySurface* primary = nullptr;
    ASSERT_EQ(display.CreatePrimarySurface(false, &primary), DD_OK);
    // Uses up the whole-screen change of the new primary, which would otherwise make the right
    // edge 1024.
    display.Present();
    for (int32_t i = 0; i < 100; ++i)
    {
        // Single pixels on a slanted line, none touching the next, so they cannot be joined
        // without covering extra pixels.
        const CPlatRect r{i, 2 * i, i + 1, 2 * i + 1};
        primary->ColourFill(&r, 1);
    }
    ASSERT_TRUE(display.Present());
    // 100 changes must arrive as at most 64 rectangles. The last pixel, i = 99, ends at right 100
    // and bottom 199, so those edges show that merging lost nothing at the far end.
    ASSERT_LE(spy.m_rects.size(), 64u);
    int32_t right = 0;
    int32_t bottom = 0;
    for (const CPlatRect& r : spy.m_rects)
    {
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
    }
    EXPECT_EQ(right, 100);
    EXPECT_EQ(bottom, 199);
    primary->Release();
}
} // namespace
