#include "guisys/GuiSysCutTexts.h"
#include "tests/core/shell/GoldenPng.h"
#include "tests/screens/ScreenGallery.h"

#include <gtest/gtest.h>

namespace
{
// Every gallery picture pixel for pixel as its golden in tests/fixtures/screens/ (remade with
// LEXAVANT_REMAKE_GOLDENS=1, for a person to look at before they are committed), with every
// text on it shown whole.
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
            });
        EXPECT_TRUE(shown);
        // A player reads every text whole: none is cut short with "..".
        for (const std::string& text : GuiSysCutTexts())
            ADD_FAILURE() << "cut: \"" << text << "\"";
        EXPECT_EQ(GuiSysCutTextCount(), 0);
    }
}
} // namespace
