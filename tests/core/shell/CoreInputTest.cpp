/*
 * Feeds window messages straight into CCoreMouse and CCoreKeyboard and checks the state they keep:
 * one-shot events, held buttons, pointer position, key tables and the ring of typed characters.
 * HandleMessage returns 1 for input it takes and 0 for activation and for messages it leaves to
 * others. The flush test also goes through the platform queue, injecting input while a
 * CRecordingWindow exists and draining what is left.
 */
#include "core/CoreKeyboard.h"
#include "core/CoreMouse.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/core/shell/ShellTestSupport.h"

#include "plat/PlatInput.h"
#include "plat/PlatMessageQueue.h"

#include <gtest/gtest.h>

namespace
{
// Takes all flags at once, so comparing the result also catches a flag that was set unexpectedly.
std::vector<uint8_t> Flags(const CCoreMouse& mouse)
{
    std::vector<uint8_t> flags;
    for (uint32_t i = 0; i < CCoreMouse::FLAG_COUNT; ++i)
        flags.push_back(mouse.GetFlag(i));
    return flags;
}

TEST(CoreMouse, APressAndReleaseInOneFrameLeaveBothEventsAndNoHold)
{
    CCoreMouse mouse;
    EXPECT_EQ(mouse.HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, PlatPackPoint(10, 20)), 1u);
    EXPECT_EQ(mouse.HandleMessage(WM_LBUTTONUP, 0, PlatPackPoint(10, 20)), 1u);
    EXPECT_EQ(mouse.GetX(), 10);
    EXPECT_EQ(mouse.GetY(), 20);
    std::vector<uint8_t> expected(CCoreMouse::FLAG_COUNT, 0);
    // MOVED is set because the press itself carries a new position. LEFT_HELD stays 0 since the
    // release arrived before the flags were read.
    expected[CCoreMouse::MOVED] = expected[CCoreMouse::LEFT_DOWN] = expected[CCoreMouse::LEFT_UP] =
        1;
    EXPECT_EQ(Flags(mouse), expected);

    mouse.HandleMessage(WM_RBUTTONDOWN, MK_RBUTTON, PlatPackPoint(10, 20));
    // Ends the frame: the RIGHT_DOWN event goes, while the held state and the position carry over.
    mouse.ClearButtons();
    expected.assign(CCoreMouse::FLAG_COUNT, 0);
    expected[CCoreMouse::RIGHT_HELD] = 1;
    EXPECT_EQ(Flags(mouse), expected) << "only the held button stays";
    EXPECT_EQ(mouse.GetX(), 10);
}

TEST(CoreMouse, AButtonWhereThePointerIsDoesNotMoveIt)
{
    CCoreMouse mouse;
    mouse.HandleMessage(WM_MOUSEMOVE, 0, PlatPackPoint(5, 5));
    // Drops the MOVED left by the move above, so the check below concerns the press alone.
    mouse.ClearButtons();
    mouse.HandleMessage(WM_MBUTTONDOWN, MK_MBUTTON, PlatPackPoint(5, 5));
    EXPECT_EQ(mouse.GetFlag(CCoreMouse::MOVED), 0);
    EXPECT_EQ(mouse.GetFlag(CCoreMouse::MIDDLE_DOWN), 1);
    EXPECT_EQ(mouse.GetFlag(CCoreMouse::MIDDLE_HELD), 1);
    mouse.HandleMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, PlatPackPoint(5, 5));
    EXPECT_EQ(mouse.GetFlag(CCoreMouse::LEFT_DOUBLE), 1);
    EXPECT_EQ(mouse.GetFlag(CCoreMouse::LEFT_HELD), 1);
    // Positions are unsigned 16-bit, as a pointer left of the window reports them.
    mouse.HandleMessage(WM_MOUSEMOVE, 0, PlatPackPoint(-2, 3));
    // -2 packs into 16 bits as 0xFFFE, which reads back as 65534.
    EXPECT_EQ(mouse.GetX(), 65534);
    EXPECT_EQ(mouse.HandleMessage(WM_KEYDOWN, 0, 0), 0u);
}

TEST(CoreMouse, DeactivationClearsTheEventsAndFlushDropsQueuedMouseMessages)
{
    CRecordingWindow window;
    CCoreMouse mouse;
    mouse.HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, PlatPackPoint(1, 2));
    // Returns 0 although the flags change: the press event goes, the hold survives until Flush.
    EXPECT_EQ(mouse.HandleMessage(WM_NCACTIVATE, 0, 0), 0u);
    EXPECT_EQ(mouse.GetFlag(CCoreMouse::LEFT_DOWN), 0);
    EXPECT_EQ(mouse.GetFlag(CCoreMouse::LEFT_HELD), 1);

    ASSERT_TRUE(PlatInjectMouseButton(1, true, 4, 4));
    ASSERT_TRUE(PlatInjectMouseMove(8, 8));
    ASSERT_TRUE(PlatInjectKey("A", true, 0));
    ASSERT_TRUE(PlatInjectMouseButton(3, true, 9, 9));
    ASSERT_TRUE(PlatPostMessage(window.Handle(), WM_USER + 1, 0, 0));
    mouse.Flush();
    EXPECT_EQ(mouse.GetFlag(CCoreMouse::LEFT_HELD), 0);
    window.DrainQueue();
    ASSERT_EQ(window.m_messages.size(), 2u) << "keys and posted messages stay";
    EXPECT_EQ(window.m_messages[0].message, WM_USER + 1);
    EXPECT_EQ(window.m_messages[1].message, WM_KEYDOWN);
}

TEST(CoreKeyboard, KeysCharactersAndTheRing)
{
    CCoreKeyboard keyboard;
    // Bits 16 to 23 of lParam hold the scan code and the low word the repeat count, giving
    // 0x1E0001.
    const intptr_t scanA = intptr_t(0x1E) << 16 | 1;
    EXPECT_EQ(keyboard.HandleMessage(WM_KEYDOWN, 'A', scanA), 1u);
    EXPECT_EQ(keyboard.GetLastVirtualKey(), 'A');
    EXPECT_EQ(keyboard.GetLastScanCode(), 0x1E);
    EXPECT_EQ(keyboard.IsKeyDown('A'), 1);
    EXPECT_EQ(keyboard.IsScanCodeDown(0x1E), 1);
    EXPECT_EQ(keyboard.GetLastChar(), 0);
    keyboard.ClearLastKey();
    EXPECT_EQ(keyboard.GetLastVirtualKey(), 0);
    EXPECT_EQ(keyboard.IsKeyDown('A'), 1);
    EXPECT_EQ(keyboard.HandleMessage(WM_KEYUP, 'A', scanA | PLAT_KEY_RELEASED), 1u);
    EXPECT_EQ(keyboard.IsKeyDown('A'), 0);
    EXPECT_EQ(keyboard.IsScanCodeDown(0x1E), 0);

    // The ring holds 255 characters, so the last of the 256 is dropped. That one is 'a' + 21, 'v',
    // which GetLastChar still returns.
    for (int i = 0; i < 256; ++i)
        keyboard.HandleMessage(WM_CHAR, uintptr_t('a' + i % 26), 0);
    EXPECT_EQ(keyboard.GetLastChar(), 'a' + 255 % 26) << "the dropped one still shows";
    int taken = 0;
    while (keyboard.GetChar())
        ++taken;
    EXPECT_EQ(taken, 255);
    // A dead character counts as handled but puts nothing in the ring, as the GetChar below shows.
    EXPECT_EQ(keyboard.HandleMessage(WM_DEADCHAR, '^', 0), 1u);
    EXPECT_EQ(keyboard.HandleMessage(WM_SYSCHAR, 'a', 0), 0u);
    EXPECT_EQ(keyboard.GetChar(), 0);
}

TEST(CoreKeyboard, AltF4EndsTheProgramAndActivationClearsTheKeys)
{
    // Records the quit request; the keyboard finds the application without being given it.
    class CQuitSpy : public CFakeApplication
    {
    public:
        void SetQuit(uint8_t quit) override { m_quit = quit; }
        uint8_t m_quit = 0;
    } application;
    CCoreKeyboard keyboard;
    keyboard.HandleMessage(WM_SYSKEYDOWN, 0x73, intptr_t(0x3E) << 16 | PLAT_KEY_ALT_HELD);
    EXPECT_EQ(application.m_quit, 1);
    EXPECT_EQ(keyboard.GetLastVirtualKey(), 0x73) << "the key is still recorded";
    application.m_quit = 0;
    // The same key without the Alt bit must not ask to quit.
    keyboard.HandleMessage(WM_KEYDOWN, 0x73, intptr_t(0x3E) << 16);
    EXPECT_EQ(application.m_quit, 0);

    EXPECT_EQ(keyboard.HandleMessage(WM_NCACTIVATE, 0, 0), 0u);
    EXPECT_EQ(keyboard.IsKeyDown(0x73), 1) << "deactivation keeps the tables";
    // The tables are cleared on return, as a key let go in another window sends no release here.
    EXPECT_EQ(keyboard.HandleMessage(WM_NCACTIVATE, 1, 0), 0u);
    EXPECT_EQ(keyboard.IsKeyDown(0x73), 0);
    EXPECT_EQ(keyboard.IsScanCodeDown(0x3E), 0);
    EXPECT_EQ(keyboard.GetLastVirtualKey(), 0);
    keyboard.HandleMessage(WM_CHAR, 'q', 0);
    EXPECT_EQ(keyboard.Reset(), 0);
    EXPECT_EQ(keyboard.GetChar(), 0);
    EXPECT_EQ(keyboard.GetLastChar(), 'q') << "reset keeps the last key bytes";
}
} // namespace
