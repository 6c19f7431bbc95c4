/*
 * Drives a simulated display through mode changes, flips and surface locks, and checks the result
 * code of each refusal. The display starts in the desktop mode given to its constructor, and a
 * mode change needs the exclusive level first. Pixels are written by a fill and read back through
 * a lock, whose description points at the first pixel of the locked rectangle.
 */
#include "plat/PlatDisplay.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
bool Collect(const CPlatDisplayMode& mode, void* context)
{
    // The context is the vector handed to EnumDisplayModes; returning true lets the enumeration go
    // on.
    static_cast<std::vector<CPlatDisplayMode>*>(context)->push_back(mode);
    return true;
}

TEST(PlatDisplay, OffersTheDesktopAnd800x600)
{
    CPlatDisplay display(1280, 1024);
    std::vector<CPlatDisplayMode> modes;
    ASSERT_EQ(display.EnumDisplayModes(Collect, &modes), DD_OK);
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_EQ(modes[0].width, 800u);
    EXPECT_EQ(modes[3].bitDepth, 32u);
    EXPECT_EQ(display.CurrentMode().width, 1280u);
    EXPECT_EQ(display.DisplayFormat().redMask, 0xF800u) << "the desktop is 16-bit 565";
    EXPECT_NE(display.SetDisplayMode(800, 600, 16), DD_OK) << "needs exclusive mode";
    ASSERT_EQ(display.SetCooperativeLevel(PLAT_DISPLAY_EXCLUSIVE_FULLSCREEN), DD_OK);
    EXPECT_EQ(display.SetDisplayMode(640, 480, 16), PLAT_DISPLAY_NO_MODE);
    ASSERT_EQ(display.SetDisplayMode(800, 600, 32), DD_OK);
    EXPECT_EQ(display.CurrentMode().height, 600u);
    EXPECT_EQ(display.DisplayFormat().bitDepth, 32u);
    ASSERT_EQ(display.SetCooperativeLevel(PLAT_DISPLAY_NORMAL), DD_OK);
    // Leaving the exclusive level brings the desktop mode back without another SetDisplayMode.
    EXPECT_EQ(display.CurrentMode().width, 1280u);
}

TEST(PlatDisplay, FlipCopiesTheBackBufferAndKeepsIt)
{
    CPlatDisplay display(800, 600);
    CPlatDisplaySurface* primary = nullptr;
    ASSERT_EQ(display.CreatePrimarySurface(true, &primary), DD_OK);
    CPlatDisplaySurface* back = primary->AttachedSurface();
    ASSERT_NE(back, nullptr);
    // Right and bottom are exclusive, so this rectangle is the single last pixel of 800x600.
    const CPlatRect corner{799, 599, 800, 600};
    ASSERT_EQ(back->ColourFill(&corner, 0xABCD), DD_OK);
    display.SimulateStillDrawing(2);
    // SimulateStillDrawing(2) makes two flips fail; the third goes through.
    EXPECT_EQ(display.Flip(primary), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(display.Flip(primary), DDERR_WASSTILLDRAWING);
    ASSERT_EQ(display.Flip(primary), DD_OK);
    CPlatSurfaceDesc desc;
    ASSERT_EQ(primary->Lock(&corner, &desc), DD_OK);
    // The 16-bit pixel lies low byte first: 0xCD | 0xAB << 8 is 0xABCD.
    EXPECT_EQ(desc.surface[0] | desc.surface[1] << 8, 0xABCD);
    primary->Unlock(&corner);
    ASSERT_EQ(back->Lock(&corner, &desc), DD_OK);
    EXPECT_EQ(desc.surface[0], 0xCD);
    back->Unlock(&corner);
    primary->SimulateLoss();
    EXPECT_EQ(display.Flip(primary), DDERR_SURFACELOST);
    ASSERT_EQ(display.RestoreAllSurfaces(), DD_OK);
    EXPECT_EQ(display.Flip(primary), DD_OK);
    // Five flips were asked for, and the three that failed are not counted.
    EXPECT_EQ(display.FlipCount(), 2u);
    primary->Release();
}

TEST(PlatDisplay, SurfacesRefuseBadRectanglesAndSizes)
{
    CPlatDisplay display;
    const CPlatPixelFormat format{24, 0xFF0000, 0xFF00, 0xFF, 0};
    CPlatDisplaySurface* surface = nullptr;
    EXPECT_EQ(display.CreateSurface(0, 5, format, &surface), PLAT_DISPLAY_INVALID_PARAMS);
    EXPECT_EQ(display.CreateSurface(20000, 20000, format, &surface), PLAT_DISPLAY_OUT_OF_MEMORY);
    ASSERT_EQ(display.CreateSurface(5, 3, format, &surface), DD_OK);
    CPlatSurfaceDesc desc;
    ASSERT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
    // Five pixels of 3 bytes take 15 bytes, and the row is padded to 16.
    EXPECT_EQ(desc.pitch, 16u);
    // In turn: left below zero, right 6 past width 5, left beyond right, bottom 4 past height 3.
    for (const CPlatRect& bad : {CPlatRect{-1, 0, 1, 1}, CPlatRect{0, 0, 6, 1},
                                 CPlatRect{2, 0, 1, 1}, CPlatRect{0, 2, 1, 4}})
        EXPECT_EQ(surface->Lock(&bad, &desc), PLAT_DISPLAY_INVALID_RECT);
    // A refused lock must not leave the surface locked.
    EXPECT_EQ(surface->Unlock(nullptr), PLAT_DISPLAY_NOT_LOCKED);
    const CPlatRect reaching{3, 1, 9, 9};
    ASSERT_EQ(surface->ColourFill(&reaching, 0x112233), DD_OK) << "clipped to the surface";
    // The fill was clipped to {3, 1, 5, 3}, so the last pixel, (4, 2), is inside it.
    const CPlatRect last{4, 2, 5, 3};
    ASSERT_EQ(surface->Lock(&last, &desc), DD_OK);
    EXPECT_EQ(desc.surface[2], 0x11);
    surface->Unlock(&last);
    surface->Release();
}
} // namespace
