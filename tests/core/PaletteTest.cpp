/*
 * Checks the CRC, the palette and the palette table through their public calls. The CRC links
 * them: a palette computes it over its 1024 bytes of entries, and the table takes it along with
 * the entries to find a palette it already holds. A surface is given the table's index, through
 * which its palette is looked up.
 */
#include "core/CoreCrc32.h"
#include "core/CorePalette.h"
#include "core/CorePaletteTable.h"
#include "tests/core/GraphicsTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace
{
TEST(Crc32, IsTheCommonCrc)
{
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(ComputeCrc32(check, sizeof check, 0xFFFFFFFF), 0xCBF43926u);
    const std::vector<uint8_t> zeros(1024, 0);
    // zlib does the starting and final inversion itself, so its start value 0 corresponds to the
    // seed 0xFFFFFFFF here.
    EXPECT_EQ(ComputeCrc32(zeros.data(), zeros.size(), 0xFFFFFFFF),
              uint32_t(crc32(0, zeros.data(), 1024)));
    // With length 0 a null pointer is accepted, and the result is just the inverted seed.
    EXPECT_EQ(ComputeCrc32(nullptr, 0, 0x12345678), ~0x12345678u);
}

TEST(Palette, StartsAsAGreyRamp)
{
    CCorePalette palette;
    const uint8_t* entry = palette.GetEntries() + 4 * 200;
    EXPECT_EQ(entry[0], 200);
    EXPECT_EQ(entry[1], 200);
    EXPECT_EQ(entry[2], 200);
    EXPECT_EQ(entry[3], 255);
    EXPECT_EQ(palette.GetChecksum(), 0xFFFFFFFFu);
    EXPECT_EQ(palette.GetType(), 0x50414C31u);
}

TEST(Palette, SetEntriesRecomputesTheChecksumOverAllEntries)
{
    CCorePalette palette;
    const uint8_t red[8] = {0, 0, 255, 255, 1, 2, 3, 4};
    const uint32_t checksum = palette.SetEntries(red, 0, 2);
    std::vector<uint8_t> expected(palette.GetEntries(), palette.GetEntries() + 1024);
    // Byte 6 is the third byte of entry 1; byte 8 is the first of entry 2, just past the two
    // entries set.
    EXPECT_EQ(expected[6], 3);
    EXPECT_EQ(expected[8], 2) << "entry 2 is still grey";
    EXPECT_EQ(checksum, ComputeCrc32(expected.data(), 1024, 0xFFFFFFFF));
}

TEST(PaletteTable, SharesPalettesByContent)
{
    CCorePaletteTable table;
    std::vector<uint8_t> a(1024, 7), b(1024, 9);
    const uint32_t crcA = ComputeCrc32(a.data(), 1024, 0xFFFFFFFF);
    const uint32_t crcB = ComputeCrc32(b.data(), 1024, 0xFFFFFFFF);
    EXPECT_EQ(table.AddPalette(crcA, a.data()), 0);
    EXPECT_EQ(table.AddPalette(crcB, b.data()), 1);
    EXPECT_EQ(table.AddPalette(crcA, a.data()), 0);
    EXPECT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(table.GetCapacity(), 4u);
    EXPECT_EQ(table.GetPalette(1)->GetEntries()[5], 9);
    EXPECT_EQ(table.GetPalette(1)->GetChecksum(), crcB);
    EXPECT_EQ(table.AddPalette(0, nullptr), 0);
    EXPECT_EQ(table.GetPalette(-1), nullptr);
    EXPECT_EQ(table.GetPalette(2), nullptr);
}

TEST(PaletteTable, GrowsByAnEighthWithinBounds)
{
    CCorePaletteTable table;
    std::vector<uint32_t> capacities;
    for (uint32_t i = 0; i < 60; ++i)
    {
        std::vector<uint8_t> entries(1024, 0);
        // Byte 0 differs in each of the 60 palettes, so none is shared and the table has to grow.
        entries[0] = uint8_t(i);
        entries[1] = uint8_t(i >> 8);
        table.AddPalette(ComputeCrc32(entries.data(), 1024, 0xFFFFFFFF), entries.data());
        if (capacities.empty() || capacities.back() != table.GetCapacity())
            capacities.push_back(table.GetCapacity());
    }
    // The table grows by an eighth, rounded down, but by at least 4: 36 becomes 40, then 40 / 8 =
    // 5 gives 45, and 56 / 8 = 7 gives 63.
    EXPECT_EQ(capacities,
              (std::vector<uint32_t>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63}));
}

TEST(PaletteTable, SurfacesNameTheirPaletteByIndex)
{
    CHeadlessDisplay display;
    auto surface = MakeSurface({8, 0, 0, 0, 0}, 2, 2);
    EXPECT_EQ(GetSurfacePalette(surface.get()), nullptr);
    surface->SetPaletteIndex(TestPaletteIndex());
    ASSERT_NE(GetSurfacePalette(surface.get()), nullptr);
    EXPECT_EQ(GetSurfacePalette(surface.get())->GetEntries()[4 * 3 + 3], 33);
    EXPECT_NE(GetSurfacePalette(surface.get())->GetDisplayPalette(), nullptr)
        << "the display has a copy";
    surface->SetPaletteIndex(100000);
    EXPECT_EQ(GetSurfacePalette(surface.get()), nullptr);
}
} // namespace
