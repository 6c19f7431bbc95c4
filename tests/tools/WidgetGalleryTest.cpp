// A gallery of every widget kind the menu generator paints, loaded into the menu system on a
// headless screen with a synthetic font and driven by scripted input: after every script the
// frame drawn item by item equals a full redraw, and the gallery's looks match their goldens.

#include "tools/menugen/MenuGenBuilder.h"
#include "tools/menugen/MenuGenDescription.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysMenuFile.h"
#include "guisys/GuiSysProcessMenus.h"

#include "core/DrawingPipeline.h"
#include "tests/guisys/GoldenImage.h"
#include "tests/guisys/GuiSysTestSupport.h"
#include "tests/guisys/MenuInputHarness.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace
{

// The scripts below aim at these widgets by screen position: 50 25, for instance, lies in button
// 1, which covers 10,10 to 100,40. Moving or resizing a widget means changing the scripts that
// point at it, and the goldens.
const char* const kGallery = R"(file Gallery
hover-font 1
menu 1 base
  panel 0,0 400x300 paint=marble
menu 2 ordinary level=1 visible title=Gallery
  button 1 at 10,10 90x30 "Text" font=1 type=50 rollover=#a01010
  button 2 at 110,10 90x30 "Off" font=1 type=50 disabled
  button 3 at 210,10 40x30 paint=up
  button 4 at 260,10 40x30 paint=up disabled
  button 5 at 310,10 80x30 "Framed" font=1 type=60
  checkbox 6 at 10,50 150x20 "Box" font=1 set
  checkbox 7 at 10,75 150x20 "Toggle" font=1 type=91 state=1
  checkbox 8 at 10,100 150x20 "Off" font=1 disabled
  option 9 at 170,50 100x20 "One" font=1 set
  option 10 at 170,75 100x20 "Two" font=1
  icon 11 at 280,50 40x40 type=30
  icon 12 at 330,50 40x40 type=33 disabled
  indicator 13 at 280,100 40x40 type=225
  indicator 14 at 330,100 40x40 type=220 disabled
  slider 15 at 10,130 160x20 value=50
  fillbar 16 at 10,160 160x18 type=234 value=25 font=1
  picture 18 at 220,130 50x40 paint=wood
  cell 19 at 10,190 30x30 marker=#ff00fe
menu 3 ordinary level=1 visible title=List
  list at 200,190 150x20 lines=4 font=1 arrows scrollbar
  toggle 17 at 180,130 30x30
)";

// The size of the base menu's panel, and so the part of the 800x600 screen that is compared.
constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 300;

// The painted files are shared by all tests of the suite, while the menu system, its list rows and
// the input harness are made anew in SetUp. SetUp and TearDown are also called from within a test,
// so each must fully undo or redo the other's work.
class CWidgetGalleryTest : public testing::Test
{
protected:
    // The gallery's files, made once: painting them is the slow part.
    static void SetUpTestSuite()
    {
        // Held by a static pointer because the files must outlast the fixture object, which is
        // made anew for each test.
        s_files = new CTemporaryFolder;
        // Pictures are made through the display service.
        CHeadlessDisplay display;
        const SMenuGenDescription description =
            ParseMenuDescription(kGallery, "gallery", s_files->Path());
        BuildMenuFiles(description, {"Gallery.vkf"}, s_files->Path(), "");
    }
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }

    void SetUp() override
    {
        // The font comes first because InitGuiSys takes it.
        CGameFontArchive* font =
            m_fixture.MakeArchive("Gallery", PatternFont(6), kPatternFirst, kPatternLast);
        InitGuiSys(&m_fixture.m_screen, font, 0, 0, 800, 600, 32, nullptr, nullptr);
        // The menu file is loaded by its bare name, so the folder it was built in has to be the
        // current one.
        std::filesystem::current_path(s_files->Path());
        ASSERT_EQ(LoadMenuFile("Gallery.mnu"), 1);
        ASSERT_EQ(BuildDrawStack(), 1);
        // Six rows for a list of four lines, so that there is something to scroll.
        for (const char* text : {"Ann", "Bob", "Cy", "Dee", "Eve", "Finn"})
        {
            MenuListRow row;
            InitListRow(&row);
            // Ties the row to menu 3, the one that holds the list.
            row.m_owner = 3;
            row.m_rowColor = 0x00202020;
            std::snprintf(row.m_rowText, sizeof row.m_rowText, "%s", text);
            AddListRow(&row);
        }
        // Comes after the rows are added; 3 and 4 match the list's menu number and its lines=4.
        FillListItems(3, 4);
        m_input = std::make_unique<CMenuInputHarness>();
    }

    void TearDown() override
    {
        // The reverse of SetUp: the harness goes before the menu system it drives, and the working
        // directory is put back last, so that the folder is no longer in use when the suite
        // deletes it.
        m_input.reset();
        ShutdownGuiSys();
        std::filesystem::current_path(m_cwd);
    }

    std::vector<uint32_t> Screen()
    {
        // The pipeline has to be rendered before the back buffer is read, or the drawing still
        // waiting in it would be missing from the pixels.
        m_fixture.m_screen.GetPipeline()->Render();
        const CCoreRect area{0, 0, kWidth, kHeight};
        return ReadPixels(m_fixture.m_screen.GetBackBuffer(), &area);
    }

    // What the frames drew, against everything drawn again.
    void ExpectSameAsFullRedraw(const std::string& script)
    {
        // Must be read before the calls below, which draw over what the script left on the screen.
        const std::vector<uint32_t> incremental = Screen();
        RefreshMenu(-99, -99);
        int16_t anyDrawn = 0;
        int16_t animate = 0;
        DrawAllMenus(&anyDrawn, &animate);
        const std::vector<uint32_t> full = Screen();
        size_t differing = 0;
        // Starts inside out, so the first differing pixel sets all four sides.
        int32_t left = kWidth, top = kHeight, right = -1, bottom = -1;
        for (size_t i = 0; i < full.size(); ++i)
            if (incremental[i] != full[i])
            {
                ++differing;
                // Pixels run row by row: index 2050 is 2050 % 400 = 50 across and 2050 / 400 = 5
                // down.
                const int32_t x = int32_t(i % kWidth), y = int32_t(i / kWidth);
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        // One failure with the box around all differences, which points to the widget, in place of
        // one failure for each pixel.
        EXPECT_EQ(differing, 0u) << script << " within " << left << "," << top << " - " << right
                                 << "," << bottom;
    }

    void ExpectGolden(const std::string& name)
    {
        ExpectGoldenImage(name, kWidth, kHeight, Screen(),
                          m_fixture.m_screen.GetBackBuffer()->GetActualFormat());
    }

    static CTemporaryFolder* s_files;
    // Taken when the fixture is constructed, before SetUp changes the directory, so repeated SetUp
    // and TearDown calls return to the same place.
    std::filesystem::path m_cwd = std::filesystem::current_path();
    CGuiSysDrawingFixture m_fixture;
    std::unique_ptr<CMenuInputHarness> m_input;
};

CTemporaryFolder* CWidgetGalleryTest::s_files = nullptr;

TEST_F(CWidgetGalleryTest, EveryScriptDrawsWhatAFullRedrawDraws)
{
    // In order: button 1 pressed, then also released and left; both boxes; option 10; the
    // indicator rolled over, then clicked; the slider dragged both ways; the toggle. The last two
    // press to the right of the list's rows, which end at x 350. Position 5 280 is clear of every
    // widget.
    const char* const scripts[] = {
        "frame",
        "move 50 25; frame; down L; frame",
        "move 50 25; frame; down L; frame; up L; frame; move 5 280; frame",
        "move 20 60; frame; down L; frame; up L; frame; move 20 85; frame; down L; frame; up L; "
        "frame",
        "move 180 85; frame; down L; frame; up L; frame",
        "move 300 120; frame; move 301 120; frame",
        "move 300 120; frame; down L; frame; up L; frame; move 5 280; frame",
        "move 90 140; frame; down L; frame; move 20 140; frame; move 160 140; frame; up L; frame",
        "move 195 145; frame; down L; frame; up L; frame",
        "move 360 270; frame; down L; frames 12; up L; frame",
        "move 365 200; frame; down L; frame; move 365 260; frame; up L; frame",
    };
    for (const char* script : scripts)
    {
        // Gives each script a fresh gallery, so a failure does not depend on the scripts before
        // it. TearDown comes first because the framework has already called SetUp; its own closing
        // TearDown then matches the last SetUp here.
        TearDown();
        SetUp();
        m_input->Run(script);
        // List-box cells show from their second frame on.
        m_input->Run("frame; frame");
        ExpectSameAsFullRedraw(script);
    }
}

TEST_F(CWidgetGalleryTest, LooksAsTheGoldensInEveryState)
{
    // Two frames for the same reason as above: the list's cells would be missing from the picture
    // after one.
    m_input->Run("frame; frame");
    ExpectGolden("gallery-first");
    // Pressed: the text button held; rolled over: the indicator; changed: the boxes, the
    // option, the slider and the two-state picture (in a menu of its own: it would be one of
    // the options' group).
    m_input->Run("move 20 60; down L; frame; up L; frame; move 180 85; down L; frame; up L; frame; "
                 "move 195 145; down L; frame; up L; frame; move 150 140; down L; frame; up L; "
                 "frame; move 300 120; frame; move 50 25; down L; frame");
    // The script ends without letting go of the mouse button, so button 1 is still held in this
    // picture.
    ExpectGolden("gallery-changed");
}

} // namespace
