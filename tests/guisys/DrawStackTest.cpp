/*
 * Checks the order of the draw stack and the searches that depend on it: entries and items by id,
 * whatever lies under a point, and items by shortcut key. Each test describes its menus to a
 * CMenuBuilder and calls Build, after which the context holds the sorted stack that the searches
 * go through. Hits depend on picture rectangles, stack order and window focus. Two tests also feed
 * Windows messages to a mouse or keyboard object placed in the context, because the answer there
 * depends on buttons and keys.
 */
#include "guisys/GuiSysContext.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysHitTests.h"

#include "core/CoreKeyboard.h"
#include "core/CoreMouse.h"
#include "tests/guisys/MenuTestSupport.h"

#include <gtest/gtest.h>

namespace
{

TEST(DrawStack, SortsStablyByPriorityAndFindsEntriesByMenuId)
{
    CMenuBuilder menus;
    menus.AddMenu(1, 0, -1);
    menus.AddMenu(10, 1, -1, 3);
    menus.AddMenu(20, 1, -1, 0);
    menus.AddMenu(30, 1, -1, 1);
    menus.AddMenu(40, 1, -1, 0);
    menus.Build();
    const SGuiSysContext& context = GuiSysContext();
    // Menus 20 and 40 share level 0 and keep the order they were added in; menu 30 with level 1
    // and menu 10 with level 3 follow.
    const int16_t order[] = {1, 20, 40, 30, 10};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(context.m_drawStack[i].m_menuId, order[i]) << i;
    EXPECT_EQ(context.m_drawStack[4].m_priority, 5) << "level 3 + 2";

    EXPECT_EQ(whichloc(GUISYS_FIELD_MENU_ID, 30, 1), 3);
    // Field 2 is the priority. Menus 20 and 40 have priority 2 at indexes 1 and 2, so the second
    // match is index 2. Matches count from 1, which is why asking for match 0 below gives -1.
    EXPECT_EQ(whichloc(2, 2, 2), 2) << "the second entry of priority 2";
    EXPECT_EQ(whichloc(GUISYS_FIELD_MENU_ID, 99, 1), -1);
    EXPECT_EQ(whichloc(GUISYS_FIELD_MENU_ID, 30, 0), -1);
}

TEST(DrawStack, WhichlocAnswersTheEntryFoundLastForItsMenuId)
{
    CMenuBuilder menus;
    menus.AddMenu(1, 0, -1);
    menus.AddMenu(7, 1, -1);
    menus.AddMenu(7, 1, -1);
    menus.Build();
    // The order of these calls matters. Asking for the second entry makes the cache remember index
    // 2, and the next call, for the first entry, gets 2 as well although menu 7 is also at index
    // 1.
    EXPECT_EQ(whichloc(GUISYS_FIELD_MENU_ID, 7, 2), 2);
    EXPECT_EQ(whichloc(GUISYS_FIELD_MENU_ID, 7, 1), 2) << "the cache answers first";
    EXPECT_EQ(whichloc(GUISYS_FIELD_MENU_ID, 7, 2), 2);
}

TEST(DrawStack, FindMenuItemTriesTheIndexOfTheIdFirst)
{
    CMenuBuilder menus;
    menus.AddMenu(1, 0, -1);
    menus.AddMenu(5, 1, -1);
    menus.AddItem(10, 3, 0);
    menus.AddItem(2, 3, 0);
    menus.AddItem(3, 3, 0);
    menus.AddItem(3, 3, 0);
    menus.Build();
    int16_t menu = 0, item = 0, stack = 0, count = 0;
    // The ids 10, 2, 3 and 3 lie at indexes 0 to 3, so id 3 is there twice and the answer is 2
    // rather than 3.
    ASSERT_EQ(FindMenuItem(5, 3, &menu, &item, &stack, &count), 1);
    EXPECT_EQ(item, 2) << "scanned: index 2 holds id 3";
    EXPECT_EQ(count, 4);
    ASSERT_EQ(FindMenuItem(5, 2, &menu, &item, &stack, &count), 1);
    EXPECT_EQ(item, 1);
    // Id 0 means the menu itself: the call succeeds, with -1 for the item index and a count of 0.
    ASSERT_EQ(FindMenuItem(5, 0, &menu, &item, &stack, &count), 1);
    EXPECT_EQ(item, -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(FindMenuItem(5, 99, &menu, &item, &stack, &count), 0);
    EXPECT_EQ(FindMenuItem(-1, 1, &menu, &item, &stack, &count), 0);
    EXPECT_EQ(FindMenuItem(0, 0, &menu, &item, &stack, &count), 0);
}

class HitTest : public ::testing::Test
{
protected:
    // A base menu, a lower menu with a square button under the point (15, 15), and a higher
    // menu holding a round button whose transparent corner is at that point.
    void BuildRoundButtonOverSquare(bool higherMenuCoversPoint)
    {
        m_menus.m_pictures.Add(0, 0, {0, 0, 800, 600});
        m_menus.m_pictures.Add(1, 0, {10, 10, 20, 20});
        m_menus.m_pictures.Add(2, 0, {10, 10, 40, 40, true});
        // This background decides the tests at (11, 11): starting at (0, 0) it covers the point,
        // starting at (12, 12) it does not. The square button, 10 to 30 on both axes, and the box
        // of the round one, 10 to 50, hold the point either way.
        m_menus.m_pictures.Add(3, 0,
                               higherMenuCoversPoint ? CFakePictures::SPicture{0, 0, 100, 100}
                                                     : CFakePictures::SPicture{12, 12, 100, 100});
        m_menus.m_pictures.Add(4, 0, {0, 0, 200, 200});
        m_menus.AddMenu(1, 0, 0);
        m_menus.AddMenu(2, 1, 4, 0);
        m_menus.AddItem(1, 3, 1);
        m_menus.AddMenu(3, 1, 3, 2);
        m_menus.AddItem(7, 3, 2);
        m_menus.Build();
    }

    CMenuBuilder m_menus;
    int16_t m_menuId = 0;
    int16_t m_itemId = 0;
};

TEST_F(HitTest, ARoundButtonsCornerFallsThroughOnlyWhenNoHigherMenuHoldsThePoint)
{
    BuildRoundButtonOverSquare(false);
    ASSERT_EQ(FindItemAt(11, 11, &m_menuId, &m_itemId), 1);
    EXPECT_EQ(m_menuId, 2) << "the higher menu's background does not reach (11, 11)";
    EXPECT_EQ(m_itemId, 1);
    ASSERT_EQ(FindItemAt(30, 30, &m_menuId, &m_itemId), 1);
    EXPECT_EQ(m_menuId, 3) << "the round button's opaque middle";
}

TEST_F(HitTest, AHigherMenuOverThePointHidesTheItemBelowTheCorner)
{
    BuildRoundButtonOverSquare(true);
    EXPECT_EQ(FindItemAt(11, 11, &m_menuId, &m_itemId), 0);
    // Starting from 5 shows that FindMenuItemAt writes 0 to both ids on a miss.
    m_menuId = m_itemId = 5;
    FindMenuItemAt(11, 11, &m_menuId, &m_itemId);
    EXPECT_EQ(m_menuId, 0);
    EXPECT_EQ(m_itemId, 0);
    EXPECT_EQ(FindItemAt(5, 5, &m_menuId, &m_itemId), 0) << "the bottom entry is never hit";
}

TEST_F(HitTest, AFocusedWindowTakesEveryHitAndOthersAreSkipped)
{
    m_menus.m_pictures.Add(1, 0, {0, 0, 300, 300});
    m_menus.m_pictures.Add(2, 0, {100, 100, 50, 50});
    m_menus.m_pictures.Add(3, 0, {400, 400, 50, 50});
    m_menus.AddMenu(1, 0, -1);
    m_menus.AddMenu(2, 1, -1);
    m_menus.AddItem(1, 3, 1);
    m_menus.AddMenu(3, 8, 3);
    m_menus.AddItem(4, 3, 2);
    m_menus.Build();
    ASSERT_EQ(FindItemAt(120, 120, &m_menuId, &m_itemId), 1);
    EXPECT_EQ(m_menuId, 2) << "an unfocused window is never hit";

    // The window's own position is (400, 400); its button at (100, 100) in its picture's
    // coordinates moves with it.
    SGuiSysContext& context = GuiSysContext();
    // The index is used again after FocusWindow, so the checks count on the window keeping its
    // place in the stack.
    const int16_t stack = whichloc(GUISYS_FIELD_MENU_ID, 3, 1);
    context.m_drawStack[stack].m_layerId = 77;
    ASSERT_EQ(FocusWindow(stack), 1);
    EXPECT_EQ(context.m_drawStack[stack].m_priority, 4);
    EXPECT_EQ(FindItemAt(120, 120, &m_menuId, &m_itemId), 0) << "only the window is tested";
    ASSERT_EQ(FindWindowAt(410, 410, &m_menuId), 1);
    EXPECT_EQ(m_menuId, 3);
    ASSERT_EQ(FindGameItemAt(120, 120, &m_menuId, &m_itemId), 1) << "the game's test ignores focus";
    EXPECT_EQ(m_menuId, 2);
    // Takes the number 77 back out before the fixture destroys the menus.
    context.m_drawStack[stack].m_layerId = GUISYS_NONE;
}

// Rectangles hold their left and top edges, not their right and bottom ones. (The base menu
// at the bottom of the stack is never hit.)
TEST_F(HitTest, TheRightAndBottomEdgesLieOutsideMenusWindowsAndItems)
{
    m_menus.m_pictures.Add(0, 0, {0, 0, 800, 600});
    m_menus.m_pictures.Add(1, 0, {100, 100, 200, 100});
    m_menus.m_pictures.Add(2, 0, {100, 100, 50, 20});
    m_menus.m_pictures.Add(3, 0, {400, 300, 100, 50});
    m_menus.AddMenu(1, 0, 0);
    m_menus.AddMenu(2, 1, 1);
    m_menus.AddItem(5, 3, 2);
    m_menus.AddMenu(3, 8, 3);
    m_menus.Build();
    struct SCase
    {
        int32_t x;
        int32_t y;
        int16_t menu;
        int16_t item;
    };
    // Menu 2 spans 100 to 300 across and 100 to 200 down, its item 100 to 150 and 100 to 120. So
    // (149, 119) is the item's last point, while (150, 110) and (120, 120) hit the menu alone. The
    // menu's last point is (299, 199), and the final two cases lie on its right and bottom edges.
    const SCase cases[] = {
        {100, 100, 2, 5}, {149, 119, 2, 5}, {150, 110, 2, 0}, {120, 120, 2, 0},
        {299, 199, 2, 0}, {300, 150, 0, 0}, {200, 200, 0, 0},
    };
    for (const SCase& c : cases)
    {
        int16_t menuId = 0;
        EXPECT_EQ(FindMenuAt(c.x, c.y, &menuId), c.menu != 0) << c.x << "," << c.y;
        EXPECT_EQ(menuId, c.menu) << c.x << "," << c.y;
        m_itemId = 0;
        EXPECT_EQ(FindItemAt(c.x, c.y, &m_menuId, &m_itemId), c.item != 0) << c.x << "," << c.y;
        // The id is compared just for points that hit an item; what FindItemAt leaves there on a
        // miss does not count.
        EXPECT_EQ(c.item != 0 ? m_itemId : int16_t(0), c.item) << c.x << "," << c.y;
    }
    SGuiSysContext& context = GuiSysContext();
    const int16_t stack = whichloc(GUISYS_FIELD_MENU_ID, 3, 1);
    context.m_drawStack[stack].m_layerId = 77;
    ASSERT_EQ(FocusWindow(stack), 1);
    // The window spans 400 to 500 across and 300 to 350 down, which makes this its last point.
    ASSERT_EQ(FindWindowAt(499, 349, &m_menuId), 1);
    EXPECT_EQ(m_menuId, 3);
    for (const CCoreRect& beyond : {CCoreRect{500, 320, 0, 0}, CCoreRect{450, 350, 0, 0}})
        EXPECT_EQ(FindWindowAt(beyond.left, beyond.top, &m_menuId), 0)
            << beyond.left << "," << beyond.top << " is beyond the window";
    context.m_drawStack[stack].m_layerId = GUISYS_NONE;
}

TEST_F(HitTest, APopupLabelOpensItsMenuOnReleaseAndTheNextReleaseClosesIt)
{
    CCoreMouse mouse;
    GuiSysContext().m_mouse = &mouse;
    m_menus.m_pictures.Add(1, 0, {10, 10, 20, 20});
    m_menus.m_pictures.Add(2, 0, {100, 100, 20, 20});
    m_menus.AddMenu(1, 0, -1);
    m_menus.AddMenu(2, 1, -1);
    // The label's m_state holds the id of the menu it opens, here 9.
    m_menus.AddItem(1, 80, 0, 1)->m_state = 9;
    m_menus.AddItem(2, 3, 2);
    m_menus.AddMenu(9, 1, -1, 0, 0);
    m_menus.Build();
    // Looks the entry up by id on each call, so it does not depend on where the sort put menu 9.
    const auto visible = []
    { return GuiSysContext().m_drawStack[whichloc(GUISYS_FIELD_MENU_ID, 9, 1)].m_visible; };
    ASSERT_EQ(FindItemAt(15, 15, &m_menuId, &m_itemId), 1);
    EXPECT_EQ(visible(), 0) << "no button released";

    // 0x0202 is the Windows message for the left button going up, with y in the high and x in the
    // low 16 bits of the last argument. This one release serves both searches below: the first
    // opens the menu, and the second, over another item, closes it.
    mouse.HandleMessage(0x0202, 0, (15 << 16) | 15);
    ASSERT_EQ(mouse.GetFlag(CCoreMouse::LEFT_UP), 1);
    ASSERT_EQ(FindItemAt(15, 15, &m_menuId, &m_itemId), 1);
    EXPECT_EQ(m_itemId, 1);
    EXPECT_EQ(visible(), 1);
    EXPECT_EQ(GuiSysContext().m_openPopupMenu, 9);
    ASSERT_EQ(FindItemAt(105, 105, &m_menuId, &m_itemId), 1);
    EXPECT_EQ(visible(), 0) << "released over another item";
    EXPECT_EQ(GuiSysContext().m_openPopupMenu, 0);
}

TEST_F(HitTest, ShortcutsMatchTheirModifierHeld)
{
    CCoreKeyboard keyboard;
    GuiSysContext().m_keyboard = &keyboard;
    m_menus.AddMenu(1, 0, -1);
    m_menus.AddMenu(2, 1, -1);
    // A shortcut is the key's scan code, plus 88 if Shift must be held or 176 for Ctrl. With 30
    // for the A key the three items get 30, 118 and 206.
    m_menus.AddItem(1, 3, 0)->m_shortcut = 30;
    m_menus.AddItem(2, 3, 0)->m_shortcut = 88 + 30;
    m_menus.AddItem(3, 3, 0)->m_shortcut = 176 + 30;
    m_menus.Build();
    struct SCase
    {
        uint8_t held;
        int16_t item;
    };
    // 16 and 17 are the Windows virtual key codes of Shift and Ctrl; 0 sends no modifier.
    const SCase cases[] = {{0, 1}, {16, 2}, {17, 3}};
    constexpr uint32_t kKeyDown = 0x0100;
    constexpr uint32_t kKeyUp = 0x0101;
    for (const SCase& c : cases)
    {
        if (c.held)
            keyboard.HandleMessage(kKeyDown, c.held, 0);
        // Windows passes the scan code in bits 16 to 23 of this argument, hence the shift.
        keyboard.HandleMessage(kKeyDown, 'A', 30 << 16);
        ASSERT_EQ(FindShortcutItem(30, &m_menuId, &m_itemId), 1) << int(c.held);
        EXPECT_EQ(m_itemId, c.item) << int(c.held);
        // Both keys are released again, or a held modifier would carry over into the next case.
        keyboard.HandleMessage(kKeyUp, 'A', 30 << 16);
        if (c.held)
            keyboard.HandleMessage(kKeyUp, c.held, 0);
    }
    EXPECT_EQ(FindShortcutItem(31, &m_menuId, &m_itemId), 0);
}

} // namespace
