/*
 * Injects keys, text, pointer moves and window events, and checks the Windows-style messages that
 * reach a CRecordingWindow. Injection only queues an event; Messages drains the queue and returns
 * what the window was given since the last call. A table of cases covers single keys, while the
 * other tests deal with text, merging, order and selection by range.
 */
#include "tests/core/shell/ShellTestSupport.h"

#include "plat/PlatInput.h"
#include "plat/PlatMessageQueue.h"
#include "plat/PlatWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Events a person makes, through SDL's own event queue and the translation, to the messages
// the window procedure is given.
class InputTranslationTest : public ::testing::Test
{
protected:
    // Discards whatever creating the window produced, so tests can count messages exactly.
    InputTranslationTest()
    {
        m_window.DrainQueue();
        m_window.m_messages.clear();
    }

    // Swapping empties the window's record, so a test can check a press and then its release
    // separately.
    std::vector<SRecordedMessage> Messages()
    {
        m_window.DrainQueue();
        std::vector<SRecordedMessage> messages;
        messages.swap(m_window.m_messages);
        return messages;
    }

    CRecordingWindow m_window;
};

// The scan code is bits 16 to 23 of lParam; the mask cuts off the flags above, so 0x1E0001 gives
// 0x1E.
uint32_t Scan(intptr_t lParam)
{
    return uint32_t(lParam >> 16) & 0xFF;
}

// One row of the key table: the name and modifiers go into PlatInjectKey, and the rest is what has
// to come out.
struct SKeyCase
{
    // Also becomes the test's name, without its spaces.
    const char* key;
    uint32_t modifiers;
    uint32_t message;
    uint32_t virtualKey;
    uint32_t scanCode;
    bool extended;
    int32_t character; // the character message after it, -1 none
};

class KeyTranslation : public InputTranslationTest, public ::testing::WithParamInterface<SKeyCase>
{
};

TEST_P(KeyTranslation, KeyDownBecomesKeyMessageAndCharacter)
{
    const SKeyCase& c = GetParam();
    ASSERT_TRUE(PlatInjectKey(c.key, true, c.modifiers));
    const std::vector<SRecordedMessage> messages = Messages();
    // Checked with ASSERT because the lines below index the messages.
    ASSERT_EQ(messages.size(), c.character >= 0 ? 2u : 1u);
    EXPECT_EQ(messages[0].message, c.message);
    EXPECT_EQ(messages[0].wParam, c.virtualKey);
    EXPECT_EQ(Scan(messages[0].lParam), c.scanCode);
    EXPECT_EQ((messages[0].lParam & PLAT_KEY_EXTENDED) != 0, c.extended);
    EXPECT_EQ((messages[0].lParam & PLAT_KEY_ALT_HELD) != 0, (c.modifiers & PLAT_MOD_ALT) != 0);
    EXPECT_EQ(messages[0].lParam & 0xFFFF, 1) << "repeat count";
    if (c.character >= 0)
    {
        EXPECT_EQ(messages[1].message, WM_CHAR);
        EXPECT_EQ(messages[1].wParam, uintptr_t(c.character));
    }
    ASSERT_TRUE(PlatInjectKey(c.key, false, c.modifiers));
    const std::vector<SRecordedMessage> up = Messages();
    ASSERT_EQ(up.size(), 1u);
    // A release is of the same kind as its press: a system key down is followed by a system key
    // up.
    EXPECT_EQ(up[0].message, c.message == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP);
    EXPECT_EQ(up[0].wParam, c.virtualKey);
    // A release always reports the key as previously down, and brings no character.
    EXPECT_TRUE(up[0].lParam & PLAT_KEY_WAS_DOWN);
    EXPECT_TRUE(up[0].lParam & PLAT_KEY_RELEASED);
}

// With Ctrl a letter gives its place in the alphabet, C 3, V 22 and X 24. F10 is a system key even
// without Alt. Keypad Enter differs from Return only by the extended flag, and Left Shift and
// Right Ctrl report the codes shared by both sides, 0x10 and 0x11.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslation,
    ::testing::Values(
        // Printable keys bring their character as text (below), not from the key.
        SKeyCase{"A", 0, WM_KEYDOWN, 'A', 0x1E, false, -1},
        SKeyCase{"Z", PLAT_MOD_SHIFT, WM_KEYDOWN, 'Z', 0x2C, false, -1},
        SKeyCase{"1", 0, WM_KEYDOWN, '1', 0x02, false, -1},
        SKeyCase{"0", 0, WM_KEYDOWN, '0', 0x0B, false, -1},
        SKeyCase{"Space", 0, WM_KEYDOWN, 0x20, 0x39, false, -1},
        SKeyCase{"Backspace", 0, WM_KEYDOWN, 0x08, 0x0E, false, 0x08},
        SKeyCase{"Tab", 0, WM_KEYDOWN, 0x09, 0x0F, false, 0x09},
        SKeyCase{"Return", 0, WM_KEYDOWN, 0x0D, 0x1C, false, 0x0D},
        SKeyCase{"Keypad Enter", 0, WM_KEYDOWN, 0x0D, 0x1C, true, 0x0D},
        SKeyCase{"Escape", 0, WM_KEYDOWN, 0x1B, 0x01, false, 0x1B},
        SKeyCase{"C", PLAT_MOD_CTRL, WM_KEYDOWN, 'C', 0x2E, false, 3},
        SKeyCase{"V", PLAT_MOD_CTRL, WM_KEYDOWN, 'V', 0x2F, false, 22},
        SKeyCase{"X", PLAT_MOD_CTRL, WM_KEYDOWN, 'X', 0x2D, false, 24},
        SKeyCase{"Backspace", PLAT_MOD_CTRL, WM_KEYDOWN, 0x08, 0x0E, false, 0x7F},
        SKeyCase{"F4", PLAT_MOD_ALT, WM_SYSKEYDOWN, 0x73, 0x3E, false, -1},
        SKeyCase{"F4", 0, WM_KEYDOWN, 0x73, 0x3E, false, -1},
        SKeyCase{"F10", 0, WM_SYSKEYDOWN, 0x79, 0x44, false, -1},
        SKeyCase{"F12", 0, WM_KEYDOWN, 0x7B, 0x58, false, -1},
        SKeyCase{"Delete", 0, WM_KEYDOWN, 0x2E, 0x53, true, -1},
        SKeyCase{"Left", 0, WM_KEYDOWN, 0x25, 0x4B, true, -1},
        SKeyCase{"Down", 0, WM_KEYDOWN, 0x28, 0x50, true, -1},
        SKeyCase{"Left Shift", PLAT_MOD_SHIFT, WM_KEYDOWN, 0x10, 0x2A, false, -1},
        SKeyCase{"Right Ctrl", PLAT_MOD_CTRL, WM_KEYDOWN, 0x11, 0x1D, true, -1},
        SKeyCase{"Left Alt", PLAT_MOD_ALT, WM_SYSKEYDOWN, 0x12, 0x38, false, -1}),
    [](const auto& info)
    {
        // Test names must be unique and made of letters and digits, so spaces go and modifiers
        // become prefixes: F4 with Alt is AltF4, apart from plain F4.
        std::string name = info.param.key;
        std::erase(name, ' ');
        if (info.param.modifiers & PLAT_MOD_CTRL)
            name = "Ctrl" + name;
        if (info.param.modifiers & PLAT_MOD_ALT)
            name = "Alt" + name;
        if (info.param.modifiers & PLAT_MOD_SHIFT)
            name = "Shift" + name;
        return name;
    });

TEST_F(InputTranslationTest, AHeldKeyRepeatsWithItsPreviousStateSet)
{
    ASSERT_TRUE(PlatInjectKey("A", true, 0));
    // The last argument marks the press as a repeat, which must set the previous-state bit.
    ASSERT_TRUE(PlatInjectKey("A", true, 0, true));
    const std::vector<SRecordedMessage> messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_FALSE(messages[0].lParam & PLAT_KEY_WAS_DOWN);
    EXPECT_TRUE(messages[1].lParam & PLAT_KEY_WAS_DOWN);
}

TEST_F(InputTranslationTest, TextBecomesWindows1252Characters)
{
    ASSERT_TRUE(PlatInjectText("a"));
    ASSERT_TRUE(PlatInjectText("\xC3\xA9"));     // e acute
    ASSERT_TRUE(PlatInjectText("\xE2\x82\xAC")); // the euro sign, 0x80 in 1252
    ASSERT_TRUE(PlatInjectText("\xE6\x97\xA5")); // not in 1252: dropped
    ASSERT_TRUE(PlatInjectText("ok"));
    const std::vector<SRecordedMessage> messages = Messages();
    // One list for all five texts: the character that was dropped leaves no gap, and "ok" arrives
    // as two messages.
    std::vector<uintptr_t> characters;
    for (const SRecordedMessage& m : messages)
    {
        EXPECT_EQ(m.message, WM_CHAR);
        characters.push_back(m.wParam);
    }
    EXPECT_EQ(characters, (std::vector<uintptr_t>{'a', 0xE9, 0x80, 'o', 'k'}));
}

TEST_F(InputTranslationTest, TextTypedWithAltIsASystemCharacter)
{
    ASSERT_TRUE(PlatInjectKey("Left Alt", true, PLAT_MOD_ALT));
    ASSERT_TRUE(PlatInjectText("a"));
    // Released with no modifiers left, yet still a system key up. The text after it is ordinary
    // again.
    ASSERT_TRUE(PlatInjectKey("Left Alt", false, 0));
    ASSERT_TRUE(PlatInjectText("b"));
    const std::vector<SRecordedMessage> messages = Messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(messages[1].message, WM_SYSCHAR);
    EXPECT_EQ(messages[2].message, WM_SYSKEYUP);
    EXPECT_EQ(messages[3].message, WM_CHAR);
}

TEST_F(InputTranslationTest, CtrlWithAltTypesCharactersAsAltGrDoes)
{
    // With Ctrl held too, Alt no longer makes system messages: its own press is WM_KEYDOWN, and
    // the text arrives as WM_CHAR instead of WM_SYSCHAR. Q must not add its control character, 17,
    // or there would be four messages.
    ASSERT_TRUE(PlatInjectKey("Right Alt", true, PLAT_MOD_CTRL | PLAT_MOD_ALT));
    ASSERT_TRUE(PlatInjectKey("Q", true, PLAT_MOD_CTRL | PLAT_MOD_ALT));
    ASSERT_TRUE(PlatInjectText("@"));
    const std::vector<SRecordedMessage> messages = Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, WM_KEYDOWN);
    EXPECT_EQ(messages[0].wParam, 0x12u);
    EXPECT_TRUE(messages[0].lParam & PLAT_KEY_EXTENDED);
    EXPECT_EQ(messages[1].message, WM_KEYDOWN) << "no letter's control character either";
    EXPECT_EQ(messages[2].message, WM_CHAR);
    EXPECT_EQ(messages[2].wParam, uintptr_t('@'));
}

TEST_F(InputTranslationTest, ConsecutivePointerMovesMergeIntoTheLast)
{
    // Three moves in a row become one at the last position, (700, 500). The button press ends that
    // run, so the next two moves merge separately.
    ASSERT_TRUE(PlatInjectMouseMove(10, 20));
    ASSERT_TRUE(PlatInjectMouseMove(11, 21));
    ASSERT_TRUE(PlatInjectMouseMove(700, 500));
    ASSERT_TRUE(PlatInjectMouseButton(1, true, 700, 500));
    ASSERT_TRUE(PlatInjectMouseMove(701, 501));
    ASSERT_TRUE(PlatInjectMouseMove(702, 502));
    ASSERT_TRUE(PlatInjectMouseButton(1, false, 702, 502));
    const std::vector<SRecordedMessage> messages = Messages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(messages[0].lParam, PlatPackPoint(700, 500));
    EXPECT_EQ(messages[0].wParam, 0u);
    EXPECT_EQ(messages[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(messages[1].wParam, MK_LBUTTON);
    EXPECT_EQ(messages[2].message, WM_MOUSEMOVE) << "not merged across the button";
    EXPECT_EQ(messages[2].lParam, PlatPackPoint(702, 502));
    // A move reports the buttons held during it, while the release below reports the state after
    // it, hence 0.
    EXPECT_EQ(messages[2].wParam, MK_LBUTTON);
    EXPECT_EQ(messages[3].message, WM_LBUTTONUP);
    EXPECT_EQ(messages[3].wParam, 0u);
}

TEST_F(InputTranslationTest, ThreeButtonsAndNeverADoubleClick)
{
    // Two quick clicks at one spot would make a double click in Windows; here the second press
    // must be the same message as the first. Buttons 1, 2 and 3 are left, middle and right.
    for (int click = 0; click < 2; ++click)
        for (uint32_t button = 1; button <= 3; ++button)
        {
            ASSERT_TRUE(PlatInjectMouseButton(button, true, 5, 6));
            ASSERT_TRUE(PlatInjectMouseButton(button, false, 5, 6));
        }
    const std::vector<SRecordedMessage> messages = Messages();
    const uint32_t once[] = {WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_MBUTTONDOWN,
                             WM_MBUTTONUP,   WM_RBUTTONDOWN, WM_RBUTTONUP};
    ASSERT_EQ(messages.size(), 12u);
    for (size_t i = 0; i < messages.size(); ++i)
    {
        EXPECT_EQ(messages[i].message, once[i % 6]) << i;
        EXPECT_EQ(messages[i].lParam, PlatPackPoint(5, 6));
    }
}

TEST_F(InputTranslationTest, FocusCloseAndUncoverBecomeWindowMessages)
{
    ASSERT_TRUE(PlatInjectFocus(false));
    ASSERT_TRUE(PlatInjectFocus(true));
    ASSERT_TRUE(PlatInjectExpose());
    ASSERT_TRUE(PlatInjectClose());
    const std::vector<SRecordedMessage> messages = Messages();
    // Losing focus sends WM_ACTIVATEAPP last, gaining it sends it first. WM_PAINT comes after
    // WM_CLOSE although the uncovering was injected earlier, since painting waits until other
    // messages are taken.
    const std::vector<std::pair<uint32_t, uintptr_t>> expected = {
        {WM_NCACTIVATE, 0}, {WM_ACTIVATE, WA_INACTIVE}, {WM_ACTIVATEAPP, 0}, {WM_ACTIVATEAPP, 1},
        {WM_NCACTIVATE, 1}, {WM_ACTIVATE, WA_ACTIVE},   {WM_CLOSE, 0},       {WM_PAINT, 0}};
    ASSERT_EQ(messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(messages[i].message, expected[i].first) << i;
        EXPECT_EQ(messages[i].wParam, expected[i].second) << i;
    }
}

TEST_F(InputTranslationTest, PostedMessagesComeBeforeInputAndRangesSelect)
{
    ASSERT_TRUE(PlatInjectKey("A", true, 0));
    ASSERT_TRUE(PlatInjectMouseMove(3, 4));
    // Posted last, but due to come out first.
    ASSERT_TRUE(PlatPostMessage(m_window.Handle(), WM_USER + 5, 77, 88));
    CPlatMessage message;
    // Only looks: the message stays queued and is taken further down.
    ASSERT_TRUE(PlatPeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_USER + 5);
    // Equal limits select this one message, passing over the posted message and the key press,
    // which keep their places.
    ASSERT_TRUE(PlatPeekMessage(&message, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(message.message, WM_MOUSEMOVE);
    // The message's point is on the desktop, so the window's left edge at 112 is added to the
    // injected 3.
    EXPECT_EQ(message.point.x, 112 + 3) << "the pointer on the desktop";
    EXPECT_FALSE(PlatPeekMessage(&message, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    ASSERT_TRUE(PlatPeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER + 5);
    EXPECT_EQ(message.wParam, 77u);
    EXPECT_EQ(message.lParam, 88);
    ASSERT_TRUE(PlatPeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_FALSE(PlatPeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, AWindowThatIsGoneTakesNoMessages)
{
    // Keeps the handle after the inner block has destroyed its window. The message posted there
    // was never drained and must disappear with the window, so the peek below finds nothing.
    PlatWindowHandle window = nullptr;
    {
        CRecordingWindow recording;
        window = recording.Handle();
        ASSERT_TRUE(PlatPostMessage(window, WM_USER, 0, 0));
    }
    EXPECT_FALSE(PlatPostMessage(window, WM_USER, 0, 0));
    CPlatMessage message;
    EXPECT_FALSE(PlatPeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PlatInjectKey("A", true, 0)) << "no window to type into";
}
} // namespace
