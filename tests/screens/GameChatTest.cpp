/*
 * Drives the chat panel of the game screen through a screen harness, with clicks, typed keys and
 * direct calls, and reads the results back from menu items, list rows, sounds, rack position and
 * drawn pixels. The fixture starts a local game for every test, and the tests open the panel
 * themselves with EnableChat. Lines reach the panel through AddChatLine and also enter the chat
 * history, which outlives the panel and fills it at the next opening. Because that history is
 * shared, the fixture clears it before and after each test.
 */
#include "core/CoreStateMachine.h"
#include "game/BoardGeometry.h"
#include "game/Lexavant2Application.h"
#include "game/NetworkEngine.h"
#include "game/Rack.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysCutTexts.h"
#include "guisys/GuiSysGraphicsManager.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "screens/ChatHistory.h"
#include "screens/GameBarState.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/LocalGameStart.h"
#include "screens/ScreenServices.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenLooks.h"
#include "tests/screens/ScreenQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int16_t kChatMenu = 4;
constexpr int16_t kEntryMenu = 24;
constexpr int16_t kQuickChatsButton = 8;
constexpr int16_t kQuickListFrame = 11;
// Upper end of the item scan in ExpectChatLaidOutApart. A visible chat item numbered above this
// would go unmeasured.
constexpr int16_t kLastQuickChat = 31;
// What is drawn keeps this far from the screen's edges.
constexpr int32_t kScreenMargin = 2;
// A list row holds its font's line with this much room above and below it.
constexpr int32_t kRowMargin = 2;
// A panel's text keeps this far inside the panel's box: its frame of two pixels and four of
// its face.
constexpr int32_t kPanelTextMargin = 6;

struct SBox
{
    int32_t x, y, width, height;
};

// Boxes that only touch do not overlap, since the right and bottom edges are exclusive: a box at x
// 0 with width 10 and one at x 10 are apart.
bool Overlap(const SBox& a, const SBox& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The far edges are exclusive as well, so x + width may equal SCREEN_WIDTH - 2 but not exceed it.
bool OnScreen(const SBox& box)
{
    using namespace BoardGeometry;
    return box.x >= kScreenMargin && box.y >= kScreenMargin &&
           box.x + box.width <= SCREEN_WIDTH - kScreenMargin &&
           box.y + box.height <= SCREEN_HEIGHT - kScreenMargin;
}

// Uses EXPECT because a function that returns a value cannot use the fatal ASSERT macros. The box
// starts zeroed, so a failed lookup that writes nothing also fails the area check.
SBox ItemBox(int16_t menu, int16_t item)
{
    SBox box{};
    EXPECT_TRUE(ScreenItemRect(menu, item, &box.x, &box.y, &box.width, &box.height))
        << menu << " " << item;
    EXPECT_GT(box.width * box.height, 0) << menu << " " << item;
    return box;
}

std::string Describe(const SBox& box)
{
    return std::to_string(box.x) + "," + std::to_string(box.y) + " " + std::to_string(box.width) +
           "x" + std::to_string(box.height);
}

// Rows count from 1. The buffer starts zeroed, so a call that writes nothing yields an empty
// string.
std::string Row(int16_t n)
{
    char text[GUISYS_ROW_TEXT_SIZE] = {};
    GetListRowText(kChatMenu, n, text);
    return text;
}

// Counts only names that begin with the prefix; rfind with position 0 can match nowhere else, so
// "PopupButton" is left out.
int32_t CountQuickSounds(const std::vector<std::string>& sounds)
{
    return int32_t(std::count_if(sounds.begin(), sounds.end(),
                                 [](const std::string& sound)
                                 { return sound.rfind("QuickSound", 0) == 0; }));
}

// The chat panel over a game of Ada against the computer: the panel's behaviour does not
// depend on the other seats being on other machines.
class GameChat : public ::testing::Test
{
protected:
    // The history is cleared before the game starts, because the tests count rows from the top of
    // the list. A failed ASSERT here keeps the test body from running on the wrong screen.
    void SetUp() override
    {
        ScreenChatHistory().Clear();
        ASSERT_TRUE(m_harness.StartAtMainMenu());
        ASSERT_TRUE(
            StartLocalGameAgainstComputer(m_harness.Application().GetStateMachine(), "Ada", 20));
        m_harness.Frames(3);
        ASSERT_EQ(m_harness.State(), INTERFACE_GAME);
    }
    void TearDown() override { ScreenChatHistory().Clear(); }

    CGameInterface& Chat() { return Interface(m_harness); }
    CRack& Rack() { return *m_harness.Application().GetPlaySurface().m_rack; }
    // The click comes first to put the typing into the entry line. Nothing is erased beforehand,
    // so callers start from an empty entry.
    void TypeInEntry(const char* text)
    {
        m_harness.Click(kEntryMenu, 1);
        m_harness.Type(text);
    }
    // The status line's box, the raised rack's and each shown item of the chat panel are apart
    // and inside the screen.
    void ExpectChatLaidOutApart()
    {
        using namespace BoardGeometry;
        const SBox status = ItemBox(Chat().StatusLineItem().menu, Chat().StatusLineItem().item);
        // The rack's box is built from the board constants, and its height on the screen follows
        // its present state, so the helper measures against where the rack is now.
        const SBox rack{RACK_X, Rack().IsRaised() ? RACK_RAISED_Y : RACK_Y, RACK_WIDTH,
                        RACK_HEIGHT};
        EXPECT_FALSE(Overlap(status, rack)) << Describe(status);
        EXPECT_TRUE(OnScreen(status)) << Describe(status);
        // The entry line belongs to a menu of its own, which the scan below does not reach, so it
        // is put in by hand.
        std::vector<std::pair<int16_t, int16_t>> items{{kEntryMenu, 1}};
        // Hidden items are skipped, so the result covers only the present view; a test has to call
        // this again after opening a quick list. Chat items are compared with the rack and the
        // status line, not with one another.
        for (int16_t item = 1; item <= kLastQuickChat; ++item)
            if (Shown(kChatMenu, item))
                items.emplace_back(kChatMenu, item);
        for (const auto& [menu, item] : items)
        {
            const SBox box = ItemBox(menu, item);
            const std::string name = std::to_string(menu) + " " + std::to_string(item);
            EXPECT_TRUE(OnScreen(box)) << name << " at " << Describe(box);
            EXPECT_FALSE(Overlap(box, rack)) << name << " at " << Describe(box);
            EXPECT_FALSE(Overlap(box, status)) << name << " at " << Describe(box);
        }
    }

    CScreenHarness m_harness;
};

TEST_F(GameChat, ALocalGameHasNoPanelAndOpeningShowsTheHistoryOverTheRaisedRack)
{
    EXPECT_FALSE(Chat().IsChatOpen());
    EXPECT_FALSE(Shown(kChatMenu));
    ScreenChatHistory().Add("Ari: first");
    ScreenChatHistory().Add("Ari: second");
    // Taking the sounds also empties the record, so the count after opening holds only what the
    // opening played.
    m_harness.TakeSounds();
    Chat().EnableChat(true);
    EXPECT_TRUE(Shown(kChatMenu));
    EXPECT_TRUE(Shown(kEntryMenu));
    EXPECT_TRUE(Rack().IsRaised());
    // Two added lines and the "Entering chat." row above them make three. Reopening adds no
    // further row, as the last check shows.
    EXPECT_EQ(CountListRows(kChatMenu), 3);
    EXPECT_EQ(Row(1), "Entering chat.");
    EXPECT_EQ(Row(3), "Ari: second");
    EXPECT_EQ(CountQuickSounds(m_harness.TakeSounds()), 10);
    EXPECT_STREQ(ItemText(kChatMenu, 22).c_str(), "Hello!");
    // The text is already loaded while the item is hidden; it appears once its quick list is
    // opened.
    EXPECT_FALSE(Shown(kChatMenu, 22));

    Chat().EnableChat(false);
    EXPECT_FALSE(Shown(kChatMenu));
    EXPECT_FALSE(Shown(kEntryMenu));
    EXPECT_FALSE(Rack().IsRaised());
    // The second opening neither loads the quick chats nor plays the quick sounds again.
    Chat().EnableChat(true);
    EXPECT_EQ(CountQuickSounds(m_harness.TakeSounds()), 0);
    EXPECT_EQ(CountListRows(kChatMenu), 3);
}

TEST_F(GameChat, ReceivedLinesAreNamedOnlyForASeatOfTheGameAndKeptOnEveryScreen)
{
    Chat().EnableChat(true);
    // Seat 0 is Ada, so her name goes in front. Seat 7 is not in this game and 0xFFFF stands for
    // no seat, so both of those lines stay as given. Row 1 is "Entering chat.", hence the first
    // line lands in row 2.
    Chat().AddChatLine(0, "hi");
    Chat().AddChatLine(7, "from nowhere");
    Chat().AddChatLine(0xFFFF, "Ari left the game.");
    EXPECT_EQ(Row(2), "Ada: hi");
    EXPECT_EQ(Row(3), "from nowhere");
    EXPECT_EQ(Row(4), "Ari left the game.");
    EXPECT_EQ(Chat().GetChatRows(), 4);

    // Options over the game: the line only enters the history, and shows at the next opening.
    m_harness.Click(2, 1);
    // The first click opens the game menu and the second picks its options entry. The frames that
    // follow let the state change take effect before it is checked.
    m_harness.Click(57, 5);
    m_harness.Frames(3);
    ASSERT_EQ(m_harness.State(), INTERFACE_OPTIONS_MAIN);
    EXPECT_FALSE(Chat().IsChatOpen());
    Chat().AddChatLine(0xFFFF, "while away");
    EXPECT_EQ(ScreenChatHistory().Lines().back(), "while away");
    // Popping the options state returns to the same game, but the panel stays closed until
    // EnableChat fills it again from the history.
    m_harness.Request(-1, CORE_TRANSITION_POP);
    m_harness.Frames(3);
    ASSERT_EQ(m_harness.State(), INTERFACE_GAME);
    Chat().EnableChat(true);
    EXPECT_EQ(Row(CountListRows(kChatMenu)), "while away");
}

TEST_F(GameChat, PastFourHundredRowsTheOldestTwentyGoAtOnce)
{
    Chat().EnableChat(true);
    // With the "Entering chat." row these make 401 rows, which still stand untrimmed.
    for (int32_t line = 1; line <= 400; ++line)
        Chat().AddChatLine(0xFFFF, std::to_string(line).c_str());
    EXPECT_EQ(Chat().GetChatRows(), 401);
    EXPECT_EQ(CountListRows(kChatMenu), 401);
    Chat().AddChatLine(0xFFFF, "next");
    EXPECT_EQ(Chat().GetChatRows(), 382);
    EXPECT_EQ(CountListRows(kChatMenu), 382);
    EXPECT_EQ(Row(1), "20");
    EXPECT_EQ(Row(382), "next");
    // The history has a smaller limit of its own, so a reopened panel can show fewer rows than the
    // one just closed.
    EXPECT_EQ(ScreenChatHistory().Lines().size(), 51u);
}

TEST_F(GameChat, SendingEmptiesTheEntryAndAnEmptyEntryOnlyPlaysTheSound)
{
    Chat().EnableChat(true);
    // Drops the sounds of the opening, so the exact comparison below proves that the click on an
    // empty entry plays one sound and no other.
    m_harness.TakeSounds();
    m_harness.Click(kChatMenu, 10);
    EXPECT_EQ(m_harness.TakeSounds(), std::vector<std::string>{"PopupButton"});
    EXPECT_EQ(ItemText(kEntryMenu, 1), "");

    TypeInEntry("Well done");
    EXPECT_EQ(ItemText(kEntryMenu, 1), "Well done");
    m_harness.Click(kChatMenu, 10);
    EXPECT_EQ(ItemText(kEntryMenu, 1), "");

    // Enter sends the entry instead of playing the move.
    TypeInEntry("Again");
    // The state check matters as much as the empty entry: the key must be used up by the chat and
    // leave the game screen in place.
    m_harness.Key("Return");
    EXPECT_EQ(ItemText(kEntryMenu, 1), "");
    EXPECT_EQ(m_harness.State(), INTERFACE_GAME);
}

TEST_F(GameChat, TheQuickListsOpenInTheListsPlaceAndARightClickStoresTheEntry)
{
    Chat().EnableChat(true);
    // Items 8 and 9 each open a quick list where the chat list, item 1, was. Pressing the other
    // one swaps the lists, and pressing the same one again closes it and brings the chat list
    // back.
    m_harness.Click(kChatMenu, 8);
    EXPECT_TRUE(Shown(kChatMenu, 11));
    EXPECT_TRUE(Shown(kChatMenu, 22));
    EXPECT_FALSE(Shown(kChatMenu, 12));
    EXPECT_FALSE(Shown(kChatMenu, 1));
    m_harness.Click(kChatMenu, 9);
    EXPECT_TRUE(Shown(kChatMenu, 12));
    EXPECT_FALSE(Shown(kChatMenu, 22));
    m_harness.Click(kChatMenu, 9);
    EXPECT_FALSE(Shown(kChatMenu, 11));
    EXPECT_TRUE(Shown(kChatMenu, 1));

    TypeInEntry("Back soon");
    m_harness.Click(kChatMenu, 8);
    // Button 3 is the right button. Item 22 holds quick chat 0, so item 25 is number 25 - 22 = 3,
    // the index read back below. Storing also empties the entry and closes the list.
    m_harness.Click(kChatMenu, 25, 3);
    CNetworkEngine* network = m_harness.Application().GetNetworkEngine();
    ASSERT_NE(network, nullptr);
    EXPECT_STREQ(network->GetQuickChat(3), "Back soon");
    EXPECT_EQ(ItemText(kChatMenu, 25), "Back soon");
    EXPECT_EQ(ItemText(kEntryMenu, 1), "");
    EXPECT_FALSE(Shown(kChatMenu, 22));
}

TEST_F(GameChat, TheGameMenuClosesThePanelBeforeItLeavesTheBoard)
{
    Chat().EnableChat(true);
    m_harness.Click(2, 1);
    // Entry 1 of the game menu leads to the main menu. The panel and the raised rack must not
    // survive that change.
    m_harness.Click(57, 1);
    m_harness.Frames(3);
    EXPECT_EQ(m_harness.State(), INTERFACE_MAIN_MENU);
    EXPECT_FALSE(Chat().IsChatOpen());
    EXPECT_FALSE(Rack().IsRaised());
}
TEST_F(GameChat, ThePanelTheRaisedRackAndTheStatusLineLieApartOnTheScreen)
{
    const char* status = "The last play was made. Challenge or Pass to end the game.";
    // The text is set while the panel is closed, so opening has to move it from the game bar to
    // the panel's own status line. At any time one of the two items holds it and the other is
    // empty.
    Chat().SetStatusText(status);
    Chat().EnableChat(true);
    ASSERT_TRUE(Rack().IsRaised());
    EXPECT_EQ(ItemText(kGameBarMenu, kStatusLineItem), "");
    EXPECT_EQ(ItemText(CGameInterface::kChatStatusMenu, CGameInterface::kChatStatusLineItem),
              status);
    ExpectChatLaidOutApart();
    // Each of these items must hold its font's line plus 2 pixels above and below: a font 20 high
    // needs at least 24.
    for (int16_t row = 1; row <= 3; ++row)
    {
        int16_t font = 0;
        ASSERT_TRUE(GetMenuAttribute(kChatMenu, row, 4, &font));
        EXPECT_GE(ItemBox(kChatMenu, row).height,
                  g_GuiSysGraphicsManager.GetFontHeight(font) + 2 * kRowMargin)
            << "row " << row;
    }

    m_harness.Click(kChatMenu, kQuickChatsButton);
    ASSERT_TRUE(Shown(kChatMenu, kQuickListFrame));
    // Measured a second time because the open quick list shows other items than the chat list did.
    ExpectChatLaidOutApart();

    Chat().EnableChat(false);
    EXPECT_EQ(ItemText(kGameBarMenu, kStatusLineItem), status);
    EXPECT_EQ(ItemText(CGameInterface::kChatStatusMenu, CGameInterface::kChatStatusLineItem), "");
}

TEST_F(GameChat, TheStatusLineBesideTheBoardKeepsClearOfItsBoxEdges)
{
    const int16_t menu = CGameInterface::kChatStatusMenu;
    const int16_t line = CGameInterface::kChatStatusLineItem;
    const auto drawn = [&] { return IsMenuItemDrawn(menu, line); };
    Chat().EnableChat(true);
    // Pixels can be read only after the line has been drawn, so this waits for it, for at most ten
    // frames.
    ASSERT_TRUE(m_harness.FramesUntil(drawn, 10));
    const SBox box = ItemBox(menu, 0);
    const auto boxPart = [&] { return ScreenPart(m_harness, box.x, box.y, box.width, box.height); };
    // Taken before the first text is set, this picture is the background: a pixel that later
    // differs from it counts as ink.
    const SScreenPart blank = boxPart();
    // Resets the record of cut texts, so that the zero expected at the end speaks only for the
    // texts set below.
    GuiSysForgetCutTexts();
    // Each text replaces one with other lines, which must leave nothing behind.
    for (const char* text : {"Game Over - Press \"Game Menu\" to start a new game.",
                             "The last play was made. Challenge or Pass to end the game.",
                             "Hana played NOUN for 14 points.", "Ari played OVER for 8 points.",
                             "Ari has left the game."})
    {
        Chat().SetStatusText(text);
        ASSERT_TRUE(m_harness.FramesUntil(drawn, 10));
        const SScreenPart shown = boxPart();
        int32_t inked = 0;
        for (int32_t y = 0; y < box.height; ++y)
            for (int32_t x = 0; x < box.width; ++x)
            {
                if (shown.At(x, y) == blank.At(x, y))
                    continue;
                ++inked;
                // With a margin of 6, a box 100 wide allows ink in columns 6 to 93. The ASSERT
                // ends the test at the first stray pixel instead of reporting thousands.
                const bool inside = x >= kPanelTextMargin && x < box.width - kPanelTextMargin &&
                                    y >= kPanelTextMargin && y < box.height - kPanelTextMargin;
                ASSERT_TRUE(inside) << text << ": drawn at " << box.x + x << "," << box.y + y
                                    << " in " << Describe(box);
            }
        // Without this, a line that drew nothing at all would pass the margin check.
        EXPECT_GT(inked, 0) << text;

        // Closing and reopening draws the same text on a fresh box. If the picture differs from
        // the one before, remains of the previous text were still showing.
        Chat().EnableChat(false);
        Chat().EnableChat(true);
        ASSERT_TRUE(m_harness.FramesUntil(drawn, 10));
        EXPECT_TRUE(boxPart().pixels == shown.pixels) << text << ": not as on a fresh box";
    }
    EXPECT_EQ(GuiSysCutTextCount(), 0);
}
} // namespace
