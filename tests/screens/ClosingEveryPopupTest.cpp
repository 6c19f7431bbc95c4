/*
 * Opens ten popups in turn on one running game screen and checks that the same click closes each.
 * A table pairs the menu number of a popup with the interface call that opens it. Opening is a
 * direct call, while closing goes through a click on the bar, as a player would do it. The rounds
 * share the screen, so each has to leave it without a popup for the next.
 */
#include "screens/GameInterface.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenQueries.h"

#include <gtest/gtest.h>

#include <functional>

// A bar button that opens a popup of its own first closes every other one: each popup the game
// screen can show, opened in a best-play round, is gone after the rack-order button.
TEST(ClosingEveryPopup, EachPopupClosesUnderTheRackOrderButton)
{
    const struct
    {
        const char* m_name;
        int16_t m_menu;
        std::function<void(CGameInterface&)> m_open;
    } popups[] = {
        {"best moves", 20, [](CGameInterface& ui) { ui.OnGuidesMenuEvent(1); }},
        {"hint list", 56, [](CGameInterface& ui) { ui.OnGameBarButton(10, nullptr); }},
        {"played words", 18, [](CGameInterface& ui) { ui.OnGameBarButton(13, nullptr); }},
        {"word finders", 22, [](CGameInterface& ui) { ui.OnGuidesMenuEvent(2); }},
        {"legend", 7, [](CGameInterface& ui) { ui.OnInfoMenuEvent(2); }},
        {"guides", 5, [](CGameInterface& ui) { ui.OnGameBarButton(3, nullptr); }},
        {"information", 6, [](CGameInterface& ui) { ui.OnGameBarButton(2, nullptr); }},
        {"tips", 9, [](CGameInterface& ui) { ui.OnInfoMenuEvent(4); }},
        {"unseen tiles", 10, [](CGameInterface& ui) { ui.OnInfoMenuEvent(3); }},
        {"history", 19, [](CGameInterface& ui) { ui.OnInfoMenuEvent(1); }},
    };
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    for (const auto& popup : popups)
    {
        SCOPED_TRACE(popup.m_name);
        popup.m_open(ui);
        harness.Frames(2);
        ASSERT_TRUE(Shown(popup.m_menu));
        // Item 4 of menu 2 is the rack-order button, and menu 8 is what it opens.
        harness.Click(2, 4);
        harness.Frames(2);
        EXPECT_FALSE(Shown(popup.m_menu));
        EXPECT_TRUE(Shown(8)) << "the rack order is up instead";
        // The same button again closes the rack order. This is asserted, since a popup left open
        // would spoil the later rounds.
        ui.OnGameBarButton(4, nullptr);
        ASSERT_FALSE(Shown(8));
    }
}
