/*
 * Checks the drawing surfaces pixel by pixel: their pitch, locking, copying, filling, outlining
 * and the scans that look for opaque, transparent or matching pixels. A test makes a small surface
 * in a chosen format, writes known raw pixels through the support helpers, calls one operation and
 * reads pixels, bounds or the debug text back. All of it relies on the display held by the
 * fixture, through which surfaces are created. Rectangles are half open throughout: right and
 * bottom name the first column and row outside.
 */
#include "core/CoreDIBSurface.h"
#include "core/CoreDXSurface.h"
#include "core/CoreDirectDraw.h"
#include "tests/core/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
using C = ECoreFormatClass;

class SurfaceTest : public ::testing::Test
{
protected:
    // As a fixture member it is built before the test body and destroyed after it, so it outlives
    // the surfaces that are local to a test.
    CHeadlessDisplay m_display;
};

TEST_F(SurfaceTest, PitchesOfMemoryAndDibSurfaces)
{
    struct CCase
    {
        C formatClass;
        uint32_t width;
        // The row's bytes rounded up to a multiple of 4: 5 pixels of 3 bytes make 15, so the pitch
        // is 16.
        uint32_t memoryPitch;
        // Here the width is rounded up to 4 pixels before the pixel size is applied: 5 becomes 8,
        // and 8 * 3 is 24, where a memory surface has 16.
        uint32_t dibPitch;
    } cases[] = {{C::Bits555, 10, 20, 24},
                 {C::Bits24, 5, 16, 24},
                 {C::Bits8, 3, 4, 4},
                 {C::Bits32, 3, 12, 16},
                 {C::Bits565, 1, 4, 8}};
    for (const CCase& c : cases)
    {
        const CCorePixelFormat format = FormatOfClass(c.formatClass);
        auto memory = MakeSurface(format, c.width, 2);
        CCoreDIBSurface dib;
        ASSERT_TRUE(dib.Initialize(c.width, 2, &format));
        EXPECT_EQ(memory->GetPitch(), c.memoryPitch) << c.width;
        EXPECT_EQ(dib.GetPitch(), c.dibPitch) << c.width;
        EXPECT_EQ(dib.GetKind(), CORE_SURFACE_DIB);
        EXPECT_EQ(memory->GetKind(), CORE_SURFACE_DIRECTDRAW);
    }
}

TEST_F(SurfaceTest, InitializeNeedsTheDisplayAndASensibleSize)
{
    const CCorePixelFormat format = FormatOfClass(C::Bits32);
    CCoreDXSurface surface;
    EXPECT_FALSE(surface.Initialize(0, 4, &format));
    // 70000 * 70000 is 4,900,000,000, which does not fit in 32 bits even before the pixel size is
    // applied, so a wrapped product must not pass for a small surface.
    EXPECT_FALSE(surface.Initialize(70000, 70000, &format)) << "too large";
    CCorePixelFormat odd = format;
    odd.bitDepth = 12;
    EXPECT_FALSE(surface.Initialize(4, 4, &odd));
    // The display is taken away last, so that the refusals above come from their arguments and
    // this one, with valid arguments, from the missing display.
    g_pDirectDraw = nullptr;
    CDebugRecorder debug;
    EXPECT_FALSE(surface.Initialize(4, 4, &format));
    EXPECT_NE(debug.m_text.find("Cannot create a surface at this time!"), std::string::npos);
}

TEST_F(SurfaceTest, TheRequestedFormatIsKeptBesideTheDescribedOne)
{
    auto surface = MakeSurface(FormatOfClass(C::Bits565), 2, 2);
    EXPECT_EQ(surface->GetRequestedFormat(), FormatOfClass(C::Bits565));
    // The surface was asked for 565 but describes itself as 555 with an alpha bit, so the two
    // getters must not share one value.
    EXPECT_EQ(surface->GetActualFormat(), (CCorePixelFormat{16, 0x7C00, 0x03E0, 0x001F, 0x8000}));
}

TEST_F(SurfaceTest, LockGivesTheRectanglesFirstPixel)
{
    auto surface = MakeSurface(FormatOfClass(C::Bits24), 5, 4);
    uint8_t* base = surface->Lock(nullptr, 0);
    ASSERT_NE(base, nullptr);
    surface->Unlock(nullptr);
    const CCoreRect rect{2, 3, 4, 4};
    // A row of 5 pixels at 3 bytes has a pitch of 16, so row 3, column 2 starts 3 * 16 + 2 * 3 =
    // 54 bytes after the base.
    EXPECT_EQ(surface->Lock(&rect, 0), base + 3 * 16 + 2 * 3);
    surface->Unlock(&rect);
    // The right edge of 6 exceeds the width of 5. The refused lock returns null and must leave the
    // busy count at 0, as no unlock follows it.
    const CCoreRect outside{2, 3, 6, 4};
    EXPECT_EQ(surface->Lock(&outside, 0), nullptr);
    EXPECT_EQ(surface->GetBusyCount(), 0u);
}

// Everything runs on one thread: a surface in use is refused at once instead of waited for.
TEST_F(SurfaceTest, ALockedSurfaceRefusesCopiesFillsAndLocksAtOnce)
{
    auto surface = MakeSurface(FormatOfClass(C::Bits32), 4, 4);
    auto other = MakeSurface(FormatOfClass(C::Bits32), 4, 4);
    FillSurfaceBytes(*surface, 0x22);
    ASSERT_NE(surface->Lock(nullptr, 0), nullptr);
    // The bound of 5 seconds is generous: it tells an immediate refusal from a long wait without
    // depending on the machine's speed.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(surface->Blt(nullptr, other.get(), nullptr, 0));
    surface->EraseSurface(nullptr, 0x12345678);
    EXPECT_EQ(surface->Lock(nullptr, 0), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    surface->Unlock(nullptr);
    EXPECT_EQ(surface->GetBusyCount(), 0u);
    EXPECT_EQ(ReadSurfacePixel(*surface, 0, 0), 0x22222222u) << "the fill was refused";
    // The same copy that was refused above succeeds once the lock is gone, which shows that the
    // lock was the reason.
    EXPECT_TRUE(surface->Blt(nullptr, other.get(), nullptr, 0));
    surface->Unlock(nullptr);
    EXPECT_EQ(surface->GetBusyCount(), 0u) << "an extra unlock is harmless";
}

TEST_F(SurfaceTest, BusyCopiesAreRetried)
{
    auto source = MakeSurface(FormatOfClass(C::Bits555), 2, 2);
    auto dest = MakeSurface(FormatOfClass(C::Bits555), 2, 2);
    WriteSurfacePixel(*source, 1, 1, 0x7FFF);
    // Blt is called just once after this, so any retry has to happen inside it, and the pixel
    // check shows that the copy really took place.
    dest->GetDisplaySurface()->SimulateBusy(2);
    EXPECT_TRUE(dest->Blt(nullptr, source.get(), nullptr, 0));
    EXPECT_EQ(ReadSurfacePixel(*dest, 1, 1), 0x7FFFu);
}

TEST_F(SurfaceTest, FillsAndOutlinesStayInsideTheirRectangle)
{
    struct CCase
    {
        C formatClass;
        uint32_t colour;
        // What a pixel holds afterwards: the colour is taken as a raw value and cut to the pixel's
        // size, so 24 bits keep 0x223344 and 16 bits keep 0x3344.
        uint32_t written;
    } cases[] = {{C::Bits32, 0x11223344, 0x11223344},
                 {C::Bits24, 0x11223344, 0x223344},
                 {C::Bits555, 0x11223344, 0x3344}};
    for (const CCase& c : cases)
    {
        auto surface = MakeSurface(FormatOfClass(c.formatClass), 5, 5);
        FillSurfaceBytes(*surface, 0xA5);
        // Covers columns 1 to 3 and rows 1 to 4, so it touches the bottom edge of the surface but
        // leaves a border on the other sides.
        const CCoreRect rect{1, 1, 4, 5};
        surface->EraseSurface(&rect, c.colour);
        auto outlined = MakeSurface(FormatOfClass(c.formatClass), 5, 5);
        FillSurfaceBytes(*outlined, 0xA5);
        outlined->DrawRectangle(&rect, c.colour);
        // The untouched pattern at the pixel's size: for 3 bytes the shift is 32 - 24 = 8, which
        // leaves 0xA5A5A5.
        const uint32_t guard = 0xA5A5A5A5u >> (32 - 8 * surface->GetBytesPerPixel());
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 5; ++x)
            {
                const bool inside = x >= 1 && x < 4 && y >= 1;
                const bool edge = inside && (x == 1 || x == 3 || y == 1 || y == 4);
                EXPECT_EQ(ReadSurfacePixel(*surface, x, y), inside ? c.written : guard)
                    << x << "," << y;
                EXPECT_EQ(ReadSurfacePixel(*outlined, x, y), edge ? c.written : guard)
                    << x << "," << y;
            }
        // The pixel reads above cannot see the bytes between the end of a row and the pitch. At 24
        // bits a row has 15 bytes and a pitch of 16, so one byte is checked per row.
        std::vector<uint8_t> bytes = SurfaceBytes(*surface);
        const uint32_t row = 5 * surface->GetBytesPerPixel();
        for (uint32_t y = 0; y < 5; ++y)
            for (uint32_t i = row; i < surface->GetPitch(); ++i)
                EXPECT_EQ(bytes[y * surface->GetPitch() + i], 0xA5) << "pitch padding";
    }
}

TEST_F(SurfaceTest, EightBitOutlinesAreNotDrawn)
{
    auto surface = MakeSurface(FormatOfClass(C::Bits8), 4, 4);
    const CCoreRect rect{0, 0, 4, 4};
    CDebugRecorder debug;
    surface->DrawRectangle(&rect, 7);
    EXPECT_NE(debug.m_text.find("Draw Rectangle No implemented for 8 bit"), std::string::npos);
    // The request is reported and dropped: the corner, which the outline would have crossed, still
    // holds 0 and not 7.
    EXPECT_EQ(ReadSurfacePixel(*surface, 0, 0), 0u);
}

TEST_F(SurfaceTest, OpaqueBoundsCoverEveryVisiblePixel)
{
    auto surface = MakeSurface(FormatOfClass(C::Bits32), 6, 8);
    // An alpha of 1 is enough to count as visible, so this pixel pulls the bounds to the corner.
    // The white pixel at (5, 7) has alpha 0 and must not widen them; right and bottom are
    // therefore 3 + 1 and 5 + 1.
    WriteSurfacePixel(*surface, 0, 0, 0x01000000);
    WriteSurfacePixel(*surface, 3, 5, 0xFF000000);
    WriteSurfacePixel(*surface, 5, 7, 0x00FFFFFF);
    CCoreRect bounds;
    ASSERT_TRUE(surface->GetOpaqueBounds(&bounds));
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.right, 4);
    EXPECT_EQ(bounds.bottom, 6);
    auto empty = MakeSurface(FormatOfClass(C::Bits32), 3, 3);
    EXPECT_FALSE(empty->GetOpaqueBounds(&bounds));
    auto indexed = MakeSurface(FormatOfClass(C::Bits8), 3, 3);
    FillSurfaceBytes(*indexed, 9);
    EXPECT_FALSE(indexed->GetOpaqueBounds(&bounds)) << "8-bit surfaces have no masks";
}

TEST_F(SurfaceTest, FullyOpaqueNeedsEveryAlphaBit)
{
    // With an alpha mask of 0 there is no bit that could be missing, so the surface counts as
    // opaque whatever it holds.
    auto noAlpha = MakeSurface({16, 0x7C00, 0x03E0, 0x001F, 0}, 3, 3);
    EXPECT_TRUE(noAlpha->IsFullyOpaque());
    auto alpha = MakeSurface(FormatOfClass(C::Bits555), 3, 3);
    // Each 16-bit pixel becomes 0x8080, which has the alpha bit 0x8000 set. A single pixel without
    // that bit, 0x7FFF below, is enough to turn the answer.
    FillSurfaceBytes(*alpha, 0x80);
    WriteSurfacePixel(*alpha, 2, 2, 0x8000);
    EXPECT_TRUE(alpha->IsFullyOpaque());
    WriteSurfacePixel(*alpha, 2, 2, 0x7FFF);
    EXPECT_FALSE(alpha->IsFullyOpaque());
}

TEST_F(SurfaceTest, ColourKeyBounds)
{
    auto surface = MakeSurface(FormatOfClass(C::Bits8), 5, 5);
    FillSurfaceBytes(*surface, 3);
    CCoreRect bounds;
    surface->GetColourKeyBounds(&bounds, 3);
    // When every pixel equals the key, the bounds come back inverted, with left and top far beyond
    // right and bottom. The method returns no success flag in use here, so a caller has to
    // recognise this state by the values.
    EXPECT_EQ(bounds.left, 16777215);
    EXPECT_EQ(bounds.top, 16777215);
    EXPECT_EQ(bounds.right, 0);
    EXPECT_EQ(bounds.bottom, 0);
    WriteSurfacePixel(*surface, 1, 2, 4);
    // Index 0 counts like any other value that differs from the key 3; together with (1, 2) it
    // gives left 1, top 2, right 4 and bottom 4.
    WriteSurfacePixel(*surface, 3, 3, 0);
    surface->GetColourKeyBounds(&bounds, 3);
    EXPECT_EQ(bounds.left, 1);
    EXPECT_EQ(bounds.top, 2);
    EXPECT_EQ(bounds.right, 4);
    EXPECT_EQ(bounds.bottom, 4);
}

TEST_F(SurfaceTest, PixelTransparency)
{
    auto argb = MakeSurface(FormatOfClass(C::Bits32), 2, 1);
    WriteSurfacePixel(*argb, 1, 0, 0x01000000);
    EXPECT_TRUE(argb->IsPixelTransparent(0, 0));
    EXPECT_FALSE(argb->IsPixelTransparent(1, 0));
    CDebugRecorder debug;
    // A position outside the surface is answered with false, meaning not transparent, and reported
    // in the debug text.
    EXPECT_FALSE(argb->IsPixelTransparent(-1, 0));
    EXPECT_NE(debug.m_text.find("IsPixelTransparent - Offset Out Of Surface  -1, 0"),
              std::string::npos);
    auto plain = MakeSurface({16, 0x7C00, 0x03E0, 0x001F, 0}, 1, 1);
    EXPECT_FALSE(plain->IsPixelTransparent(0, 0));
    // Index 0 is always transparent; others when their entry's flags byte is 0 (every eighth
    // entry of the test palette).
    auto indexed = MakeSurface(FormatOfClass(C::Bits8), 4, 1);
    WriteSurfacePixel(*indexed, 1, 0, 8);
    WriteSurfacePixel(*indexed, 2, 0, 9);
    WriteSurfacePixel(*indexed, 3, 0, 8);
    EXPECT_TRUE(indexed->IsPixelTransparent(0, 0));
    // Index 8 turns transparent only after SetPaletteIndex below, because the answer then comes
    // from the palette entry's flags.
    EXPECT_FALSE(indexed->IsPixelTransparent(1, 0)) << "no palette: only index 0";
    indexed->SetPaletteIndex(TestPaletteIndex());
    EXPECT_TRUE(indexed->IsPixelTransparent(1, 0));
    EXPECT_FALSE(indexed->IsPixelTransparent(2, 0));
}

TEST_F(SurfaceTest, FindColorScansRowByRow)
{
    auto surface = MakeSurface(FormatOfClass(C::Bits555), 4, 3);
    WriteSurfacePixel(*surface, 3, 0, 0x7C00);
    WriteSurfacePixel(*surface, 1, 2, 0xFC00);
    WriteSurfacePixel(*surface, 2, 1, 0xFC00);
    uint32_t x = 99, y = 99;
    // Alpha 255 asks for 0xFC00, so the red pixel without alpha at (3, 0) is passed over. (2, 1)
    // wins over (1, 2) because rows are scanned before columns.
    EXPECT_TRUE(surface->FindColor(&x, &y, 255, 0, 0, 255, 0));
    EXPECT_EQ(x, 2u);
    EXPECT_EQ(y, 1u);
    // 0xF8 finds the same red as 255 would: both give 31 when cut to the 5 bits of this format.
    EXPECT_TRUE(surface->FindColor(&x, &y, 0xF8, 0, 0, 0, 1));
    EXPECT_EQ(x, 3u);
    EXPECT_EQ(y, 0u);
    EXPECT_FALSE(surface->FindColor(&x, &y, 0, 255, 0, 0, 1));
}

TEST_F(SurfaceTest, AttachWrapsADisplaySurface)
{
    CPlatDisplaySurface* primary = nullptr;
    ASSERT_EQ(g_pDirectDraw->CreatePrimarySurface(true, &primary), DD_OK);
    {
        // The wrapper is gone before the flip, so what it drew must live in the display surface
        // and not in the wrapper.
        CCoreDXSurface wrapper;
        ASSERT_TRUE(wrapper.Attach(primary->AttachedSurface(), nullptr));
        EXPECT_EQ(wrapper.GetWidth(), 1024u);
        EXPECT_EQ(wrapper.GetHeight(), 768u);
        EXPECT_EQ(wrapper.GetPitch(), 2048u);
        EXPECT_EQ(wrapper.GetRequestedFormat(), (CCorePixelFormat{16, 0xF800, 0x07E0, 0x001F, 0}));
        wrapper.EraseSurface(nullptr, 0xF800);
    }
    ASSERT_EQ(g_pDirectDraw->Flip(primary), DD_OK);
    CPlatSurfaceDesc desc;
    ASSERT_EQ(primary->Lock(nullptr, &desc), DD_OK);
    // The fill went to the attached back surface, and the flip brings it to the primary. The pixel
    // is put together low byte first: 0x00, then 0xF8.
    EXPECT_EQ(desc.surface[0] | desc.surface[1] << 8, 0xF800);
    primary->Unlock(nullptr);
    primary->Release();
}
} // namespace
