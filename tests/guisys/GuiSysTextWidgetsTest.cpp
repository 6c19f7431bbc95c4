/*
 * Checks the text measures, the editable field with its caret, and the text hotspots, against a
 * font whose pattern characters advance 8 pixels, so that expected positions are sums of eights.
 * The tests share one field and the buffer it edits in place. Keys go through a static handler
 * that acts on the active field, so a test must make its field active first and release it before
 * the field is destroyed. Drawing goes to a layer of the headless screen; the last test renders
 * that screen and compares it with a golden image.
 */
#include "guisys/GuiSysTextField.h"
#include "guisys/GuiSysTextHotspot.h"

#include "guisys/GameFont.h"
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysFontMeasure.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysTextEditState.h"

#include "core/DrawingPipeline.h"
#include "tests/guisys/GoldenImage.h"
#include "tests/guisys/GuiSysTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Every character of the pattern font advances 8; line height 12.
class GuiSysTextWidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The steps depend on each other: the font comes out of the archive, and the layers are
        // made from the screen and the archive. A missing font stops the set-up here.
        m_archive = m_fixture.MakeArchive("Pattern", PatternFont(8), kPatternFirst, kPatternLast);
        m_font = m_archive->GetNextFont(nullptr);
        ASSERT_NE(m_font, nullptr);
        m_layer = m_manager.CreateLayers(&m_fixture.m_screen, m_archive, 0, 0, 200, 120, 4);
    }
    // Runs before the fixture's members are destroyed, so the layers go while the screen they were
    // made for still exists.
    void TearDown() override { m_manager.DestroyLayers(); }

    // A field of 40 x 20 pixels (five characters) at (10, 10).
    void InitField(const char* text, uint32_t alignment, uint32_t maxChars = 20,
                   int32_t widthLimit = 0, GuiSysFullCallback full = nullptr)
    {
        // strcpy has no bound, so a text must fit in the buffer's 300 bytes with its terminator.
        std::strcpy(m_buffer, text);
        const CCoreRect rect{10, 10, 50, 30};
        m_field.Init(m_buffer, &rect, maxChars, alignment, IsPrintableChar, m_font, nullptr, 0, 0,
                     0xFF203040, 0, 0xFFFFFF, widthLimit, full);
    }
    CCoreSurface* LayerSurface(int32_t id)
    {
        return m_fixture.m_screen.GetPipeline()->FindLayer(uint32_t(id))->GetSurface();
    }

    // Declared first and so destroyed last: the manager and the field, which work with its screen
    // and font, go before it.
    CGuiSysDrawingFixture m_fixture;
    CGuiSysGraphicsManager m_manager;
    CGameFontArchive* m_archive = nullptr;
    CGameFont* m_font = nullptr;
    int32_t m_layer = -1;
    char m_buffer[300] = {};
    CGuiSysTextField m_field;
};

TEST(IsPrintableChar, AcceptsTheAsciiPrintablesOnly)
{
    // The counter is wider than a byte because a uint8_t would wrap from 255 to 0 and the loop
    // would never end.
    for (uint32_t c = 0; c < 256; ++c)
        EXPECT_EQ(IsPrintableChar(uint8_t(c)), c >= 32 && c <= 126 ? 1u : 0u) << c;
}

TEST_F(GuiSysTextWidgetsTest, MeasuresFollowTheFontsAdvances)
{
    EXPECT_EQ(FontGetCharWidth(m_font, 'a'), 8);
    EXPECT_EQ(FontGetCharWidth(m_font, 200), 0) << "outside the font";
    EXPECT_EQ(FontGetTextWidth(m_font, "abcdef", 4), 32);
    // The count is an upper limit: the measure stops at the terminator after two characters, 2 * 8
    // = 16.
    EXPECT_EQ(FontGetTextWidth(m_font, "ab", 4), 16);
    EXPECT_EQ(FontGetTextWidth(nullptr, "ab", 4), 0);
    int32_t values[5] = {-1, -1, -1, -1, -1};
    // The glyph is named by its place in the font, not by its character code, hence the
    // subtraction. An index past the font's end, as 5000 below, sets the first value to 0.
    FontGetGlyphRect(m_font, values, 'a' - kPatternFirst);
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(values[1], 7);
    EXPECT_EQ(values[3], 9);
    EXPECT_EQ(values[4], 8);
    FontGetGlyphRect(m_font, values, 5000);
    EXPECT_EQ(values[0], 0);
}

TEST_F(GuiSysTextWidgetsTest, FieldAlignsAndScrollsToKeepTheCursorInView)
{
    // The field is 40 wide and starts at x = 10. "ab" takes 16 and leaves 24: centring shifts it
    // by 12 and right alignment by 24. The cursor is at 10 + offset + 8 * (cursor - first
    // visible), so centred "ab" gives 10 + 12 + 16 = 38. Ten characters scroll to number 6, and
    // the four left take 32: the cursor is at 42, or at 46 when centring adds half of the
    // remaining 8.
    const struct
    {
        const char* text;
        uint32_t alignment;
        int32_t alignOffset;
        uint32_t firstVisible;
        int32_t cursorX;
    } cases[] = {
        {"ab", GUISYS_ALIGN_LEFT, 0, 0, 26},
        {"ab", GUISYS_ALIGN_CENTRE, 12, 0, 38},
        {"ab", GUISYS_ALIGN_RIGHT, 24, 0, 50},
        {"abcde", GUISYS_ALIGN_RIGHT, 0, 0, 50}, // exactly fits
        // Overflowing: scrolled so the cursor at the end shows; right-aligned from the left.
        {"abcdefghij", GUISYS_ALIGN_RIGHT, 0, 6, 42},
        {"abcdefghij", GUISYS_ALIGN_LEFT, 0, 6, 42},
        {"abcdefghij", GUISYS_ALIGN_CENTRE, 4, 6, 46},
    };
    for (const auto& c : cases)
    {
        InitField(c.text, c.alignment);
        EXPECT_EQ(m_field.GetCursor(), std::strlen(c.text)) << c.text;
        EXPECT_EQ(m_field.GetAlignOffset(), c.alignOffset) << c.text << " " << c.alignment;
        EXPECT_EQ(m_field.GetFirstVisible(), c.firstVisible) << c.text << " " << c.alignment;
        EXPECT_EQ(m_field.GetCursorX(), c.cursorX) << c.text << " " << c.alignment;
    }
}

TEST_F(GuiSysTextWidgetsTest, FieldKeysMoveEditAndRefuse)
{
    // A limit of 200 is asked for and 128 is what the field takes.
    InitField("abcdefghij", GUISYS_ALIGN_LEFT, 200);
    EXPECT_EQ(m_field.GetMaxChars(), 128u);
    CGuiSysTextField::OnKey('x', 0);
    EXPECT_STREQ(m_buffer, "abcdefghij") << "no field is active";
    SetActiveTextField(&m_field);

    CGuiSysTextField::OnKey(0, 38); // Up
    EXPECT_EQ(m_field.GetCursor(), 0u);
    EXPECT_EQ(m_field.GetFirstVisible(), 0u);
    EXPECT_EQ(m_field.GetCursorX(), 10);
    // Backspace arrives both as a character and as a key code, both 8. The code deletes; the
    // character must not be inserted as text.
    CGuiSysTextField::OnKey(8, 8); // Backspace at the start
    EXPECT_STREQ(m_buffer, "abcdefghij");
    CGuiSysTextField::OnKey(0, 40); // Down
    EXPECT_EQ(m_field.GetCursor(), 10u);
    EXPECT_LE(m_field.GetCursorX(), 50) << "the cursor stays inside the field";
    CGuiSysTextField::OnKey(0, 46); // Delete at the end
    EXPECT_STREQ(m_buffer, "abcdefghij");
    CGuiSysTextField::OnKey(8, 8);
    EXPECT_STREQ(m_buffer, "abcdefghi") << "the filter refuses the Backspace character";
    // The cursor is at 9 after the Backspace, so two steps left put it at 7, before 'h'. Delete
    // removes the 'h' without moving the cursor, and 'Z' then goes in at 7 and leaves the cursor
    // at 8.
    CGuiSysTextField::OnKey(0, 37); // Left
    CGuiSysTextField::OnKey(0, 37);
    CGuiSysTextField::OnKey(0, 46);
    EXPECT_STREQ(m_buffer, "abcdefgi");
    CGuiSysTextField::OnKey('Z', 0);
    EXPECT_STREQ(m_buffer, "abcdefgZi");
    EXPECT_EQ(m_field.GetCursor(), 8u);
    CGuiSysTextField::OnKey(200, 0);
    EXPECT_STREQ(m_buffer, "abcdefgZi") << "refused by the filter";
    // The active field outlives the test as global state, so it is released before the fixture
    // destroys the field.
    SetActiveTextField(nullptr);
}

// The callback takes no argument, so its count lives outside the tests and must be zeroed by a
// test before use.
int s_fullCalls = 0;
void CountFull()
{
    ++s_fullCalls;
}

TEST_F(GuiSysTextWidgetsTest, FieldRefusesPastItsLimitsWithTheCallback)
{
    s_fullCalls = 0;
    // With a limit of four characters 'd' is still accepted as the fourth; 'e' is refused and
    // calls back once.
    InitField("abc", GUISYS_ALIGN_LEFT, 4, 0, CountFull);
    m_field.InsertChar('d');
    m_field.InsertChar('e');
    EXPECT_STREQ(m_buffer, "abcd");
    EXPECT_EQ(s_fullCalls, 1);
    InitField("ab", GUISYS_ALIGN_LEFT, 20, 20, CountFull);
    m_field.InsertChar('c'); // 16 + 8 > 20 pixels
    EXPECT_STREQ(m_buffer, "ab");
    // The count runs on from the first half: one refusal by length and one by width.
    EXPECT_EQ(s_fullCalls, 2);
}

TEST_F(GuiSysTextWidgetsTest, ClicksPlaceTheCursor)
{
    // The characters start at 10, 18 and 26, and a click puts the cursor before the character it
    // hits, so x = 26 already belongs to 'c' and gives 2. The order of the rows matters: a click
    // outside expects the 3 that the row before it left.
    InitField("abc", GUISYS_ALIGN_LEFT);
    const struct
    {
        SGuiSysPoint point;
        uint32_t result;
        uint32_t cursor;
    } clicks[] = {
        {{19, 15}, 1, 1},                   // inside 'b' [18, 26)
        {{10, 15}, 1, 0}, {{45, 15}, 1, 3}, // right of every character: the end
        {{5, 15}, 0, 3},                    // outside: the cursor stays
        {{20, 31}, 0, 3}, {{26, 20}, 1, 2},
    };
    for (const auto& click : clicks)
    {
        EXPECT_EQ(m_field.PlaceCursorAt(&click.point), click.result)
            << click.point.x << "," << click.point.y;
        EXPECT_EQ(m_field.GetCursor(), click.cursor) << click.point.x << "," << click.point.y;
    }
}

// The caret shows at the first call and turns every caret period of menu ticks, frames without
// a tick not counting: turned every frame it flickers and a player sees none.
TEST_F(GuiSysTextWidgetsTest, TheCaretShowsAtOnceAndBlinksInTheDefaultBlue)
{
    // With UINT32_MAX the caret is drawn in the default colour, which the pixel check below reads
    // as 0xFF2900DF.
    SetCaretColor(UINT32_MAX);
    InitField("ab", GUISYS_ALIGN_LEFT);
    SetActiveTextField(&m_field);
    EXPECT_FALSE(GuiSysContext().m_caretShown);
    CCoreSurface* surface = LayerSurface(m_layer);
    const auto blink = [&](bool tick)
    {
        // The gate works in reverse: 0 lets the tick through and 1 holds it back.
        GuiSysContext().m_frame.m_tickGate = tick ? 0 : 1;
        m_manager.BlinkTextCaret();
        // The caret stands at the cursor, x = 10 + 2 * 8 = 26, and y = 15 is inside the field.
        // Comparing the pixel with the flag catches a flag that turns without the surface being
        // redrawn, and the reverse.
        EXPECT_EQ(ReadSurfacePixel(*surface, 26, 15) == 0xFF2900DF, GuiSysContext().m_caretShown);
        return GuiSysContext().m_caretShown;
    };
    EXPECT_TRUE(blink(false)) << "the first call shows the caret";
    for (int32_t frame = 0; frame < 3 * GUISYS_CARET_PERIOD; ++frame)
        EXPECT_TRUE(blink(false)) << "frames without a tick: " << frame;
    // One tick fewer than the period leaves the caret as it was; the call after the loop passes
    // the tick that turns it.
    for (int32_t tick = 1; tick < GUISYS_CARET_PERIOD; ++tick)
        EXPECT_TRUE(blink(true)) << "tick " << tick;
    EXPECT_FALSE(blink(true)) << "a caret period later it is hidden";
    for (int32_t tick = 1; tick < GUISYS_CARET_PERIOD; ++tick)
        EXPECT_FALSE(blink(true)) << "tick " << tick;
    EXPECT_TRUE(blink(true)) << "and shown again";
    SetActiveTextField(nullptr);
    m_manager.BlinkTextCaret();
    // The caret was showing after the last tick, so the flag must have been cleared since the
    // field was released.
    EXPECT_FALSE(GuiSysContext().m_caretShown) << "nothing happens without an active field";
}

TEST_F(GuiSysTextWidgetsTest, HotspotsCountLinesSwapColoursAndWarnOncePerText)
{
    CMessageRecorder boxes;
    CGuiSysTextHotspot hotspot;
    const CCoreRect rect{20, 40, 120, 90}; // 50 high: four lines of 12
    // The lines come from the line breaks, and 50 / 12 gives four whole lines a page. The colour's
    // red and blue bytes change places, so 0x112233 is kept as 0x332211.
    EXPECT_EQ(hotspot.Init("one\ntwo\nthree", &rect, 1, 0, GUISYS_ALIGN_LEFT, m_font, 0x112233),
              3u);
    EXPECT_EQ(hotspot.GetLineCount(), 3u);
    EXPECT_EQ(hotspot.GetLinesPerPage(), 4u);
    EXPECT_EQ(hotspot.GetColour(), 0x332211u);
    EXPECT_EQ(hotspot.SetText(""), 0u);
    EXPECT_EQ(hotspot.Init("a\nb\nc\nd\ne\nf", &rect, 0, 0, GUISYS_ALIGN_LEFT, m_font, 0), 6u)
        << "zero columns count as one";
    // Six lines on a page of four leave two beyond it.
    EXPECT_EQ(hotspot.GetLinesBeyondPage(), 2u);
    EXPECT_TRUE(boxes.m_messages.empty());

    const CCoreRect low{20, 40, 120, 50}; // 10 high
    // The hotspot is set up afresh in each pass, so the single warning shows that what was already
    // reported is remembered outside it. The different text further down warns again.
    for (int frame = 0; frame < 3; ++frame)
    {
        hotspot.Init("Low", &low, 1, 0, GUISYS_ALIGN_RIGHT, m_font, 0xFFFFFF);
        m_manager.DrawTextHotspot(&hotspot, 0);
    }
    ASSERT_EQ(boxes.m_messages.size(), 1u) << "once a run";
    EXPECT_EQ(boxes.m_messages[0], ": Warning bad hotspot Text= Low, font=12 hotspot =10");
    // Right alignment puts the text's end at the rectangle's right edge: three characters take 24,
    // so it starts at 96, where the pixel below is read.
    EXPECT_EQ(GetLastTextX(), 120 - 24);
    EXPECT_EQ(GetLastTextY(), 40);
    EXPECT_EQ(ReadSurfacePixel(*LayerSurface(m_layer), 96, 40), 0xFFFFFFFF) << "drawn anyway";

    const std::string huge(5000, 'x');
    hotspot.Init(huge.c_str(), &low, 1, 0, GUISYS_ALIGN_LEFT, m_font, 0);
    ASSERT_EQ(boxes.m_messages.size(), 2u);
    EXPECT_LT(boxes.m_messages[1].size(), 400u) << "the text is quoted in part";
}

TEST_F(GuiSysTextWidgetsTest, WidgetsDrawAsTheGoldenShows)
{
    const struct
    {
        const char* text;
        uint32_t alignment;
        uint32_t colour; // as a menu file gives it: 0x00BBGGRR
    } lines[] = {
        {"Left", GUISYS_ALIGN_LEFT, 0x0000FF},
        {"Centre", GUISYS_ALIGN_CENTRE, 0x00FF00},
        {"Right", GUISYS_ALIGN_RIGHT, 0xFF0000},
    };
    // Rectangles 14 high in steps of 16 leave a gap of two rows between the lines.
    int32_t top = 4;
    for (const auto& line : lines)
    {
        const CCoreRect rect{10, top, 190, top + 14};
        CGuiSysTextHotspot hotspot;
        hotspot.Init(line.text, &rect, 1, 0, line.alignment, m_font, line.colour);
        m_manager.DrawTextHotspot(&hotspot, 0);
        top += 16;
    }
    std::strcpy(m_buffer, "Edit me");
    const CCoreRect fieldRect{10, 60, 110, 80};
    m_field.Init(m_buffer, &fieldRect, 20, GUISYS_ALIGN_LEFT, IsPrintableChar, m_font, nullptr, 0,
                 0, 0xFF203040, 0, 0xFFEEAA);
    m_manager.DrawTextField(&m_field, true, 0);
    CCoreRect box{120, 60, 0, 0};
    m_manager.DrawTextBox(&box, 1, "Box", 4, 0xFFFFFFFF, 0xFF000000);

    CDrawingPipeline& pipeline = *m_fixture.m_screen.GetPipeline();
    // The widgets draw into the layer; the back buffer shows them once the pipeline has rendered,
    // so this must come before the pixels are read.
    pipeline.Render();
    // Must have the same size as the golden image named below, 200 x 100, which leaves out the
    // layer's last 20 rows.
    const CCoreRect area{0, 0, 200, 100};
    const std::vector<uint32_t> shown = ReadPixels(m_fixture.m_screen.GetBackBuffer(), &area);
    ExpectGoldenImage("text-widgets", 200, 100, shown,
                      m_fixture.m_screen.GetBackBuffer()->GetActualFormat());
}

} // namespace
