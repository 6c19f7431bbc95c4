// The picture tool makes files that the engine's reader loads entry for entry.

#include "core/CoreDXSurface.h"
#include "core/CoreDirectDraw.h"
#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/gra/GraContactSheet.h"
#include "tools/gra/GraInfo.h"
#include "tools/gra/GraManifest.h"
#include "tools/gra/GraWriter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace
{
// Gives each test a display and a folder of its own. The engine's picture classes reach the
// display through the global g_pDirectDraw, which is cleared in TearDown, before m_display is
// destroyed, so it never points at a dead display.
class GraToolTest : public ::testing::Test
{
protected:
    CPlatDisplay m_display;
    CTemporaryFolder m_folder;

    void SetUp() override { g_pDirectDraw = &m_display; }
    void TearDown() override { g_pDirectDraw = nullptr; }

    // Writes the text into the test's folder and reads it back through the manifest reader.
    // Pictures named in it, such as flat.png, are made in the same folder and must exist before
    // the manifest is used.
    std::vector<CGraPicture> Manifest(const std::string& text)
    {
        m_folder.Write("pictures.txt", text);
        return ReadGraManifest(m_folder.File("pictures.txt"));
    }
};

// The order of these lines fixes the entry numbers that the first test checks. The last line is
// not used as it stands: one test turns its "draw png" into "png", and the other cuts the line
// off.
const char* const s_every = "# one of each\n"
                            "graphic argb32 10 20 draw disc 40 30 #E04020\n"
                            "graphic 24a 0 0 draw disc 33 21 #2060E080\n"
                            "graphic 24 0 0 draw gradient 64 32 #FFFFFF #203040\n"
                            "graphic 565 5 5 draw tile 41 41 #E8D8B0\n"
                            "graphic 555 0 0 draw fill 10 10 #336699\n"
                            "graphic 555a 0 0 draw disc 24 24 #FFCC00\n"
                            "graphic 8 1 2 draw disc 20 20 #00A000\n"
                            "graphic1 565 3 4 draw png flat.png\n";

TEST_F(GraToolTest, EveryFormReadsBackThroughTheEngine)
{
    // A PNG made by Cairo stands for an authored picture.
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 6, 5);
    cairo_t* cr = cairo_create(png);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(png, m_folder.File("flat.png").c_str()),
              CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(png);

    std::string manifest = s_every;
    // The 8 is the length of "draw png", so the line ends up as "graphic1 565 3 4 png flat.png"
    // and takes its picture from the file written above.
    manifest.replace(manifest.find("draw png"), 8, "png");
    const std::string out = m_folder.File("every.gra");
    WriteGraFile(Manifest(manifest), out);

    CCoreResourceFile file;
    ASSERT_TRUE(file.Open(out.c_str()));
    // Eight pictures give nine entries, because the 8-bit picture brings a palette with it. The
    // palette is entry 7, right after its picture at 6, which moves the last picture to entry 8.
    ASSERT_EQ(file.GetEntryCount(), 9);
    const uint32_t types[9] = {CORE_RESOURCE_GRA2, CORE_RESOURCE_GRA2, CORE_RESOURCE_GRA2,
                               CORE_RESOURCE_GRA2, CORE_RESOURCE_GRA2, CORE_RESOURCE_GRA2,
                               CORE_RESOURCE_GRA2, CORE_RESOURCE_PAL1, CORE_RESOURCE_GRA1};
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(file.GetEntryType(i), types[i]) << i;
    // Forms with an "a" have the same depth as those without: 24a is 24 bits and 555a is 16. The 0
    // at index 7 only fills the palette's place, since the loop passes over that entry.
    const uint32_t depths[9] = {32, 24, 24, 16, 16, 16, 8, 0, 16};
    for (int32_t i = 0; i < 9; ++i)
    {
        if (i == 7)
            continue;
        CCoreGraphic graphic;
        ASSERT_TRUE(graphic.LoadFromResource(&file, i)) << i;
        EXPECT_EQ(graphic.GetHeader().format.bitDepth, depths[i]) << i;
    }
    CCoreGraphic disc;
    ASSERT_TRUE(disc.LoadFromResource(&file, 0));
    EXPECT_EQ(disc.GetHeader().x, 10);
    EXPECT_EQ(disc.GetHeader().width, 40);
    EXPECT_EQ(disc.GetHeader().height, 30);
    // Premultiplied: no colour channel exceeds its alpha, so blends never wrap.
    CCoreSurface* surface = disc.GetSurface();
    const uint8_t* pixels = surface->Lock(nullptr, 0);
    // Set by a pixel that is neither empty nor solid. A disc with hard edges has only alpha 0 and
    // 255 and would leave this false.
    bool edges = false;
    for (uint32_t y = 0; y < surface->GetHeight(); ++y)
        for (uint32_t x = 0; x < surface->GetWidth(); ++x)
        {
            // Rows are stepped by the pitch, which may be larger than four bytes times the width.
            const uint8_t* p = pixels + y * surface->GetPitch() + 4 * x;
            EXPECT_LE(std::max({p[0], p[1], p[2]}), p[3]);
            edges |= p[3] > 0 && p[3] < 255;
        }
    surface->Unlock(nullptr);
    EXPECT_TRUE(edges) << "anti-aliased";
    CCoreGraphic indexed;
    ASSERT_TRUE(indexed.LoadFromResource(&file, 6));
    // The header names the palette by its entry number in the file, 7 as in the table of types
    // above. The surface has a palette index of its own, of which only the sign is checked.
    EXPECT_EQ(indexed.GetHeader().paletteIndex, 7);
    EXPECT_GE(indexed.GetSurface()->GetPaletteIndex(), 0);
    CCoreGraphic fromPng;
    ASSERT_TRUE(fromPng.LoadFromResource(&file, 8));
    EXPECT_EQ(fromPng.GetHeader().width, 6);
    // A picture of 16 bits has no palette, which its header shows as -1.
    EXPECT_EQ(fromPng.GetHeader().paletteIndex, -1);

    const std::string sheet = m_folder.File("every.png");
    WriteGraContactSheet(out, sheet);
    cairo_surface_t* read = cairo_image_surface_create_from_png(sheet.c_str());
    EXPECT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    // Only a rough lower bound is checked, so the layout of the sheet can change without touching
    // this test.
    EXPECT_GT(cairo_image_surface_get_width(read), 100);
    cairo_surface_destroy(read);
}

TEST_F(GraToolTest, TheSameManifestMakesTheSameBytes)
{
    std::string manifest = s_every;
    // Cuts the text from the last line to the end, because that line names a PNG that this test
    // does not make.
    manifest.erase(manifest.find("graphic1"));
    WriteGraFile(Manifest(manifest), m_folder.File("a.gra"));
    WriteGraFile(Manifest(manifest), m_folder.File("b.gra"));
    EXPECT_EQ(m_folder.Read("a.gra"), m_folder.Read("b.gra"));
}

// A picture listed again at the same place is stored once; at another place it is a picture of
// its own. "auto" keeps 32 bits only for pictures with alpha.
TEST_F(GraToolTest, EqualPicturesAreStoredOnceAndOpaqueOnesAtSixteenBits)
{
    const std::string out = m_folder.File("shared.gra");
    WriteGraFile(Manifest("graphic auto 5 5 draw fill 20 10 #336699\n"
                          "graphic auto 0 0 draw disc 12 12 #E04020\n"
                          "graphic auto 5 5 draw fill 20 10 #336699\n"
                          "graphic auto 6 5 draw fill 20 10 #336699\n"),
                 out);
    // Each stored picture takes 40 bytes of header and then its pixels: 40 + 400 = 440 for the
    // 16-bit plate and 40 + 576 = 616 for the 32-bit disc.
    const uintmax_t plate = 40 + 20 * 10 * 2, disc = 40 + 12 * 12 * 4;
    // The file starts with a count of 4 bytes and 8 bytes for each of the four entries, 36 in all.
    // The plate at 5,5 is listed twice but stored once, and the one at 6,5 is stored again, so the
    // size is 36 + 880 + 616 = 1532.
    EXPECT_EQ(std::filesystem::file_size(out), 4 + 4 * 8 + 2 * plate + disc);

    CCoreResourceFile file;
    ASSERT_TRUE(file.Open(out.c_str()));
    // Sharing saves only the stored bytes. The repeated plate keeps an entry of its own, so the
    // pictures keep the numbers of their manifest lines.
    ASSERT_EQ(file.CountResources(0), 4u);
    const int16_t xs[4] = {5, 0, 5, 6};
    const uint32_t depths[4] = {16, 32, 16, 16};
    for (int32_t i = 0; i < 4; ++i)
    {
        CCoreGraphic graphic;
        ASSERT_TRUE(graphic.LoadFromResource(&file, i)) << i;
        EXPECT_EQ(graphic.GetHeader().x, xs[i]) << i;
        EXPECT_EQ(graphic.GetHeader().format.bitDepth, depths[i]) << i;
        EXPECT_EQ(graphic.GetHeader().format.alphaMask, i == 1 ? 0xFF000000u : 0u) << i;
    }
    CCoreGraphic plateGraphic;
    ASSERT_TRUE(plateGraphic.LoadFromResource(&file, 2));
    EXPECT_EQ(plateGraphic.GetHeader().format.redMask, 0xF800u) << "the screen's 565";
    CCoreSurface* surface = plateGraphic.GetSurface();
    const uint8_t* pixels = surface->Lock(nullptr, 0);
    // The pixel is stored low byte first. #336699 becomes 6 in the red bits, 25 in the green and
    // 19 in the blue: 0x3000 + 0x0320 + 0x0013 = 0x3333.
    EXPECT_EQ(pixels[0] | pixels[1] << 8, (0x33 >> 3) << 11 | (0x66 >> 2) << 5 | 0x99 >> 3);
    surface->Unlock(nullptr);
}

// "layer" stores a large opaque picture of at most 255 colours in 8 bits, the pictures sharing a
// palette while their colours fit, and a 32-bit layer shows it exactly as the 565 one "auto"
// stores; a picture of more colours or a small one stays at 16 bits, one with alpha at 32.
TEST_F(GraToolTest, LayerPicturesOfFewColoursTakeEightBitsAndDrawAsBefore)
{
    // Makes a picture with far more than 255 colours. Blue grows by 8 with each column and green
    // by 8 with each row, so all 1024 pixels differ, and they still differ after the reduction to
    // 5 and 6 bits.
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 32, 32);
    uint8_t* data = cairo_image_surface_get_data(png);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            uint8_t* p = data + y * cairo_image_surface_get_stride(png) + 4 * x;
            p[0] = uint8_t(8 * x), p[1] = uint8_t(8 * y), p[2] = 0x80, p[3] = 0xFF;
        }
    // The pixels were written directly into the surface's memory, so Cairo has to be told before
    // it uses the surface again.
    cairo_surface_mark_dirty(png);
    ASSERT_EQ(cairo_surface_write_to_png(png, m_folder.File("many.png").c_str()),
              CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(png);
    // FORMAT is a placeholder that is filled in for each file, so both files hold the same five
    // pictures in the same order and can be compared one by one.
    const std::string pictures = "graphic FORMAT 5 5 draw fill 200 100 #336699\n"
                                 "graphic FORMAT 0 0 draw gradient 100 90 #FFFFFF #203040\n"
                                 "graphic FORMAT 0 0 png many.png\n"
                                 "graphic FORMAT 0 0 draw disc 12 12 #E04020\n"
                                 "graphic FORMAT 0 0 draw fill 20 10 #336699\n";
    const auto write = [&](const std::string& format, const std::string& name)
    {
        std::string text = pictures;
        // Runs until no placeholder is left. It ends because neither "layer" nor "auto" contains
        // the word being replaced, whose length is the 6 below.
        for (size_t at; (at = text.find("FORMAT")) != std::string::npos;)
            text.replace(at, 6, format);
        WriteGraFile(Manifest(text), m_folder.File(name));
    };
    write("layer", "layer.gra");
    write("auto", "auto.gra");
    EXPECT_LT(std::filesystem::file_size(m_folder.File("layer.gra")),
              std::filesystem::file_size(m_folder.File("auto.gra")));

    CCoreResourceFile layer, automatic;
    ASSERT_TRUE(layer.Open(m_folder.File("layer.gra").c_str()));
    ASSERT_TRUE(automatic.Open(m_folder.File("auto.gra").c_str()));
    ASSERT_EQ(layer.CountResources(CORE_RESOURCE_PAL1), 1u) << "one palette for both";
    uint32_t count = 0;
    // The palette takes an entry in the layer file too, so a picture's number there need not be
    // its manifest line. The graphics are therefore looked up by type, while in the other file
    // they are simply entries 0 to 4. The list is released with CoreFree at the end.
    uint32_t* indices = layer.GetResourceIndices(CORE_RESOURCE_GRA2, &count);
    ASSERT_EQ(count, 5u);
    // In manifest order: the large plain fill and the gradient at 8 bits, the picture of 1024
    // colours at 16, the disc with its alpha at 32, and the small fill at 16.
    const uint32_t depths[5] = {8, 8, 16, 32, 16};
    const CCorePixelFormat argb{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    for (uint32_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        CCoreGraphic small, wide;
        ASSERT_TRUE(small.LoadFromResource(&layer, int32_t(indices[i])));
        ASSERT_TRUE(wide.LoadFromResource(&automatic, int32_t(i)));
        EXPECT_EQ(small.GetHeader().format.bitDepth, depths[i]);
        EXPECT_EQ(small.GetHeader().x, wide.GetHeader().x);
        // Only the disc, at index 3, is transparent near its corner. For the 8-bit pictures this
        // shows that the index used at that pixel is not treated as see-through.
        EXPECT_EQ(small.IsPixelTransparent(1, 1), i == 3) << "no index taken as transparent";
        std::string drawn[2];
        CCoreGraphic* graphics[2] = {&small, &wide};
        for (int g = 0; g < 2; ++g)
        {
            CCoreDXSurface into;
            ASSERT_TRUE(into.Initialize(240, 120, &argb));
            uint8_t* pixels = into.Lock(nullptr, 0);
            // Both surfaces start from the same grey, so pixels that a picture leaves alone
            // compare equal and blended ones are blended over the same ground.
            for (uint32_t y = 0; y < 120; ++y)
                std::fill_n(pixels + y * into.GetPitch(), 4 * 240, uint8_t(0x5A));
            into.Unlock(nullptr);
            graphics[g]->Draw(&into, 0, 0, nullptr, 1);
            pixels = into.Lock(nullptr, 0);
            // Takes the top left 48 by 48 pixels row by row, without any padding at the row ends.
            // That holds the three smaller pictures whole and a part of the two large ones.
            for (uint32_t y = 0; y < 48; ++y)
                drawn[g].append(reinterpret_cast<const char*>(pixels) + y * into.GetPitch(),
                                4 * 48);
            into.Unlock(nullptr);
        }
        // Comparing inside EXPECT_TRUE keeps a failure readable: it prints the message and not two
        // strings of 9216 bytes.
        EXPECT_TRUE(drawn[0] == drawn[1]) << "drawn into a 32-bit layer as the 16-bit picture";
    }
    CoreFree(indices);
}

TEST_F(GraToolTest, BadManifestsAreRefused)
{
    // In turn: an unknown form, a position of 32767, a width of zero, a colour that is not in #
    // form, an unknown first word and an unknown shape.
    for (const char* bad :
         {"graphic 12 0 0 draw fill 2 2 #000000\n", "graphic 555 32767 0 draw fill 2 2 #000000\n",
          "graphic 555 0 0 draw fill 0 2 #000000\n", "graphic 555 0 0 draw fill 2 2 red\n",
          "picture 555 0 0 draw fill 2 2\n", "graphic 555 0 0 draw star 2 2\n"})
    {
        // Reading and writing both stand inside the check, so a manifest may be refused at either
        // step.
        EXPECT_THROW(WriteGraFile(Manifest(bad), m_folder.File("bad.gra")), std::runtime_error)
            << bad;
    }
}
// The table of a file cut short names the entries it cannot read and reports the refusal, so
// that gra info exits non-zero.
TEST_F(GraToolTest, InfoRefusesAFileCutShort)
{
    const std::string whole = m_folder.File("whole.gra");
    WriteGraFile(Manifest("graphic 565 0 0 draw fill 40 40 #336699\n"
                          "graphic 565 0 0 draw fill 40 40 #996633\n"),
                 whole);
    const std::string cut = m_folder.File("cut.gra");
    std::filesystem::copy_file(whole, cut);
    // The whole file is 20 + 2 * (40 + 3200) = 6500 bytes, as the two colours differ and are
    // stored separately. Losing the last 100 bytes damages only the pixels of the second picture;
    // the table and the first picture stay complete.
    std::filesystem::resize_file(cut, std::filesystem::file_size(whole) - 100);

    // The printed table is thrown away here, since only the return value is checked. The temporary
    // file disappears when it is closed.
    std::FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(PrintGraInfo(whole, sink));
    EXPECT_FALSE(PrintGraInfo(cut, sink));
    EXPECT_FALSE(PrintGraInfo(m_folder.File("missing.gra"), sink));
    std::fclose(sink);
}
} // namespace
