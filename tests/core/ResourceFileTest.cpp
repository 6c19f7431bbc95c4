// Resource files: hand-assembled files read entry for entry, the writer's files read back, and
// damaged files refused with their message and without reading past what the file holds.

#include "core/CoreGraphic.h"
#include "core/CorePalette.h"
#include "core/CorePaletteTable.h"
#include "core/CoreResourceFile.h"
#include "tests/core/GraphicsTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// U32 writes the low byte first, so in a file GRA2 starts with 0x32 and GRA1 with 0x31. These
// values serve both as entry types in the table and as the tag that opens a graphic's header.
constexpr uint32_t GRA1 = 0x47524131, GRA2 = 0x47524132, PAL1 = 0x50414C31;

// Builds file contents byte by byte, low byte first whatever the host's order, and without
// padding. Each method returns the object, so calls can be chained and ended with .data, which
// copies the string out before the temporary is destroyed.
struct CBytes
{
    std::string data;
    CBytes& U32(uint32_t v)
    {
        // For example, 0x00038004 is appended as 04 80 03 00.
        for (int i = 0; i < 4; ++i)
            data += char(v >> (8 * i));
        return *this;
    }
    CBytes& I16(int16_t v)
    {
        // The cast keeps the two's complement bits of a negative value: -3 is 0xFFFD and is
        // appended as FD FF.
        data += char(uint16_t(v));
        data += char(uint16_t(v) >> 8);
        return *this;
    }
    CBytes& U8(uint8_t v)
    {
        data += char(v);
        return *this;
    }
    CBytes& Add(const std::string& more)
    {
        data += more;
        return *this;
    }
};

// Gives a GRA2 graphic: a 40-byte header (4 for the tag, 8 for size and position, 20 for the
// format, 4 for a zero field, 4 for the palette index) followed by the pixels as given. The pixels
// are not checked against the size, which lets the tests describe more than they supply.
std::string Gra2(int16_t width, int16_t height, int16_t x, int16_t y, const CCorePixelFormat& f,
                 int32_t palette, const std::string& pixels)
{
    return CBytes()
        .U32(GRA2)
        .I16(width)
        .I16(height)
        .I16(x)
        .I16(y)
        .U32(f.bitDepth)
        .U32(f.redMask)
        .U32(f.greenMask)
        .U32(f.blueMask)
        .U32(f.alphaMask)
        .U32(0)
        .U32(uint32_t(palette))
        .Add(pixels)
        .data;
}

// Byte i is i * seed + 1, cut to 8 bits. Equal seeds give equal palettes, which the sharing test
// relies on; with seed 11, byte 5 is 56.
std::string Palette(uint8_t seed)
{
    std::string entries;
    for (int i = 0; i < 1024; ++i)
        entries += char(uint8_t(i * seed + 1));
    return entries;
}

// A table of entries followed by their data, offsets relative to the end of the table.
std::string ResourceFile(const std::vector<std::pair<uint32_t, std::string>>& entries)
{
    CBytes file;
    file.U32(uint32_t(entries.size()));
    uint32_t offset = 0;
    for (const auto& [type, data] : entries)
    {
        // The table stores a type and an offset but no length, so the entry's own data has to say
        // how much there is to read. For data of 52 and 1024 bytes the offsets are 0 and 52.
        file.U32(type).U32(offset);
        offset += uint32_t(data.size());
    }
    // The data must follow in table order, as the offsets were added up that way. It starts at
    // byte 4 + 8 * count.
    for (const auto& entry : entries)
        file.Add(entry.second);
    return file.data;
}

// Gives each test its own display, folder and message recorder. The recorder collects the error
// texts, so a test can require an exact list of messages or none at all.
class ResourceFileTest : public ::testing::Test
{
protected:
    CHeadlessDisplay m_display;
    CTemporaryFolder m_folder;
    CMessageRecorder m_recorder;
    // Refers to the recorder's own list, so clearing it here also forgets what was recorded.
    std::vector<std::string>& m_messages = m_recorder.m_messages;

    std::string Write(const std::string& name, const std::string& contents)
    {
        m_folder.Write(name, contents);
        return m_folder.File(name);
    }

    const CCorePixelFormat m_555 = {16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    // Six 16-bit pixels, two per U32 with the low half first. Row 0 is 0x8002, 0x8001, 0x8004 and
    // row 1 is 0x0003, 0x7FFF, 0xFFFF; the rows follow each other without padding.
    const std::string m_pixels3x2 = CBytes().U32(0x80018002).U32(0x00038004).U32(0xFFFF7FFF).data;
};

TEST_F(ResourceFileTest, ClassesOfATableOfPalettesAndGraphics)
{
    const std::string graphic = Gra2(3, 2, 5, 6, m_555, -1, m_pixels3x2);
    // The last entry is typed GRA1 but its data carries a GRA2 header. It must still load
    // correctly, so the layout has to follow the tag in the data and not the type in the table.
    const std::string path = Write("mixed.gra", ResourceFile({{PAL1, Palette(3)},
                                                              {GRA2, graphic},
                                                              {PAL1, Palette(5)},
                                                              {GRA2, graphic},
                                                              {GRA1, graphic}}));
    CCoreResourceFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ(file.GetEntryCount(), 5);
    // Class 0 counts the graphics of both types, entries 1, 3 and 4, and leaves out the palettes.
    EXPECT_EQ(file.CountResources(0), 3u);
    EXPECT_EQ(file.CountResources(int32_t(PAL1)), 2u);
    EXPECT_EQ(file.CountResources(7), 0u);
    // Starts at a wrong value, so the check below proves that the call set it.
    uint32_t count = 99;
    // The array belongs to the caller and is released with CoreFree, not delete[], hence the
    // custom deleter.
    std::unique_ptr<uint32_t[], void (*)(void*)> indices(
        file.GetResourceIndices(int32_t(PAL1), &count), CoreFree);
    ASSERT_EQ(count, 2u);
    // The indices are positions in the whole table, not ranks among the palettes.
    EXPECT_EQ(indices[0], 0u);
    EXPECT_EQ(indices[1], 2u);

    CCoreResource* out[3] = {};
    // With the last argument true, start and count apply within the class. Asking for GRA2 takes
    // in GRA1 as well, so three graphics are found.
    ASSERT_TRUE(file.LoadResources(out, 0, 3, int32_t(GRA2), true));
    for (CCoreResource* resource : out)
    {
        auto* loaded = dynamic_cast<CCoreGraphic*>(resource);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetHeader().x, 5);
        EXPECT_EQ(ReadSurfacePixel(*loaded->GetSurface(), 1, 1), 0x7FFFu);
        // Loaded resources belong to the caller.
        delete resource;
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ResourceFileTest, RangeAndTypeFailuresSayWhy)
{
    const std::string path =
        Write("r.gra", ResourceFile({{GRA2, Gra2(1, 1, 0, 0, m_555, -1, "\1\x80")},
                                     {GRA2, Gra2(1, 1, 0, 0, m_555, -1, "\2\x80")},
                                     {7, "junk"}}));
    CCoreResourceFile file;
    CCoreResource* out[3] = {};
    // Nothing is open yet, and both ways of loading must say so instead of reading.
    EXPECT_FALSE(file.LoadResources(out, 0, 1, 0, true));
    EXPECT_EQ(file.LoadResource(0, nullptr), nullptr);
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_FALSE(file.LoadResources(out, 3, 1, 0, true));
    EXPECT_FALSE(file.LoadResources(out, -1, 1, 0, true));
    // Starting at 1, three resources would reach position 4, past the three entries of the table.
    // The start itself is valid, so the message is about the number.
    EXPECT_FALSE(file.LoadResources(out, 1, 3, 0, true))
        << "out of range though enough would follow";
    // Entry 2 exists, but no resource class matches its type 7.
    EXPECT_EQ(file.LoadResource(2, nullptr), nullptr);
    // Comparing the whole list requires one message from each of the six failed calls, in call
    // order, and no others.
    EXPECT_EQ(m_messages, (std::vector<std::string>{
                              "CoreResourceFile Error: CCoreResourceFile::LoadResources: Failed to "
                              "read, there is no file open",
                              "CoreResourceFile Error: CCoreResourceFile::LoadResource: Failed to "
                              "load a resource, no open file",
                              "CoreResourceFile Error: CCoreResourceFile::LoadResources: Invalid "
                              "Start Entry specified",
                              "CoreResourceFile Error: CCoreResourceFile::LoadResources: Invalid "
                              "Start Entry specified",
                              "CoreResourceFile Error: CCoreResourceFile::LoadResources: Invalid "
                              "Num Resources out of Range",
                              "CoreResourceFile Error: CCoreResourceFile::LoadResource: Out of "
                              "memory or unknown resource type",
                          }));
    // Without a class every entry is taken and none gets an object.
    CCorePalette marker;
    // Filled with a non-null pointer, so the null results below show that the slots were written.
    // The marker lives on the stack and must not be deleted through this array.
    CCoreResource* any[3] = {&marker, &marker, &marker};
    ASSERT_TRUE(file.LoadResources(any, 0, 3, -1, true));
    EXPECT_EQ(any[0], nullptr);
    EXPECT_EQ(any[2], nullptr);
    // Loading by entry creates by the entry's own type.
    CCoreResource* direct[2] = {};
    // With the last argument false, the positions count table entries directly, and here entries 0
    // and 1 are both graphics.
    ASSERT_TRUE(file.LoadResources(direct, 0, 2, 0, false));
    ASSERT_NE(dynamic_cast<CCoreGraphic*>(direct[1]), nullptr);
    EXPECT_EQ(ReadSurfacePixel(*dynamic_cast<CCoreGraphic*>(direct[1])->GetSurface(), 0, 0),
              0x8002u);
    delete direct[0];
    delete direct[1];
}

TEST_F(ResourceFileTest, OldHeaderAndGra1Forms)
{
    // The old header has 14 bytes: it opens with 1 instead of a tag, then holds the size, the
    // position and two single bytes. It has neither pixel format nor palette index.
    const std::string old =
        CBytes().U32(1).I16(3).I16(2).I16(10).I16(20).U8(0).U8(9).Add(m_pixels3x2).data;
    EXPECT_EQ(old.size(), 14u + 12u);
    // GRA1: the same header with the tag's first byte 0x31 and no palette index.
    std::string gra1 = Gra2(3, 2, 1, 2, m_555, 0, m_pixels3x2);
    gra1[0] = 0x31;
    // The palette index is the last field of the 40-byte header, at bytes 36 to 39. Without it the
    // pixels follow directly at byte 36.
    gra1.erase(36, 4);
    const std::string path = Write("old.gra", ResourceFile({{GRA2, old}, {GRA1, gra1}}));
    CCoreResourceFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    CCoreResource* out[2] = {};
    ASSERT_TRUE(file.LoadResources(out, 0, 2, 0, true));
    auto* first = dynamic_cast<CCoreGraphic*>(out[0]);
    auto* second = dynamic_cast<CCoreGraphic*>(out[1]);
    ASSERT_TRUE(first && second && first->GetSurface() && second->GetSurface());
    // The format is not in the old header, so the loader has to supply 5-5-5 with a top alpha bit;
    // likewise -1 stands for no palette below.
    EXPECT_EQ(first->GetHeader().format, m_555);
    EXPECT_EQ(first->GetHeader().x, 10);
    EXPECT_EQ(first->GetHeader().y, 20);
    EXPECT_EQ(first->GetHeader().colourKey, 1u);
    EXPECT_EQ(first->GetHeader().paletteIndex, -1);
    EXPECT_EQ(ReadSurfacePixel(*first->GetSurface(), 2, 1), 0xFFFFu);
    // The older form is converted on loading, so the header in memory already has the GRA2 tag.
    EXPECT_EQ(second->GetHeader().tag, GRA2);
    EXPECT_EQ(second->GetHeader().paletteIndex, -1);
    EXPECT_EQ(ReadSurfacePixel(*second->GetSurface(), 0, 1), 0x0003u);

    // Saved again, a GRA1 graphic comes out as GRA2 with palette index -1.
    const std::string again = m_folder.File("again.gra");
    CCoreResourceFile writer;
    ASSERT_TRUE(writer.Create(again.c_str(), 1));
    ASSERT_TRUE(second->SaveToResource(&writer));
    writer.Close();
    const std::string expected = ResourceFile({{GRA2, Gra2(3, 2, 1, 2, m_555, -1, m_pixels3x2)}});
    // Compares every byte, so the table, the header and the pixels must all match a file assembled
    // by hand.
    EXPECT_EQ(m_folder.Read("again.gra"), expected);
    delete out[0];
    delete out[1];
}

TEST_F(ResourceFileTest, WriterRoundTripWithUnfilledEntries)
{
    // Saves three resources into a table made for five, checks the bytes on disk, then reads the
    // file back. The display must exist before the graphics are created, which the fixture sees
    // to.
    const std::string path = m_folder.File("written.gra");
    CCoreGraphic picture;
    ASSERT_TRUE(picture.Create(4, 5, 3, 2, &m_555, CORE_SURFACE_DIRECTDRAW));
    WriteSurfacePixel(*picture.GetSurface(), 2, 1, 0x8123);
    CCorePalette palette;
    std::string entries = Palette(7);
    palette.SetEntries(reinterpret_cast<const uint8_t*>(entries.data()), 0, 256);
    CCoreGraphic indexed;
    const CCorePixelFormat eight{8, 0, 0, 0, 0};
    ASSERT_TRUE(indexed.Create(0, 0, 2, 2, &eight, CORE_SURFACE_DIRECTDRAW));
    WriteSurfacePixel(*indexed.GetSurface(), 1, 0, 200);
    {
        CCoreResourceFile writer;
        // The number of entries is fixed here, since the table stands before the data.
        ASSERT_TRUE(writer.Create(path.c_str(), 5));
        ASSERT_TRUE(picture.SaveToResource(&writer));
        ASSERT_TRUE(palette.SaveToResource(&writer));
        ASSERT_TRUE(indexed.SaveToResource(&writer));
        writer.Close();
    }
    const std::string bytes = m_folder.Read("written.gra");
    // The table takes 4 + 5 * 8 = 44 bytes. The first graphic is 40 + 3 * 2 * 2 = 52, the palette
    // 256 * 4 = 1024, and the 8-bit graphic 40 + 2 * 2 = 44.
    ASSERT_EQ(bytes.size(), 4u + 5 * 8 + 52 + 1024 + 44);
    // Each offset is the sum of the sizes before it: 0, 52, then 52 + 1024 = 1076. Entries 3 and 4
    // were not filled, and both their type and offset stay 0xFFFFFFFF.
    EXPECT_EQ(bytes.substr(0, 44), CBytes()
                                       .U32(5)
                                       .U32(GRA2)
                                       .U32(0)
                                       .U32(PAL1)
                                       .U32(52)
                                       .U32(GRA2)
                                       .U32(1076)
                                       .U32(0xFFFFFFFF)
                                       .U32(0xFFFFFFFF)
                                       .U32(0xFFFFFFFF)
                                       .U32(0xFFFFFFFF)
                                       .data);

    CCoreResourceFile reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    EXPECT_EQ(reader.GetEntryCount(), 5);
    // The two unfilled entries count in the table's size but not as graphics.
    EXPECT_EQ(reader.CountResources(0), 2u);
    EXPECT_EQ(reader.CountResources(int32_t(PAL1)), 1u);
    EXPECT_EQ(reader.GetEntryType(4), 0xFFFFFFFFu);
    CCoreGraphic back;
    ASSERT_TRUE(back.LoadFromResource(&reader, 0));
    EXPECT_EQ(back.GetHeader().x, 4);
    EXPECT_EQ(ReadSurfacePixel(*back.GetSurface(), 2, 1), 0x8123u);
    CCorePalette paletteBack;
    ASSERT_TRUE(paletteBack.LoadFromResource(&reader, 1));
    // The checksum covers all 1024 bytes, so equal checksums stand for equal entries.
    EXPECT_EQ(paletteBack.GetChecksum(), palette.GetChecksum());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ResourceFileTest, RepeatedEntriesShareTheirData)
{
    const std::string path = m_folder.File("repeat.gra");
    CCoreResourceFile writer;
    ASSERT_TRUE(writer.Create(path.c_str(), 3));
    CCoreGraphic picture;
    ASSERT_TRUE(picture.Create(7, 8, 2, 1, &m_555, CORE_SURFACE_DIRECTDRAW));
    // This refusal leaves no message; the single one expected at the end comes from the full
    // table.
    EXPECT_FALSE(writer.RepeatResource(0)) << "nothing to repeat yet";
    ASSERT_TRUE(writer.SaveResource(&picture));
    ASSERT_TRUE(writer.RepeatResource(0));
    // Entry 1 is itself a repeat, so repeating it must lead to the same data.
    ASSERT_TRUE(writer.RepeatResource(1));
    EXPECT_FALSE(writer.RepeatResource(0));
    writer.Close();

    const std::string bytes = m_folder.Read("repeat.gra");
    // Three table entries but one copy of the data: a 40-byte header and two 16-bit pixels.
    ASSERT_EQ(bytes.size(), 4u + 3 * 8 + 40 + 4);
    // All three entries have the same type and offset 0.
    EXPECT_EQ(bytes.substr(0, 28),
              CBytes().U32(3).U32(GRA2).U32(0).U32(GRA2).U32(0).U32(GRA2).U32(0).data);
    CCoreResourceFile reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    for (int32_t i = 0; i < 3; ++i)
    {
        CCoreGraphic back;
        ASSERT_TRUE(back.LoadFromResource(&reader, i)) << i;
        EXPECT_EQ(back.GetHeader().x, 7);
        EXPECT_EQ(back.GetHeader().width, 2);
    }
    EXPECT_EQ(m_messages, (std::vector<std::string>{
                              "CoreResourceFile Error: CCoreResourceFile::SaveResource: Cannot add "
                              "more resources.  Table overflow",
                          }));
}

TEST_F(ResourceFileTest, WriterRefusesOverflowAndInvalidGraphics)
{
    CCoreResourceFile writer;
    ASSERT_TRUE(writer.Create(m_folder.File("w.gra").c_str(), 1));
    CCoreGraphic picture;
    ASSERT_TRUE(picture.Create(0, 0, 1, 1, &m_555, CORE_SURFACE_DIRECTDRAW));
    ASSERT_TRUE(writer.SaveResource(&picture));
    // The table has room for one entry, so the same valid graphic is now refused.
    EXPECT_FALSE(writer.SaveResource(&picture));
    writer.Close();
    // A new writer with a free entry is needed, or the full table would be reported instead of the
    // invalid graphic.
    CCoreResourceFile second;
    ASSERT_TRUE(second.Create(m_folder.File("v.gra").c_str(), 1));
    picture.SetPosition(CORE_GRAPHIC_UNSET, 0);
    EXPECT_FALSE(second.SaveResource(&picture));
    EXPECT_EQ(m_messages, (std::vector<std::string>{
                              "CoreResourceFile Error: CCoreResourceFile::SaveResource: Cannot add "
                              "more resources.  Table overflow",
                              "CoreResourceFile Error: CCoreResourceFile::SaveResource: Graphic "
                              "specified is not valid",
                          }));
}

TEST_F(ResourceFileTest, EightBitGraphicsShareTheirPalette)
{
    const CCorePixelFormat eight{8, 0, 0, 0, 0};
    // The graphics name entries 2 and 3 as their palettes. These are separate entries with equal
    // contents, so sharing has to come from comparing content and not from the entry number.
    const std::string path =
        Write("eight.gra", ResourceFile({{GRA2, Gra2(2, 1, 0, 0, eight, 2, "\1\2")},
                                         {GRA2, Gra2(1, 1, 0, 0, eight, 3, "\3")},
                                         {PAL1, Palette(11)},
                                         {PAL1, Palette(11)}}));
    CCoreResourceFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    CCoreResource* out[2] = {};
    // Only the graphics are asked for; their palettes are loaded because the headers refer to
    // them.
    ASSERT_TRUE(file.LoadResources(out, 0, 2, 0, true));
    auto* a = dynamic_cast<CCoreGraphic*>(out[0]);
    auto* b = dynamic_cast<CCoreGraphic*>(out[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetHeader().paletteIndex, 2) << "the header keeps the resource index";
    // This index belongs to the palette table in memory and is separate from the header's resource
    // index. Both surfaces must have the same one.
    EXPECT_GE(a->GetSurface()->GetPaletteIndex(), 0);
    EXPECT_EQ(a->GetSurface()->GetPaletteIndex(), b->GetSurface()->GetPaletteIndex());
    EXPECT_EQ(GetSurfacePalette(a->GetSurface())->GetEntries()[5], uint8_t(5 * 11 + 1));
    delete out[0];
    delete out[1];
}

// Every truncation of a good file, and files whose counts, offsets, sizes and indices point
// past what they hold: each is refused without reading out of bounds.
TEST_F(ResourceFileTest, DamagedFilesAreRefused)
{
    const CCorePixelFormat eight{8, 0, 0, 0, 0};
    const std::string good = ResourceFile({{GRA2, Gra2(3, 2, 1, 1, m_555, -1, m_pixels3x2)},
                                           {PAL1, Palette(3)},
                                           {GRA2, Gra2(2, 1, 0, 0, eight, 1, "\1\2")}});
    // Tries every length short of the full 1146 bytes. The table takes the first 28, so longer
    // cuts can get past opening and go on to fail in a header, in pixels or in a palette.
    for (size_t length = 0; length < good.size(); ++length)
    {
        const std::string path = Write("cut.gra", good.substr(0, length));
        CCoreResourceFile file;
        if (!file.Open(path.c_str()))
            continue;
        CCoreResource* out[2] = {};
        // On success the caller owns both graphics and has to delete them.
        if (file.LoadResources(out, 0, 2, 0, true))
        {
            delete out[0];
            delete out[1];
        }
    }
    // Drops the messages left by the cut files, which are not compared.
    m_messages.clear();

    struct CCase
    {
        const char* name;
        std::string contents;
        // Part of the expected message, or null where no particular message is required.
        const char* message;
    };
    // A whole 40-byte header for a 3x2 picture, which needs 12 bytes of pixels that are not here.
    const std::string header = Gra2(3, 2, 0, 0, m_555, -1, "");
    // Each case breaks one thing. In "offset wraps" the data starts at byte 12, and 12 +
    // 0xFFFFFFF8 cut to 32 bits would be 4, a place inside the file, so the sum must not be taken
    // in 32 bits. "huge size" asks for 32000 * 32000 * 2 = 2048000000 bytes with two present. "too
    // many mask bits" has masks covering 16 bits at a depth of 8. "unknown header" starts with 99,
    // which is neither a known tag nor the old form's 1.
    const CCase cases[] = {
        {"empty", "", "CCoreResourceFile: Failed to read number of table entries for"},
        {"count too large", CBytes().U32(0xFFFFFFFF).U32(GRA2).U32(0).data,
         "Failed to read Resource file table for"},
        {"table past the end", CBytes().U32(1000).U32(GRA2).U32(0).data,
         "Failed to read Resource file table for"},
        {"offset past the end", CBytes().U32(1).U32(GRA2).U32(0x7FFFFF00).data,
         "Failed to seek within resource file"},
        {"offset wraps", CBytes().U32(1).U32(GRA2).U32(0xFFFFFFF8).data,
         "Failed to seek within resource file"},
        {"short header", ResourceFile({{GRA2, header.substr(0, 20)}}),
         "Could not read header information."},
        {"short old header", ResourceFile({{GRA2, CBytes().U32(1).I16(3).I16(2).data}}),
         "Could not read header information."},
        {"unknown header", ResourceFile({{GRA2, CBytes().U32(99).U32(0).U32(0).data}}),
         "Could not read header information."},
        {"pixels missing", ResourceFile({{GRA2, header + "abc"}}),
         "CCoreGraphic::Load: Failed to read from file."},
        {"huge size", ResourceFile({{GRA2, Gra2(32000, 32000, 0, 0, m_555, -1, "xx")}}),
         "Failed to read from file."},
        {"negative width", ResourceFile({{GRA2, Gra2(-3, 2, 0, 0, m_555, -1, m_pixels3x2)}}),
         "Corrupt graphic data encountered."},
        {"too many mask bits",
         ResourceFile({{GRA2, Gra2(1, 1, 0, 0, {8, 0x7C00, 0x03E0, 0x001F, 0x8000}, -1, "x")}}),
         "Corrupt graphic data encountered."},
        {"unset position", ResourceFile({{GRA2, Gra2(1, 1, 32767, 0, m_555, -1, "xx")}}),
         "Corrupt graphic data encountered."},
        {"zero size", ResourceFile({{GRA2, Gra2(0, 2, 0, 0, m_555, -1, "")}}),
         "Failed to create a graphic surface of 0x2x16"},
        {"odd depth", ResourceFile({{GRA2, Gra2(1, 1, 0, 0, {12, 0, 0, 0, 0}, -1, "xx")}}),
         "Failed to create a graphic surface of 1x1x12"},
        {"palette index past the table", ResourceFile({{GRA2, Gra2(1, 1, 0, 0, eight, 5, "x")}}),
         "Failed to seek within resource file"},
        {"negative palette index", ResourceFile({{GRA2, Gra2(1, 1, 0, 0, eight, -7, "x")}}),
         "Failed to seek within resource file"},
        {"short palette", ResourceFile({{GRA2, Gra2(1, 1, 0, 0, eight, 1, "x")}, {PAL1, "abc"}}),
         nullptr},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The count below is per case, so earlier messages must go.
        m_messages.clear();
        const std::string path = Write("bad.gra", c.contents);
        CCoreResourceFile file;
        bool opened = file.Open(path.c_str());
        bool loaded = false;
        // Damage to the count or the table already stops Open; the rest shows only when entry 0 is
        // loaded.
        if (opened)
        {
            CCoreGraphic graphic;
            loaded = graphic.LoadFromResource(&file, 0);
        }
        // Refusal at either stage is enough.
        EXPECT_FALSE(opened && loaded);
        if (c.message)
        {
            // Exactly one message is allowed, so a failure deep in loading must not be reported
            // again by its callers.
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_NE(m_messages[0].find(c.message), std::string::npos) << m_messages[0];
        }
    }
}
} // namespace
