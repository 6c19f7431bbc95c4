/*
 * Checks how text items look on the menu layer and how they behave over several frames:
 * selections, wells, margins, cut texts, hover boxes and scrolling. Renderer tests call one
 * renderer directly through Render and read pixels back, while the hover and scrolling tests run
 * whole frames with scripted input. Where a layout is hard to state in pixels, a test draws the
 * expected result in a simpler way and compares the two images. The layers, the context with its
 * shared field and the list of cut texts are global, so tests reset what they count.
 */
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysCutTexts.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysItemRendering.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysProcessMenus.h"
#include "guisys/GuiSysRenderers.h"
#include "guisys/GuiSysTextField.h"

#include "core/DrawingPipeline.h"
#include "core/Layer.h"
#include "plat/PlatMessages.h"
#include "tests/guisys/DrawRecorder.h"
#include "tests/guisys/GoldenImage.h"
#include "tests/guisys/MenuInputHarness.h"
#include "tests/guisys/TextBoxTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Item colours have red in the low byte and surface pixels have blue there. Green reads the same
// either way, so one constant serves as both the colour set and the pixel looked for.
constexpr uint32_t kSelection = 0xFF00FF00;

// The selection's extent on each line of the box, read on the line's last pixel row, which
// the text leaves free: {first x, last x + 1}, or {0, 0} for none.
std::vector<std::pair<int32_t, int32_t>> SelectionBands(CTextBoxFixture& box, int32_t lines)
{
    const std::vector<uint32_t> pixels = box.BoxPixels();
    const CCoreRect& rect = box.Box().m_textRect;
    const int32_t width = rect.right - rect.left;
    std::vector<std::pair<int32_t, int32_t>> bands;
    for (int32_t line = 0; line < lines; ++line)
    {
        const int32_t row = (line + 1) * box.m_lineHeight - 1;
        int32_t first = -1;
        int32_t end = 0;
        for (int32_t x = 0; x < width; ++x)
            if (pixels[size_t(row * width + x)] == kSelection)
            {
                // The first hit fixes the start and each later hit moves the end, so a gap inside
                // a band would not show in the result.
                first = first < 0 ? x : first;
                end = x + 1;
            }
        bands.push_back(first < 0 ? std::pair{0, 0} : std::pair{first, end});
    }
    return bands;
}

// Calls a renderer for one item without running a frame. It takes indexes, not ids: menu 1 is the
// fixture's second menu, kMenu, and item 0 is its box. The renderer needs the menu's place on the
// draw stack, which is looked up first. The result is the renderer's own report of whether it drew
// anything.
int16_t Render(GuiSysRenderer renderer, int16_t menuIndex, int16_t itemIndex)
{
    int16_t x = -1;
    int16_t y = -1;
    int16_t spare = 0;
    int16_t anyDrawn = 0;
    const int16_t stack = whichloc(GUISYS_FIELD_MENU_INDEX, menuIndex, 1);
    renderer(stack, menuIndex, itemIndex, &x, &y, &spare, &anyDrawn);
    return anyDrawn;
}

TEST(TextBoxRendererTest, SelectionsAreDrawnLineByLineUnderTheText)
{
    using Bands = std::vector<std::pair<int32_t, int32_t>>;
    struct SCase
    {
        const char* name;
        int16_t start;
        int16_t end;
        Bands bands; // in characters
    };
    const SCase cases[] = {
        {"from 3 to 1 is drawn as from 1 to 3", 3, 1, {{1, 3}, {0, 0}, {0, 0}}},
        {"two lines", 7, 14, {{7, 10}, {0, 4}, {0, 0}}},
        {"three lines", 5, 25, {{5, 10}, {0, 10}, {0, 5}}},
    };
    for (const SCase& c : cases)
    {
        // Each case gets its own box and layers, so a band from the case before cannot be counted.
        CTextBoxFixture box{10, 4};
        box.SetText(std::string(30, 'a'));
        box.Box().m_aux3 = kSelection;
        box.Box().m_selStart = c.start;
        box.Box().m_selEnd = c.end;
        EXPECT_EQ(Render(RenderTextBox, 1, 0), 1);
        Bands expected;
        // The table counts characters and the bands are in pixels; with a fixed advance one
        // multiplication converts them.
        for (const auto& [first, end] : c.bands)
            expected.push_back({first * box.m_advance, end * box.m_advance});
        EXPECT_EQ(SelectionBands(box, 3), expected) << c.name;
        EXPECT_TRUE(box.LineHasInk(0)) << "the text is drawn over the selection";
    }
}

// A box with a well colour shows a field inside whatever frame it has: a rim of its text's
// colour three pixels in, the well inside it; a box without one shows only its frame.
TEST(TextBoxRendererTest, AWellColourShowsAFieldInsideTheFrame)
{
    for (const uint32_t well : {0u, 0xFF0000FFu})
    {
        SCOPED_TRACE(well);
        CTextBoxFixture box{10, 2};
        box.Box().m_itemColor = well;
        // Red and blue trade places on the way to the surface: the text colour 0x00FF0000 appears
        // as 0xFF0000FF, blue, and the well 0xFF0000FF as 0xFFFF0000, red. The text colour's zero
        // top byte still gives an opaque rim.
        box.Box().m_textColor = 0x00FF0000;
        Render(RenderTextBox, 1, 0);
        const std::vector<uint32_t> pixels = box.BoxPixels();
        const int32_t width = 10 * box.m_advance;
        const auto at = [&](int32_t x, int32_t y) { return pixels[size_t(y * width + x)]; };
        if (well == 0)
        {
            EXPECT_NE(at(3, 3), 0xFF0000FFu);
            EXPECT_NE(at(width / 2, box.m_lineHeight), 0xFFFF0000u);
            continue;
        }
        // Pixel 2 is the last one of the frame before the rim at pixel 3. On the far side the rim
        // is mirrored: the last pixel is width - 1, and three further in is width - 4.
        EXPECT_NE(at(2, 2), 0xFF0000FFu) << "the frame shows around the field";
        EXPECT_EQ(at(3, 3), 0xFF0000FFu) << "the rim, in the text's colour";
        EXPECT_EQ(at(width - 4, 2 * box.m_lineHeight - 4), 0xFF0000FFu);
        EXPECT_EQ(at(width / 2, box.m_lineHeight), 0xFFFF0000u) << "the well, red";
    }
}

TEST(TextBoxRendererTest, ASelectionBeyondTheTextIsDroppedForOneFrame)
{
    CTextBoxFixture box{10, 4};
    box.SetText("abc");
    // In order the selection runs from 1 to 5, but the text has three characters. The renderer
    // resets both ends and draws nothing this time.
    box.Box().m_selStart = 5;
    box.Box().m_selEnd = 1;
    Render(RenderTextBox, 1, 0);
    EXPECT_EQ(box.Box().m_selStart, -1);
    EXPECT_EQ(box.Box().m_selEnd, -1);
    EXPECT_FALSE(box.LineHasInk(0)) << "nothing more this frame";
    // With the box marked as not drawn, the second render starts without a selection and reaches
    // the text.
    box.Box().m_drawn = 0;
    Render(RenderTextBox, 1, 0);
    EXPECT_TRUE(box.LineHasInk(0));
}

TEST(TextFieldRendererTest, AFieldWithoutTheKeyboardBorrowsTheSharedFieldAndGivesItBack)
{
    CTextBoxFixture box{10, 4};
    SMenuItem& owner = box.Box();
    owner.m_type = 100;
    owner.m_text = "owner";
    owner.m_maxLength = 12;
    SMenuItem* other = box.m_menus.AddItem(2, 100, -1, 1);
    other->m_font = 1;
    other->m_text = "other";
    other->m_maxLength = 0;
    ASSERT_EQ(BeginFieldEdit(CTextBoxFixture::kMenu, 1, -1, 12), 1);
    // One text field object serves the single-line items in turn, so drawing an item without the
    // keyboard means loading its text and limit into this object for a moment.
    CGuiSysTextField* shared = GuiSysContext().m_sharedField.get();

    // Item index 1 is the second field, while the first keeps the keyboard. Text, limit, place and
    // active pointer are all checked afterwards, because whichever was not restored would send the
    // next key to the wrong item or apply the wrong limit.
    EXPECT_EQ(Render(RenderTextField, 1, 1), 1);
    const SGuiSysItemPlace& field = GuiSysContext().m_editField;
    EXPECT_EQ(field.m_itemId, 1) << "the owner keeps the keyboard";
    EXPECT_EQ(field.m_type, 100);
    EXPECT_STREQ(shared->GetText(), "owner");
    EXPECT_EQ(shared->GetMaxChars(), 12u);
    EXPECT_EQ(GuiSysContext().m_activeTextField, shared);
    EXPECT_EQ(other->m_drawn, 1);

    // Without an owner, the focus is none afterwards; MaxLength 0 lends 50 characters.
    EndTextEdit();
    // Now there is no owner to restore, so the place goes back to -1 and the active pointer to
    // null. The limit is not put back and still shows what was lent.
    Render(RenderTextField, 1, 1);
    EXPECT_EQ(GuiSysContext().m_editField.m_type, -1);
    EXPECT_EQ(shared->GetMaxChars(), 50u);
    EXPECT_EQ(GuiSysContext().m_activeTextField, nullptr);
}

// A field's Attr18 keeps its text and caret off the frame's sides; 0 starts them at its edge.
TEST(TextFieldRendererTest, AFieldKeepsItsMarginInsideItsFrame)
{
    for (const int16_t margin : {0, 6})
    {
        SCOPED_TRACE(margin);
        CTextBoxFixture box{10, 1};
        box.Box().m_type = 100;
        box.Box().m_text = "ab";
        box.Box().m_attr18 = margin;
        ASSERT_EQ(BeginFieldEdit(CTextBoxFixture::kMenu, 1, -1, 12), 1);
        const CGuiSysTextField* shared = GuiSysContext().m_sharedField.get();
        // The cursor stands behind both letters. With a margin of 6 that is 100 + 6 + two
        // advances, and with 0 it is 100 + two advances.
        EXPECT_EQ(shared->GetCursorX(), CTextBoxFixture::kLeft + margin + 2 * box.m_advance);
        EndTextEdit();
    }
}

// A recorder only listens: the base menu's background still wipes the menu layer first.
TEST(DrawRecorderTest, RecordingDrawsAsThePlayersScreenDoes)
{
    CTextBoxFixture box{10, 4};
    CDrawRecorder recorder;
    int16_t anyDrawn = 0;
    int16_t animate = 0;
    // The first pass draws what is pending, so that the later pass has only the refreshed menu to
    // show.
    DrawAllMenus(&anyDrawn, &animate);
    const CCoreRect stain{300, 300, 310, 310};
    g_GuiSysGraphicsManager.SetCurrentLayer(g_GuiSysGraphicsManager.GetMenuLayer());
    // The stain lies on the menu layer but belongs to no item, so it can disappear only if the
    // background clears the layer when it is drawn again.
    g_GuiSysGraphicsManager.DrawRectangle(&stain, 0xFF123456);
    CLayer* layer = box.m_drawing.m_screen.GetPipeline()->FindLayer(
        uint32_t(g_GuiSysGraphicsManager.GetMenuLayer()));
    ASSERT_EQ(ReadPixels(layer->GetSurface(), &stain).front(), 0xFF123456u);
    RefreshMenu(1, 0);
    // This result is thrown away. It empties the recorder, so the next Take holds just the redraw.
    recorder.Take();
    DrawAllMenus(&anyDrawn, &animate);
    EXPECT_EQ(ReadPixels(layer->GetSurface(), &stain).front() >> 24, 0u) << "wiped";
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"graphic 0 area 0 at 0,0"}));
}

// A text too wide for its rectangle, and for the two blanks it may run past it, loses its last
// characters and ends in "..": drawn, it is the shorter text.
TEST(DrawItemTextTest, ATextThreeCharactersTooWideLosesThreeAndEndsInTwoDots)
{
    CTextBoxFixture box{10, 4};
    CLayer* layer = box.m_drawing.m_screen.GetPipeline()->FindLayer(
        uint32_t(g_GuiSysGraphicsManager.GetMenuLayer()));
    g_GuiSysGraphicsManager.SetCurrentLayer(g_GuiSysGraphicsManager.GetMenuLayer());
    // The band is wider than the ten-column rectangle, so characters running over its right edge
    // are compared too.
    const CCoreRect band{100, 400, 400, 420};
    const auto drawn = [&](const char* text, int32_t columns)
    {
        // Both images start from an empty band; otherwise the remains of an earlier text would
        // decide the comparison.
        g_GuiSysGraphicsManager.EraseRect(&band);
        const CCoreRect rect{100, 400, 100 + columns * box.m_advance, 420};
        EXPECT_EQ(DrawItemText(1, &rect, text, 0, 0, -1, -1, 0xFFFFFFFF), 1);
        return ReadPixels(layer->GetSurface(), &band);
    };
    // Room for ten characters and two blanks: fifteen are three too many.
    GuiSysForgetCutTexts();
    // Ten columns and two blanks give room for twelve characters. Of fifteen letters ten stay and
    // the two dots fill the rest. The reference text is drawn with thirty columns, where nothing
    // is cut.
    const std::vector<uint32_t> cut = drawn("abcdefghijklmno", 10);
    EXPECT_EQ(GuiSysCutTextCount(), 1) << "the cut is noted";
    EXPECT_EQ(GuiSysCutTexts(), std::vector<std::string>{"abcdefghijklmno"});
    EXPECT_TRUE(cut == drawn("abcdefghij..", 30));
    // This shows that the comparison can fail: a text of the same length with other endings gives
    // another image.
    EXPECT_FALSE(cut == drawn("abcdefghijkl", 30));
    EXPECT_TRUE(drawn("abcdefghijkl", 10) == drawn("abcdefghijkl", 30)) << "twelve fit";
    drawn("abcdefghijklmno", 10);
    // The count rises with each cut drawing, while the list holds different texts, so the same
    // text again gives 2 and 1.
    EXPECT_EQ(GuiSysCutTextCount(), 2);
    EXPECT_EQ(GuiSysCutTexts().size(), 1u) << "each text is kept once";
    GuiSysForgetCutTexts();
    EXPECT_EQ(GuiSysCutTextCount(), 0);
    // An empty text draws nothing and returns 0.
    EXPECT_EQ(DrawItemText(1, &band, "", 0, 0, -1, -1, 0xFFFFFFFF), 0);
}

// A box with room for two lines takes a text too wide for one over both, word by word, the
// two lines together centred in it; only what even the last line cannot hold is cut.
TEST(DrawItemTextTest, ATallBoxTakesALongTextOverItsLines)
{
    CTextBoxFixture box{10, 4};
    CLayer* layer = box.m_drawing.m_screen.GetPipeline()->FindLayer(
        uint32_t(g_GuiSysGraphicsManager.GetMenuLayer()));
    g_GuiSysGraphicsManager.SetCurrentLayer(g_GuiSysGraphicsManager.GetMenuLayer());
    const int32_t height = g_GuiSysGraphicsManager.GetFontHeight(1);
    const CCoreRect band{100, 400, 400, 400 + 4 * height};
    // The box starts one font height below the band's top and ends one above its bottom, so lines
    // placed too high or too low still fall inside the compared pixels.
    const CCoreRect twoLines{100, 400 + height, 100 + 10 * box.m_advance, 400 + 3 * height};
    const auto drawn = [&](const std::vector<std::pair<const char*, CCoreRect>>& texts)
    {
        g_GuiSysGraphicsManager.EraseRect(&band);
        for (const auto& [text, rect] : texts)
            EXPECT_EQ(DrawItemText(1, &rect, text, 0, 0, -1, -1, 0xFFFFFFFF), 1);
        return ReadPixels(layer->GetSurface(), &band);
    };
    // The reference rectangles are one line high and reach to 400, so their texts are neither
    // wrapped nor cut. Stacked, they fill the same height as the box under test.
    const CCoreRect first{twoLines.left, twoLines.top, 400, twoLines.top + height};
    const CCoreRect second{twoLines.left, twoLines.top + height, 400, twoLines.bottom};
    GuiSysForgetCutTexts();
    // "abcdefgh ijk" has twelve characters, the most a line holds with its two extra blanks. The
    // next word does not fit behind it and starts the second line, and the blank between them is
    // not drawn there.
    EXPECT_TRUE(drawn({{"abcdefgh ijk lmnop", twoLines}}) ==
                drawn({{"abcdefgh ijk", first}, {"lmnop", second}}));
    EXPECT_EQ(GuiSysCutTextCount(), 0) << "nothing is cut";
    // A word wider than a line is broken where the line is full, and the text goes on.
    EXPECT_TRUE(drawn({{"abcdefghijklmnopq rs", twoLines}}) ==
                drawn({{"abcdefghijkl", first}, {"mnopq rs", second}}));
    // The first word alone has seventeen letters: twelve fill the first line, and the other five
    // go on in the second together with "rs".
    EXPECT_EQ(GuiSysCutTextCount(), 0) << "nothing is cut";
    // Three lines' worth in two: the second line holds the rest and is cut.
    EXPECT_TRUE(drawn({{"abcdefgh ijk lmnop qrstu vwxyz", twoLines}}) ==
                drawn({{"abcdefgh ijk", first}, {"lmnop qrst..", second}}));
    // After the first line "lmnop qrstu vwxyz" is left, seventeen characters for twelve places.
    // Ten of them stay, "lmnop qrst", followed by the two dots.
    EXPECT_EQ(GuiSysCutTextCount(), 1);
    GuiSysForgetCutTexts();
}

// Tab moves the keyboard into the next field, from no field and from another, and the field
// then takes no more characters than its own MaxLength.
TEST(TextFieldRendererTest, TabGivesEachFieldItsOwnLength)
{
    CTextBoxFixture box{10, 4};
    box.Box().m_type = 100;
    box.Box().m_maxLength = 12;
    SMenuItem* second = box.m_menus.AddItem(2, 100, -1, 1);
    second->m_font = 1;
    second->m_maxLength = 3;
    CMenuInputHarness input;
    // The reference follows the global context, so it shows the new place after each Tab without
    // being fetched again.
    const SGuiSysItemPlace& field = GuiSysContext().m_editField;
    input.Run("key 15 9; frame; keyup 15 9; frame");
    ASSERT_EQ(field.m_itemId, 1) << "from no field, into the first";
    // The shared field is fetched after the first Tab, when a field surely has the keyboard.
    CGuiSysTextField* shared = GuiSysContext().m_sharedField.get();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetMaxChars(), 12u);
    input.Run("key 15 9; frame; keyup 15 9; frame");
    ASSERT_EQ(field.m_itemId, 2) << "from the first field into the second";
    // The shared field still had the first item's 12. If Tab moved only the text, the second field
    // would accept nine characters too many.
    EXPECT_EQ(shared->GetMaxChars(), 3u);
    // The item's own limit must not be overwritten by the one that was in the shared field.
    EXPECT_EQ(second->m_maxLength, 3);
    EndTextEdit();
}

// Hover boxes on a menu of two hover items and a column list line, through the frame.
class HoverTextBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GuiSysContext().m_hoverFont = 1;
        SetHover(50, 0);
        // Pictures 10 and 11 are the frames of the two hover items. Picture 12 is the whole list
        // line, 200 pixels wide, and 13 to 15 divide it into columns of 100, 60 and 40 pixels
        // starting at 300, 400 and 460.
        m_box.m_menus.m_pictures.Add(10, 0, {300, 300, 100, 20});
        m_box.m_menus.m_pictures.Add(11, 0, {300, 340, 100, 20});
        m_box.m_menus.m_pictures.Add(12, 0, {300, 380, 200, 20});
        m_box.m_menus.m_pictures.Add(13, 0, {300, 380, 100, 20});
        m_box.m_menus.m_pictures.Add(14, 0, {400, 380, 60, 20});
        m_box.m_menus.m_pictures.Add(15, 0, {460, 380, 40, 20});
        Item(3, 3, 10, -1)->m_loadedText = "Hello there";
        Item(4, 3, 11, -1)->m_loadedText = "NULL";
        SMenuItem* line = Item(5, 40, -1, 12);
        line->m_state = 1;
        for (int32_t column = 0; column < 3; ++column)
            line->m_overlayGraphic[column] = int16_t(13 + column);
        MenuListRow row;
        // The row is initialised before its fields are filled. Only two of the three second texts
        // are set, and the third stays empty for the column test.
        InitListRow(&row);
        row.m_owner = CTextBoxFixture::kMenu;
        std::strcpy(row.m_rowText, "the row");
        std::strcpy(row.m_cellText2[0], "first column");
        std::strcpy(row.m_cellText2[1], "second column");
        AddListRow(&row);
        // The pointer starts away from the hover items and one frame passes, so the delay counts
        // from the move a test makes.
        Move(0, 0);
        m_input.Frame();
    }
    SMenuItem* Item(int16_t id, int16_t type, int16_t graphic, int16_t graphic2)
    {
        SMenuItem* item = m_box.m_menus.AddItem(id, type, graphic, graphic2);
        item->m_hoverEnabled = 1;
        item->m_font = 1;
        return item;
    }
    void SetHover(int16_t delay, int16_t duration)
    {
        GuiSysContext().m_hoverDelay = delay;
        GuiSysContext().m_hoverDuration = duration;
    }
    void Move(int32_t x, int32_t y)
    {
        m_input.Run("move " + std::to_string(x) + " " + std::to_string(y));
    }
    // Frames until the box shows (at most limit).
    int32_t FramesUntilShown(int32_t limit = 200)
    {
        // Counting starts at 1, so the result is the number of the frame in which the box first
        // shows; -1 means it did not show within the limit.
        for (int32_t frame = 1; frame <= limit; ++frame)
        {
            m_input.Frame();
            if (Hover().m_shown)
                return frame;
        }
        return -1;
    }
    const SGuiSysHoverState& Hover() { return GuiSysContext().m_hover; }

    CTextBoxFixture m_box{10, 4};
    CMenuInputHarness m_input;
};

TEST_F(HoverTextBoxTest, ABoxShowsAfterTheDelayAndStaysUntilThePointerLeaves)
{
    Move(310, 305);
    EXPECT_EQ(FramesUntilShown(), 50);
    EXPECT_EQ(Hover().m_text, "Hello there");
    EXPECT_EQ(Hover().m_rect.left, 310);
    EXPECT_EQ(Hover().m_rect.top, 307) << "2 pixels below the pointer";
    m_input.Run("frames 300");
    EXPECT_TRUE(Hover().m_shown) << "duration 0 keeps it";
    // This move stays inside the first item, which covers 300 to 400 across and 300 to 320 down.
    // The box therefore moves along without a new delay.
    Move(320, 308);
    m_input.Frame();
    EXPECT_EQ(Hover().m_rect.left, 320) << "it follows the pointer";
    Move(700, 10);
    m_input.Frame();
    EXPECT_FALSE(Hover().m_shown);
}

TEST_F(HoverTextBoxTest, APressRemovesTheBoxAndTheDelayStartsAgain)
{
    Move(310, 305);
    ASSERT_EQ(FramesUntilShown(), 50);
    m_input.Run("down L; frame");
    EXPECT_FALSE(Hover().m_shown);
    m_input.Run("up L; frame");
    // The frame run after the button went up already counted as the first of the 50, which leaves
    // 49.
    EXPECT_EQ(FramesUntilShown(), 49);
}

TEST_F(HoverTextBoxTest, ANullTextNeverShows)
{
    // This is the item whose text is the word "NULL", which counts as no text. The 300 frames are
    // six times the delay.
    Move(310, 345);
    EXPECT_EQ(FramesUntilShown(300), -1);
}

TEST_F(HoverTextBoxTest, WithADurationTheBoxComesAndGoes)
{
    SetHover(50, 20);
    Move(310, 305);
    ASSERT_EQ(FramesUntilShown(), 50);
    // The frame in which FramesUntilShown saw the box is already the first shown one, so the count
    // starts at 1.
    int32_t shownFor = 1;
    while (shownFor < 100)
    {
        m_input.Frame();
        if (!Hover().m_shown)
            break;
        ++shownFor;
    }
    EXPECT_EQ(shownFor, 20);
    // The frame that ended the loop was the first hidden one. FramesUntilShown adds 49 more before
    // the box returns, which makes 50 hidden frames.
    EXPECT_EQ(FramesUntilShown(), 50) << "hidden for the delay, then shown again";
}

TEST_F(HoverTextBoxTest, AColumnLineShowsTheSecondTextOfTheColumnUnderThePointer)
{
    Move(310, 385);
    ASSERT_GT(FramesUntilShown(), 0);
    EXPECT_EQ(Hover().m_text, "first column");
    // x 410 lies in the second column and 470 below in the third. The box is already showing, so
    // one frame is enough to change its text and no delay is waited for.
    Move(410, 385);
    m_input.Frame();
    EXPECT_EQ(Hover().m_text, "second column");
    Move(470, 385);
    m_input.Frame();
    EXPECT_EQ(Hover().m_text, "the row") << "an empty second text shows the row's";
}

TEST_F(HoverTextBoxTest, AShownBoxLooksRight)
{
    Move(310, 305);
    ASSERT_EQ(FramesUntilShown(), 50);
    CDrawingPipeline& pipeline = *m_box.m_drawing.m_screen.GetPipeline();
    // The image comes from the back buffer, not from the menu layer as elsewhere, so the pipeline
    // has to put the layers together first. The area is 120 by 30 pixels, the size given to the
    // golden image.
    pipeline.Render();
    const CCoreRect area{300, 300, 420, 330};
    const std::vector<uint32_t> shown = ReadPixels(m_box.m_drawing.m_screen.GetBackBuffer(), &area);
    ExpectGoldenImage("hover-box", 120, 30, shown,
                      m_box.m_drawing.m_screen.GetBackBuffer()->GetActualFormat());
}

} // namespace

namespace
{

// A text box of ten lines, four shown, with its scroll arrows, through the frame.
class TextBoxScrollingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_box.m_menus.m_pictures.Add(20, 0, {300, 200, 20, 20});
        m_box.m_menus.m_pictures.Add(21, 0, {300, 240, 20, 20});
        // Counters longer than a click, so each click scrolls once.
        for (SMenuItem* arrow :
             {m_box.m_menus.AddItem(2, 400, 20), m_box.m_menus.AddItem(3, 405, 21)})
            arrow->m_repeatCount = arrow->m_repeatDelay = arrow->m_repeatRamp = 5;
        m_box.SetText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
        // Speed 0 scrolls by whole lines; a nonzero speed scrolls by that many pixels.
        m_box.Box().m_scrollSpeed = 0;
        m_input.Frame();
    }
    void Click(int32_t x, int32_t y)
    {
        // A frame follows the press and another the release, so both are seen and the next click
        // is a new one.
        m_input.Run("move " + std::to_string(x) + " " + std::to_string(y) +
                    "; down L; frame; up L; frame");
    }

    CTextBoxFixture m_box{10, 4};
    CMenuInputHarness m_input;
};

TEST_F(TextBoxScrollingTest, TheArrowsMoveTheFirstLineWithinTheText)
{
    EXPECT_EQ(m_box.Box().m_lineCount, 5) << "drawn by the frame";
    Click(305, 245);
    EXPECT_EQ(m_box.Box().m_firstLine, 2);
    Click(305, 205);
    Click(305, 205);
    EXPECT_EQ(m_box.Box().m_firstLine, 1) << "not above the first line";
    m_box.Box().m_scrollSpeed = 5;
    Click(305, 245);
    // With pixel scrolling a click moves the offset by the speed, 5, and leaves the first line
    // alone.
    EXPECT_EQ(m_box.Box().m_firstLine, 1);
    EXPECT_EQ(m_box.Box().m_scrollPixels, 5) << "pixel scrolling";
}

TEST_F(TextBoxScrollingTest, ABlinkingBoxScrollsByItselfAndWraps)
{
    SMenuItem& box = m_box.Box();
    box.m_blink = 1;
    box.m_scrollDelay = 3;
    // With a delay of 3, nine frames give three steps, which move the first line from 1 to 4.
    m_input.Run("frames 9");
    EXPECT_EQ(box.m_firstLine, 4);
    box.m_scrollLock = 1;
    m_input.Run("frames 9");
    EXPECT_EQ(box.m_firstLine, 4) << "locked";
    box.m_scrollLock = 0;
    m_input.Run("frames 60");
    // Sixty frames are time for twenty steps. Without wrapping, the first line would go from 4 to
    // 24, far beyond the text.
    EXPECT_LE(box.m_firstLine, box.m_lineCount) << "wrapped to the first line on the way";
}

} // namespace
