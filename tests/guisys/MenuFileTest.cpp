/*
 * Checks how LoadMenuFile turns menu text into menu and item records. A test puts its text
 * together from the small builders below, Load writes it to a temporary file and reads it back,
 * and the test then looks at the tables in the shared GuiSysContext and at the messages the debug
 * recorder caught. A load replaces what the one before it read, so one test may load several texts
 * in a row. The context and the graphics manager are global, and the fixture resets both when a
 * test ends.
 */
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysMenuFile.h"

#include "tests/core/GraphicsTestSupport.h"
#include "tests/guisys/GuiSysTestSupport.h"
#include "tests/guisys/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace
{

// The ten lines of an item whose line 1 starts with its id and line 2 with its type.
std::string Item(int id, int type, const std::string& rest = "")
{
    // The reader takes an item's lines by count, so a caller's rest must hold exactly the eight
    // lines from Font to Text, each ended by a newline.
    return "Item:" + std::to_string(id) + "\nType:" + std::to_string(type) + "\n" +
           (rest.empty() ? "Font:\nEnable:1\nGraphics:\nKey:\nState:\nBack:\nColours:\nText:\n"
                         : rest);
}

// Gives the eleven lines of a menu's header, which are also read by position. The title argument
// is the whole last line with its label, not just the words after it.
std::string Menu(int id, int kind = 1, const std::string& title = "Title:menu")
{
    return "Menu:" + std::to_string(id) + ",0\nKind:" + std::to_string(kind) +
           "\nLevel:0\nVisible:1\nGraphic:-1\nValue6:0\nAttr8:0\nAttr7:0\nX:-1\nY:-1\n" + title +
           "\n";
}

// No picture file stands before the BACKGROUND COLOR line and no font file before NULL, so both
// lists are empty and the menus can follow at once.
const std::string kHead = "BACKGROUND COLOR:5\nText colour:-1\nHover font:2\nNULL\n";

class MenuFileTest : public ::testing::Test
{
protected:
    MenuFileTest() { GuiSysRebuildContext(); }
    ~MenuFileTest() override
    {
        g_GuiSysGraphicsManager.UnloadAll();
        GuiSysRebuildContext();
    }

    // Every call writes the same Test.mnu. The answer is LoadMenuFile's own: 1 even for the
    // damaged texts below, and 0 for a file that is not there.
    int16_t Load(const std::string& text)
    {
        const std::string path = m_folder.File("Test.mnu");
        WriteText(path, text);
        return LoadMenuFile(path.c_str());
    }

    // The index is the place in load order, not the menu's id, and must not exceed m_highestMenu.
    SMenuHeader* Header(int index) { return GuiSysContext().m_menuTable[index]->m_header; }
    SMenuItem* ItemAt(int menu, int item)
    {
        return GuiSysContext().m_menuTable[menu]->m_items[item];
    }

    CTemporaryFolder m_folder;
    CDebugRecorder m_debug;
};

TEST_F(MenuFileTest, ReadsHeaderAndItemLinesIntoTheirFields)
{
    const std::string text =
        kHead +
        "Menu:7,2\r\nKind:3\nLevel:258\nVisible:1\nGraphic:4\n# a comment is skipped here\n"
        "Value6:6\nAttr8:8\nAttr7:-7\nX:100\nY:-1\nTitle: Main ; menu\n"
        "Item:5,55,56,258\nType:400,3,4,5\nFont:65538,255,1,2,3,9\nEnable:1,2,3,4\n"
        "Graphics:10,11,12,13,14,15,16\nKey:30,0\nState:70000,0x00FF00,-1,2,1,017\nBack:8,1\n"
        "Colours:3,10,20,30,40\nText:Play  the game ; cut\n"
        "Item:6,3\nType:3\nFont:\nEnable:\nGraphics:\nKey:\nState:\nBack:\nColours:\nText:\n*\n~\n";
    ASSERT_EQ(Load(text), 1);
    const SGuiSysContext& context = GuiSysContext();
    EXPECT_EQ(context.m_backgroundColor, 5);
    EXPECT_EQ(context.m_defaultTextColor, -1);
    EXPECT_EQ(context.m_hoverFont, 2);
    const SMenuHeader* header = Header(0);
    EXPECT_EQ(header->m_menuId, 7);
    EXPECT_EQ(header->m_area, 2);
    EXPECT_EQ(header->m_kind, 3);
    EXPECT_EQ(header->m_level, 2) << "low 8 bits";
    EXPECT_EQ(header->m_graphic, 4);
    EXPECT_EQ(header->m_menuValue6, 6) << "the comment line between H5 and H6 is skipped";
    EXPECT_EQ(header->m_menuAttr8, 8);
    EXPECT_EQ(header->m_menuAttr7, -7);
    EXPECT_EQ(header->m_x, 100);
    EXPECT_EQ(header->m_y, -1);
    EXPECT_STREQ(header->m_title.GetText(), " Main");
    EXPECT_EQ(header->m_itemCount, 2);

    const SMenuItem* item = ItemAt(0, 0);
    EXPECT_EQ(item->m_itemId, 5);
    EXPECT_EQ(item->m_attr58, 258);
    EXPECT_EQ(item->m_scrollSpeed, 2);
    EXPECT_EQ(item->m_type, 400);
    EXPECT_EQ(item->m_visibleLines, 5);
    EXPECT_EQ(item->m_font, 2) << "low 16 bits of 65538";
    EXPECT_EQ(item->m_repeatCount, 2);
    EXPECT_EQ(item->m_blinkColor, 255u);
    EXPECT_EQ(item->m_blinkGraphic, 3);
    EXPECT_EQ(item->m_scrollDelay, 9);
    EXPECT_EQ(item->m_attr64, 4);
    // The first of the seven numbers fills both m_graphic and m_baseGraphic, the sixth lands in
    // overlay 3 and the seventh in m_attr66.
    EXPECT_EQ(item->m_graphic, 10);
    EXPECT_EQ(item->m_baseGraphic, 10);
    EXPECT_EQ(item->m_overlayGraphic[3], 15);
    EXPECT_EQ(item->m_attr66, 16);
    EXPECT_EQ(item->m_shortcut, 30);
    EXPECT_EQ(item->m_controlCodes, 0);
    // 70000 less 65536 leaves 4464 in the 16-bit state.
    EXPECT_EQ(item->m_state, int16_t(70000 & 0xFFFF));
    EXPECT_EQ(item->m_textColor, 0x00FF00u) << "%li takes hex";
    EXPECT_EQ(item->m_textColor2, 0x00FF00u);
    EXPECT_EQ(item->m_rolloverColor, 0xFFFFFFFFu);
    EXPECT_EQ(item->m_hoverEnabled, 1);
    EXPECT_EQ(item->m_aux3, 15u) << "%li takes a leading 0 as octal";
    EXPECT_EQ(item->m_graphic2, 8);
    EXPECT_EQ(item->m_graphic2Area, 1);
    EXPECT_EQ(item->m_graphicArea, 2) << "the menu's area";
    EXPECT_EQ(item->m_overlayArea[13], 2);
    EXPECT_EQ(item->m_attr18, 3);
    // The last four numbers of the Colours line pack into one value, the first of them in the
    // lowest byte: 10, 20, 30 and 40 are 0x0A, 0x14, 0x1E and 0x28.
    EXPECT_EQ(item->m_itemColor, 0x281E140Au);
    // The double space shrinks to one, and the semicolon cuts off the rest together with the space
    // before it.
    EXPECT_STREQ(item->m_text.GetText(), "Play the game");
    EXPECT_STREQ(item->m_loadedText.GetText(), "Play the game");

    // An item whose lines set nothing keeps every default.
    const SMenuItem* bare = ItemAt(0, 1);
    EXPECT_EQ(bare->m_graphicFrame, -1);
    EXPECT_EQ(bare->m_textColor, 0xFFFFFFFFu);
    EXPECT_EQ(bare->m_blinkGraphic, -2);
    EXPECT_EQ(bare->m_controlCodes, 1);
    EXPECT_EQ(bare->m_attr63, 1);
    EXPECT_EQ(bare->m_repeatDelay, -999);
    for (int16_t overlay : bare->m_overlayGraphic)
        EXPECT_EQ(overlay, -1);
    EXPECT_EQ(bare->m_text.GetText(), nullptr);
    EXPECT_EQ(context.m_menusLoaded, 1);
}

TEST_F(MenuFileTest, ACommentBetweenRawItemLinesIsTakenAsTheNextLine)
{
    // The comment takes the place of the Key line, so each later line moves down by one: Key:30 is
    // read as the State line, and Text:x is left over after the item's tenth line.
    const std::string rest =
        "Font:\nEnable:1\nGraphics:3\n; comment\nKey:30\nState:\nBack:\nColours:\nText:x\n";
    ASSERT_EQ(Load(kHead + Menu(1) + Item(1, 3, rest) + "~\n"), 1);
    const SMenuItem* item = ItemAt(0, 0);
    EXPECT_EQ(item->m_shortcut, 0) << "the comment was line 6";
    EXPECT_EQ(item->m_state, 30) << "line 6's text was read as line 7";
}

TEST_F(MenuFileTest, LimitsStopTheReaderAndKeepWhatWasRead)
{
    // One item more than the 150 a menu holds. The reader stops at it, so menu 2 further on is
    // never read.
    std::string many = kHead + Menu(1);
    for (int id = 1; id <= 151; ++id)
        many += Item(id, 3);
    ASSERT_EQ(Load(many + "*\n" + Menu(2) + "~\n"), 1);
    EXPECT_EQ(Header(0)->m_itemCount, 150);
    EXPECT_EQ(GuiSysContext().m_highestMenu, 0) << "reading stopped at the 151st item";
    EXPECT_NE(m_debug.m_text.find("WARNING: too many sub menus."), std::string::npos);

    // Of 71 menus the first 70 stay, at places 0 to 69. The recorder still holds the first load's
    // messages, so this part looks for a different warning.
    std::string menus = kHead;
    for (int id = 1; id <= 71; ++id)
        menus += Menu(id) + "*\n";
    ASSERT_EQ(Load(menus + "~\n"), 1);
    EXPECT_EQ(GuiSysContext().m_highestMenu, 69);
    EXPECT_NE(m_debug.m_text.find("WARNING: Too many menus."), std::string::npos);
}

TEST_F(MenuFileTest, IncludesReadInPlaceMissingOnesAreSkippedAndDeepNestingIsRefused)
{
    // An included file starts straight with its menus, without the lists and colour lines of a
    // main file. Its own '~' ends only the include, since menu 3 behind it is still read.
    const std::string inner = m_folder.File("Inner.mnu");
    WriteText(inner, Menu(2) + Item(1, 3) + "*\n~\n");
    const std::string self = m_folder.File("Self.mnu");
    // The line that includes the file again stands before menu 9, so the reads go down to the
    // nesting limit before the first menu 9 is added.
    WriteText(self, "$" + self + "\n" + Menu(9) + "*\n");
    ASSERT_EQ(Load(kHead + Menu(1) + "*\n$" + inner + "\n$" + m_folder.File("Missing.mnu") + "\n" +
                   Menu(3) + "*\n$" + self + "\n~\n"),
              1);
    const SGuiSysContext& context = GuiSysContext();
    EXPECT_EQ(Header(0)->m_menuId, 1);
    EXPECT_EQ(Header(1)->m_menuId, 2);
    EXPECT_EQ(Header(1)->m_itemCount, 1);
    EXPECT_EQ(Header(2)->m_menuId, 3);
    EXPECT_NE(m_debug.m_text.find("WARNING: Could not load .mnu data file. " +
                                  m_folder.File("Missing.mnu")),
              std::string::npos);
    EXPECT_NE(m_debug.m_text.find("nested too deep"), std::string::npos);
    // Each of the eight nested reads adds its menu on the way back.
    EXPECT_EQ(context.m_highestMenu, 2 + 8);
}

TEST_F(MenuFileTest, DamagedFilesAreReadAsFarAsTheyGo)
{
    struct SCase
    {
        const char* name;
        std::string text;
        int16_t menus;
        int16_t items;
    };
    // Records cut short still count: an item that ends after its Font line is kept, and so is a
    // header of two lines. Lines are known by their position, so eleven bare numbers make a whole
    // header.
    const SCase cases[] = {
        {"missing end mark", kHead + Menu(1) + Item(1, 3), 1, 1},
        {"end inside an item", kHead + Menu(1) + "Item:1\nType:3\nFont:\n", 1, 1},
        {"end inside a header", kHead + "Menu:1\nKind:0\n", 1, 0},
        {"end inside the head", "a.gra\nb.gra\n", 0, 0},
        {"blank block lines", kHead + "\n\n" + Menu(1) + "\n" + Item(1, 3) + "~\n", 1, 1},
        {"value lines without colons", kHead + "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n~\n", 1, 0},
    };
    for (const SCase& c : cases)
    {
        ASSERT_EQ(Load(c.text), 1) << c.name;
        const SGuiSysContext& context = GuiSysContext();
        EXPECT_EQ(context.m_highestMenu + 1, c.menus) << c.name;
        if (c.menus > 0)
        {
            EXPECT_EQ(Header(0)->m_itemCount, c.items) << c.name;
        }
    }
}

TEST_F(MenuFileTest, ALongLineIsCutAndItsRestNeverReadsAsALine)
{
    // The label's 6 characters and 300 x's make 306, of which the reader keeps 255 and so 249 x's.
    // Were the other 51 read as a line of their own, they would stand where the item's first line
    // belongs, and its id would not come out as 4.
    const std::string longTitle = "Title:" + std::string(300, 'x');
    ASSERT_EQ(Load(kHead + Menu(1, 1, longTitle) + Item(4, 3) + "~\n"), 1);
    EXPECT_EQ(std::string(Header(0)->m_title.GetText()).size(), 255u - 6u);
    ASSERT_EQ(Header(0)->m_itemCount, 1);
    EXPECT_EQ(ItemAt(0, 0)->m_itemId, 4);
    EXPECT_NE(m_debug.m_text.find("was cut"), std::string::npos);
}

TEST_F(MenuFileTest, AFileThatFailsToLoadLeavesItsPlaceEmptyAndTheListGoesOn)
{
    CGuiSysDrawingFixture fixture;
    // Picture files are known by their place in the list, so the missing first file keeps place 0
    // with no graphics and the two pictures stay at place 1.
    const std::string pictures = fixture.WritePictures("Pictures.gra", 2);
    const std::string text = m_folder.File("Missing.gra") + "\n" + pictures +
                             "\nBACKGROUND COLOR:1\nText:2\nHover:3\nNoSuch.vkf\n#\n" + Menu(1) +
                             "~\n";
    ASSERT_EQ(Load(text), 1);
    EXPECT_EQ(g_GuiSysGraphicsManager.GetGraphicCount(0), 0u);
    EXPECT_EQ(g_GuiSysGraphicsManager.GetGraphicCount(1), 2u);
    EXPECT_EQ(GuiSysContext().m_hoverFont, 3) << "the colour lines follow the list";
    EXPECT_EQ(Header(0)->m_menuId, 1) << "the menus follow the font list's '#' line";
    EXPECT_NE(m_debug.m_text.find("Missing.gra"), std::string::npos);
}

TEST_F(MenuFileTest, AMissingFileLoadsNothing)
{
    const std::string name = m_folder.File("None.mnu");
    EXPECT_EQ(LoadMenuFile(name.c_str()), 0);
    EXPECT_NE(m_debug.m_text.find("WARNING: Could not load .mnu data file. " + name),
              std::string::npos);
    EXPECT_EQ(GuiSysContext().m_highestMenu, -1);
    EXPECT_EQ(GuiSysContext().m_menusLoaded, 0);
}

// Damaged texts in a bounded loop: the reader never reads or writes out of bounds (ASan).
TEST_F(MenuFileTest, MutatedFilesNeverCrash)
{
    std::string valid = kHead + Menu(1, 0) + Item(1, 3) + Item(2, 40) + "*\n" + Menu(2, 3) +
                        Item(1, 250,
                             "Font:1,2,3,4,5,6\nEnable:1,1\nGraphics:0,1,2\nKey:2,1\n"
                             "State:1,2,3,4,5,6\nBack:1,1\nColours:1,2,3,4,5\nText:a\n") +
                        "*\n~\n";
    // Holds the marks the reader acts on, such as '*', '~', '$', '#' and ';', next to digits and
    // line ends, so that a change can break the structure and not just a value. The -1 below
    // leaves out the array's closing null.
    const char alphabet[] = "0123456789-,:*#;$~]\n\r x";
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round)
    {
        std::string text = valid;
        const int changes = 1 + int(random() % 8);
        for (int c = 0; c < changes; ++c)
        {
            const size_t at = random() % text.size();
            switch (random() % 3)
            {
            case 0:
                text[at] = alphabet[random() % (sizeof alphabet - 1)];
                break;
            case 1:
                text.erase(at, 1 + random() % 20);
                break;
            default:
                // A run of up to 300 equal characters can push a line past the 255 the reader
                // keeps.
                text.insert(at, std::string(1 + random() % 300,
                                            alphabet[random() % (sizeof alphabet - 1)]));
                break;
            }
            // An empty text would make the next random() % text.size() divide by zero.
            if (text.empty())
                text = "~";
        }
        Load(text);
        const SGuiSysContext& context = GuiSysContext();
        ASSERT_LE(context.m_highestMenu, GUISYS_MAX_MENUS - 1);
        for (int m = 0; m <= context.m_highestMenu; ++m)
            ASSERT_LE(context.m_menuTable[m]->m_header->m_itemCount, GUISYS_MAX_ITEMS);
    }
}

} // namespace
