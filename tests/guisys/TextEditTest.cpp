/*
 * Tests text editing at two levels: the first tests call HandleEditKey and UpdateEditCaret
 * directly, and the later ones queue keyboard messages that a whole menu frame delivers. A box
 * must be given the keyboard before keys reach it, which Begin and the begin calls do. Results are
 * then read from the item's own fields, the clipboard, the callback counter or the drawn pixels.
 * The place being edited lives in a global context, so a test can also ask which item has the
 * keyboard.
 */
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysEditKeys.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysFontMeasure.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysTextEdit.h"
#include "guisys/GuiSysWrappedRows.h"

#include "plat/PlatClipboard.h"
#include "plat/PlatMessages.h"
#include "tests/guisys/MenuInputHarness.h"
#include "tests/guisys/TextBoxTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Virtual keys and character codes overlap: 37 is Left as a virtual key but '%' as a character,
// and 46 is Delete or '.'. They therefore travel in separate parameters of HandleEditKey. From
// kCopy on, the constants are control characters and go in as characters.
constexpr uint8_t kLeft = 37;
constexpr uint8_t kUp = 38;
constexpr uint8_t kRight = 39;
constexpr uint8_t kDown = 40;
constexpr uint8_t kDelete = 46;
constexpr uint8_t kCopy = 3;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kPaste = 22;
constexpr uint8_t kCut = 24;

// The callback is a plain function without a context argument, so its count has to be global.
// SetUp clears it for each test, and tests with several parts clear it again between them.
int s_fullCalls = 0;
void CountFull()
{
    ++s_fullCalls;
}

// A filter returns nonzero to accept a character. This one is narrower than IsPrintableChar, so a
// test can tell whether a paste still goes through the box's own filter.
uint32_t LettersOnly(uint8_t character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

class TextEditTest : public ::testing::Test
{
protected:
    void SetUp() override { s_fullCalls = 0; }

    // Gives the box the keyboard with the text and the caret where asked.
    void Begin(const std::string& text, int32_t caret, int16_t most = 1024, int16_t width = 0,
               GuiSysKeyFilter filter = IsPrintableChar)
    {
        m_box.SetText(text);
        ASSERT_EQ(BeginTextEdit(CTextBoxFixture::kMenu, CTextBoxFixture::kBox, 0, most, width,
                                CountFull, filter),
                  1);
        // BeginTextEdit places the caret itself, at the text's end when the pointer is off the
        // text, so the wanted position can only be set after it.
        m_box.Box().m_caretIndex = int16_t(caret);
    }
    void Key(uint8_t virtualKey) { HandleEditKey(0, virtualKey); }
    void Type(const std::string& text)
    {
        for (const char character : text)
            HandleEditKey(uint8_t(character), 0);
    }
    int32_t Caret() { return m_box.Box().m_caretIndex; }
    std::string Clipboard() const { return m_box.m_clipboard.m_bytes; }

    CTextBoxFixture m_box{10, 4};
};

TEST_F(TextEditTest, OnlyTextBoxesTakeTheKeyboard)
{
    SMenuItem& box = m_box.Box();
    // Type 100 is refused and leaves the context's place at -1, meaning that no item has the
    // keyboard. The same item is accepted as soon as its type is 500.
    box.m_type = 100;
    EXPECT_EQ(BeginTextEditDefault(CTextBoxFixture::kMenu, CTextBoxFixture::kBox, 0), 0);
    EXPECT_EQ(GuiSysContext().m_editField.m_type, -1);
    box.m_type = 500;
    m_box.SetText("some text");
    ASSERT_EQ(BeginTextEditDefault(CTextBoxFixture::kMenu, CTextBoxFixture::kBox, 0), 1);
    EXPECT_EQ(GuiSysContext().m_editField.m_type, 500);
    EXPECT_EQ(box.m_caretIndex, 9) << "a pointer off the text puts the caret at its end";
    EXPECT_EQ(box.m_maxLength, 1024);
    EXPECT_EQ(box.m_widthLimit, 10 * m_box.m_advance) << "-999: the frame's width";
    EXPECT_EQ(PlaceTextCursorAtPointer(CTextBoxFixture::kMenu, CTextBoxFixture::kBox), 1);
    // The menu has no item 7, so there is no caret to place and the call reports 0.
    EXPECT_EQ(PlaceTextCursorAtPointer(CTextBoxFixture::kMenu, 7), 0);
    EXPECT_EQ(EndTextEdit(), 1);
    EXPECT_EQ(box.m_caretIndex, -1);
    // Ending the edit leaves the box marked as not drawn, so the next frame paints it again
    // without a caret. A second end finds nothing to do and returns 0.
    EXPECT_EQ(box.m_drawn, 0);
    EXPECT_EQ(EndTextEdit(), 0);
    EXPECT_EQ(HandleEditKey('a', 0), 0) << "no box has the keyboard";
}

TEST_F(TextEditTest, KeysEditAtTheCaret)
{
    struct SCase
    {
        const char* name;
        const char* text;
        int32_t caret;
        // One byte holds either kind of key. The top bit marks a virtual key: 0x80 | kLeft is
        // 0xA5, and masking it with 0x7F gives 37 back. The value 200 has that bit too but is
        // meant as a typed character, so the loop below excepts it.
        std::vector<uint8_t> keys; // virtual keys above 0x80 | key, characters as they are
        const char* after;
        int32_t caretAfter;
    };
    const SCase cases[] = {
        {"Left at 0 stays", "abc", 0, {0x80 | kLeft}, "abc", 0},
        {"Right at the end stays", "abc", 3, {0x80 | kRight}, "abc", 3},
        {"Left and Right move", "abc", 1, {0x80 | kRight, 0x80 | kRight, 0x80 | kLeft}, "abc", 2},
        {"Delete at 0 removes the first", "abc", 0, {0x80 | kDelete}, "bc", 0},
        {"Delete at the end does nothing", "abc", 3, {0x80 | kDelete}, "abc", 3},
        {"Backspace at 0 does nothing", "abc", 0, {kBackspace}, "abc", 0},
        {"Backspace removes before the caret", "abc", 2, {kBackspace}, "ac", 1},
        {"typing inserts at the caret", "ac", 1, {'b', 'B'}, "abBc", 3},
        {"Tab is three spaces", "ab", 1, {kTab}, "a   b", 4},
        {"a refused character changes nothing", "ab", 1, {0x7F, 200}, "ab", 1},
    };
    for (const SCase& c : cases)
    {
        // Begin replaces both text and caret, so no case depends on what the one before it left.
        Begin(c.text, c.caret);
        for (const uint8_t key : c.keys)
            if (key & 0x80 && key != 200)
                Key(key & 0x7F);
            else
                HandleEditKey(key, 0);
        EXPECT_EQ(m_box.Text(), c.after) << c.name;
        EXPECT_EQ(Caret(), c.caretAfter) << c.name;
    }
}

TEST_F(TextEditTest, EnterActivatesASingleLineBox)
{
    // The return value tells whether the box used Enter. With m_controlCodes 0 it is 0, and the
    // frame can then activate the item; with 1 the box keeps the key, although the font has no
    // glyph for a line break and the text stays the same.
    Begin("ab", 2);
    m_box.Box().m_controlCodes = 0;
    EXPECT_EQ(HandleEditKey(kEnter, 0), 0);
    EXPECT_EQ(m_box.Text(), "ab");
    m_box.Box().m_controlCodes = 1;
    EXPECT_EQ(HandleEditKey(kEnter, 0), 1);
    EXPECT_EQ(m_box.Text(), "ab") << "a line break is outside the font: refused";
}

TEST_F(TextEditTest, LimitsRefuseCharactersAndTellTheCallback)
{
    // Three characters are there and five are allowed: 'd' and 'e' go in, 'f' and 'g' are refused
    // with one callback each. The width of 0 sets no width limit.
    Begin("abc", 3, 5);
    Type("defg");
    EXPECT_EQ(m_box.Text(), "abcde");
    EXPECT_EQ(s_fullCalls, 2);

    // 100 pixels hold 100 / advance characters, whatever the maximum length.
    const int32_t fit = 100 / m_box.m_advance;
    s_fullCalls = 0;
    Begin("", 0, 1024, 100);
    // Three letters more than fit are typed, so the callback is due three times.
    Type(std::string(size_t(fit + 3), 'x'));
    EXPECT_EQ(m_box.Text(), std::string(size_t(fit), 'x'));
    EXPECT_EQ(s_fullCalls, 3);

    // A maximum above 30000 is held to 30000.
    Begin(std::string(30000, 'a'), 30000, 32000);
    // The box already holds 30000 characters. If the requested 32000 were taken as it is, this
    // letter would go in.
    Type("b");
    EXPECT_EQ(m_box.Text().size(), 30000u);
}

TEST_F(TextEditTest, UpAndDownMoveBetweenLines)
{
    // The twenty letters have no blank and wrap after the tenth, so caret 13 stands on the second
    // line, behind 'm'.
    Begin("abcdefghij"
          "klmnopqrst",
          13);
    // m_aux6 is the caret's line counted from 1. UpdateEditCaret is run before each reading
    // because the key alone is not relied on to renew it. The tests compare only the side of index
    // 10 on which the caret lands, not the exact column.
    UpdateEditCaret(false);
    EXPECT_EQ(m_box.Box().m_aux6, 2);
    Key(kUp);
    UpdateEditCaret(false);
    EXPECT_EQ(m_box.Box().m_aux6, 1);
    EXPECT_LT(Caret(), 10);
    Key(kDown);
    UpdateEditCaret(false);
    EXPECT_EQ(m_box.Box().m_aux6, 2);
    EXPECT_GT(Caret(), 10);
}

TEST_F(TextEditTest, CopyAndCutTakeTheSelectionOrTheWholeText)
{
    Begin("abcdefgh", 8);
    Type(std::string(1, char(kCopy)));
    EXPECT_EQ(Clipboard(), "abcdefgh");
    EXPECT_EQ(m_box.Text(), "abcdefgh");

    // The selection is given backwards and is put in order first. Its end is exclusive: 2 to 5
    // covers indexes 2, 3 and 4, "cde". The caret then moves to the lower end, where the removed
    // text began.
    m_box.Box().m_selStart = 5;
    m_box.Box().m_selEnd = 2;
    Type(std::string(1, char(kCut)));
    EXPECT_EQ(Clipboard(), "cde");
    EXPECT_EQ(m_box.Text(), "abfgh");
    EXPECT_EQ(Caret(), 2);
    EXPECT_EQ(m_box.Box().m_selStart, -1);
    EXPECT_EQ(m_box.Box().m_selEnd, -1);

    // The first cut cleared the selection to -1, so this one has none. It copies everything but
    // removes nothing.
    Type(std::string(1, char(kCut)));
    EXPECT_EQ(Clipboard(), "abfgh") << "without a selection cut copies the whole text";
    EXPECT_EQ(m_box.Text(), "abfgh");
}

TEST_F(TextEditTest, APasteKeepsTheBoxsOwnLimitsAndFilter)
{
    Begin("", 0, 16, 0, LettersOnly);
    // The filter drops the three digits and the blank without a callback. That leaves 26 letters
    // for 16 places, so ten are refused and counted.
    m_box.m_clipboard.SetUtf8("abc123def ghijklmnopqrstuvwxyz");
    Type(std::string(1, char(kPaste)));
    EXPECT_EQ(m_box.Text(), "abcdefghijklmnop");
    EXPECT_EQ(s_fullCalls, 10) << "one call for each letter beyond the room";
    // A paste must not leave other limits or another callback behind in the item, because later
    // typing is checked against the same fields.
    EXPECT_EQ(m_box.Box().m_maxLength, 16);
    EXPECT_EQ(m_box.Box().m_fullCallback, &CountFull);
    Type("Q");
    EXPECT_EQ(m_box.Text().size(), 16u);
    m_box.Box().m_caretIndex = 0;
    Type(std::string(1, char(kBackspace)) + "1");
    EXPECT_EQ(m_box.Text().size(), 16u) << "the filter still refuses digits";

    s_fullCalls = 0;
    Begin("", 0, 1024, 40);
    // Here the length limit is far away and the pixel width decides: 40 / advance letters fit,
    // rounded down.
    m_box.m_clipboard.SetUtf8(std::string(20, 'w'));
    Type(std::string(1, char(kPaste)));
    EXPECT_EQ(m_box.Text().size(), size_t(40 / m_box.m_advance));
    EXPECT_EQ(m_box.Box().m_widthLimit, 40) << "the width limit stays";
}

TEST_F(TextEditTest, ClipboardTextFromOtherProgramsIsBoundedAndDecoded)
{
    struct SCase
    {
        const char* name;
        std::string bytes;
        std::string pasted;
    };
    // In the second case 0xC3 lacks its continuation byte, so it alone is dropped and '(' stays;
    // E2 82 breaks off before 'z', and F8 starts a five-byte form UTF-8 does not have. In the
    // third, C1 81 would be an overlong 'A' and ED A0 80 is the surrogate D800. In the last, the
    // euro sign becomes 0x80 and é becomes 0xE9. Literals are split so that a following letter is
    // not read as a hex digit, and the NUL case passes its length because a C string would end
    // early.
    const SCase cases[] = {
        {"the text ends at its first NUL", std::string("ab\0cd", 5), "ab"},
        {"invalid UTF-8 is skipped", "a\xC3(b\xE2\x82z\xF8\x88\x80\x80\x80y", "a(bzy"},
        {"overlong forms and surrogates are invalid",
         "a\xC1\x81\xED\xA0\x80"
         "b",
         "ab"},
        {"characters outside 1252 are dropped, its own kept",
         "\xE2\x82\xAC"
         "\xF0\x9F\x98\x80"
         "\xC3\xA9"
         "\xE4\xB8\xAD",
         "\x80\xE9"},
    };
    for (const SCase& c : cases)
    {
        m_box.m_clipboard.SetUtf8(c.bytes);
        std::string pasted;
        ASSERT_TRUE(PlatGetClipboardText(&pasted));
        EXPECT_EQ(pasted, c.pasted) << c.name;
    }
    // Text beyond the limit is shortened, and the call still succeeds.
    m_box.m_clipboard.SetUtf8(std::string(70000, 'a'));
    std::string pasted;
    ASSERT_TRUE(PlatGetClipboardText(&pasted));
    EXPECT_EQ(pasted.size(), PLAT_CLIPBOARD_MOST_BYTES);

    // Copying writes UTF-8.
    ASSERT_TRUE(PlatSetClipboardText("caf\xE9"));
    EXPECT_EQ(m_box.m_clipboard.m_bytes, "caf\xC3\xA9");

    // An empty clipboard changes nothing.
    CPlatMemoryClipboard empty;
    PlatSetClipboard(&empty);
    Begin("abc", 3);
    EXPECT_EQ(PasteEditText(1, 0), 0);
    EXPECT_EQ(m_box.Text(), "abc");
    // The local clipboard is about to go out of scope, so the global pointer goes back to the
    // fixture's own.
    PlatSetClipboard(&m_box.m_clipboard);
}

TEST_F(TextEditTest, TheCaretShowsAtOnceInTheDefaultBlueAndBlinksEvery22Ticks)
{
    // UINT32_MAX stands for no colour of its own and selects the default, which the surface shows
    // as 0xFF2900DF.
    SetCaretColor(UINT32_MAX);
    Begin("ab", 2);
    Type("c");
    SMenuItem& box = m_box.Box();
    // The sample point is the left edge of the fourth character cell, where the caret stands after
    // "abc", at half the height of the first line. No letter reaches it, so the pixel depends on
    // the caret alone.
    const int32_t x = CTextBoxFixture::kLeft + 3 * m_box.m_advance;
    const int32_t y = CTextBoxFixture::kTop + m_box.m_lineHeight / 2;
    const auto caretShown = [&]
    {
        const std::vector<uint32_t> pixels = m_box.BoxPixels();
        const int32_t width = box.m_textRect.right - box.m_textRect.left;
        const uint32_t pixel =
            pixels[size_t((y - box.m_textRect.top) * width + (x - box.m_textRect.left))];
        return pixel == 0xFF2900DF;
    };
    EXPECT_FALSE(caretShown());
    UpdateEditCaret(true);
    EXPECT_TRUE(caretShown()) << "the first tick after a key shows it";
    // No renderer runs here, so the test sets the drawn flag itself. The caret code clears it when
    // the caret has to go, and that is what the loop waits for; the bound of 30 ends the loop if
    // it never happens.
    box.m_drawn = 1;
    int32_t ticks = 0;
    while (box.m_drawn == 1 && ticks < 30)
    {
        UpdateEditCaret(true);
        ++ticks;
    }
    EXPECT_EQ(ticks, 11) << "wiped at half the period";
    // The wipe that a redraw would do is done by hand. Eleven ticks have passed since the caret
    // showed; ten more make 21 and still show nothing, and the next one is the 22nd.
    g_GuiSysGraphicsManager.EraseRect(&box.m_textRect);
    for (int32_t tick = 0; tick < 10; ++tick)
        UpdateEditCaret(true);
    EXPECT_FALSE(caretShown());
    UpdateEditCaret(true);
    EXPECT_TRUE(caretShown()) << "shown again 22 ticks after the last showing";
}

TEST_F(TextEditTest, TypingPastThePageScrollsOneLine)
{
    CTextBoxFixture small{10, 2};
    small.SetText(std::string(20, 'a'));
    ASSERT_EQ(BeginTextEditDefault(CTextBoxFixture::kMenu, CTextBoxFixture::kBox, 0), 1);
    SMenuItem& box = small.Box();
    // BeginTextEditDefault limits the text to the frame's width, ten characters, and twenty are
    // already there. Without lifting the limit the 'b' below would be refused.
    box.m_widthLimit = 0;
    UpdateEditCaret(false);
    EXPECT_EQ(box.m_firstLine, 1);
    HandleEditKey('b', 0);
    EXPECT_EQ(box.m_aux6, 3);
    EXPECT_EQ(box.m_firstLine, 2);
    EXPECT_EQ(box.m_drawn, 0);
}

} // namespace

namespace
{

// The edit keys as the frame hands them over: typed characters from the keyboard's queue.
class TextEditFrameTest : public ::testing::Test
{
protected:
    void Char(uint8_t character) { m_input.m_keyboard.HandleMessage(WM_CHAR, character, 0); }
    void Key(uint32_t scanCode, uint32_t virtualKey)
    {
        // Windows keeps the scan code of a key message in bits 16 to 23 of lParam, hence the
        // shift.
        m_input.m_keyboard.HandleMessage(WM_KEYDOWN, virtualKey, intptr_t(scanCode << 16));
    }

    CTextBoxFixture m_box{10, 4};
    CMenuInputHarness m_input;
};

TEST_F(TextEditFrameTest, TwoCharactersTypedInOneFrameAreBothInserted)
{
    m_box.SetText("");
    ASSERT_EQ(BeginTextEditDefault(CTextBoxFixture::kMenu, CTextBoxFixture::kBox, 0), 1);
    Char('a');
    Char('b');
    // Both characters are queued before the first frame. The text is checked after a second one,
    // so the test does not fix which frame inserts which character.
    m_input.Frame();
    m_input.Frame();
    EXPECT_EQ(m_box.Text(), "ab");
}

TEST_F(TextEditFrameTest, EnterActivatesABoxWithoutControlCodesAndTabStaysInABox)
{
    m_box.SetText("x");
    ASSERT_EQ(BeginTextEditDefault(CTextBoxFixture::kMenu, CTextBoxFixture::kBox, 0), 1);
    // A real Tab press sends a key message and a character message, so the test sends both.
    // HandleEditKey would turn the character into three spaces; through the frame it does not get
    // that far.
    Key(15, 9);
    Char(9);
    m_input.Frame();
    EXPECT_EQ(m_box.Text(), "x") << "Tab is dropped in a text box";
    // The same Enter is sent twice with different settings. With control codes on, the box keeps
    // it and the log stays empty; with them off, item 1 of menu 2 is activated.
    m_box.Box().m_controlCodes = 1;
    Key(28, 13);
    Char(13);
    m_input.Frame();
    EXPECT_TRUE(m_input.m_log.empty());
    m_box.Box().m_controlCodes = 0;
    Key(28, 13);
    Char(13);
    m_input.Frame();
    EXPECT_EQ(m_input.m_log, (std::vector<std::string>{"3 activate 2 1"}));
}

TEST_F(TextEditFrameTest, TabMovesBetweenSingleLineFields)
{
    SMenuItem& first = m_box.Box();
    first.m_type = 100;
    first.m_text = "one";
    SMenuItem* second = m_box.m_menus.AddItem(2, 100, -1, 1);
    second->m_font = 1;
    second->m_text = "two";
    // Fields of type 100 are begun with BeginFieldEdit and edited through a shared field, so
    // reading the item's own text shows whether the change was copied back.
    ASSERT_EQ(BeginFieldEdit(CTextBoxFixture::kMenu, 1, -1, 20), 1);
    Char('!');
    m_input.Frame();
    EXPECT_EQ(m_box.Text(), "one!") << "each change goes back to the item";
    Key(15, 9);
    Char(9);
    m_input.Frame();
    EXPECT_EQ(GuiSysContext().m_editField.m_itemId, 2);
    Key(15, 9);
    Char(9);
    m_input.Frame();
    EXPECT_EQ(GuiSysContext().m_editField.m_itemId, 1) << "and round again";
}

TEST_F(TextEditFrameTest, RandomKeysTextsAndClipboardsStayInBounds)
{
    // A fixed seed makes each run produce the same keys, so a failure can be repeated. The low
    // bits of such a generator repeat after a short period, and the shift drops them.
    uint32_t seed = 12345;
    const auto next = [&seed]
    {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int32_t round = 0; round < 60; ++round)
    {
        std::string text(next() % 400, ' ');
        for (char& character : text)
            character = char(next() % 256);
        // Passing c_str() ends the text at its first zero byte, which random bytes often contain,
        // so many texts are shorter than the drawn length.
        m_box.SetText(text.c_str());
        m_box.Box().m_controlCodes = uint8_t(next() % 2);
        m_box.Box().m_firstLine = int16_t(next() % 5);
        // Selection ends range from -50 to 449 and may be reversed or lie beyond the text, which
        // has at most 399 characters.
        m_box.Box().m_selStart = int16_t(int32_t(next() % 500) - 50);
        m_box.Box().m_selEnd = int16_t(int32_t(next() % 500) - 50);
        std::string clip(next() % 300, ' ');
        for (char& character : clip)
            character = char(next() % 256);
        m_box.m_clipboard.SetUtf8(clip);
        ASSERT_EQ(BeginTextEdit(CTextBoxFixture::kMenu, CTextBoxFixture::kBox, 0,
                                int16_t(next() % 600), int16_t(next() % 3 ? 0 : 120), nullptr,
                                next() % 2 ? IsPrintableChar : nullptr),
                  1);
        for (int32_t key = 0; key < 40; ++key)
        {
            // Two picks in ten are arrow keys, one is Delete and seven are characters of any
            // value, so copy, cut and paste codes turn up as well.
            const uint32_t pick = next() % 10;
            if (pick < 2)
                Key(0, 37 + next() % 4);
            else if (pick < 3)
                Key(0, 46);
            else
                Char(uint8_t(next() % 256));
            m_input.Frame();
        }
        // Clearing the flag makes the frame draw the box once more with whatever state the keys
        // left.
        m_box.Box().m_drawn = 0;
        m_input.Frame();
        // Texts start with at most 399 characters and the length limit is at most 599, so 600
        // bounds them in each round.
        EXPECT_LE(m_box.Text().size(), 600u);
        EXPECT_LE(m_box.Box().m_caretIndex, int16_t(m_box.Text().size()));
    }
    // Texts at and beyond the layout's limit, in the box and in rows.
    for (const size_t length : {size_t(29999), size_t(30000), size_t(30001), size_t(45000)})
    {
        std::string text(length, ' ');
        // Values from 32 to 255 contain no zero byte, so the text really has the length under
        // test.
        for (char& character : text)
            character = char(32 + next() % 224);
        m_box.SetText(text.c_str());
        m_box.Box().m_drawn = 0;
        m_input.Frame();
        HandleEditKey('z', 0);
        EXPECT_LE(AddWrappedTextRows(CTextBoxFixture::kMenu, 1, 4, 0, 0, text.c_str(), 1),
                  GUISYS_MAX_LIST_ROWS);
        // The rows are removed so that the next length starts with an empty list.
        ClearListRows(-1, -1);
    }
}

} // namespace
