/*
 * Shows the popup box over a pushed screen and checks its buttons, its place, the clicks that
 * close it and the room around its text. ShowPopup sets up the box and PopupResult is then handed
 * a click's menu and item, giving the button's number or 0. The tests read the outcome from menu
 * attributes, the draw stack, the sounds, the board's input flag and the drawn picture. Nothing
 * hides the box between two calls of ShowPopup unless a button closed it, so later calls also test
 * reuse of an open box.
 */
#include "screens/Popup.h"
#include "core/CoreStateMachine.h"
#include "game/LexavantBoard.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysDrawStack.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysMenuAccess.h"
#include "guisys/GuiSysMenuRecords.h"
#include "screens/InterfaceStateIds.h"
#include "tests/screens/ScreenHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
int16_t Attribute(int16_t menuId, int16_t itemId, int16_t code)
{
    int16_t value = -1;
    GetMenuAttribute(menuId, itemId, code, &value);
    return value;
}

// Numbers of the visible buttons in rising order, so the expected lists must be in that order too.
std::vector<int16_t> ShownButtons()
{
    std::vector<int16_t> shown;
    for (int16_t button = 1; button <= 6; ++button)
        if (Attribute(kPopupMenu, button, 0) == 1)
            shown.push_back(button);
    return shown;
}

class PopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_harness.StartAtMainMenu());
        m_harness.Request(INTERFACE_ABOUT, CORE_TRANSITION_PUSH);
        m_harness.Frame();
        ASSERT_EQ(m_harness.State(), INTERFACE_ABOUT);
        ASSERT_EQ(Attribute(kPopupMenu, 0, 0), 0) << "the box starts hidden";
    }

    CScreenHarness m_harness;
};

TEST_F(PopupTest, ShowsTheButtonsAsked)
{
    struct SCase
    {
        int32_t first, second;
        std::vector<int16_t> shown;
    };
    // The same button asked twice is shown once. 0 asks for no button, and 9 and -1, which lie
    // outside 1 to 6, show none either. The box stays open from case to case, so buttons left over
    // from the previous one would show up here.
    const std::vector<SCase> cases = {
        {1, 3, {1, 3}}, {2, 4, {2, 4}}, {5, 0, {5}}, {0, 6, {6}},
        {5, 5, {5}},    {0, 0, {}},     {9, -1, {}},
    };
    for (const SCase& popup : cases)
    {
        SCOPED_TRACE(std::to_string(popup.first) + " " + std::to_string(popup.second));
        ShowPopup(popup.first, popup.second, "Sure?", 3, 0, kPopupKeepPlace, kPopupKeepPlace);
        EXPECT_EQ(Attribute(kPopupMenu, 0, 0), 1);
        EXPECT_EQ(ShownButtons(), popup.shown);
        char text[32] = {};
        GetMenuItemText(kPopupMenu, kPopupText, text, sizeof text);
        EXPECT_STREQ(text, "Sure?");
        EXPECT_EQ(Attribute(kPopupMenu, kPopupText, 28), 3);
    }
}

// Where the box stands now: its draw-stack entry's current place.
std::pair<int32_t, int32_t> PopupPlace()
{
    int16_t menuIndex = 0, itemIndex = 0, stackIndex = -1, items = 0;
    // A place no test expects, so a box that is not found fails the comparison.
    if (!FindMenuItem(kPopupMenu, 0, &menuIndex, &itemIndex, &stackIndex, &items))
        return {-999, -999};
    const SDrawStackEntry* entry = DrawStackEntryAt(stackIndex);
    return {entry->m_curX, entry->m_curY};
}

TEST_F(PopupTest, MovesOnlyAlongTheCoordinatesGiven)
{
    ShowPopup(5, 0, "Kept", 1, 0, kPopupKeepPlace, kPopupKeepPlace);
    const auto [x, y] = PopupPlace();
    // If the box already stood at 100, the move below would prove nothing.
    ASSERT_NE(x, 100);
    ShowPopup(5, 0, "Moved", 1, 0, 100, kPopupKeepPlace);
    EXPECT_EQ(PopupPlace(), std::make_pair(100, y));
    // Only y is given now, so x must stay at the 100 set by the call before, not return to the
    // first place.
    ShowPopup(5, 0, "Moved", 1, 0, kPopupKeepPlace, 50);
    EXPECT_EQ(PopupPlace(), std::make_pair(100, 50));
}

TEST_F(PopupTest, OnlyAButtonOfTheBoxClosesIt)
{
    struct SCase
    {
        int16_t menu, item;
        int32_t result;
    };
    // The text, the box itself, item 8, an item of another menu and no item at all give 0 and
    // leave the box open. Button 5 closes it although only 2 and 4 were asked for: the result goes
    // by the item's number, not by what is shown.
    const std::vector<SCase> cases = {
        {kPopupMenu, kPopupText, 0}, {kPopupMenu, 0, 0}, {kPopupMenu, 8, 0}, {2, 1, 0}, {0, 0, 0},
        {kPopupMenu, 4, 4},          {kPopupMenu, 5, 5},
    };
    CLexavantBoard* board = m_harness.Application().GetPlaySurface().m_board;
    ASSERT_NE(board, nullptr);
    for (const SCase& click : cases)
    {
        SCOPED_TRACE(std::to_string(click.menu) + " " + std::to_string(click.item));
        // Shown anew for every case, since a button's click hides the box; the sounds are then
        // dropped so that only the click's own are compared.
        ShowPopup(2, 4, "Leave?", 1, 0, kPopupKeepPlace, kPopupKeepPlace);
        m_harness.TakeSounds();
        EXPECT_EQ(PopupResult(click.menu, click.item), click.result);
        EXPECT_EQ(Attribute(kPopupMenu, 0, 0), click.result == 0 ? 1 : 0);
        EXPECT_EQ(m_harness.TakeSounds(), click.result == 0
                                              ? std::vector<std::string>{}
                                              : std::vector<std::string>{"GameBarButton"});
        // The click that closed the box does not reach the board.
        EXPECT_EQ(board->IsSkippingInputOnce(), click.result != 0);
    }
}

// A text over several lines keeps clear of the plate's rim: its ink lies well inside the
// plate's face (x 255-545 where the box stands), not against its edges.
TEST_F(PopupTest, ALongTextKeepsClearOfThePlatesRim)
{
    ShowPopup(2, 4, "A game is being played. Abandon it and start a new one?", 1, 0,
              kPopupKeepPlace, kPopupKeepPlace);
    m_harness.Frames(3);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> picture = m_harness.Picture(&width, &height);
    ASSERT_EQ(width, 800u);
    // The limits start crossed, so if no dark pixel is found, right stays below left and the check
    // after the loops fails.
    int32_t left = 9999, right = -1;
    for (int32_t y = 240; y < 320; ++y)
        for (int32_t x = 256; x < 545; ++x)
        {
            const uint32_t pixel = picture[size_t(y) * width + size_t(x)];
            // Sum of the three colour channels; a pixel counts as ink when their average is below
            // 90.
            const uint32_t lightness =
                ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
            if (lightness < 3 * 90)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_GE(right, left) << "the text is drawn";
    EXPECT_GE(left, 255 + 10);
    EXPECT_LE(right, 545 - 10);
    EXPECT_EQ(PopupResult(kPopupMenu, 4), 4);
}
} // namespace
