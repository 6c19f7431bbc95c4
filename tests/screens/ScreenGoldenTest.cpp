#include "game/Lexavant2Application.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysCutTexts.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysMenuRecords.h"
#include "guisys/GuiSysProcessMenus.h"
#include "screens/ScreenServices.h"
#include "tests/core/shell/GoldenPng.h"
#include "tests/screens/ScreenGallery.h"
#include "tests/screens/ScreenHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace
{
constexpr int16_t kSingleLineField = 100;
constexpr int16_t kTextBox = 500;
// Pixels of a field's frame left out when its background is read.
constexpr int32_t kFrameBorder = 3;
// What a thin bar needs against its background to be seen at a glance (the least contrast
// asked of large text and of graphics by the usual accessibility rule).
constexpr double kLeastCaretContrast = 3.0;

double RelativeLuminance(uint32_t rgb)
{
    const auto channel = [](uint32_t value)
    {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) +
           0.0722 * channel(rgb & 0xFF);
}

double Contrast(uint32_t a, uint32_t b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most of the field's inside shows: its background, whatever text lies on it.
uint32_t BackgroundOf(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height,
                      int32_t x, int32_t y, int32_t w, int32_t h)
{
    std::map<uint32_t, int32_t> counts;
    for (int32_t row = y + kFrameBorder; row < y + h - kFrameBorder; ++row)
        for (int32_t column = x + kFrameBorder; column < x + w - kFrameBorder; ++column)
            if (row >= 0 && column >= 0 && uint32_t(row) < height && uint32_t(column) < width)
                ++counts[pixels[size_t(row) * width + size_t(column)]];
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? 0 : most->first;
}

bool IsField(const SMenuItem* item)
{
    return item && (item->m_type == kSingleLineField || item->m_type == kTextBox);
}

const SMenuBlock* BlockOf(const SDrawStackEntry& entry)
{
    return entry.m_menuIndex >= 0 ? GuiSysContext().m_menuTable[entry.m_menuIndex] : nullptr;
}

// Every text field and text box of the shown menus: the caret, drawn in the caret colour now
// set, stands out from the background the player sees in the field.
void ExpectCaretsStandOut(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height)
{
    const SGuiSysContext& context = GuiSysContext();
    const uint32_t caret = context.m_caretColor & 0xFFFFFF;
    for (int16_t stack = 0; stack <= context.m_drawTop; ++stack)
    {
        const SDrawStackEntry& entry = context.m_drawStack[stack];
        const SMenuBlock* block = BlockOf(entry);
        if (!entry.m_visible || !block)
            continue;
        for (const SMenuItem* item : block->m_items)
        {
            if (!IsField(item))
                continue;
            int32_t x = 0, y = 0, w = 0, h = 0;
            if (!ScreenItemRect(entry.m_menuId, item->m_itemId, &x, &y, &w, &h) || w <= 0 || h <= 0)
                continue;
            const uint32_t background = BackgroundOf(pixels, width, height, x, y, w, h);
            EXPECT_GE(Contrast(caret, background), kLeastCaretContrast)
                << "menu " << entry.m_menuId << " field " << item->m_itemId << " background 0x"
                << std::hex << background << " caret 0x" << caret;
        }
    }
}

// Every gallery picture pixel for pixel as its golden in tests/fixtures/screens/ (remade with
// LEXAVANT_REMAKE_GOLDENS=1, for a person to look at before they are committed), with every
// text on it shown whole and every field's caret seen on its background.
TEST(ScreenGoldens, EveryGalleryScreenLooksAsItsGolden)
{
    for (const std::string& name : GalleryShotNames())
    {
        SCOPED_TRACE(name);
        GuiSysForgetCutTexts();
        const bool shown = ShowGalleryShot(
            name,
            [&](CScreenHarness& harness)
            {
                uint32_t width = 0, height = 0;
                const std::vector<uint32_t> pixels = harness.Picture(&width, &height);
                ExpectGoldenPng(std::string(LEXAVANT_FIXTURES) + "/screens/" + name + ".png",
                                "screen-" + name, width, height, pixels);
                ExpectCaretsStandOut(pixels, width, height);
            });
        EXPECT_TRUE(shown);
        // A player reads every text whole: none is cut short with "..".
        for (const std::string& text : GuiSysCutTexts())
            ADD_FAILURE() << "cut: \"" << text << "\"";
        EXPECT_EQ(GuiSysCutTextCount(), 0);
    }
}

// The menus no gallery picture shows too: each menu of every menu file that holds a field is
// drawn alone over the file's base menus, as its screen shows it before anything is typed.
TEST(ScreenGoldens, EveryFieldOfEveryMenuFileShowsItsCaret)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    std::set<std::string> files;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(LEXAVANT_PROGRAM_DIR) + "/Menu"))
        if (file.path().extension() == ".mnu")
            files.insert(file.path().filename().string());
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        harness.Application().ShowMenu(file.c_str());
        ASSERT_EQ(BuildDrawStack(), 1);
        SGuiSysContext& context = GuiSysContext();
        for (int16_t shown = 0; shown <= context.m_drawTop; ++shown)
        {
            const SMenuBlock* block = BlockOf(context.m_drawStack[shown]);
            if (!block ||
                std::none_of(std::begin(block->m_items), std::end(block->m_items), IsField))
                continue;
            SCOPED_TRACE(context.m_drawStack[shown].m_menuId);
            for (int16_t other = 0; other <= context.m_drawTop; ++other)
            {
                const SDrawStackEntry& entry = context.m_drawStack[other];
                const bool base = entry.m_kind == 0 || entry.m_kind == 999;
                SetMenuAttribute(entry.m_menuId, 0, 0, other == shown || base ? 1 : 0);
            }
            RefreshMenu(-99, -99);
            int16_t anyDrawn = 0;
            int16_t animate = 0;
            DrawAllMenus(&anyDrawn, &animate);
            uint32_t width = 0, height = 0;
            const std::vector<uint32_t> pixels = harness.Picture(&width, &height);
            ExpectCaretsStandOut(pixels, width, height);
        }
    }
}
} // namespace
