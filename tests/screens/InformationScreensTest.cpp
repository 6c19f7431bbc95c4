/*
 * Drives the about, credits and help screens from the main menu and back, and compares what they
 * show and which sounds they play. Push requests a screen and runs the frame that opens it; clicks
 * and keys then lead out again. Tests that need a text of their own write it into a
 * CProgramFolderCopy before the harness starts on that folder. The last two tests read the texts
 * of the default folder and hold them against limits and button names.
 */
#include "core/CoreStateMachine.h"
#include "guisys/GuiSysListRows.h"
#include "screens/InterfaceStateIds.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenQueries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Rows count from 1. The zeroed buffer makes a row that gets no text come back as an empty string.
std::string Row(int16_t menuId, int16_t n)
{
    char text[256] = {};
    GetListRowText(menuId, n, text);
    return text;
}

// The screen pushed over the main menu.
void Push(CScreenHarness& harness, int32_t id)
{
    harness.Request(id, CORE_TRANSITION_PUSH);
    harness.Frame();
    // A failed ASSERT returns from this helper only; the calling test still runs its remaining
    // lines.
    ASSERT_EQ(harness.State(), id);
}

TEST(AboutScreen, AKeyOrALeftClickLeavesARightClickDoesNot)
{
    struct SCase
    {
        const char* name;
        bool leaves;
    };
    for (const SCase& leave : {SCase{"key", true}, SCase{"left", true}, SCase{"right", false}})
    {
        SCOPED_TRACE(leave.name);
        // Each case has its own harness, so none starts with the screen or the sounds the one
        // before left.
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        Push(harness, INTERFACE_ABOUT);
        EXPECT_EQ(ItemText(2, 1), "Version 1.0.1");
        // The mouse cases differ only in the button number, 1 for left and 3 for right.
        if (std::string(leave.name) == "key")
            harness.Key("A");
        else
            harness.ClickAt(700, 560, std::string(leave.name) == "left" ? 1 : 3);
        harness.Frame();
        EXPECT_EQ(harness.State(), leave.leaves ? INTERFACE_MAIN_MENU : INTERFACE_ABOUT);
        const std::vector<std::string> sounds = harness.TakeSounds();
        EXPECT_EQ(sounds, leave.leaves ? std::vector<std::string>{"PopupButton"}
                                       : std::vector<std::string>{});
    }
}

TEST(CreditsScreen, ShowsTheFileWithLfLineEndsAndBackLeaves)
{
    CProgramFolderCopy folder({"Data/Credits.txt"});
    // Only a CR directly before an LF is dropped: "by\r\nus" becomes "by\nus", while the CR after
    // the second line end and the one that ends the file stay.
    folder.Write("Data/Credits.txt", "Made by\r\nus\r\n\rend\r");
    CScreenHarness harness(folder.Path());
    ASSERT_TRUE(harness.StartAtMainMenu());
    Push(harness, INTERFACE_CREDITS);
    EXPECT_EQ(ItemText(2, 1), "Made by\nus\n\rend\r");
    // The text itself is no way out; only item 2 leaves.
    harness.Click(2, 1);
    EXPECT_EQ(harness.State(), INTERFACE_CREDITS);
    harness.Click(2, 2);
    harness.Frame();
    EXPECT_EQ(harness.State(), INTERFACE_MAIN_MENU);
    EXPECT_EQ(harness.TakeSounds(), std::vector<std::string>{"PopupButton"});
}
// Help promises that Escape leaves a screen: the two screens that only offer a way back.
TEST(InformationScreens, EscapeLeavesTheCreditsAndTheHelp)
{
    for (const int32_t screen : {INTERFACE_CREDITS, INTERFACE_HELP})
    {
        SCOPED_TRACE(screen);
        CScreenHarness harness;
        ASSERT_TRUE(harness.StartAtMainMenu());
        Push(harness, screen);
        harness.Key("Escape");
        harness.Frame();
        EXPECT_EQ(harness.State(), INTERFACE_MAIN_MENU);
        EXPECT_EQ(harness.TakeSounds(), std::vector<std::string>{"PopupButton"});
    }
}
} // namespace

namespace
{
// One help file and its text. With present false no file is written and the text is ignored. The
// name also picks the checks that belong to one case alone.
struct SHelpCase
{
    const char* name;
    bool present;
    std::string text;
};

TEST(HelpScreen, TheListHoldsTheWrappedTextAndAMissingFileIsReported)
{
    const std::string longLine(3000, 'x');
    // The NUL case passes its length because a string made from the bare literal would stop at
    // "Shown". The 13 are five letters, the NUL, six letters and the literal's own terminator.
    const std::vector<SHelpCase> cases = {
        {"empty", true, ""},
        {"two paragraphs", true, "First line\r\n\r\nThird line\n"},
        {"a NUL ends the text", true, std::string("Shown\0hidden", 13)},
        {"no line ends, one long word", true, longLine},
        {"broken style codes", true, "^C^B^C99999999\n^"},
        {"missing", false, ""},
    };
    for (const SHelpCase& help : cases)
    {
        SCOPED_TRACE(help.name);
        // The missing case relies on the file named here being absent from the copy until Write
        // puts it there.
        CProgramFolderCopy folder({"Data/help.dat"});
        if (help.present)
            folder.Write("Data/help.dat", help.text);
        CScreenHarness harness(folder.Path());
        ASSERT_TRUE(harness.StartAtMainMenu());
        Push(harness, INTERFACE_HELP);
        EXPECT_EQ(Shown(1000, 0), !help.present);
        // Menu 1000 reports the missing file. Of its buttons 1 to 6 only 5 may show, and clicking
        // it leaves the help screen too, with another sound than the usual way out.
        if (!help.present)
        {
            EXPECT_EQ(ItemText(1000, 7), "The help file could not be found.");
            EXPECT_TRUE(Shown(1000, 5));
            for (int16_t button : {1, 2, 3, 4, 6})
                EXPECT_FALSE(Shown(1000, button)) << button;
            harness.Click(1000, 5);
            harness.Frame();
            EXPECT_EQ(harness.State(), INTERFACE_MAIN_MENU);
            EXPECT_EQ(harness.TakeSounds(), std::vector<std::string>{"GameBarButton"});
            continue;
        }
        const int32_t rows = CountListRows(2);
        // An empty file gives no row at all, while an empty line within a text gives a row of one
        // blank. The line end that closes the last line adds no row either.
        if (help.text.empty())
        {
            EXPECT_EQ(rows, 0);
        }
        if (std::string(help.name) == "two paragraphs")
        {
            ASSERT_EQ(rows, 3);
            EXPECT_EQ(Row(2, 1), "First line");
            EXPECT_EQ(Row(2, 2), " ") << "an empty line is a row of one blank";
            EXPECT_EQ(Row(2, 3), "Third line");
        }
        if (std::string(help.name) == "a NUL ends the text")
        {
            ASSERT_EQ(rows, 1);
            EXPECT_EQ(Row(2, 1), "Shown");
        }
        // A word of 3000 letters offers no place to wrap, so it has to be cut across rows instead
        // of ending up in one.
        if (std::string(help.name) == "no line ends, one long word")
        {
            EXPECT_GT(rows, 3);
            for (int16_t n = 1; n <= rows; ++n)
                EXPECT_LE(Row(2, n).size(), 255u);
        }
        // For the broken style codes this is the whole check: the screen opens on them and can
        // still be left.
        harness.Click(2, 25);
        harness.Frame();
        EXPECT_EQ(harness.State(), INTERFACE_MAIN_MENU);
        EXPECT_EQ(harness.TakeSounds(), std::vector<std::string>{"PopupButton"});
    }
}

// What the program folder ships stays within what the screens hold: the credits within the
// text box's 30,000 characters, the help within the list stack's 1500 rows.
TEST(InformationScreens, TheShippedTextsFitTheirScreens)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    Push(harness, INTERFACE_CREDITS);
    // The 40000 asked for lies above the limit of 30,000, so a text that is too long is seen as
    // such and not cut to a passing length.
    const std::string credits = ItemText(2, 1, 40000);
    EXPECT_GT(credits.size(), 100u);
    EXPECT_LE(credits.size(), 30000u);
    harness.Click(2, 2);
    harness.Frame();
    Push(harness, INTERFACE_HELP);
    EXPECT_FALSE(Shown(1000, 0));
    EXPECT_GT(CountListRows(2), 11);
    // Strictly less, because a count of exactly 1500 could also be a list cut off at its limit.
    EXPECT_LT(CountListRows(2), 1500);
}

// The help calls each training round by the name its button on the training choice shows.
TEST(InformationScreens, TheHelpNamesEveryTrainingRoundAsItsButton)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    Push(harness, INTERFACE_CHOOSE_SCHOOL);
    std::vector<std::string> rounds;
    for (const int16_t button : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12})
        rounds.push_back(ItemText(2, button));
    // The names are copied out before this pop because the help screen uses menu 2 as well.
    harness.Request(-1, CORE_TRANSITION_POP);
    harness.Frame();
    Push(harness, INTERFACE_HELP);
    std::string help;
    // A name broken over two rows would be missed if each row were searched alone; joined with a
    // blank it reads as one again.
    for (int16_t n = 1; n <= CountListRows(2); ++n)
        help += Row(2, n) + " ";
    for (const std::string& round : rounds)
    {
        // An empty name is found in every text, so it would pass the search below without proving
        // anything.
        ASSERT_FALSE(round.empty());
        EXPECT_NE(help.find(round), std::string::npos) << round;
    }
}
} // namespace
