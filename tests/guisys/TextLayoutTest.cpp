/*
 * Checks how text is split into lines and where a text box puts them. The first group drives the
 * line breaker alone: Break hands it bytes, a width in pixels and the code rules, and gathers its
 * lines until the end step. The second group calls LayoutText through three helpers, which draw a
 * text, find the character at a point or find the caret for an index, on a box of ten columns and
 * four rows. Character indexes count from 0 and lines from 1. The last group sets the frame's own
 * size and checks how the margin moves the text.
 */
#include "guisys/GuiSysLineBreaker.h"
#include "guisys/GuiSysTextBoxScrolling.h"
#include "guisys/GuiSysTextLayout.h"

#include "tests/guisys/FontTestSupport.h"
#include "tests/guisys/TextBoxTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Pixels per ordinary character. The break cases give widths in columns of this size, so 4 columns
// are 32 pixels of room.
constexpr int32_t kAdvance = 8;

struct SBreakCase
{
    const char* name;
    std::string text;
    int32_t columns;
    bool codes;
    // How many digits after ^T belong to the code. With 4, all of ^T1234 takes no room; with 3,
    // the digit 4 is already text and fills a column.
    int32_t timeDigits;
    std::vector<std::string> lines; // "<empty>" for an empty line
};

// The pattern font with a U five characters wide, so that every markup code is measured by
// its own letter.
std::unique_ptr<CGameFont> WideUFont()
{
    STestFont font = PatternFont(kAdvance);
    // U becomes 8 + 32 = 40 pixels wide. In "ab^U123cd" the visible letters need exactly the 32
    // pixels given, so charging 40 for the U and giving back only an ordinary 8 would split the
    // line.
    font.glyphs[size_t('U' - kPatternFirst)].m_advanceWidth += 4 * kAdvance;
    return MakeFont(font, kPatternFirst, kPatternLast);
}

std::vector<std::string> Break(const std::string& text, int32_t room, bool codes,
                               int32_t timeDigits, int32_t mostChars = GUISYS_MOST_LAYOUT_CHARS)
{
    // Built once and kept until the program ends, because the rules below take only a plain
    // pointer to it.
    static const std::unique_ptr<CGameFont> font = WideUFont();
    // The tables count in columns, which holds only while an ordinary letter is 8 pixels wide and
    // U is 40.
    EXPECT_EQ(font->GetCharAdvance('A'), kAdvance);
    EXPECT_EQ(font->GetCharAdvance('U'), 5 * kAdvance);
    SGuiSysBreakRules rules;
    rules.m_font = font.get();
    rules.m_room = room;
    rules.m_controlCodes = codes;
    rules.m_timeDigits = timeDigits;
    rules.m_mostChars = mostChars;
    // Exactly the text's bytes, with no terminator to lean on: a look-ahead past the end shows.
    std::vector<char> bytes(text.begin(), text.end());
    auto breaker = std::make_unique<CGuiSysLineBreaker>(bytes.data(), int32_t(bytes.size()), rules);
    std::vector<std::string> lines;
    // Only the end step leaves this loop, so a breaker that stopped moving forward would hang here
    // instead of failing a check.
    for (;;)
    {
        const CGuiSysLineBreaker::EStep step = breaker->Next();
        if (step == CGuiSysLineBreaker::END)
            return lines;
        // An empty line is reported as a step of its own. Spelling it out keeps it apart from an
        // ordinary step that wrongly returned no text.
        lines.push_back(step == CGuiSysLineBreaker::EMPTY_LINE ? "<empty>" : breaker->Line());
    }
}

TEST(TextLayoutBreakTest, LinesBreakAsTheMarkupAndTheWidthSay)
{
    // Most cases fill the width exactly, so one column charged wrongly changes the result. "hello
    // world" needs 11 columns of 10, so the line ends at the space, which belongs to neither line.
    // In "^^xcd" the two carets fill one column and x the other. In "^^Bcd" all of c and d still
    // fit in two columns, so the first caret takes no room there either. A line feed and a
    // carriage return each end a line, which is why "\n\r" leaves an empty one between them.
    const SBreakCase cases[] = {
        {"a colour code inside a word takes no room", "ab^C123cd", 4, true, 4, {"ab^C123cd"}},
        {"an underline code too, measured with its wide U", "ab^U123cd", 4, true, 4, {"ab^U123cd"}},
        {"a bold code", "a^Bbcd", 4, true, 4, {"a^Bbcd"}},
        {"^^ takes the room of one caret", "^^xcd", 2, true, 4, {"^^x", "cd"}},
        {"^^B: the second caret and B are a code", "^^Bcd", 2, true, 4, {"^^Bcd"}},
        {"a caret before another letter is a character", "^xabc", 3, true, 4, {"^xa", "bc"}},
        {"the box's time code has four digits", "^T1234x", 1, true, 4, {"^T1234x"}},
        {"the rows' time code has three", "^T1234x", 1, true, 3, {"^T1234", "x"}},
        {"a word wider than the box is cut",
         "abcdefghijklmnopqrstuvwxy",
         10,
         true,
         4,
         {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"lines break at the last space that fits",
         "hello world again",
         10,
         true,
         4,
         {"hello", "world", "again"}},
        {"a space that does not fit is dropped, and the next one skipped",
         "abcdefghij  klm",
         10,
         true,
         4,
         {"abcdefghij", "klm"}},
        {"line breaks, and an empty line counted",
         "ab\n\rcd",
         10,
         true,
         4,
         {"ab", "<empty>", "cd"}},
        {"backslash codes", "ab\\ncd\\rx\\ty", 10, true, 4, {"ab", "cd", "x y"}},
        {"a tab is one space", "a\tb", 10, true, 4, {"a b"}},
        {"a backslash before a letter is dropped", "\\xyz", 10, true, 4, {"xyz"}},
        {"a second backslash starts a code of its own", "a\\\\b", 10, true, 4, {"ab"}},
        {"without codes a backslash and n are two characters",
         "ab\\ncd",
         10,
         false,
         4,
         {"ab\\ncd"}},
        {"without codes a line feed is skipped", "ab\ncd", 10, false, 4, {"abcd"}},
        {"without codes markup is ordinary", "ab^C123cd", 4, false, 4, {"ab^C", "123c", "d"}},
        {"a trailing backslash ends with the text", "ab\\", 10, true, 4, {"ab"}},
        {"a code cut short by the end", "ab^C1", 10, true, 4, {"ab^C1"}},
        {"a time code cut short by the end", "x^T", 10, true, 4, {"x^T"}},
        {"a lone caret at the end", "ab^", 10, true, 4, {"ab^"}},
    };
    for (const SBreakCase& c : cases)
        EXPECT_EQ(Break(c.text, c.columns * kAdvance, c.codes, c.timeDigits), c.lines) << c.name;
}

TEST(TextLayoutBreakTest, RowsBreakAt255CharactersAndEveryLineMoves)
{
    // 300 letters need 2400 pixels of the 100000 given, so only the limit of 255 characters can
    // split them, into 255 and 45.
    const std::vector<std::string> rows = Break(std::string(300, 'a'), 100000, true, 3, 255);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size(), 255u);
    EXPECT_EQ(rows[1].size(), 45u);
    // A box narrower than one character still gives one character a line.
    EXPECT_EQ(Break("abc", 3, true, 4), (std::vector<std::string>{"a", "b", "c"}));
}

// LayoutText serves three purposes, chosen by its arguments. The seventh argument is 1 to draw. A
// point other than -1, -1 asks which character lies there and writes it through the sixth
// argument. With -1, -1 that same argument is read as an index, and the last two receive the
// caret's place.
class TextLayoutTest : public ::testing::Test
{
protected:
    // Returns the number of lines laid out, which includes the line that no longer fitted, if
    // there was one.
    int32_t Draw(const std::string& text)
    {
        m_box.SetText(text);
        return LayoutText(1, 0, text.c_str(), -1, -1, nullptr, 1, nullptr, nullptr);
    }
    // The position is written by the call; GUISYS_NO_POSITION means that the point met no text.
    uint16_t Hit(const std::string& text, int32_t x, int32_t y)
    {
        uint16_t position = 0;
        LayoutText(1, 0, text.c_str(), int16_t(x), int16_t(y), &position, 0, nullptr, nullptr);
        return position;
    }
    // The line comes from the return value and counts from 1, while x and y are pixels on the same
    // scale as Left and Top.
    struct SCaret
    {
        int32_t line;
        int32_t x;
        int32_t y;
    };
    SCaret Caret(const std::string& text, uint16_t index)
    {
        uint16_t x = 0;
        uint16_t y = 0;
        const int32_t line = LayoutText(1, 0, text.c_str(), -1, -1, &index, 0, &x, &y);
        return {line, x, y};
    }
    // Left and Top turn a column and a row, both counted from 0, into the pixel where that cell
    // begins.
    int32_t Left(int32_t columns) const { return CTextBoxFixture::kLeft + columns * Advance(); }
    int32_t Top(int32_t rows) const { return CTextBoxFixture::kTop + rows * m_box.m_lineHeight; }
    int32_t Advance() const { return m_box.m_advance; }

    CTextBoxFixture m_box{10, 4};
};

TEST_F(TextLayoutTest, TextsOfMoreThan30000CharactersAndOtherRefusalsDrawNothing)
{
    // At ten letters a line this text would make 3000 lines, yet drawing ends at the fifth, the
    // first below the four rows.
    EXPECT_EQ(Draw(std::string(30000, 'a')), 5) << "laid out: stops at the fifth line";
    EXPECT_TRUE(m_box.LineHasInk(0));
    EXPECT_EQ(m_box.Box().m_textRect.left, CTextBoxFixture::kLeft) << "measured and kept";

    // A second box starts without ink, so the refused calls can be seen to leave it blank; the
    // first one has been drawn on already.
    CTextBoxFixture fresh{10, 4};
    const std::string tooLong(30001, 'a');
    EXPECT_EQ(LayoutText(1, 0, tooLong.c_str(), -1, -1, nullptr, 1, nullptr, nullptr), 0);
    EXPECT_FALSE(fresh.LineHasInk(0));
    EXPECT_EQ(LayoutText(1, 0, "", -1, -1, nullptr, 1, nullptr, nullptr), 0);
    EXPECT_EQ(LayoutText(1, 0, nullptr, -1, -1, nullptr, 1, nullptr, nullptr), 0);
    EXPECT_EQ(LayoutText(1, 5, "abc", -1, -1, nullptr, 1, nullptr, nullptr), 0) << "no item";
    // From here the item exists but has no font to measure with, and the call is refused like the
    // others.
    fresh.Box().m_font = 0;
    EXPECT_EQ(LayoutText(1, 0, "abc", -1, -1, nullptr, 1, nullptr, nullptr), 0) << "no font";
    EXPECT_FALSE(fresh.LineHasInk(0));
}

TEST_F(TextLayoutTest, DrawingStopsAtTheFirstLineThatDoesNotFit)
{
    const std::string tenLines = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10";
    // Four lines fit, and the fifth is counted before drawing stops. The count is therefore one
    // more than the page whenever text is left over.
    EXPECT_EQ(Draw(tenLines), 5);
    EXPECT_EQ(m_box.Box().m_lineCount, 5);
    EXPECT_EQ(m_box.Box().m_pageLines, 4);
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_TRUE(m_box.LineHasInk(row)) << row;
    EXPECT_FALSE(m_box.LineHasInk(4));
    // Not drawing, the whole text is counted.
    uint16_t position = 0;
    EXPECT_EQ(LayoutText(1, 0, tenLines.c_str(), 0, 0, &position, 0, nullptr, nullptr), 10);
}

TEST_F(TextLayoutTest, LinesAboveFirstLineAreLaidOutButTakeNoRoom)
{
    const std::string tenLines = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10";
    m_box.Box().m_firstLine = 3;
    EXPECT_EQ(Draw(tenLines), 7) << "lines 3 to 6 shown";
    // Each digit and its line feed take two characters, so index 4 is the "3" and index 6 the "4".
    const SCaret third = Caret(tenLines, 4);
    EXPECT_EQ(third.line, 3);
    EXPECT_EQ(third.y, Top(0)) << "the third line stands at the top";
    EXPECT_EQ(Caret(tenLines, 6).y, Top(1));

    // Scrolling down from the last line counted shows the first again; up stops at 1.
    m_box.Box().m_firstLine = 7;
    // A first argument of 0 scrolls down and 1 scrolls up, here by one line. The steps below go
    // from 7 to 1, stay at 1, then go from 1 to 2.
    ScrollTextBox(0, 1, 0);
    EXPECT_EQ(m_box.Box().m_firstLine, 1);
    ScrollTextBox(1, 1, 0);
    EXPECT_EQ(m_box.Box().m_firstLine, 1);
    ScrollTextBox(0, 1, 0);
    EXPECT_EQ(m_box.Box().m_firstLine, 2);
}

TEST_F(TextLayoutTest, HitsFindTheCharacterBeforeThePointAndLineEnds)
{
    const std::string text = "hello world again";
    const int32_t midLine = m_box.m_lineHeight / 2;
    // "hello" is characters 0 to 4, and the space dropped at the break is 5. A point past the end
    // of the line gives that space, and on the second line likewise 11.
    EXPECT_EQ(Hit(text, Left(9), Top(0) + midLine), 5) << "right of the first line: its end";
    EXPECT_EQ(Hit(text, Left(9), Top(1) + midLine), 11) << "right of the second line";
    // One pixel into the third column is the "r", character 8, so the position lies between "o"
    // and "r".
    EXPECT_EQ(Hit(text, Left(2) + 1, Top(1) + midLine), 8) << "inside: after 'o' of world";
    EXPECT_EQ(Hit(text, Left(2) + 1, Top(5)), GUISYS_NO_POSITION) << "below the last line";
    EXPECT_EQ(Hit(text, CTextBoxFixture::kLeft - 5, Top(0) + 2), GUISYS_NO_POSITION);
    // An empty line is hit through its line break.
    EXPECT_EQ(Hit("ab\r\rcd", Left(3), Top(1) + midLine), 3);
}

TEST_F(TextLayoutTest, CaretPositionsFollowTheLaidOutLines)
{
    const std::string text = "hello world again";
    const SCaret cases[] = {{1, Left(0), Top(0)},
                            {1, Left(5), Top(0)},
                            {2, Left(0), Top(1)},
                            {2, Left(3), Top(1)},
                            {3, Left(5), Top(2)}};
    const uint16_t indexes[] = {0, 5, 6, 9, 17};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const SCaret caret = Caret(text, indexes[i]);
        EXPECT_EQ(caret.line, cases[i].line) << indexes[i];
        EXPECT_EQ(caret.x, cases[i].x) << indexes[i];
        EXPECT_EQ(caret.y, cases[i].y) << indexes[i];
    }
    const SCaret afterBreak = Caret("ab\r", 3);
    EXPECT_EQ(afterBreak.line, 2);
    EXPECT_EQ(afterBreak.x, Left(0));
    EXPECT_EQ(afterBreak.y, Top(1));
    const SCaret onEmpty = Caret("ab\r\rcd", 3);
    EXPECT_EQ(onEmpty.line, 2);
    EXPECT_EQ(onEmpty.y, Top(1));
    EXPECT_EQ(Caret("ab\r\rcd", 5).line, 3);
}

TEST_F(TextLayoutTest, WithoutControlCodesLineBreaksAreNotLines)
{
    // With codes off, neither a real line feed nor a backslash and n starts a line. Switched on,
    // the same backslash text gives two.
    m_box.Box().m_controlCodes = 0;
    EXPECT_EQ(Draw("ab\ncd"), 1);
    EXPECT_EQ(Draw("ab\\ncd"), 1);
    m_box.Box().m_controlCodes = 1;
    EXPECT_EQ(Draw("ab\\ncd"), 2);
}

} // namespace

// A box's Attr18 keeps its lines inside the frame: off the sides, off the top by what the whole
// lines leave over (at most the margin), and a box of one line centred. 0 is the whole frame.
TEST(TextLayoutMarginTest, LinesKeepTheBoxsMarginInsideItsFrame)
{
    // extraHeight is what the frame has beyond its whole rows, in pixels; left and top are the
    // distances expected from the frame's corner.
    struct SCase
    {
        const char* name;
        int16_t margin;
        int32_t rows, extraHeight;
        bool keptToOneLine; // by a width limit, without line breaks
        int32_t left, top;
    };
    // The top distance is the smaller of margin and spare height: 6 of 10 spare gives 6, but of 4
    // spare only 4. A single line is centred instead, 10 / 2 = 5.
    const SCase cases[] = {
        {"no margin", 0, 3, 10, false, 0, 0},
        {"sides and top", 6, 3, 10, false, 6, 6},
        {"only the room left over", 6, 3, 4, false, 6, 4},
        {"one line centred", 6, 1, 10, false, 6, 5},
        {"no margin, kept to one line", 0, 2, 0, true, 0, 0},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        CTextBoxFixture box{10, test.rows};
        // The fixture takes only whole rows, so the frame's rectangle is given here with the extra
        // height added.
        box.m_menus.m_pictures.Add(1, 0,
                                   {int16_t(CTextBoxFixture::kLeft), int16_t(CTextBoxFixture::kTop),
                                    int16_t(10 * box.m_advance),
                                    int16_t(test.rows * box.m_lineHeight + test.extraHeight)});
        box.Box().m_attr18 = test.margin;
        if (test.keptToOneLine)
        {
            box.Box().m_widthLimit = int16_t(10 * box.m_advance);
            box.Box().m_controlCodes = 0;
        }
        // The caret before character 0 shows where the text begins.
        uint16_t index = 0;
        uint16_t x = 0;
        uint16_t y = 0;
        LayoutText(1, 0, "ab", -1, -1, &index, 0, &x, &y);
        EXPECT_EQ(x, CTextBoxFixture::kLeft + test.left);
        EXPECT_EQ(y, CTextBoxFixture::kTop + test.top);
        EXPECT_EQ(box.Box().m_textRect.right,
                  CTextBoxFixture::kLeft + 10 * box.m_advance - test.left);
        // The margin must not cost a row, which is why it is held to the spare height.
        EXPECT_EQ(box.Box().m_pageLines, test.rows);
    }
    // Two rows high but kept to one line, so one line height is spare and half of it goes above.
    // The table's last case has no margin and stays at the top.
    CTextBoxFixture entry{10, 2};
    entry.Box().m_attr18 = 6;
    entry.Box().m_widthLimit = int16_t(10 * entry.m_advance);
    entry.Box().m_controlCodes = 0;
    uint16_t index = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    LayoutText(1, 0, "ab", -1, -1, &index, 0, &x, &y);
    EXPECT_EQ(y, CTextBoxFixture::kTop + entry.m_lineHeight / 2) << "an entry's line centred";
}
