// The font archives the build made: each loads through the engine, every glyph stays inside
// its cell, and the engine measures what the tool laid out.

#include "guisys/GameFont.h"
#include "guisys/GuiSysGraphicsManager.h"

#include "tools/vkfmake/VkfFontList.h"
#include "tools/vkfmake/VkfRender.h"

#include "plat/PlatFile.h"

#include <gtest/gtest.h>

namespace
{

const std::string kFonts = std::string(LEXAVANT_PROGRAM_DIR) + "/Fonts/";

TEST(GeneratedFonts, EachArchiveLoadsAndKeepsItsGlyphsInTheirCells)
{
    const std::vector<SVkfFontEntry> entries =
        ReadVkfFontList(std::string(LEXAVANT_SOURCE_DIR) + "/data/fonts/Fonts.txt");
    ASSERT_EQ(entries.front().archive, "Alliance10.vkf");
    ASSERT_GE(entries.size(), 7u) << "the shared set of the menu files";
    CGuiSysGraphicsManager manager;
    for (size_t slot = 0; slot < entries.size(); ++slot)
    {
        const SVkfFontEntry& entry = entries[slot];
        ASSERT_TRUE(manager.LoadFont((kFonts + entry.archive).c_str(), int32_t(slot)))
            << entry.archive;
        CGameFont* font = manager.TranslateFont(int32_t(slot) + 1);
        ASSERT_NE(font, nullptr) << entry.archive;
        EXPECT_EQ(font->GetFirstChar(), 32);
        EXPECT_EQ(font->GetLastChar(), 255);
        for (uint32_t c = 32; c < 256; ++c)
        {
            const SGameFontGlyph* glyph = font->GetGlyph(uint8_t(c));
            if (!glyph || !font->HasImage(uint8_t(c)))
                continue;
            const int32_t top = font->GetLineHeight() - font->GetDescent() - glyph->m_rise;
            EXPECT_GE(glyph->m_leftBearing, 0) << entry.archive << " " << c;
            EXPECT_LE(glyph->m_width, font->GetCharAdvance(uint8_t(c)))
                << entry.archive << " " << c;
            EXPECT_GE(top, 0) << entry.archive << " " << c;
            EXPECT_LE(top + glyph->m_height, font->GetLineHeight()) << entry.archive << " " << c;
        }
        // Letters and digits all have images; the space advances without one.
        for (const char c : std::string("AZaz09"))
            EXPECT_TRUE(font->HasImage(uint8_t(c))) << entry.archive << " " << c;
        EXPECT_FALSE(font->HasImage(' '));
        EXPECT_GT(font->GetCharAdvance(' '), 0);

        const SVkfFont made = RenderVkfFont(
            std::string(LEXAVANT_DEJAVU_DIR) + "/" + entry.face + ".ttf", entry.pixels);
        int32_t hello = 0;
        for (const char c : std::string("Hello"))
            hello += made.glyphs[uint8_t(c) - VKF_FIRST_CHAR].m_advanceWidth + 1;
        EXPECT_EQ(manager.GetStringWidth(int32_t(slot) + 1, "Hello"), hello) << entry.archive;

        // A fresh rendering gives the built file byte for byte: the tool is deterministic.
        std::vector<uint8_t> built;
        ASSERT_TRUE(PlatReadWholeFile(kFonts + entry.archive, built));
        EXPECT_EQ(EncodeVkfArchive(made), built) << entry.archive;
    }
}

} // namespace
