// The dispatcher's choice for every pair of format classes, both routes.

#include "core/CoreBlitKernels.h"
#include "core/CoreBlitter.h"
#include "core/CoreDIBSurface.h"
#include "tests/core/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
using C = ECoreFormatClass;

// Turns a route into the text used in the tables below: a kernel gives its own name, a surface
// copy gives "surface " and the route's name, as in "surface Blt16To16", and a pair without a
// route gives "false".
std::string Describe(const CCoreBltRoute& route)
{
    static const std::map<CoreBlitKernel, std::string> names = {
#define NAME(k) {k, #k}
        NAME(AlphaBlt32To32),   NAME(Blt32To24),        NAME(AlphaBlt32To24),
        NAME(Blt32To555),       NAME(AlphaBlt32To555),  NAME(AlphaBlt32To565),
        NAME(Blt32To565),       NAME(AlphaBlt32To24A),  NAME(Blt32To24A),
        NAME(Blt24To32),        NAME(Blt24To555),       NAME(Blt24To565),
        NAME(Blt24To24A),       NAME(Blt565To32),       NAME(Blt565To24),
        NAME(Blt565To24A),      NAME(Blt565To555),      NAME(Blt555To32),
        NAME(Blt555To24),       NAME(Blt555To24A),      NAME(Blt555To565),
        NAME(AlphaBlt555To32),  NAME(AlphaBlt555To24),  NAME(AlphaBlt555To24A),
        NAME(AlphaBlt555To565), NAME(Blt24ATo32),       NAME(Blt24ATo24),
        NAME(Blt24ATo565),      NAME(Blt24ATo555),      NAME(AlphaBlt24ATo32),
        NAME(AlphaBlt24ATo24),  NAME(AlphaBlt24ATo555), NAME(AlphaBlt24ATo565),
        NAME(Blt8To32),         NAME(AlphaBlt8To32),    NAME(Blt8To24),
        NAME(Blt8To16),         NAME(AlphaBlt8To16),
#undef NAME
    };
    switch (route.kind)
    {
    case ECoreBltRouteKind::Kernel:
        // at throws for a kernel missing from the map, which fails the test instead of giving the
        // kernel an empty name.
        return names.at(route.kernel);
    case ECoreBltRouteKind::SurfaceBlt:
        return std::string("surface ") + route.name;
    case ECoreBltRouteKind::ResultBlt:
        return "surface result";
    default:
        return "false";
    }
}

// The position in this array is the row and column number of both tables, and EveryPairOfClasses
// tests positions 3 and 4 by number; a reordering has to change all of them.
const C s_classes[] = {C::Bits32,  C::Bits24, C::Bits24A, C::Bits565,
                       C::Bits555, C::Bits8,  C::Other};

// Rows: source class; columns: destination 32, 24, 24A, 565, 555, 8, other.
const char* const s_plain[][7] = {
    {"surface Blt32To32", "Blt32To24", "Blt32To24A", "Blt32To565", "Blt32To555", "false", "false"},
    {"Blt24To32", "surface Blt32To32", "Blt24To24A", "Blt24To565", "Blt24To555", "false", "false"},
    {"Blt24ATo32", "Blt24ATo24", "surface result", "Blt24ATo565", "Blt24ATo555", "false", "false"},
    {"Blt565To32", "Blt565To24", "Blt565To24A", "surface Blt16To16", "Blt565To555", "false",
     "false"},
    {"Blt555To32", "Blt555To24", "Blt555To24A", "Blt555To565", "surface Blt16To16", "false",
     "false"},
    {"Blt8To32", "Blt8To24", "false", "Blt8To16", "Blt8To16", "surface result", "false"},
    {"false", "false", "false", "false", "false", "false", "false"},
};

// Expected routes for a transparent blit from a source with an alpha mask. The 565 row repeats the
// plain one because its source is given no mask, and 24 bit with alpha has no route at all.
const char* const s_alpha[][7] = {
    {"AlphaBlt32To32", "AlphaBlt32To24", "AlphaBlt32To24A", "AlphaBlt32To565", "AlphaBlt32To555",
     "false", "false"},
    {"false", "false", "false", "false", "false", "false", "false"},
    {"AlphaBlt24ATo32", "AlphaBlt24ATo24", "surface result", "AlphaBlt24ATo565", "AlphaBlt24ATo555",
     "false", "false"},
    {"Blt565To32", "Blt565To24", "Blt565To24A", "surface Blt16To16", "Blt565To555", "false",
     "false"},
    {"AlphaBlt555To32", "AlphaBlt555To24", "AlphaBlt555To24A", "AlphaBlt555To565",
     "surface AlphaBlt16To16", "false", "false"},
    {"AlphaBlt8To32", "Blt8To24", "false", "AlphaBlt8To16", "AlphaBlt8To16", "surface result",
     "false"},
    {"false", "false", "false", "false", "false", "false", "false"},
};

// Runs three checks on each of the 49 pairs: opaque, transparent without an alpha mask, and
// transparent with one where the class allows it.
TEST(BlitterRoute, EveryPairOfClasses)
{
    for (int from = 0; from < 7; ++from)
        for (int to = 0; to < 7; ++to)
        {
            CCorePixelFormat source = FormatOfClass(s_classes[from]);
            const CCorePixelFormat dest = FormatOfClass(s_classes[to]);
            source.alphaMask = 0;
            EXPECT_EQ(Describe(CoreChooseBltRoute(source, dest, false)), s_plain[from][to])
                << from << "," << to;
            // Without an alpha mask, transparency changes just the 8 bit source: 8 to 32 and 8 to
            // 16 take their alpha kernels. Building a std::string makes the comparison one of
            // text, not of pointers.
            EXPECT_EQ(Describe(CoreChooseBltRoute(source, dest, true)),
                      s_plain[from][to] == std::string("Blt8To32")   ? "AlphaBlt8To32"
                      : s_plain[from][to] == std::string("Blt8To16") ? "AlphaBlt8To16"
                                                                     : s_plain[from][to])
                << "no alpha, transparent: the plain route " << from << "," << to;
            // Position 3 is 565, which a mask would turn into class 555, so it keeps 0; position 4
            // is 555, whose free top bit is 0x8000.
            source.alphaMask = from == 3 ? 0 : (from == 4 ? 0x8000 : 0xFF000000);
            EXPECT_EQ(Describe(CoreChooseBltRoute(source, dest, true)), s_alpha[from][to])
                << from << "," << to;
        }
}

// Shows which fields decide the class. With 16 bits, the 565 masks give 565 only while the alpha
// mask is 0; 24 bits with the 555 masks is 24A; 32 bits needs no masks.
TEST(BlitterRoute, ClassesFollowTheTwoTests)
{
    EXPECT_EQ(CoreFormatClass({16, 0xF800, 0x07E0, 0x001F, 0x8000}), C::Bits555)
        << "565 masks with alpha";
    EXPECT_EQ(CoreFormatClass({16, 0xF800, 0x07E0, 0x001F, 0}), C::Bits565);
    // The low byte of 0x110 is 0x10, that is 16.
    EXPECT_EQ(CoreFormatClass({0x110, 0xF800, 0x07E0, 0x001F, 0}), C::Bits565)
        << "only the low byte counts";
    EXPECT_EQ(CoreFormatClass({24, 0x7C00, 0x03E0, 0x001F, 0}), C::Bits24A)
        << "alpha mask not compared";
    EXPECT_EQ(CoreFormatClass({32, 0, 0, 0, 0}), C::Bits32);
    EXPECT_EQ(CoreFormatClass({15, 0x7C00, 0x03E0, 0x001F, 0}), C::Other);
}

// The display is a member, so it exists before the surfaces a test makes and outlives them.
class BlitterDispatch : public ::testing::Test
{
protected:
    CHeadlessDisplay m_display;
};

TEST_F(BlitterDispatch, SameFormatCopiesAndReportsFailure)
{
    auto source = MakeSurface(FormatOfClass(C::Bits565), 4, 4);
    auto dest = MakeSurface(FormatOfClass(C::Bits565), 4, 4);
    WriteSurfacePixel(*source, 1, 2, 0xBEEF);
    // Right and bottom are exclusive, so each rectangle is one pixel: (1,2) goes to (3,0).
    const CCoreRect from{1, 2, 2, 3};
    const CCoreRect to{3, 0, 4, 1};
    EXPECT_TRUE(BltSurface(source.get(), dest.get(), &from, &to, true));
    EXPECT_EQ(ReadSurfacePixel(*dest, 3, 0), 0xBEEFu);
    // A copy that fails says so instead of counting as done.
    dest->GetDisplaySurface()->SimulateBltFailure(true);
    CDebugRecorder debug;
    EXPECT_FALSE(BltSurface(source.get(), dest.get(), &from, &to, false));
    EXPECT_NE(debug.m_text.find("Blt16To16 - Blt failed!"), std::string::npos);
}

// The tables call this route "surface result": BltSurface hands back how the surface's own copy
// went, so the simulated failure turns true into false.
TEST_F(BlitterDispatch, TwentyFourAOntoItselfReturnsTheSurfaceResult)
{
    auto source = MakeSurface(FormatOfClass(C::Bits24A), 2, 2);
    auto dest = MakeSurface(FormatOfClass(C::Bits24A), 2, 2);
    EXPECT_TRUE(BltSurface(source.get(), dest.get(), nullptr, nullptr, true));
    dest->GetDisplaySurface()->SimulateBltFailure(true);
    EXPECT_FALSE(BltSurface(source.get(), dest.get(), nullptr, nullptr, true));
}

TEST_F(BlitterDispatch, PairsWithoutEntryChangeNothing)
{
    auto source = MakeSurface(FormatOfClass(C::Bits8), 2, 2);
    auto dest = MakeSurface(FormatOfClass(C::Bits24A), 2, 2);
    source->SetPaletteIndex(TestPaletteIndex());
    FillSurfaceBytes(*source, 5);
    // A known pattern in each byte shows up a stray write; the final comparison takes the pitch
    // times 2 rows, so row padding is checked too.
    FillSurfaceBytes(*dest, 0x11);
    EXPECT_FALSE(BltSurface(source.get(), dest.get(), nullptr, nullptr, false));
    EXPECT_FALSE(BltSurface(source.get(), dest.get(), nullptr, nullptr, true));
    auto opaque24WithAlpha = MakeSurface({24, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 2, 2);
    EXPECT_FALSE(BltSurface(opaque24WithAlpha.get(), dest.get(), nullptr, nullptr, true));
    EXPECT_EQ(SurfaceBytes(*dest), std::vector<uint8_t>(size_t(dest->GetPitch()) * 2, 0x11));
}

// The kernel is called directly, past the dispatcher. The rectangles do not overlap, so it is the
// shared surface that is refused, and the busy count of 0 shows that the refusal leaves nothing
// held.
TEST_F(BlitterDispatch, ASurfaceOntoItselfThroughAKernelIsRefused)
{
    auto surface = MakeSurface(FormatOfClass(C::Bits32), 2, 2);
    const CCoreRect a{0, 0, 1, 1};
    const CCoreRect b{1, 1, 2, 2};
    EXPECT_FALSE(AlphaBlt32To32(surface.get(), surface.get(), &a, &b));
    EXPECT_EQ(surface->GetBusyCount(), 0u);
}
} // namespace
