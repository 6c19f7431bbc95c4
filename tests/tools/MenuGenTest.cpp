/*
 * Turns short menu descriptions into menu and picture files, loads them into the GUI system and
 * checks what arrives there. Most tests go through MakeAndLoad, which parses the text, writes the
 * files into a temporary folder, makes that folder current, loads the menus and builds the draw
 * stack. The results are then read through the menu table, the Attribute helper, the picture
 * interface and the hit tests. The GUI context, the display pointer and the working directory
 * belong to the whole process, so the fixture sets up or saves them before each test and restores
 * them afterwards. The last test loads nothing and checks only that faulty descriptions are
 * refused.
 */
#include "tools/menugen/MenuGenBuilder.h"
#include "tools/menugen/MenuGenDescription.h"
#include "tools/menugen/MenuGenDump.h"
#include "tools/menugen/MenuGenMenuText.h"

#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysHitTests.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysMenuFile.h"
#include "guisys/GuiSysPictures.h"

#include "core/CoreDirectDraw.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace
{

const std::vector<std::string> kFonts = {"Alliance10.vkf", "AllianceBold12.vkf"};

class MenuGenTest : public ::testing::Test
{
protected:
    // The screen size is set after the rebuild, so that it lands in the context the test will use.
    // The former display pointer is kept for the destructor.
    MenuGenTest() : m_previous(g_pDirectDraw)
    {
        g_pDirectDraw = &m_display;
        GuiSysRebuildContext();
        GuiSysContext().m_screenWidth = 800;
        GuiSysContext().m_screenHeight = 600;
    }
    // Menus are unloaded and the context rebuilt while the test's display is still in place. The
    // working directory is restored here because the members are destroyed after this body, and
    // the process should have left the temporary folder before m_folder goes.
    ~MenuGenTest() override
    {
        UnloadMenus();
        GuiSysRebuildContext();
        std::filesystem::current_path(m_cwd);
        g_pDirectDraw = m_previous;
    }

    // Makes the files of the description and loads them, their pictures found beside them.
    void MakeAndLoad(const std::string& text)
    {
        // The folder is handed to the parser as well, because a base menu with pictures=NAME is
        // compared with the shared picture file while the text is being parsed.
        const SMenuGenDescription description = ParseMenuDescription(text, "test", m_folder.Path());
        BuildMenuFiles(description, kFonts, m_folder.Path(), "");
        // The menu file is loaded by its bare name, and it names its picture files without a
        // folder too, so the temporary folder must be the current one.
        std::filesystem::current_path(m_folder.Path());
        ASSERT_EQ(LoadMenuFile((description.file + ".mnu").c_str()), 1);
        ASSERT_EQ(BuildDrawStack(), 1);
    }

    // Reads one attribute by its number. Item 0 asks for the menu itself. An attribute that cannot
    // be read marks the test as failed, with the three numbers in the message, and gives 0 so that
    // the test can go on.
    int16_t Attribute(int16_t menu, int16_t item, int16_t code)
    {
        int16_t value = 0;
        EXPECT_EQ(GetMenuAttribute(menu, item, code, &value), 1)
            << menu << " " << item << " " << code;
        return value;
    }

    CPlatDisplay m_display;
    CPlatDisplay* m_previous;
    // Taken while the fixture is constructed, before MakeAndLoad can change the directory.
    std::filesystem::path m_cwd = std::filesystem::current_path();
    CTemporaryFolder m_folder;
};

// The list is given no item number. Its lines take 1, 2 and 3, and its two arrows and scroll bar
// take 14, 15 and 16, after the highest number given here, 13. The other items use numbers outside
// 1 to 3 to leave room for the lines.
const char* const kRoundTrip = R"(file Trip
hover-font 2
menu 1 base
  panel 0,0 800x600 paint=wood
menu 4 ordinary level=2 visible title=Main
  panel 50,40 300x400
  button 7 at 60,50 120x40 "New game" font=2 key=49 color=#FF8000 rollover=#0000FF
  button 8 at 60,100 40x40 round type=200 disabled
  label 13 at 60,150 200x24 "A label" font=1
  picture 9 at 60,180 100x50
  hotspot 5 at 60,240 100x30
  list at 400,100 150x20 lines=3 arrows scrollbar
menu 6 window title=Box
  panel 500,400 200x100
)";

TEST_F(MenuGenTest, ADescriptionLoadsWithTheFieldsItGives)
{
    MakeAndLoad(kRoundTrip);
    const SGuiSysContext& context = GuiSysContext();
    EXPECT_EQ(context.m_hoverFont, 2);
    // This is the index of the last menu, not a count or a menu id: the three menus 1, 4 and 6 lie
    // at 0, 1 and 2 of the table.
    ASSERT_EQ(context.m_highestMenu, 2);
    EXPECT_EQ(context.m_menuTable[0]->m_header->m_kind, 0);
    const SMenuHeader* main = context.m_menuTable[1]->m_header;
    EXPECT_EQ(main->m_menuId, 4);
    EXPECT_EQ(main->m_level, 2);
    EXPECT_EQ(main->m_visible, 1);
    EXPECT_STREQ(main->m_title.GetText(), "Main");
    EXPECT_EQ(context.m_menuTable[2]->m_header->m_kind, 3);
    // A menu is hidden unless its line says "visible", and the line of menu 6 does not.
    EXPECT_EQ(context.m_menuTable[2]->m_header->m_visible, 0);

    // A picture (type 20) is drawn one pixel right of and below its anchor, which is its
    // position.
    struct SPlace
    {
        int16_t item, type, x, y, width, height;
    };
    // The list's lines are 20 high and follow each other at y 100, 120 and 140. The arrows stand 4
    // pixels right of the lines, at 400 + 150 + 4 = 554, one beside the first line and one beside
    // the last, and the bar fills the 20 pixels between them.
    const SPlace places[] = {{7, 3, 60, 50, 120, 40},     {8, 200, 60, 100, 40, 40},
                             {13, 60, 60, 150, 200, 24},  {9, 20, 59, 179, 100, 50},
                             {5, 70, 60, 240, 100, 30},   {1, 41, 400, 100, 150, 20},
                             {2, 41, 400, 120, 150, 20},  {14, 400, 554, 100, 20, 20},
                             {15, 405, 554, 140, 20, 20}, {16, 45, 554, 120, 20, 20}};
    // Attribute 10 is compared with the type, 12 and 13 with the position, and 14 and 15 with the
    // size.
    for (const SPlace& p : places)
    {
        SCOPED_TRACE(p.item);
        EXPECT_EQ(Attribute(4, p.item, 10), p.type);
        EXPECT_EQ(Attribute(4, p.item, 12), p.x);
        EXPECT_EQ(Attribute(4, p.item, 13), p.y);
        EXPECT_EQ(Attribute(4, p.item, 14), p.width);
        EXPECT_EQ(Attribute(4, p.item, 15), p.height);
    }
    // Items keep the order of the description, so index 0 is button 7.
    const SMenuItem* button = context.m_menuTable[1]->m_items[0];
    EXPECT_STREQ(button->m_text.GetText(), "New game");
    EXPECT_EQ(button->m_font, 2);
    EXPECT_EQ(button->m_shortcut, 49);
    // The description writes red first, but the stored value has red in its lowest byte: #FF8000
    // becomes 0x000080FF, and the rollover colour #0000FF becomes 0x00FF0000.
    EXPECT_EQ(button->m_textColor, 0x000080FFu) << "COLORREF order";
    EXPECT_EQ(button->m_rolloverColor, 0x00FF0000u);
    EXPECT_EQ(Attribute(4, 8, 0), 0) << "disabled";
    EXPECT_EQ(Attribute(4, 14, 62), 3) << "the arrows serve the three lines";
    EXPECT_EQ(Attribute(4, 16, 60), 14) << "the bar names its up arrow";
    EXPECT_EQ(Attribute(4, 16, 61), 15);
    // If the round button's pictures start at n, they fill n to n + 2, and the label's plate must
    // come next at n + 3. Both sides then equal n + 2.
    EXPECT_EQ(Attribute(4, 8, 1) + 2, Attribute(4, 13, 7) - 1)
        << "up, pressed, disabled, then the label's plate";
}

// A round button over a square one of a lower menu: its transparent corner shows the square
// one only where the round button's menu does not hold the point.
TEST_F(MenuGenTest, ARoundButtonsCornerFallsThroughOnlyOutsideItsMenu)
{
    // The square button covers 100,100 to 180,180. The round one has its middle at 150,150 and a
    // radius of 30, so the point 122,122 is about 40 pixels from the middle: outside the circle,
    // but inside the round button's box and the square button.
    const std::string lower =
        "file Round\nmenu 1 base\n  panel 0,0 800x600\nmenu 2 ordinary visible\n"
        "  button 1 at 100,100 80x80\nmenu 3 ordinary level=1 visible\n";
    for (const bool covered : {false, true})
    {
        // Only the panel differs between the two passes. From 100,100 it holds the point 122,122,
        // while from 150,150 it leaves that point outside and still holds the round button's
        // middle.
        MakeAndLoad(lower + (covered ? "  panel 100,100 200x200\n" : "  panel 150,150 200x200\n") +
                    "  button 2 at 120,120 60x60 round\n");
        int16_t menu = 0, item = 0;
        ASSERT_EQ(FindItemAt(150, 150, &menu, &item), 1);
        EXPECT_EQ(menu, 3) << "the round button's middle";
        // The same point must give nothing in one pass and the lower menu in the other. When
        // nothing is found, menu and item are not looked at.
        const int16_t found = FindItemAt(122, 122, &menu, &item);
        if (covered)
            EXPECT_EQ(found, 0) << "its menu holds the corner";
        else
        {
            ASSERT_EQ(found, 1);
            EXPECT_EQ(menu, 2) << "the square button below";
        }
        UnloadMenus();
    }
}

TEST_F(MenuGenTest, DumpListsTheMenusAndNamesTheItemAtAPoint)
{
    MakeAndLoad(kRoundTrip);
    // MakeAndLoad is used here only to make the files. The menus are unloaded again so that the
    // dump has to load the file by itself.
    UnloadMenus();
    std::ostringstream out;
    // The point lies within button 7, which covers 60,50 to 180,90.
    const int32_t x = 70, y = 60;
    ASSERT_TRUE(DumpMenuFile(m_folder.File("Trip.mnu"), &x, &y, out));
    EXPECT_NE(out.str().find("menu 4 kind 1 level 2 visible 1"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("item 7 type 3"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("hit 70,60: menu 4 item 7"), std::string::npos) << out.str();
}

// Screens show some pictures by fixed numbers: the others are numbered around them, an item's
// pictures never straddle a pinned one, and numbers left over hold blank pictures.
TEST_F(MenuGenTest, PinnedFramesKeepTheirIndicesAndTheOthersFlowAround)
{
    // Frames 3 and 9 are pinned, and picture 3 and label 4 refer to them by number. The rest of
    // the pictures must be numbered around those two.
    MakeAndLoad("file Pinned\nmenu 1 base\n  panel 0,0 800x600\n"
                "menu 2 ordinary visible\n  panel 100,100 400x300\n"
                "  button 1 at 110,110 80x30 \"Go\" type=61\n"
                "  label 2 at 110,150 80x30 \"Text\"\n"
                "  picture 3 at 300,300 50x20 frame=9\n"
                "  label 4 at 200,110 80x30 \"\" frame=3 enabled\n"
                "  frame 3 at 200,110 80x30 paint=glow\n"
                "  frame 9 at 300,300 50x20 \"Hint\"\n");
    IGuiSysPictures* pictures = GuiSysPictures();
    struct SPinned
    {
        int32_t index, x, y, width, height;
    };
    for (const SPinned& p : {SPinned{3, 200, 110, 80, 30}, SPinned{9, 300, 300, 50, 20}})
    {
        SCOPED_TRACE(p.index);
        EXPECT_EQ(pictures->GetX(p.index, 0), p.x);
        EXPECT_EQ(pictures->GetY(p.index, 0), p.y);
        EXPECT_EQ(pictures->GetWidth(p.index, 0), p.width);
        EXPECT_EQ(pictures->GetHeight(p.index, 0), p.height);
    }
    // The button's frames need three numbers in a row and so start after the pinned 3, at 4, with
    // the ring at 7. The label's plates also stay together, and the single free number 8 before
    // the pinned 9 is too little for them, so they start at 10 and 8 is left blank.
    EXPECT_EQ(Attribute(2, 1, 7), 4) << "the button's three frames cannot hold 3, so 4 to 6";
    EXPECT_EQ(Attribute(2, 1, 1), 7) << "and its ring follows them";
    EXPECT_EQ(Attribute(2, 2, 7), 10) << "the label's plates follow after 9";
    EXPECT_EQ(pictures->GetWidth(8, 0), 1) << "8 is blank";
    EXPECT_EQ(Attribute(2, 3, 1), 9);
    EXPECT_EQ(Attribute(2, 3, 7), 9);
    // Here the position is exactly 300. A picture without frame= is instead placed one pixel up
    // and to the left of the position in its description, as item 9 of the first test shows.
    EXPECT_EQ(Attribute(2, 3, 12), 300) << "a picture showing a frame lies where the frame is";
    EXPECT_EQ(Attribute(2, 4, 7), 3) << "a label's plate";
}

// Menu files with the same menus under several names share one picture file.
TEST_F(MenuGenTest, NamesakeMenuFilesShareTheirPictures)
{
    MakeAndLoad("file Light Dark\npictures Both\nmenu 1 base\n  panel 0,0 800x600\n"
                "menu 2 ordinary visible\n  panel 100,100 400x300\n"
                "  button 1 at 110,110 80x30 \"Go\" type=61\n");
    // This compares the identity of the files and not their bytes: both names must lead to one
    // file on disk.
    EXPECT_TRUE(std::filesystem::equivalent(m_folder.File("Light.mnu"), m_folder.File("Dark.mnu")));
    // A menu file begins with the name of its picture file, so the shared name must be its first
    // line.
    EXPECT_EQ(m_folder.Read("Light.mnu").rfind("Both.gra\n", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(m_folder.File("Both.gra")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("Light.gra")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("Dark.gra")));
    EXPECT_EQ(GuiSysPictures()->GetWidth(0, 0), 800);
}

// A base menu that names a shared picture file shows its one panel from a graphics area of its
// own; its own file keeps a blank in its place, and a panel unlike the shared one is refused.
TEST_F(MenuGenTest, ASharedBackdropComesFromItsOwnFile)
{
    // The shared file has to be made first, because the description that names it is checked
    // against it.
    m_folder.Write("Back.menu", "file Back\nmenu 1 base\n  panel 0,0 800x600 paint=wood\n");
    BuildMenuFiles(ReadMenuDescription(m_folder.File("Back.menu")), kFonts, m_folder.Path(), "");
    MakeAndLoad("file Screen\nmenu 1 base pictures=Back\n  panel 0,0 800x600 paint=wood\n"
                "menu 2 ordinary visible\n  panel 100,100 400x300\n"
                "  button 1 at 110,110 80x30 \"Go\" type=61\n");
    // The order of the picture files gives the areas their numbers: the screen's own file is area
    // 0 and the shared one is area 1.
    EXPECT_EQ(m_folder.Read("Screen.mnu").rfind("Screen.gra\nBack.gra\n", 0), 0u);
    // Attribute 19 is the graphics area from which a menu or item takes its pictures.
    EXPECT_EQ(Attribute(1, 0, 19), 1) << "the base menu's area";
    EXPECT_EQ(Attribute(1, 0, 14), 800);
    EXPECT_EQ(GuiSysPictures()->GetWidth(0, 1), 800);
    // The blank keeps number 0 occupied, so the pictures after it have the same numbers as if the
    // backdrop were still there.
    EXPECT_EQ(GuiSysPictures()->GetWidth(0, 0), 1) << "a blank where the backdrop was";
    // The backdrop alone would take 800 * 600 * 2 = 960000 bytes at 16 bits, so a smaller file
    // cannot hold it in that form.
    EXPECT_LT(std::filesystem::file_size(m_folder.File("Screen.gra")), 800u * 600u * 2);
    // The panel has the right size but another paint than the shared one, and that is enough for a
    // refusal while parsing.
    EXPECT_THROW(ParseMenuDescription("file Odd\nmenu 1 base pictures=Back\n"
                                      "  panel 0,0 800x600 paint=marble\n",
                                      "test", m_folder.Path()),
                 std::runtime_error);
}

// Menus that several files hold alike keep their pictures once, in the shared file that each
// file lists after its own; a menu that differs between them, or lies on the base, stays in
// each file's own pictures; of a menu held in several forms the one most of its files hold is
// shared.
TEST_F(MenuGenTest, MenusHeldAlikeShareOnePictureFile)
{
    // Makes one of several nearly equal descriptions. The popup, menu 5, depends only on the
    // answer, the bar, menu 6, on the paint, and menu 8 on the side. Menu 7 reads the same in each
    // of them but has no panel of its own and so lies on the base.
    const auto look = [](const std::string& name, const std::string& paint,
                         const std::string& answer = "OK", const std::string& side = "plate")
    {
        return ParseMenuDescription("file " + name +
                                        "\nmenu 1 base\n  panel 0,0 800x600 paint=" + paint +
                                        "\nmenu 5 ordinary title=Popup\n"
                                        "  panel 200,100 300x200 paint=marble\n"
                                        "  button 1 at 220,120 100x30 \"" +
                                        answer +
                                        "\" type=61\n"
                                        "  frame 40 at 220,160 64x36 \"On\"\n"
                                        "  picture 2 at 220,160 64x36 frame=40\n"
                                        "menu 6 ordinary title=Bar\n  panel 0,500 800x100 paint=" +
                                        paint +
                                        "\n  button 1 at 10,510 80x30 \"Go\"\n"
                                        "menu 7 ordinary title=OnTheBase\n"
                                        "  button 1 at 10,10 80x30 \"Go\"\n"
                                        "menu 8 ordinary title=Side\n  panel 600,0 200x100 paint=" +
                                        side + "\n",
                                    name, "");
    };
    // Three of the four files have the OK popup, and Odd has Cancel. Three have the wooden bar,
    // and Stone a marble one. The plate side is in only two of four, Wood and Elm, which is not a
    // majority.
    BuildSharedMenuFiles({look("Odd", "wood", "Cancel", "wood"), look("Wood", "wood"),
                          look("Stone", "marble", "OK", "marble"), look("Elm", "wood")},
                         "Both", kFonts, m_folder.Path(), "");
    // Wood and Elm differ in nothing but their names, so the pictures left to each of them are the
    // same.
    EXPECT_TRUE(std::filesystem::equivalent(m_folder.File("Wood.gra"), m_folder.File("Elm.gra")))
        << "own pictures alike are one file";
    EXPECT_EQ(m_folder.Read("Wood.mnu").rfind("Wood.gra\nBoth.gra\n", 0), 0u);
    // This test builds its files without MakeAndLoad and so has to enter the folder itself before
    // loading by bare name.
    std::filesystem::current_path(m_folder.Path());
    ASSERT_EQ(LoadMenuFile("Stone.mnu"), 1);
    ASSERT_EQ(BuildDrawStack(), 1);
    IGuiSysPictures* pictures = GuiSysPictures();
    EXPECT_EQ(Attribute(5, 0, 19), 1) << "the popup's pictures are the shared file's";
    EXPECT_EQ(Attribute(5, 1, 19), 1);
    // Attribute 20 is the area of an item's frames, while 19 is that of its other pictures; a
    // button needs both to point at the shared file.
    EXPECT_EQ(Attribute(5, 1, 20), 1) << "and its frames too";
    EXPECT_EQ(pictures->GetWidth(Attribute(5, 0, 1), 1), 300);
    EXPECT_EQ(pictures->GetWidth(40, 1), 64) << "a pinned frame keeps its index";
    EXPECT_EQ(Attribute(5, 2, 1), 40);
    // Stone's marble bar is the rarer form, and menu 7 lies on the base, so both keep their
    // pictures in the file's own area, 0.
    for (const int16_t own : {6, 7})
    {
        EXPECT_EQ(Attribute(own, 0, 19), 0) << own;
        EXPECT_EQ(Attribute(own, 1, 19), 0) << own;
    }
    EXPECT_EQ(pictures->GetWidth(Attribute(6, 0, 1), 0), 800);
    // In this description only the popup's panel is given a width of 300, so the width is enough
    // to recognise it.
    for (uint32_t i = 0; i < g_GuiSysGraphicsManager.GetGraphicCount(0); ++i)
        EXPECT_NE(pictures->GetWidth(int16_t(i), 0), 300) << "no popup panel in the own file";

    // Odd is the reverse of Stone: its popup with Cancel is the rare form and stays in area 0,
    // while its wooden bar is the common one and comes from area 1.
    ASSERT_EQ(LoadMenuFile("Odd.mnu"), 1);
    ASSERT_EQ(BuildDrawStack(), 1);
    EXPECT_EQ(Attribute(5, 0, 19), 0) << "its own popup";
    EXPECT_EQ(pictures->GetWidth(Attribute(5, 0, 1), 0), 300);
    EXPECT_EQ(Attribute(6, 0, 19), 1) << "its bar is the wood one, which three files hold";

    ASSERT_EQ(LoadMenuFile("Wood.mnu"), 1);
    ASSERT_EQ(BuildDrawStack(), 1);
    EXPECT_EQ(Attribute(8, 0, 19), 0) << "a form only half of the files hold stays their own";
}

// A framed button's icon is drawn on its frame, never at its own place: its header names none,
// so the icons of equal buttons are one stored picture.
TEST_F(MenuGenTest, EqualFramedButtonsShareOneStoredIcon)
{
    MakeAndLoad("file Icons\nmenu 1 base\n  panel 0,0 800x600\n"
                "menu 2 ordinary visible\n  panel 100,100 400x300\n"
                "  button 1 at 110,110 80x30 \"Go\" type=61\n"
                "  button 2 at 300,300 80x30 \"Stop\" type=61\n");
    IGuiSysPictures* pictures = GuiSysPictures();
    // The icons have different numbers although their pictures are equal. Sharing happens below
    // the numbering, in the stored bytes.
    const int16_t icons[2] = {Attribute(2, 1, 1), Attribute(2, 2, 1)};
    EXPECT_NE(icons[0], icons[1]);
    for (const int16_t icon : icons)
    {
        // Zero stands for no position here. A position taken from the button would make the two
        // headers differ, and the pictures could not be stored as one.
        EXPECT_EQ(pictures->GetX(icon, 0), 0);
        EXPECT_EQ(pictures->GetY(icon, 0), 0);
        EXPECT_EQ(pictures->GetWidth(icon, 0), 80);
    }
    EXPECT_EQ(Attribute(2, 2, 12), 300) << "the button lies at its frame";
    // The table's offsets: both icons' entries point at the same stored bytes.
    const std::string file = m_folder.Read("Icons.gra");
    // Puts four bytes together, lowest first. The cast to uint8_t comes first because char may be
    // signed, and a byte of 0x80 or more would otherwise fill the upper bits with ones.
    const auto u32 = [&](size_t at)
    {
        return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8 |
               uint32_t(uint8_t(file[at + 2])) << 16 | uint32_t(uint8_t(file[at + 3])) << 24;
    };
    // Collects the offsets of one type of entry only, so that a position in this list is the same
    // as a picture number. Entries of another type would shift the numbers if they were counted.
    std::vector<uint32_t> graphicOffsets;
    // The file begins with the number of entries. Entry i then has its type at 4 + 8 * i and its
    // offset at 8 + 8 * i.
    for (uint32_t entry = 0; entry < u32(0); ++entry)
        if (u32(4 + 8 * entry) == 0x47524132)
            graphicOffsets.push_back(u32(8 + 8 * entry));
    // Guards the two lookups below, which index the list without a check.
    ASSERT_GT(graphicOffsets.size(), size_t(std::max(icons[0], icons[1])));
    EXPECT_EQ(graphicOffsets[size_t(icons[0])], graphicOffsets[size_t(icons[1])]);
}

TEST_F(MenuGenTest, BrokenDescriptionsAreRefused)
{
    const std::string head = "file Broken\nmenu 1 base\n  panel 0,0 800x600\n";
    // Adds menus 2 to 71 to the base menu, 71 in all and one more than the limit.
    std::string seventyOne = head;
    for (int id = 2; id <= 71; ++id)
        seventyOne += "menu " + std::to_string(id) + " ordinary\n";
    // Puts 151 items into a single menu, one more than the limit.
    std::string manyItems = head + "menu 2 ordinary\n";
    for (int id = 1; id <= 151; ++id)
        manyItems += "  hotspot " + std::to_string(id) + " at 0,0 1x1\n";
    // The fault is only a label for the test's output. What counts is says, a part of the message
    // that shows the text was refused for the intended reason and not for some other one.
    struct SCase
    {
        const char* fault;
        std::string text;
        const char* says;
    };
    // Cases about the file line or the base menu bring their own beginning where the usual one
    // would hide the fault. In the list case the lines take the numbers 1 to 3, so the hotspot
    // with number 2 collides with one of them.
    const SCase cases[] = {
        {"71 menus", seventyOne, "70 menus"},
        {"151 items", manyItems, "150 items"},
        {"'#' in a text", head + "menu 2 ordinary\n  label 1 at 0,0 9x9 \"a#b\"\n", "'#'"},
        {"';' in a text", head + "menu 2 ordinary\n  label 1 at 0,0 9x9 \"a;b\"\n", "'#' or ';'"},
        {"double blanks", head + "menu 2 ordinary\n  label 1 at 0,0 9x9 \"a  b\"\n",
         "double blanks"},
        {"a zero menu id", head + "menu 0 ordinary\n", "menu ids"},
        {"a menu id twice", head + "menu 2 ordinary\nmenu 2 ordinary\n", "twice"},
        {"an item id twice",
         head + "menu 2 ordinary\n  hotspot 1 at 0,0 1x1\n  hotspot 1 at 0,0 1x1\n", "twice"},
        {"a zero item id", head + "menu 2 ordinary\n  hotspot 0 at 0,0 1x1\n", "item ids"},
        {"no base menu", "file Broken\nmenu 2 ordinary\n", "base menu"},
        {"two base menus", head + "menu 2 base\n", "base menu"},
        {"a base menu not first", "file Broken\nmenu 2 ordinary\nmenu 1 base\n", "first"},
        {"clickable base menu", head + "  button 1 at 0,0 9x9\n", "clickable"},
        {"a list line id taken",
         head + "menu 2 ordinary\n  hotspot 2 at 0,0 1x1\n  list at 0,0 9x9 lines=3\n", "twice"},
        {"hover font 0", head + "hover-font 0\n", "hover-font"},
        {"a button type", head + "menu 2 ordinary\n  button 1 at 0,0 9x9 type=7\n", "type"},
        {"no file line", "menu 1 base\n", "file NAME"},
        {"a frame pinned twice",
         head + "menu 2 ordinary\n  frame 5 at 0,0 9x9\nmenu 3 ordinary\n  frame 5 at 0,0 9x9\n",
         "frame 5 is pinned on line 5 already"},
        {"a frame that is not there",
         head + "menu 2 ordinary\n  frame 5 at 0,0 9x9\n  picture 1 at 0,0 9x9 frame=6\n",
         "frame=6 names no pinned frame"},
        {"a frame on a button", head + "menu 2 ordinary\n  button 1 at 0,0 9x9 frame=6\n",
         "only a picture or a label"},
        {"an enabled button", head + "menu 2 ordinary\n  button 1 at 0,0 9x9 enabled\n",
         "only a label"},
        {"a negative frame", head + "menu 2 ordinary\n  frame -1 at 0,0 9x9\n", "index is 0"},
        {"a frame's unknown option", head + "menu 2 ordinary\n  frame 1 at 0,0 9x9 round\n",
         "only paint=LOOK"},
    };
    for (const SCase& c : cases)
    {
        try
        {
            ParseMenuDescription(c.text, "broken", m_folder.Path());
            // Reached only when the parser did not throw; the loop then goes on with the next
            // case.
            ADD_FAILURE() << c.fault << " was accepted";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.fault << ": " << error.what();
        }
    }
    // This text breaks no rule of spelling; only its length of 250 characters is at fault. Parsing
    // and writing the menu text are checked together, so either step may refuse it.
    const std::string longText =
        head + "menu 2 ordinary\n  label 1 at 0,0 9x9 \"" + std::string(250, 'x') + "\"\n";
    EXPECT_THROW(MenuFileText(ParseMenuDescription(longText, "long", m_folder.Path()), kFonts),
                 std::runtime_error);
}

} // namespace
