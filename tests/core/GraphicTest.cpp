/*
 * Exercises CCoreGraphic from creation through cropping, clipping and blending, reading single
 * pixels back to see the outcome. The fixture supplies a headless display and collects message
 * boxes, so a failed creation can be checked by its text and does not wait for a user. Source
 * pixels often encode their own coordinates, so a wrong offset shows up as a wrong value and not
 * just as a missing pixel.
 */
#include "core/CoreGraphic.h"
#include "tests/core/GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using C = ECoreFormatClass;

class GraphicTest : public ::testing::Test
{
protected:
    CHeadlessDisplay m_display;
    CMessageRecorder m_recorder;
    // A shorthand for the recorder's list; it must stay declared after m_recorder, to which it is
    // bound.
    std::vector<std::string>& m_messages = m_recorder.m_messages;
};

TEST_F(GraphicTest, ValidityCountsMaskBitsAgainstTheDepth)
{
    CCoreGraphic graphic;
    EXPECT_TRUE(graphic.IsValid()) << "empty";
    // The masks hold 5 + 5 + 5 + 1 = 16 bits, exactly the depth. The narrow format below claims 8
    // bits with the same masks and is refused.
    const CCorePixelFormat argb1555{16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    ASSERT_TRUE(graphic.Create(0, 0, 2, 2, &argb1555, CORE_SURFACE_DIRECTDRAW));
    EXPECT_TRUE(graphic.IsValid());
    const CCorePixelFormat narrow{8, 0x7C00, 0x03E0, 0x001F, 0x8000};
    EXPECT_FALSE(graphic.Create(0, 0, 2, 2, &narrow, CORE_SURFACE_DIRECTDRAW));
    EXPECT_FALSE(graphic.Create(0, 0, 2, 2, nullptr, CORE_SURFACE_DIRECTDRAW));
    // One unset coordinate is enough to make an existing graphic invalid, although an empty
    // graphic counts as valid.
    graphic.SetPosition(CORE_GRAPHIC_UNSET, 0);
    EXPECT_FALSE(graphic.IsValid());
    graphic.Free();
    EXPECT_EQ(graphic.GetHeader().width, CORE_GRAPHIC_UNSET);
    EXPECT_EQ(graphic.GetSurface(), nullptr);
}

TEST_F(GraphicTest, CreateErasesAndFailsWithItsText)
{
    CCoreGraphic graphic;
    const CCorePixelFormat format = FormatOfClass(C::Bits32);
    ASSERT_TRUE(graphic.Create(1, 2, 3, 3, &format, CORE_SURFACE_DIB));
    EXPECT_EQ(graphic.GetSurface()->GetKind(), CORE_SURFACE_DIB);
    EXPECT_EQ(ReadSurfacePixel(*graphic.GetSurface(), 2, 2), 0u);
    EXPECT_FALSE(graphic.Create(0, 0, 0, 4, &format, CORE_SURFACE_DIRECTDRAW));
    // Comparing the whole list also shows that the successful creation above raised no message.
    // The numbers in the text are width 0, height 4 and 32 bits.
    EXPECT_EQ(m_messages,
              (std::vector<std::string>{"CCoreGraphic::Error: CCoreGraphic::CreateSurface: Failed "
                                        "to create a graphic surface of 0x4x32"}));
}

TEST_F(GraphicTest, DrawClipsToTheDestinationAndTheClipRectangle)
{
    CCoreGraphic graphic;
    const CCorePixelFormat format = FormatOfClass(C::Bits565);
    ASSERT_TRUE(graphic.Create(5, 6, 4, 4, &format, CORE_SURFACE_DIRECTDRAW));
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            WriteSurfacePixel(*graphic.GetSurface(), x, y, uint32_t(0x100 + 16 * y + x));
    auto dest = MakeSurface(format, 8, 8);

    // Two columns and one row are cut off: destination (0, 0) shows source (2, 1), and (2, 0)
    // would need column 4, which does not exist.
    ASSERT_TRUE(graphic.Draw(dest.get(), -2, -1, nullptr, 0));
    EXPECT_EQ(ReadSurfacePixel(*dest, 0, 0), 0x112u);
    EXPECT_EQ(ReadSurfacePixel(*dest, 1, 2), 0x133u);
    EXPECT_EQ(ReadSurfacePixel(*dest, 2, 0), 0u);

    FillSurfaceBytes(*dest, 0);
    // An unset x makes the graphic use its own position (5, 6), and the y of 0 passed with it is
    // ignored. Only 3 x 2 pixels fit on the 8 x 8 destination.
    ASSERT_TRUE(graphic.Draw(dest.get(), CORE_GRAPHIC_UNSET, 0, nullptr, 0)) << "own position";
    EXPECT_EQ(ReadSurfacePixel(*dest, 5, 6), 0x100u);
    EXPECT_EQ(ReadSurfacePixel(*dest, 7, 7), 0x112u);

    FillSurfaceBytes(*dest, 0);
    // Right and bottom are exclusive: the graphic covers 2 to 5, but only 3 and 4 are drawn in
    // each direction.
    const CCoreRect clip{3, 3, 5, 5};
    ASSERT_TRUE(graphic.Draw(dest.get(), 2, 2, &clip, 0));
    EXPECT_EQ(ReadSurfacePixel(*dest, 3, 3), 0x111u);
    EXPECT_EQ(ReadSurfacePixel(*dest, 4, 4), 0x122u);
    EXPECT_EQ(ReadSurfacePixel(*dest, 2, 2), 0u);
    EXPECT_EQ(ReadSurfacePixel(*dest, 5, 5), 0u);

    EXPECT_FALSE(graphic.Draw(dest.get(), 8, 0, nullptr, 0)) << "wholly outside";
    const CCoreRect away{6, 6, 7, 7};
    EXPECT_FALSE(graphic.Draw(dest.get(), 0, 0, &away, 0)) << "outside the clip";
    // Columns 4 and 5 lie past the four-pixel source. Blit refuses this rectangle.
    const CCoreRect pastSource{4, 0, 6, 2};
    EXPECT_FALSE(graphic.Blit(&pastSource, dest.get(), nullptr, nullptr, 0));
}

TEST_F(GraphicTest, CreateFromGraphicCropsToTheVisiblePixels)
{
    auto source = MakeSurface(FormatOfClass(C::Bits32), 8, 9);
    // The visible block spans columns 2 to 4 and rows 3 to 6, giving position (2, 3) and size 3 x
    // 4. Its first pixel holds 2 * 16 + 3 = 0x23.
    for (int32_t y = 3; y < 7; ++y)
        for (int32_t x = 2; x < 5; ++x)
            WriteSurfacePixel(*source, x, y, 0xFF000000u | uint32_t(x * 16 + y));
    source->SetPaletteIndex(-1);
    CCoreGraphic graphic;
    ASSERT_TRUE(graphic.CreateFromGraphic(source.get(), nullptr, nullptr));
    EXPECT_EQ(graphic.GetHeader().x, 2);
    EXPECT_EQ(graphic.GetHeader().y, 3);
    EXPECT_EQ(graphic.GetHeader().width, 3);
    EXPECT_EQ(graphic.GetHeader().height, 4);
    EXPECT_EQ(ReadSurfacePixel(*graphic.GetSurface(), 0, 0), 0xFF000023u);
    EXPECT_EQ(graphic.GetHeader().format.alphaMask, 0u) << "fully opaque: drawn without blending";
    EXPECT_EQ(graphic.GetSurface()->GetRequestedFormat().alphaMask, 0u);

    // Clamped to the 8 x 9 source, this leaves columns 6 and 7 and rows 7 and 8. None of these
    // pixels was written, yet the size stays 2 x 2: a given rectangle is not trimmed to visible
    // pixels, and blank content fails only without one.
    const CCoreRect beyond{6, 7, 20, 20};
    const CCorePixelFormat to555 = FormatOfClass(C::Bits555);
    ASSERT_TRUE(graphic.CreateFromGraphic(source.get(), &beyond, &to555));
    EXPECT_EQ(graphic.GetHeader().width, 2) << "clamped to the source";
    EXPECT_EQ(graphic.GetHeader().height, 2);
    EXPECT_EQ(graphic.GetHeader().format.alphaMask, 0x8000u)
        << "transparent pixels keep the alpha mask";
    const CCoreRect outside{10, 10, 12, 12};
    EXPECT_FALSE(graphic.CreateFromGraphic(source.get(), &outside, nullptr));
    auto empty = MakeSurface(FormatOfClass(C::Bits32), 2, 2);
    EXPECT_FALSE(graphic.CreateFromGraphic(empty.get(), nullptr, nullptr));
}

TEST_F(GraphicTest, AlphaFlagSelectsBlending)
{
    CCoreGraphic graphic;
    const CCorePixelFormat format = FormatOfClass(C::Bits32);
    ASSERT_TRUE(graphic.Create(0, 0, 1, 1, &format, CORE_SURFACE_DIRECTDRAW));
    WriteSurfacePixel(*graphic.GetSurface(), 0, 0, 0x80400000);
    auto dest = MakeSurface(FormatOfClass(C::Bits565), 1, 1);
    WriteSurfacePixel(*dest, 0, 0, 0xFFFF);
    ASSERT_TRUE(graphic.Draw(dest.get(), 0, 0, nullptr, 1));
    // The white destination is roughly halved, red and blue 31 to 15 and green 63 to 31, and the
    // source's red, 0x40 >> 3 = 8, is added unscaled: 8 + 15 = 23. That packs to 0xBBEF.
    EXPECT_EQ(ReadSurfacePixel(*dest, 0, 0), 0xBBEFu);
    ASSERT_TRUE(graphic.Draw(dest.get(), 0, 0, nullptr, 0));
    // Without the flag the source simply replaces the pixel: red 8 alone is 8 << 11 = 0x4000.
    EXPECT_EQ(ReadSurfacePixel(*dest, 0, 0), 0x4000u);
    EXPECT_FALSE(graphic.IsPixelTransparent(0, 0));
}
} // namespace
