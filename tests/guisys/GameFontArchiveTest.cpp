/*
 * Writes font archives to files in temporary folders, reads them back through CGameFontArchive and
 * checks what is accepted, which fonts come out and what is reported. The inputs are mostly bytes
 * from EncodeTestArchive, taken whole, cut short, changed at one field or scattered with random
 * values; one test reads damaged fixtures from the source tree instead. A refused archive returns
 * false and holds no fonts, so GetNextFont(nullptr) gives null. A recorder has to exist before the
 * read whose debug text or message box it is to catch.
 */
#include "guisys/GameFontArchive.h"

#include "guisys/GameFont.h"

#include "tests/core/GraphicsTestSupport.h"
#include "tests/guisys/FontTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

namespace
{

std::vector<uint8_t> EdgeArchive()
{
    return EncodeTestArchive({EdgeCaseFont()}, kEdgeFirst, kEdgeLast);
}

// Runs with the working folder moved into a fresh folder.
class CWorkingFolder
{
public:
    // m_before takes its value in the initialiser, before the body changes the working folder;
    // read any later it would be the temporary folder itself.
    CWorkingFolder() : m_before(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_folder.Path());
    }
    // The body runs before the members are destroyed, so the process has left the folder by the
    // time m_folder goes. Windows refuses to delete a folder that is still a working folder.
    ~CWorkingFolder() { std::filesystem::current_path(m_before); }
    const CTemporaryFolder& Folder() const { return m_folder; }

private:
    CTemporaryFolder m_folder;
    std::filesystem::path m_before;
};

TEST(GameFontArchive, FindsTheFileByFolderAndName)
{
    CWorkingFolder working;
    const std::string root = working.Folder().Path();
    std::filesystem::create_directories(root + "/Fonts");
    std::filesystem::create_directories(root + "/Other");
    WriteBytes(root + "/Fonts/Alliance10.vkf", EdgeArchive());
    WriteBytes(root + "/Other/Plain.vkf", EdgeArchive());
    // With .vkf appended this name would become Named.vkf.old.vkf, which does not exist, so the
    // last case passes only if the name is left as it is.
    WriteBytes(root + "/Other/Named.vkf.old", EdgeArchive());
    const struct
    {
        const char* name;
        std::string folder;
        bool withFolder;
    } cases[] = {
        {"Alliance10", "", false},        // the Fonts folder below the working folder
        {"Plain", root + "/Other", true}, // a separator goes in between
        {"Plain", root + "\\Other\\", true},
        {"Named.vkf.old", root + "/Other/", true}, // holds ".vkf": used as it stands
    };
    for (const auto& c : cases)
    {
        CGameFontArchive archive;
        // A case without a folder passes nullptr rather than an empty string, and that is what
        // asks for the Fonts folder.
        EXPECT_TRUE(archive.ReadArchiveFile(c.name, c.withFolder ? c.folder.c_str() : nullptr))
            << c.name << " in " << c.folder;
        EXPECT_NE(archive.GetNextFont(nullptr), nullptr);
    }
    // Created after the loop, so its text comes from the failing read alone.
    CDebugRecorder debug;
    CGameFontArchive missing;
    EXPECT_FALSE(missing.ReadArchiveFile("Missing", nullptr));
    EXPECT_NE(debug.m_text.find("CGameFontArchive::ReadArchiveFile - Fonts\\Missing.vkf could "
                                "not be opened!"),
              std::string::npos)
        << debug.m_text;
}

TEST(GameFontArchive, RefusesAnotherVersionNamingBoth)
{
    CTemporaryFolder folder;
    // The archive differs from a readable one in the last character of its version, so nothing
    // else can cause the refusal.
    WriteBytes(folder.File("Old.vkf"),
               EncodeTestArchive({EdgeCaseFont()}, kEdgeFirst, kEdgeLast, "VKFont2"));
    CMessageRecorder boxes;
    CGameFontArchive archive;
    EXPECT_FALSE(archive.ReadArchiveFile("Old", folder.Path().c_str()));
    EXPECT_EQ(archive.GetNextFont(nullptr), nullptr);
    // The box names the archive as the caller passed it, Old without .vkf, and its text is
    // compared whole.
    ASSERT_EQ(boxes.m_messages.size(), 1u);
    EXPECT_EQ(boxes.m_messages[0], "VKFont Error: Incompatible Font version!\nCurrent "
                                   "Verion:VKFont3 Font Loaded:Old - Version: VKFont2");
}

TEST(GameFontArchive, EachFontTakesItsOwnSheetAndRecords)
{
    // The sheets differ in size so that a wrong start shows: font 0 takes 64 x 32 = 2048 bytes, so
    // the 128 x 64 bytes of font 1 begin at 2048 in the shared table.
    STestFont first = EdgeCaseFont();
    first.sheetWidth = 64;
    first.sheetHeight = 32;
    first.sheet.assign(64 * 32, 1);
    STestFont second = EdgeCaseFont();
    second.lineHeight = 20;
    second.secondValue = 7;
    second.descent = 5;
    second.sheetWidth = 128;
    second.sheetHeight = 64;
    second.sheet.assign(128 * 64, 2);
    // The marker differs from the 1 and 2 that fill the sheets, so finding it at index 0 shows
    // that the second sheet starts at exactly the right byte.
    second.sheet[0] = 0xAB;
    second.glyphs[' ' - kEdgeFirst].m_plainAdvance = 9;
    CTemporaryFolder folder;
    const std::vector<uint8_t> bytes = EncodeTestArchive({first, second}, kEdgeFirst, kEdgeLast);
    WriteBytes(folder.File("Two.vkf"), bytes);

    CGameFontArchive archive;
    ASSERT_TRUE(archive.ReadArchiveFile("Two.vkf", folder.Path().c_str()));
    EXPECT_EQ(archive.GetFontCount(), 2u);
    CGameFont* font0 = archive.GetNextFont(nullptr);
    ASSERT_NE(font0, nullptr);
    CGameFont* font1 = archive.GetNextFont(font0);
    ASSERT_NE(font1, nullptr);
    EXPECT_EQ(archive.GetNextFont(font1), nullptr);

    SGameFontArchiveHeader header;
    // Checks the marker's place in the raw bytes first, which separates a mistake of the encoder
    // from one of the reader.
    ASSERT_TRUE(ParseFontArchiveHeader(bytes.data(), bytes.size(), &header));
    EXPECT_EQ(bytes[header.m_offsets[GAME_FONT_SHEETS] + 2048], 0xAB);
    EXPECT_EQ(font1->GetSheet()[0], 0xAB) << "font 1's sheet starts 2048 bytes into table E";
    EXPECT_EQ(font1->GetSheetWidth(), 128u);
    EXPECT_EQ(font1->GetLineHeight(), 20);
    EXPECT_EQ(font1->GetSecondValue(), 7);
    EXPECT_EQ(font1->GetDescent(), 5);
    EXPECT_EQ(font1->GetCharAdvance(' '), 9);
    // Font 0 keeps its 5 and 16: reading font 1 must not write over the records or the line height
    // of the font before it.
    EXPECT_EQ(font0->GetCharAdvance(' '), 5);
    EXPECT_EQ(font0->GetLineHeight(), 16);
}

TEST(GameFontArchive, RefusesTablesThatDoNotFitTheFile)
{
    const std::vector<uint8_t> bytes = EdgeArchive();
    SGameFontArchiveHeader header;
    ASSERT_TRUE(ParseFontArchiveHeader(bytes.data(), bytes.size(), &header));
    CTemporaryFolder folder;
    CDebugRecorder quiet;

    // Cut at and around every table boundary, and at the end.
    std::vector<size_t> cuts{0, 7, 8, GAME_FONT_HEADER_BYTES - 1, bytes.size() - 1};
    // A cut at an offset ends the file just where that table would begin, and its neighbours catch
    // a bounds check that is off by one. Cuts must stay below bytes.size(), because the whole file
    // would be accepted.
    for (const uint32_t offset : header.m_offsets)
        for (const size_t cut : {size_t(offset) - 1, size_t(offset), size_t(offset) + 1})
            cuts.push_back(cut);
    for (const size_t cut : cuts)
    {
        WriteBytes(folder.File("Cut.vkf"), {bytes.begin(), bytes.begin() + long(cut)});
        CGameFontArchive archive;
        EXPECT_FALSE(archive.ReadArchiveFile("Cut", folder.Path().c_str())) << "cut at " << cut;
        EXPECT_EQ(archive.GetNextFont(nullptr), nullptr);
    }

    // Stores the low byte first, as the file does: 40 becomes 28 00 00 00 in hex.
    const auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    const uint32_t d = header.m_offsets[GAME_FONT_SHEET_SIZES];
    // The edge font's sheet is 8 x 4, or 32 pixels: a width of 9 asks for 36 and one of 7 for 28.
    // The sheets have to fill table E exactly, so too little is refused like too much.
    const struct
    {
        const char* what;
        size_t at;
        uint32_t value;
        // True writes the value as four bytes, false as two.
        bool word;
    } faults[] = {
        {"huge font count", 8, 0xFFFF, false},
        {"more records per font", 10, 200, false},
        {"table A past the end", 14, 0xFFFFFFF0, true},
        {"sheets before nothing", 30, 0xFFFFFFFF, true},
        {"records before the sheets", 34, 40, true},
        {"sheet wider than table E", d, 9, true},
        {"sheet narrower than table E", d, 7, true},
        {"sheet of 2^32 x 2^32", d + 4, 0xFFFFFFFF, true},
    };
    for (const auto& fault : faults)
    {
        // Starts from the intact bytes in every round, so a refusal is due to this fault and not
        // to an earlier one.
        std::vector<uint8_t> broken = bytes;
        if (fault.word)
            put32(broken, fault.at, fault.value);
        else
        {
            broken[fault.at] = uint8_t(fault.value);
            broken[fault.at + 1] = uint8_t(fault.value >> 8);
        }
        WriteBytes(folder.File("Broken.vkf"), broken);
        CGameFontArchive archive;
        EXPECT_FALSE(archive.ReadArchiveFile("Broken", folder.Path().c_str())) << fault.what;
        EXPECT_EQ(archive.GetNextFont(nullptr), nullptr) << fault.what;
    }
}

TEST(GameFontArchive, RefusesGlyphsOfInsaneMetricsWithoutWrappingThePen)
{
    // Each made the pen wrap: an advance of -2^31 with a bearing of -1, one of 2^31 - 1 plus
    // one, and two glyphs of 2^30 + 1 drawn one after the other.
    const std::string fonts = std::string(LEXAVANT_SOURCE_DIR) + "/tests/fixtures/guisys/fonts";
    for (const char* name :
         {"advance-wraps-with-bearing", "advance-wraps-plus-one", "pen-wraps-over-two-glyphs"})
    {
        CDebugRecorder debug;
        CGameFontArchive archive;
        EXPECT_FALSE(archive.ReadArchiveFile(name, fonts.c_str())) << name;
        EXPECT_EQ(archive.GetNextFont(nullptr), nullptr) << name;
        // The text has to name the metrics, because a missing fixture would also return false and
        // yield no font.
        EXPECT_NE(debug.m_text.find(std::string(name) + ".vkf is damaged: a glyph's metrics are "
                                                        "out of range; no fonts read"),
                  std::string::npos)
            << debug.m_text;
    }
}

TEST(GameFontArchive, MetricsAreRefusedPastTheirLimits)
{
    CTemporaryFolder folder;
    CDebugRecorder quiet;
    // Each metric may reach 4096 in either direction. Of the plain advance only the low 16 bits
    // count: 0x10000 | 4097 leaves 4097, one too many, while 0x7FFF0005 leaves 5 and is read.
    const struct
    {
        const char* what;
        // In the initialisers the third and fourth numbers are the image's width and height; after
        // the inner braces come rise, plain advance, left bearing, advance width and right
        // bearing.
        SGameFontGlyph glyph;
        bool read;
    } cases[] = {
        {"every metric at its limit",
         {0, 0, 8, 4, {0, 0, 0}, 4096, -4096, -4096, 4096, -4096},
         true},
        {"a rise past the limit", {0, 0, 3, 2, {0, 0, 0}, 4097, 0, 0, 6, 0}, false},
        {"a left bearing past it", {0, 0, 3, 2, {0, 0, 0}, 0, 0, -4097, 6, 0}, false},
        {"a right bearing past it", {0, 0, 3, 2, {0, 0, 0}, 0, 0, 0, 6, 4097}, false},
        {"an advance width past it", {0, 0, 3, 2, {0, 0, 0}, 0, 0, 0, -4097, 0}, false},
        {"a plain advance past it", {0, 0, 3, 2, {0, 0, 0}, 0, 4097, 0, 0, 0}, false},
        {"a plain advance past it in its low 16 bits",
         {0, 0, 3, 2, {0, 0, 0}, 0, 0x10000 | 4097, 0, 0, 0},
         false},
        {"a plain advance whose high bits do not count",
         {0, 0, 3, 2, {0, 0, 0}, 0, 0x7FFF0005, 0, 0, 0},
         true},
        {"an image wider than the sheet", {0, 0, 9, 2, {0, 0, 0}, 0, 0, 0, 6, 0}, false},
        {"an image taller than the sheet", {0, 0, 3, 5, {0, 0, 0}, 0, 0, 0, 6, 0}, false},
        {"a negative width", {0, 0, -1, 2, {0, 0, 0}, 0, 0, 0, 6, 0}, false},
        {"a glyph without image has no size to check",
         {GAME_FONT_NO_IMAGE, 0, 900, -9, {0, 0, 0}, 0, 0, 0, 6, 0},
         true},
    };
    for (const auto& c : cases)
    {
        STestFont font = EdgeCaseFont();
        // 'D' is an empty record in the edge font, so the case replaces no glyph that matters; its
        // index is 68 - 32 = 36.
        font.glyphs['D' - kEdgeFirst] = c.glyph;
        WriteBytes(folder.File("Metrics.vkf"), EncodeTestArchive({font}, kEdgeFirst, kEdgeLast));
        CGameFontArchive archive;
        EXPECT_EQ(archive.ReadArchiveFile("Metrics", folder.Path().c_str()), c.read) << c.what;
    }
}

TEST(GameFontArchive, RefusesASheetSizeThatWraps64Bits)
{
    // 2^22 x 2^21 x 2^21 bytes is 2^64: in 64 bits it wraps to the empty table E, and 'A' would
    // then read its image from a sheet of nothing.
    STestFont font = EdgeCaseFont();
    font.sheetWidth = 1u << 22;
    font.sheetHeight = 1u << 21;
    font.bytesPerPixel = 1u << 21;
    // Without sheet bytes table E has length 0, the very value the wrapped product takes, so
    // comparing the wrapped size with the table would find no difference.
    font.sheet.clear();
    CTemporaryFolder folder;
    CDebugRecorder debug;
    WriteBytes(folder.File("Wraps.vkf"), EncodeTestArchive({font}, kEdgeFirst, kEdgeLast));
    CGameFontArchive archive;
    EXPECT_FALSE(archive.ReadArchiveFile("Wraps", folder.Path().c_str()));
    EXPECT_NE(debug.m_text.find("the sheets do not fill their table"), std::string::npos)
        << debug.m_text;
    CGameFont direct;
    // The font must refuse the size by itself as well, since SetBitmap can be called without an
    // archive having checked it.
    EXPECT_FALSE(direct.SetBitmap(font.sheetWidth, font.sheetHeight, font.bytesPerPixel, nullptr));
}

TEST(GameFontArchive, MutatedArchivesNeverReadOrDrawOutOfBounds)
{
    CHeadlessDisplay display;
    CDebugRecorder quiet;
    CMessageRecorder boxes;
    const std::vector<uint8_t> bytes = EdgeArchive();
    CTemporaryFolder folder;
    auto surface = MakeSurface({32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}, 24, 24);
    // The fixed seed gives the same sequence on every run, so a round that fails can be repeated.
    std::mt19937 random(20);
    std::string everyByte;
    // Starts at 1 because a zero byte would end the text; the other 255 values each occur once.
    for (int c = 1; c < 256; ++c)
        everyByte.push_back(char(c));
    for (int round = 0; round < 300; ++round)
    {
        std::vector<uint8_t> mutated = bytes;
        const int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i)
        {
            // The header and the small tables most of the time, anywhere sometimes.
            const size_t at = random() % 4 ? random() % 56 : random() % mutated.size();
            mutated[at] = uint8_t(random());
        }
        WriteBytes(folder.File("Mutated.vkf"), mutated);
        CGameFontArchive archive;
        // The result is ignored on purpose: a mutation may leave the archive readable or not. The
        // test expects no particular picture, just that reading and drawing stay in bounds, which
        // shows as a crash or a memory checker's report if they do not.
        archive.ReadArchiveFile("Mutated", folder.Path().c_str());
        for (CGameFont* font = archive.GetNextFont(nullptr); font; font = archive.GetNextFont(font))
        {
            font->DrawText(everyByte.c_str(), surface.get(), 0, 0, 0, 0xFFFFFF);
            // Index 30 holds character 31, the one just before the font's usual first, so this
            // pass begins at the edge of the range and at another pen position.
            font->DrawText(everyByte.c_str() + 30, surface.get(), 2, 3, 0, 0xFFFFFF);
        }
    }
}

} // namespace
