/*
 * Checks the export file functions, the finder popups and the word look-up. The WordListFilesTest
 * cases call path, file and definition functions directly. The WordListsTest cases start a
 * best-play round in a harness, drive the interface through its event methods, clicks or keys, and
 * read the result from item texts, list rows, sounds or the picture. Order matters: guides event 2
 * opens the chooser, a chooser item opens a finder, and a search (or the finder that lists by
 * itself) must fill the rows before they can be exported. Guides event 3 opens the look-up
 * instead.
 */
#include "core/CoreStateMachine.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/GenericData.h"
#include "game/LexavantBoard.h"
#include "game/PlaySurface.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "plat/PlatUserHome.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenItems.h"
#include "screens/WordListFiles.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenQueries.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace
{
constexpr int16_t kChooser = 22;

// A row the list does not have gives an empty text, so a missing row fails its comparison instead
// of being read through null.
std::string RowText(int16_t menuId, int16_t row)
{
    const MenuListRow* listed = FindListRow(menuId, row);
    return listed ? listed->m_rowText : "";
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps each CR LF as two bytes, so a test can compare the line ends on any
    // platform.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The finders show their letters in upper case, so the rack is raised to match whatever case the
// handler keeps it in.
std::string Rack(CScreenHarness& harness)
{
    std::string rack = harness.Application().GetSchoolHandler()->GetCurrentPlayerRack();
    std::transform(rack.begin(), rack.end(), rack.begin(), ::toupper);
    return rack;
}
} // namespace

TEST(WordListFilesTest, ExportPaths)
{
    // A forbidden character becomes "_", and ".txt" is added only to a name without a dot: "a:b"
    // gives a_b.txt, while "list.csv" and "..hidden" stay as typed. An empty name, "." and ".."
    // give no path at all.
    const struct
    {
        const char* typed;
        const char* path;
    } cases[] = {
        {"mine", "W/mine.txt"},
        {"a:b", "W/a_b.txt"},
        {"list.csv", "W/list.csv"},
        {"x/y?", "W/x_y_.txt"},
        {"", ""},
        {"..", ""},
        {".", ""},
        {"..hidden", "W/..hidden"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(WordListPath("W", test.typed), test.path) << test.typed;
    // A name that is too long gives an empty path; it is not cut to fit.
    EXPECT_EQ(WordListPath("W", std::string(300, 'a').c_str()), "") << "past the path limit";
    // The name is changed in place, so it needs a writable array. The result is false when
    // something had to be replaced and true when the name was already good.
    char name[] = "a\\b/c:d?e\"f<g>h|i";
    EXPECT_FALSE(SanitizeFileName(name));
    EXPECT_STREQ(name, "a_b_c_d_e_f_g_h_i");
    char clean[] = "plain.txt";
    EXPECT_TRUE(SanitizeFileName(clean));
    // Looping over a std::string leaves out the literal's terminating null, which has its own
    // check below.
    for (char c : std::string("\"/:<>?\\^|"))
        EXPECT_FALSE(IsValidFileNameChar(c)) << c;
    EXPECT_FALSE(IsValidFileNameChar(0));
    EXPECT_TRUE(IsValidFileNameChar('.'));
    EXPECT_TRUE(IsWordPatternChar('*'));
    EXPECT_TRUE(IsWordPatternChar('?'));
    EXPECT_FALSE(IsWordPatternChar('1'));
}

TEST(WordListFilesTest, TheFileIsUpperCaseWithCrLf)
{
    CTemporaryFolder folder;
    const std::string path = folder.Path() + "/Wordlist/mine.txt";
    // The test never makes the Wordlist folder itself, so the write has to create it.
    ASSERT_TRUE(WriteWordList(path, {"cat", "Qat"}));
    EXPECT_EQ(ReadFile(path), "CAT\r\nQAT\r\n");
    // The temporary stream closes at the end of this statement, so the plain file is in place
    // before the write tries to use its name as a folder.
    std::ofstream(folder.Path() + "/blocked") << "a file where the folder would go";
    EXPECT_FALSE(WriteWordList(folder.Path() + "/blocked/mine.txt", {"cat"}));
}

// Every finder opens with the rack in its letters field and its export hidden; the one without
// fields lists at once.
TEST(WordListFilesTest, DefinitionsFromEntries)
{
    // The ending is 18 characters: the full stop and 17 blanks.
    const std::string end = ".                 ";
    // The head line and the line after the definition are dropped, whether the breaks are real or
    // written as a backslash and "n"; an entry without breaks is all definition. The result holds
    // at most 255 characters, ending included: 240 letters leave room for 15 of the ending's 18,
    // and 300 letters are cut to 255 with no ending.
    const struct
    {
        std::string entry, shown;
    } tests[] = {
        {"CAT n.\r\na small furred animal\r\nCATS", "a small furred animal" + end},
        {"CAT n.\\na small furred animal\\nCATS", "a small furred animal" + end},
        {"a small furred animal", "a small furred animal" + end},
        {"CAT\r\n", end},
        {"CAT\r\n" + std::string(300, 'x'), std::string(255, 'x')},
        {"CAT\r\n" + std::string(240, 'x'), std::string(240, 'x') + end.substr(0, 15)},
    };
    for (const auto& test : tests)
        EXPECT_EQ(DefinitionFromEntry(test.entry), test.shown) << test.entry;
}

TEST(WordListsTest, TheChooserOpensEachFinder)
{
    // The letters value is the menu id of the finder's letters field, 0 for the finder that has no
    // fields.
    const struct
    {
        int16_t item;
        int16_t popup;
        int16_t letters;
        int16_t exportItem;
    } cases[] = {{1, 25, 33, 21}, {2, 26, 39, 28}, {3, 27, 0, 30},  {4, 28, 41, 27},
                 {5, 29, 42, 23}, {6, 30, 42, 23}, {7, 32, 47, 21}, {8, 31, 42, 23}};
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    for (const auto& finder : cases)
    {
        SCOPED_TRACE(finder.popup);
        // Choosing a finder closes the chooser, so it is opened anew for each case.
        ui.OnGuidesMenuEvent(2);
        ASSERT_TRUE(Shown(kChooser));
        ui.OnWordListEvent(kChooser, finder.item);
        EXPECT_FALSE(Shown(kChooser));
        EXPECT_TRUE(Shown(finder.popup));
        if (finder.letters)
        {
            EXPECT_TRUE(Shown(finder.letters));
            EXPECT_EQ(ItemText(finder.letters, 1), Rack(harness));
            EXPECT_FALSE(Shown(finder.popup, finder.exportItem));
        }
        else
        {
            // The count is checked first because a missing row reads as empty and would pass the
            // test for no "U" below.
            EXPECT_GT(CountListRows(finder.popup), 0) << "listed at once";
            EXPECT_EQ(RowText(finder.popup, 1).find('U'), std::string::npos);
            EXPECT_TRUE(Shown(finder.popup, finder.exportItem));
        }
        ui.CloseAllPopups();
        EXPECT_FALSE(Shown(finder.popup));
        EXPECT_EQ(CountListRows(finder.popup), 0) << "the rows go with the popup";
        if (finder.letters)
        {
            EXPECT_FALSE(Shown(finder.letters));
        }
    }
}

// The fields are cleaned before the search and show what was searched; no word gives the text
// and no export.
TEST(WordListsTest, TheSearchCleansItsFields)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    ui.OnGuidesMenuEvent(2);
    ui.OnWordListEvent(kChooser, 1);
    // The digit and the dash go and the rest is raised, so "c4a-t" is searched as CAT; in the
    // length field "1a" becomes "1".
    SetMenuItemText(33, 1, "c4a-t");
    SetMenuItemText(37, 1, "1a");
    SetMenuItemText(38, 1, "3");
    ui.OnWordListEvent(25, 19);
    EXPECT_EQ(ItemText(33, 1), "CAT");
    EXPECT_EQ(ItemText(37, 1), "1");
    ASSERT_GT(CountListRows(25), 0);
    bool listsCat = false;
    // List rows count from 1, so the loop includes the count itself.
    for (int16_t row = 1; row <= CountListRows(25); ++row)
    {
        EXPECT_LE(RowText(25, row).size(), 3u);
        listsCat = listsCat || RowText(25, row) == "CAT";
    }
    EXPECT_TRUE(listsCat);
    EXPECT_TRUE(Shown(25, 21));
    // The text for no result takes a row of its own, so the count is 1 and not 0. The export shown
    // after the first search must be hidden again.
    SetMenuItemText(33, 1, "qqq");
    SetMenuItemText(38, 1, "15");
    ui.OnWordListEvent(25, 19);
    EXPECT_EQ(CountListRows(25), 1);
    EXPECT_EQ(RowText(25, 1), "(No results found)");
    EXPECT_FALSE(Shown(25, 21));
}

TEST(WordListsTest, AListIsExportedToTheHome)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    ui.OnGuidesMenuEvent(2);
    ui.OnWordListEvent(kChooser, 1);
    SetMenuItemText(33, 1, "cat");
    ui.OnWordListEvent(25, 19);
    ui.OnWordListEvent(25, 21);
    ASSERT_TRUE(Shown(49));
    ui.OnExportWordListEvent(3);
    EXPECT_TRUE(Shown(49)) << "an empty name keeps the dialog";
    // The open edit is ended first, so that its own text cannot be stored over the name set here.
    EndTextEdit();
    SetMenuItemText(48, 1, "mine");
    ui.OnExportWordListEvent(3);
    EXPECT_FALSE(Shown(49));
    // The file must hold the rows as listed, in the same order, each ended by CR LF, the last one
    // too.
    std::string expected;
    for (int16_t row = 1; row <= CountListRows(25); ++row)
        expected += RowText(25, row) + "\r\n";
    EXPECT_EQ(ReadFile(PlatUserHome() + "/Wordlist/mine.txt"), expected);
    EXPECT_NE(ItemText(1000, 7).find("mine.txt"), std::string::npos) << ItemText(1000, 7);
}

// A file where the folder would go: the failure is said, not the success.
TEST(WordListsTest, AnExportThatCannotBeWrittenSaysSo)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    std::ofstream(PlatUserHome() + "/Wordlist") << "in the way";
    CGameInterface& ui = Interface(harness);
    ui.OnGuidesMenuEvent(2);
    // This finder lists without a search, so its export can be pressed straight away.
    ui.OnWordListEvent(kChooser, 3);
    ui.OnWordListEvent(27, 30);
    EndTextEdit();
    SetMenuItemText(48, 1, "mine");
    ui.OnExportWordListEvent(3);
    EXPECT_EQ(ItemText(1000, 7), "The word list could not be written.");
}

// The definition follows the entry's head line and ends in "." and 17 blanks; a word without an
// entry, or of one letter, changes nothing but what the Part's texts say.
TEST(WordListsTest, LookingUpAWord)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    ui.OnGuidesMenuEvent(3);
    ASSERT_TRUE(Shown(21));
    ASSERT_TRUE(Shown(23));
    EndTextEdit();
    SetMenuItemText(23, 1, "cat");
    // Empties the record of sounds, so that the next call returns only those of the look-up.
    harness.TakeSounds();
    ui.OnLookUpWordEvent(2);
    const std::string definition = ItemText(21, 4);
    // More than 18 characters means there is some definition in front of the fixed ending.
    ASSERT_GT(definition.size(), 18u) << definition;
    EXPECT_EQ(definition.substr(definition.size() - 18), ".                 ");
    EXPECT_EQ(definition.find("CAT"), std::string::npos) << "the head line is left out";
    EXPECT_EQ(harness.TakeSounds(), std::vector<std::string>{"PopupButton"});
    SetMenuItemText(23, 1, "a");
    ui.OnLookUpWordEvent(2);
    EXPECT_EQ(ItemText(21, 4), definition) << "one letter is not looked up";
    EXPECT_TRUE(harness.TakeSounds().empty());
    EXPECT_EQ(WordDefinition("zzxq"), "(No definition available) ");
    // A word of the word list without a definition, and a string that is no word.
    SetMenuItemText(23, 1, "SPINK");
    ui.OnLookUpWordEvent(2);
    EXPECT_EQ(ItemText(21, 4), "(No definition available) ");
    SetMenuItemText(23, 1, "XQZT");
    ui.OnLookUpWordEvent(2);
    EXPECT_EQ(ItemText(21, 4), "That is not a word.");
    // Closing also clears the definition, so the next look-up does not open with an old one.
    ui.CloseAllPopups();
    EXPECT_FALSE(Shown(21));
    EXPECT_FALSE(Shown(23));
    EXPECT_EQ(ItemText(21, 4), "");
}

// A search that finds more than a list holds shows as many words as the tuning values say:
// 500 unless they set another number.
TEST(WordListsTest, AFinderListsAtMostTheTunedNumberOfWords)
{
    // 40 shows that the limit is read from the tuning values and is not fixed at 500.
    for (const int32_t capacity : {500, 40})
    {
        SCOPED_TRACE(capacity);
        CScreenHarness harness;
        ASSERT_TRUE(StartBestPlayRound(harness));
        // The tuning values are global and outlive the harness, so the number is put back at the
        // end of the pass. Only EXPECT checks stand in between: an ASSERT would return early and
        // leave the changed number to later tests.
        const int32_t tuned = g_GenericData.m_wordListCapacity;
        g_GenericData.m_wordListCapacity = capacity;
        CGameInterface& ui = Interface(harness);
        ui.OnGuidesMenuEvent(2);
        ui.OnWordListEvent(kChooser, 1);
        // This search finds more words than either limit, so the row count equals the limit
        // exactly.
        SetMenuItemText(33, 1, "???????");
        ui.OnWordListEvent(25, 19);
        EXPECT_EQ(CountListRows(25), capacity);
        EXPECT_TRUE(Shown(25, 21));
        g_GenericData.m_wordListCapacity = tuned;
    }
}

// A closed popup leaves the board as it was before it opened: neither the look-up's word field
// nor a finder's entry fields stay painted over it.
TEST(WordListsTest, AClosedPopupLeavesTheBoardAsItWas)
{
    // A finder of 0 marks a popup that the guides menu opens itself, without the chooser.
    const struct
    {
        int16_t guide;
        int16_t finder;
        int16_t popup;
        int16_t close;
    } cases[] = {{3, 0, 21, 5}, {2, 1, 25, 20}};
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    // The board's part the popups cover.
    const auto board = [&harness]
    {
        uint32_t width = 0;
        uint32_t height = 0;
        const std::vector<uint32_t> picture = harness.Picture(&width, &height);
        std::vector<uint32_t> part;
        for (uint32_t y = 20; y < 504 && y < height; ++y)
            for (uint32_t x = 170; x < 630 && x < width; ++x)
                part.push_back(picture[y * width + x]);
        return part;
    };
    for (const auto& popup : cases)
    {
        SCOPED_TRACE(popup.popup);
        harness.Frames(3);
        const std::vector<uint32_t> before = board();
        ui.OnGuidesMenuEvent(popup.guide);
        if (popup.finder)
            ui.OnWordListEvent(kChooser, popup.finder);
        harness.Frames(3);
        ASSERT_TRUE(Shown(popup.popup));
        // Without this check the comparison after closing would also pass if nothing had ever been
        // drawn.
        EXPECT_NE(board(), before) << "the popup is drawn";
        ui.OnWordListEvent(popup.popup, popup.close);
        harness.Frames(3);
        EXPECT_EQ(board(), before);
    }
}

// Every bar button that closes the popups leaves the board as it was before they opened: a
// searched finder, the words popup with its list dropped, a looked-up word. Each button opens
// its own menu and a second click closes that.
TEST(WordListsTest, TheBarButtonsCloseEveryPopupCleanly)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    const auto board = [&harness]
    {
        uint32_t width = 0;
        uint32_t height = 0;
        const std::vector<uint32_t> picture = harness.Picture(&width, &height);
        std::vector<uint32_t> part;
        for (uint32_t y = 20; y < 504 && y < height; ++y)
            for (uint32_t x = 170; x < 630 && x < width; ++x)
                part.push_back(picture[y * width + x]);
        return part;
    };
    const struct
    {
        const char* popup;
        // Each popup takes different steps to open, so each case carries its own function; the
        // harness and interface they refer to outlive the table.
        std::function<void()> open;
    } popups[] = {
        {"a searched finder",
         [&]
         {
             ui.OnGuidesMenuEvent(2);
             ui.OnWordListEvent(kChooser, 1);
             SetMenuItemText(33, 1, "cat");
             ui.OnWordListEvent(25, 19);
         }},
        {"the words popup with its list",
         [&]
         {
             harness.Click(2, 13);
             harness.Click(18, 2);
         }},
        {"a looked-up word",
         [&]
         {
             ui.OnGuidesMenuEvent(3);
             EndTextEdit();
             SetMenuItemText(23, 1, "cat");
             ui.OnLookUpWordEvent(2);
         }},
    };
    // All nine pairs of button and popup run in one harness, so each starts from the board the
    // last one left, and the picture to compare with is taken afresh each time.
    for (const int16_t button : {2, 3, 4})
        for (const auto& popup : popups)
        {
            SCOPED_TRACE(std::string(popup.popup) + ", bar button " + std::to_string(button));
            harness.Frames(3);
            const std::vector<uint32_t> before = board();
            popup.open();
            harness.Frames(3);
            ASSERT_NE(board(), before) << "the popup is drawn";
            harness.Click(2, button);
            harness.Click(2, button);
            harness.Frames(3);
            EXPECT_EQ(board(), before);
        }
}

// The export dialog turns the board's input off; the bar's close of every popup gives it back.
TEST(WordListsTest, AnExportDialogClosedByTheBarLeavesTheBoardLive)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    CPlaySurface& surface = harness.Application().GetPlaySurface();
    ui.OnGuidesMenuEvent(2);
    ui.OnWordListEvent(kChooser, 3);
    ui.OnWordListEvent(27, 30);
    ASSERT_TRUE(Shown(48));
    // Input must be seen to be off here, or finding it on at the end would prove nothing.
    ASSERT_FALSE(surface.m_board->IsInputEnabled());
    harness.Click(2, 4);
    EXPECT_FALSE(Shown(48));
    EXPECT_FALSE(Shown(49));
    EXPECT_TRUE(surface.m_board->IsInputEnabled());
}

// The finders' fields take their own characters and lengths: letters, 8 of them for "begins
// with", 2 for a length, a pattern's '?' and '*'.
TEST(WordListsTest, TheFieldsFilterWhatIsTyped)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    // The limit counts kept characters only: "ab?c1defghijk" loses "?" and "1" and then stops at
    // nine letters, "abcdefghi". The pattern field keeps both wildcards and drops just the digit.
    const struct
    {
        int16_t finder;
        int16_t field;
        const char* typed;
        const char* kept;
    } cases[] = {
        {1, 34, "abcdefghijk12", "abcdefgh"},
        {1, 33, "ab?c1defghijk", "abcdefghi"},
        {1, 37, "123", "12"},
        {7, 46, "c?t*1s", "c?t*s"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.field);
        CGameInterface& ui = Interface(harness);
        ui.OnGuidesMenuEvent(2);
        ui.OnWordListEvent(kChooser, test.finder);
        // Finders open with the rack in their letters field, which would use up part of the length
        // limit, so the field is emptied before typing.
        SetMenuItemText(test.field, 1, "");
        harness.Click(test.field, 1);
        harness.Type(test.typed);
        harness.Frames(2);
        // Typed text stays in the edit until it is stored; only then does the item's text show it.
        StoreFieldEdit();
        EXPECT_EQ(ItemText(test.field, 1), test.kept);
        EndTextEdit();
        ui.CloseAllPopups();
    }
}

// Enter looks a word up and leaves the field taking the next word.
TEST(WordListsTest, EnterLooksUpAndKeepsTheFieldEditing)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    Interface(harness).OnGuidesMenuEvent(3);
    harness.Frames(2);
    // Nothing is clicked first: the look-up's field takes the keys as soon as it opens.
    harness.Type("cat");
    harness.Key("Return");
    harness.Frames(2);
    EXPECT_NE(ItemText(21, 4), "");
    // The letter joins the word already there, so "cats" shows that Enter kept both the text and
    // the edit.
    harness.Type("s");
    harness.Frames(2);
    StoreFieldEdit();
    EXPECT_EQ(ItemText(23, 1), "cats") << "the field still has the keyboard";
}

// Enter runs the search of every finder shown, not only the first.
TEST(WordListsTest, EnterSearchesEveryFinderShown)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartBestPlayRound(harness));
    CGameInterface& ui = Interface(harness);
    ui.OnGuidesMenuEvent(2);
    ui.OnWordListEvent(kChooser, 1);
    SetMenuItemText(33, 1, "cat");
    // The second finder and its letters field are shown directly, so that two finders are open at
    // once.
    ShowItem(26, 0, true);
    ShowItem(39, 0, true);
    SetMenuItemText(39, 1, "cat");
    EndTextEdit();
    harness.Key("Return");
    harness.Frames(2);
    // Neither search item was pressed, so the rows in both lists come from the one key.
    EXPECT_GT(CountListRows(25), 0);
    EXPECT_GT(CountListRows(26), 0);
}
