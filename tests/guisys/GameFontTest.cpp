#include "guisys/GameFont.h"

#include "tests/core/GraphicsTestSupport.h"
#include "tests/guisys/FontTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

constexpr CCorePixelFormat kArgb32{32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
constexpr CCorePixelFormat kRgb24{24, 0xFF0000, 0x00FF00, 0x0000FF, 0};

class GameFontTest : public ::testing::Test
{
protected:
    CHeadlessDisplay m_display;
    std::unique_ptr<CGameFont> m_font = MakeFont(EdgeCaseFont(), kEdgeFirst, kEdgeLast);
};

TEST_F(GameFontTest, AdvancesFollowTheBearingsAndSkipWhatHasNoValidRecord)
{
    const struct
    {
        uint8_t character;
        int32_t advance;
    } cases[] = {
        {' ', 5},  // no image, advance width 0: the plain advance
        {'A', 6},  // 6 - 1 + 1
        {'B', 4},  // 4 - 1 + 1
        {'C', 0},  // its image leaves the sheet
        {'D', 0},  // an empty record
        {'[', 0},  // past the last character
        {31, 0},   // before the first
        {0xFF, 0}, // far past
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_font->GetCharAdvance(c.character), c.advance) << int(c.character);
}

TEST_F(GameFontTest, CoverageBlendsTheColourOn32And24Bits)
{
    // 'A' at (0, 100): line height 16, descent 4, rise 10 put its top row at 102.
    const struct
    {
        const CCorePixelFormat* format;
        uint32_t under;
        uint32_t colour;
        uint32_t full, half, none;
    } cases[] = {
        {&kArgb32, 0x00000000, 0xFFFFFF, 0xFFFFFFFF, 0xFF808080, 0x00000000},
        {&kArgb32, 0x11223344, 0x102030, 0xFF102030, 0xFF182939, 0x11223344},
        {&kRgb24, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x808080, 0x000000},
        {&kRgb24, 0x223344, 0x102030, 0x102030, 0x182939, 0x223344},
    };
    for (const auto& c : cases)
    {
        auto surface = MakeSurface(*c.format, 16, 120);
        for (int32_t y = 100; y < 105; ++y)
            for (int32_t x = 0; x < 4; ++x)
                WriteSurfacePixel(*surface, x, y, c.under);
        ASSERT_TRUE(m_font->DrawText("A", surface.get(), 0, 100, 0, c.colour));
        const int32_t top = 102;
        EXPECT_EQ(ReadSurfacePixel(*surface, 0, top), c.full);
        EXPECT_EQ(ReadSurfacePixel(*surface, 1, top), c.half);
        EXPECT_EQ(ReadSurfacePixel(*surface, 2, top), c.none);
        EXPECT_EQ(ReadSurfacePixel(*surface, 1, top + 1), c.full);
        EXPECT_EQ(ReadSurfacePixel(*surface, 0, top - 1), c.under) << "above the image";
        EXPECT_EQ(ReadSurfacePixel(*surface, 0, top + 2), c.under) << "below the image";
    }
}

TEST_F(GameFontTest, ThePenMovesByTheDrawingRule)
{
    const struct
    {
        const char* text;
        std::vector<int32_t> imageColumns; // where each drawn image's first column lands
    } cases[] = {
        {"A A", {10, 21}}, // 'A' 6, space 5
        {"BA", {9, 14}},   // 'B' starts one left of the pen and moves it 4
        {"A\xFF"
         "A",
         {10, 16}},        // a byte outside the font is skipped
        {"ACA", {10, 16}}, // so is a character whose image leaves the sheet
    };
    for (const auto& c : cases)
    {
        auto surface = MakeSurface(kArgb32, 40, 30);
        FillSurfaceBytes(*surface, 0);
        ASSERT_TRUE(m_font->DrawText(c.text, surface.get(), 10, 0, 0, 0xFFFFFF));
        std::vector<int32_t> starts;
        for (int32_t x = 0; x < 40; ++x)
        {
            const bool here = ReadSurfacePixel(*surface, x, 2) != 0;
            const bool before = x > 0 && ReadSurfacePixel(*surface, x - 1, 2) != 0;
            if (here && !before)
                starts.push_back(x);
        }
        EXPECT_EQ(starts, c.imageColumns) << c.text;
    }
}

TEST_F(GameFontTest, NothingIsWrittenOutsideTheSurfaceOrOnOtherDepths)
{
    auto surface = MakeSurface(kArgb32, 8, 8);
    FillSurfaceBytes(*surface, 0);
    const std::vector<uint8_t> before = SurfaceBytes(*surface);
    // Line height 16 puts every image below row 8; at x = 6 'A' also leaves on the right.
    EXPECT_TRUE(m_font->DrawText("AAAA", surface.get(), 6, 0, 0, 0xFFFFFF));
    EXPECT_TRUE(m_font->DrawText("A", surface.get(), -2, -8, 0, 0xFFFFFF));
    EXPECT_EQ(SurfaceBytes(*surface), before);
    EXPECT_TRUE(m_font->DrawText("A", nullptr, 0, 0, 0, 0xFFFFFF));

    auto narrow = MakeSurface({16, 0xF800, 0x07E0, 0x001F, 0}, 8, 20);
    FillSurfaceBytes(*narrow, 0);
    const std::vector<uint8_t> narrowBefore = SurfaceBytes(*narrow);
    EXPECT_TRUE(m_font->DrawText("A", narrow.get(), 0, 0, 0, 0xFFFFFF));
    EXPECT_EQ(SurfaceBytes(*narrow), narrowBefore);
}

TEST_F(GameFontTest, AGlyphOfInsaneMetricsIsNothingAndThePenNeverWraps)
{
    STestFont font = EdgeCaseFont();
    font.glyphs['D' - kEdgeFirst] = {GAME_FONT_NO_IMAGE, 0, 0, 0, {0, 0, 0}, 0, 0, 0,
                                     INT32_MIN,          -1};
    font.glyphs['E' - kEdgeFirst] = {0, 0, 3, 2, {0, 0, 0}, INT32_MIN, 0, 0, 6, 0};
    font.glyphs['F' - kEdgeFirst] = {GAME_FONT_NO_IMAGE, 0, 0, 0, {0, 0, 0}, 0, 0, 0, 4096, 0};
    const std::unique_ptr<CGameFont> insane = MakeFont(font, kEdgeFirst, kEdgeLast);
    EXPECT_EQ(insane->GetCharAdvance('D'), 0);
    EXPECT_EQ(insane->GetCharAdvance('E'), 0);
    EXPECT_EQ(insane->GetCharAdvance('F'), 4097);

    auto surface = MakeSurface(kArgb32, 8, 8);
    FillSurfaceBytes(*surface, 0);
    const std::vector<uint8_t> before = SurfaceBytes(*surface);
    // Sane steps still carry a pen from near either end of its range past it, and a line top
    // past its range.
    EXPECT_TRUE(insane->DrawText("FFFAFFF", surface.get(), INT32_MAX - 5000, 0, 0, 0xFFFFFF));
    EXPECT_TRUE(insane->DrawText("BDEA", surface.get(), INT32_MIN, 0, 0, 0xFFFFFF));
    EXPECT_TRUE(insane->DrawText("A", surface.get(), 0, INT32_MAX - 3, 0, 0xFFFFFF));
    EXPECT_EQ(SurfaceBytes(*surface), before);
}

TEST_F(GameFontTest, AFontWithoutDataDrawsAndMeasuresNothing)
{
    CGameFont empty;
    auto surface = MakeSurface(kArgb32, 8, 8);
    EXPECT_TRUE(empty.DrawText("AB", surface.get(), 0, 0, 0, 0xFFFFFF));
    EXPECT_EQ(empty.GetCharAdvance('A'), 0);
    // Records without a sheet: every image is outside it.
    const std::vector<uint8_t> records = EncodeGlyphs(EdgeCaseFont().glyphs);
    empty.SetInfo(kEdgeFirst, kEdgeLast, 0, 16, 4);
    ASSERT_TRUE(empty.SetGlyphs(records.data(), uint32_t(EdgeCaseFont().glyphs.size())));
    EXPECT_EQ(empty.GetCharAdvance('A'), 0);
    EXPECT_EQ(empty.GetCharAdvance(' '), 5);
}

} // namespace
