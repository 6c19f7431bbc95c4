/*
 * Tests the player's own word lists at two levels: dictionary states used directly on files, and
 * the whole editor screen driven by clicks and keys. Both work on real files in the folder that
 * the dictionary state names, so a test typically writes a file, has it loaded and saved, and
 * compares the bytes on disk. The screen tests also compare the rows shown with the words the
 * editor holds, since the two must agree. Files have to be in place before the editor is entered,
 * because entering it lists them and opens the first.
 */
#include "game/CustomDictionary.h"
#include "core/CoreStateMachine.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "plat/PlatFile.h"
#include "screens/CustomDictionaryState.h"
#include "screens/InterfaceStateIds.h"
#include "screens/InterfaceStateMachine.h"
#include "screens/ScreenServices.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenLooks.h"
#include "tests/screens/ScreenQueries.h"
#include "wordgame/Lexicon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
using CWords = std::vector<std::string>;

// Numbers of the editor's screen: kDelete to kDone are items of the menu kButtons, and the others
// are menus of their own.
constexpr int16_t kButtons = 2;
constexpr int16_t kDelete = 1;
constexpr int16_t kAdd = 2;
constexpr int16_t kRemove = 3;
constexpr int16_t kDone = 4;
constexpr int16_t kDictionaries = 3;
constexpr int16_t kField = 4;
constexpr int16_t kWords = 5;
constexpr int16_t kWordEntry = 6;
constexpr int16_t kNameEntry = 7;
constexpr int16_t kPopup = 1000;

// Binary, so that line ends are compared byte for byte. A missing file reads as an empty string,
// just like an empty one; where that matters the tests ask PlatFileExists.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed before the next
// statement reads the file.
void WriteFile(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

std::string Folder()
{
    return CInterfaceCustomDictionaryState::DictionaryFolder();
}

std::string InFolder(const std::string& name)
{
    return Folder() + "/" + name;
}

// Every word of the rules: 2 to 15 of a-z, in byte order, each once.
bool FollowsTheRules(const CWords& words)
{
    for (const std::string& word : words)
        if (word.size() < 2 || word.size() > 15 ||
            !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            return false;
    // Looks for a word that is greater than or equal to the one after it, so a single search finds
    // both wrong order and repeats: {"zorp", "blik"} fails, and so does {"blik", "blik"}.
    return std::adjacent_find(words.begin(), words.end(), std::greater_equal<>()) == words.end();
}

// The rows of a list from row 1 up to the first one that cannot be read; an empty list gives no
// rows.
CWords Rows(int16_t menuId)
{
    CWords rows;
    char text[GUISYS_ROW_TEXT_SIZE] = {};
    for (int16_t row = 1; GetListRowText(menuId, row, text, sizeof text); ++row)
        rows.push_back(text);
    return rows;
}

std::string Text(int16_t menuId, int16_t itemId = 1)
{
    char text[300] = {};
    GetMenuItemText(menuId, itemId, text, sizeof text);
    return text;
}

// The name of the open dictionary as the closed drop-down shows it, or an empty string when none
// is open.
std::string FieldText()
{
    const CWords rows = Rows(kField);
    return rows.empty() ? std::string() : rows.front();
}

// The casts give null when another kind of state is current, so a test can assert that the editor
// is really up before it uses it.
CInterfaceCustomDictionaryState* Editor(CScreenHarness& harness)
{
    auto* machine = dynamic_cast<CInterfaceStateMachine*>(harness.Application().GetStateMachine());
    return machine ? dynamic_cast<CInterfaceCustomDictionaryState*>(machine->GetCurrentState())
                   : nullptr;
}

// The editor over the files given, and what else `prepare` puts in the folder, entered from the
// options menu.
CInterfaceCustomDictionaryState*
OpenEditor(CScreenHarness& harness, const std::vector<std::pair<std::string, std::string>>& files,
           const std::function<void()>& prepare = nullptr)
{
    if (!harness.StartAtMainMenu())
        return nullptr;
    // Before the screen is entered: files added later would not be in its list.
    for (const auto& [name, contents] : files)
        WriteFile(InFolder(name), contents);
    if (prepare)
        prepare();
    harness.Request(INTERFACE_OPTIONS_MAIN, CORE_TRANSITION_PUSH);
    harness.Frames(2);
    // Item 9 of the options menu leads to the editor.
    harness.Click(2, 9);
    harness.Frames(2);
    // Null also when the click led elsewhere, so callers assert the result before they go on.
    return harness.State() == INTERFACE_CUSTOM_DICTIONARY ? Editor(harness) : nullptr;
}

// The click gives the entry the keyboard. The word is only typed here; Enter or the Add button has
// to follow to insert it.
void TypeWord(CScreenHarness& harness, const char* word)
{
    harness.Click(kWordEntry, 1);
    harness.Type(word);
}
} // namespace

// The words' rules and places, on a dictionary state with no screen.
TEST(CustomDictionaryFiles, InsertKeepsOrderAndRefusesWhatTheRulesForbid)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    // One state serves all the cases, so each position depends on the words inserted before it.
    CInterfaceCustomDictionaryState dictionary;
    const struct
    {
        const char* text;
        // The index at which the word lands, or -1 when it is refused.
        int32_t position;
    } kCases[] = {
        {"Blik", 0},
        {"zorp", 1},
        {"grak", 1},
        {"aqz", 0},
        {"zzqx", 4},
        {"blik", -1},
        {"BLIK", -1},
        {"a", -1},
        {"", -1},
        {"zo2p", -1},
        {"zo'p", -1},
        {"house", -1},
        {"abcdefghijklmnop", -1},
    };
    // "Blik" and "zorp" give blik, zorp, so "grak" lands between them at 1. "aqz" then goes to the
    // front at 0 and "zzqx" behind four words at 4. Among those refused, "blik" is there already
    // in either case, and the last has 16 letters, one too many.
    for (const auto& insert : kCases)
    {
        // The call takes a buffer it may write to, so the literal is copied first.
        char text[32] = {};
        std::snprintf(text, sizeof text, "%s", insert.text);
        EXPECT_EQ(dictionary.InsertCustomWord(text), insert.position) << insert.text;
    }
    EXPECT_EQ(dictionary.GetWords(), (CWords{"aqz", "blik", "grak", "zorp", "zzqx"}));
}

TEST(CustomDictionaryFiles, FilesAreReadAsTokensAndWrittenBackAsSortedLines)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    // Commas, blanks and line ends part words, and a lone CR ends a line as well. A line that
    // starts with # is a comment, while a # inside a line only parts words: "grak#quiv" gives grak
    // and quiv.
    const struct
    {
        const char* name;
        std::string contents;
        CWords words;
    } kFiles[] = {
        {"fixture", "Zorp, blik\r\n# note\r\ngrak#quiv\r\n", {"blik", "grak", "quiv", "zorp"}},
        {"long word", "abcdefghijklmno\r\n", {"abcdefghijklmno"}},
        {"final comment", "zorp\r\n# the end", {"zorp"}},
        {"cr only", "zorp\rblik\r", {"blik", "zorp"}},
        {"no line end", "zorp blik\tgrak", {"blik", "grak", "zorp"}},
        {"header", "#(New Dictionary File)\r\n", {}},
        {"a byte-order mark", "\xEF\xBB\xBFzorp\r\nblik\r\n", {"blik", "zorp"}},
        {"UTF-8 spaces",
         "zorp\xC2\xA0"
         "blik\xE2\x80\xA8quiv",
         {"blik", "quiv", "zorp"}},
        {"a comment ended by CR", "# note\rzorp\r", {"zorp"}},
    };
    for (const auto& file : kFiles)
    {
        SCOPED_TRACE(file.name);
        WriteFile(InFolder("Mine.txt"), file.contents);
        // Without the backup of the case before, each case is a first opening again.
        std::remove(InFolder("Mine.bak").c_str());
        CInterfaceCustomDictionaryState dictionary;
        dictionary.LoadDictionaryWords("Mine.txt");
        EXPECT_EQ(dictionary.GetWords(), file.words);
        dictionary.SaveDictionaryWords();
        std::string lines;
        for (const std::string& word : file.words)
            lines += word + "\r\n";
        EXPECT_EQ(ReadFile(InFolder("Mine.txt")), lines);
        // Saving also empties the state's list, so what comes next has to be loaded anew.
        EXPECT_TRUE(dictionary.GetWords().empty());
        CInterfaceCustomDictionaryState again;
        // The name works without its extension too: "Mine" opens Mine.txt.
        again.LoadDictionaryWords("Mine");
        EXPECT_EQ(again.GetWords(), file.words) << "read back whole";
    }
}

// A person may drop any file in: whatever it holds, only words of the rules come out.
TEST(CustomDictionaryFiles, AnyFileYieldsOnlyWordsOfTheRules)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    std::string noise;
    // A fixed start value gives the same 300000 bytes in each run. The top byte is taken because
    // the low bits of such a generator repeat after a short while.
    for (uint32_t at = 0, state = 7; at < 300000; ++at)
        noise += char((state = state * 1103515245u + 12345u) >> 24);
    // The text with zeros needs its length given, or it would end at the first of them: 4 + 1 + 4
    // + 2 + 4 = 15 bytes.
    const struct
    {
        const char* name;
        std::string contents;
    } kFiles[] = {
        {"random bytes", noise},
        {"nul bytes", std::string("zorp\0blik\0\0grak", 15)},
        {"a long run", std::string(10000, 'q')},
        {"hashes", "#zorp\r\nzorp#blik##grak#\r\n#\r\n##"},
        {"high bytes", "zo\xe9rp blik \xff\xfe quiv"},
        {"no line ends", std::string(50000, 'x') + "," + std::string(3, 'z')},
    };
    for (const auto& file : kFiles)
    {
        SCOPED_TRACE(file.name);
        WriteFile(InFolder("Odd.txt"), file.contents);
        CInterfaceCustomDictionaryState dictionary;
        dictionary.LoadDictionaryWords("Odd.txt");
        // The exact words do not matter here, only that nothing outside the rules gets through.
        EXPECT_TRUE(FollowsTheRules(dictionary.GetWords()));
    }
}

// The game reads the words the editor keeps, whatever the file holds.
TEST(CustomDictionaryFiles, TheGameAndTheEditorReadTheSameWords)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    const std::string kFiles[] = {
        "Zorp, blik\r\n# note\r\ngrak#quiv\r\n",
        "zorp\r\n\xff\r\nquiv\r\n",
        "\xEF\xBB\xBFzorp blik",
        "don't zorp r2d2 q",
        "Zorp ZORP blik abcdefghijklmnopqrstuvwxyz",
        "# all of it\rzorp\rblik",
    };
    for (const std::string& file : kFiles)
    {
        SCOPED_TRACE(file);
        WriteFile(InFolder("Both.txt"), file);
        CInterfaceCustomDictionaryState editor;
        editor.LoadDictionaryWords("Both.txt");
        CCustomWordList game;
        // The game's own reader, on the very file the editor has just loaded.
        ASSERT_TRUE(game.Load(InFolder("Both.txt")));
        CWords gameWords;
        for (size_t index = 0; index < game.GetWordCount(); ++index)
            gameWords.push_back(game.GetWord(index));
        // Order and repeats are not compared, so the game's words are sorted and thinned first:
        // Zorp, ZORP, blik becomes blik, zorp. Case is not changed here, so the reader itself has
        // to give lower case.
        std::sort(gameWords.begin(), gameWords.end());
        gameWords.erase(std::unique(gameWords.begin(), gameWords.end()), gameWords.end());
        EXPECT_EQ(gameWords, editor.GetWords());
    }
}

// The ".txt" stays on disk while the dictionary is open; the ".bak" keeps the first-opened state.
TEST(CustomDictionaryFiles, TheBackupKeepsTheFirstOpenedStateAndTheDictionaryStaysListed)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    WriteFile(InFolder("Mine.txt"), "zorp\r\n");
    {
        CInterfaceCustomDictionaryState dictionary;
        dictionary.LoadDictionaryWords("Mine.txt");
        // The backup is made on loading, before any word can change.
        EXPECT_EQ(ReadFile(InFolder("Mine.bak")), "zorp\r\n");
        EXPECT_EQ(ReadFile(InFolder("Mine.txt")), "zorp\r\n")
            << "the program may end now: the dictionary is still there";
        char word[] = "blik";
        dictionary.InsertCustomWord(word);
        dictionary.SaveDictionaryWords();
    }
    EXPECT_EQ(ReadFile(InFolder("Mine.txt")), "blik\r\nzorp\r\n");
    EXPECT_EQ(ReadFile(InFolder("Mine.bak")), "zorp\r\n");
    CInterfaceCustomDictionaryState again;
    // This opening finds a backup already there and a file that has changed since; the backup must
    // keep the older text.
    again.LoadDictionaryWords("Mine.txt");
    EXPECT_EQ(again.GetWords(), (CWords{"blik", "zorp"}));
    EXPECT_EQ(ReadFile(InFolder("Mine.bak")), "zorp\r\n");
}

TEST(CustomDictionaryFiles, NamesThatWouldMakeABadPathAreRefused)
{
    // A dot may stand inside a name but not at its start. With ".txt" added, 251 letters make 255
    // bytes, the usual limit of a file name, and 252 would go over it.
    const struct
    {
        std::string name;
        bool valid;
    } kNames[] = {{"Club", true},
                  {"a.b", true},
                  {".x", false},
                  {"", false},
                  {"a/b", false},
                  {std::string(251, 'n'), true},
                  {std::string(252, 'n'), false}};
    for (const auto& name : kNames)
        EXPECT_EQ(CInterfaceCustomDictionaryState::IsValidDictionaryName(name.name.c_str()),
                  name.valid)
            << name.name;
}

TEST(CustomDictionaryEditor, WithoutDictionariesNothingIsOpenAndTheEntryStaysShut)
{
    CScreenHarness harness;
    CInterfaceCustomDictionaryState* editor = OpenEditor(harness, {});
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Rows(kDictionaries).empty());
    EXPECT_TRUE(Rows(kWords).empty());
    EXPECT_EQ(editor->GetDictionaryPath(), "");
    EXPECT_FALSE(Shown(kButtons, kDelete));
    // Two letters would be enough to show Add, but with no dictionary open the entry does not take
    // them.
    TypeWord(harness, "ab");
    EXPECT_EQ(Text(kWordEntry), "");
    EXPECT_FALSE(Shown(kButtons, kAdd));
}

TEST(CustomDictionaryEditor, TypedWordsShowAddAndEnterKeepsTheEntryEditing)
{
    CScreenHarness harness;
    CInterfaceCustomDictionaryState* editor = OpenEditor(harness, {{"Mine.txt", "zorp\r\n"}});
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(FieldText(), "Mine.txt");
    EXPECT_EQ(Rows(kWords), CWords{"zorp"});
    EXPECT_TRUE(Shown(kButtons, kDelete));
    EXPECT_TRUE(Shown(kButtons, kRemove));
    // A word needs two letters, so Add appears only with the "b" typed next.
    TypeWord(harness, "a");
    EXPECT_FALSE(Shown(kButtons, kAdd));
    harness.Type("b");
    EXPECT_TRUE(Shown(kButtons, kAdd));
    harness.Key("BackSpace");
    harness.Type("1");
    EXPECT_EQ(Text(kWordEntry), "a") << "letters only";
    // The "a" is still in the entry, so the word becomes "ablik".
    harness.Type("blik");
    harness.Key("Return");
    EXPECT_EQ(Rows(kWords), (CWords{"ablik", "zorp"}));
    // Typed without a click: the letters arrive only if Enter left the keyboard with the entry,
    // and "grak" comes out alone only if it also emptied it.
    harness.Type("grak");
    harness.Key("Return");
    EXPECT_EQ(Rows(kWords), (CWords{"ablik", "grak", "zorp"})) << "the entry kept the keyboard";
    harness.Key("Return");
    EXPECT_TRUE(Shown(kPopup)) << "an empty word is refused";
    // Item 7 of the popup is its message, and item 5 the button that closes it.
    EXPECT_EQ(Text(kPopup, 7), "Invalid Entry");
    harness.Click(kPopup, 5);
    EXPECT_FALSE(Shown(kPopup));
    harness.Click(kButtons, kDone);
    // Leaving takes effect while frames run, so the state is asked for only afterwards.
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_OPTIONS_MAIN);
    EXPECT_EQ(ReadFile(InFolder("Mine.txt")), "ablik\r\ngrak\r\nzorp\r\n");
}

TEST(CustomDictionaryEditor, AnInsertDropsTheSelectionSoRemoveDoesNothing)
{
    CScreenHarness harness;
    CInterfaceCustomDictionaryState* editor =
        OpenEditor(harness, {{"Mine.txt", "blik\r\ngrak\r\nzorp\r\n"}});
    ASSERT_NE(editor, nullptr);
    // Row 3 is zorp. Once "aqz" is in front, row 3 is grak, so a row number kept over the insert
    // would make Remove take the wrong word.
    harness.Click(kWords, 3);
    EXPECT_EQ(editor->GetSelectedWordRow(), 3);
    TypeWord(harness, "aqz");
    harness.Click(kButtons, kAdd);
    EXPECT_EQ(editor->GetSelectedWordRow(), -1);
    harness.Click(kButtons, kRemove);
    EXPECT_EQ(Rows(kWords), (CWords{"aqz", "blik", "grak", "zorp"}));
    // Row 2 is blik by now, and with a fresh selection Remove works again.
    harness.Click(kWords, 2);
    harness.Click(kButtons, kRemove);
    EXPECT_EQ(Rows(kWords), (CWords{"aqz", "grak", "zorp"}));
    EXPECT_EQ(editor->GetWords(), (CWords{"aqz", "grak", "zorp"}));
}

TEST(CustomDictionaryEditor, DeleteAnswered4KeepsEverythingAnswered2ForgetsTheDictionary)
{
    CScreenHarness harness;
    CInterfaceCustomDictionaryState* editor = OpenEditor(harness, {{"Mine.txt", "zorp\r\n"}});
    ASSERT_NE(editor, nullptr);
    harness.Click(kButtons, kDelete);
    EXPECT_TRUE(Shown(kPopup));
    // The button is hidden while its question is up, so it cannot be asked twice.
    EXPECT_FALSE(Shown(kButtons, kDelete));
    // Item 4 answers No, item 2 Yes.
    harness.Click(kPopup, 4);
    EXPECT_TRUE(Shown(kButtons, kDelete));
    EXPECT_EQ(Rows(kWords), CWords{"zorp"});
    EXPECT_TRUE(PlatFileExists(InFolder("Mine.txt")));
    harness.Click(kButtons, kDelete);
    harness.Click(kPopup, 2);
    EXPECT_TRUE(Rows(kDictionaries).empty());
    EXPECT_TRUE(Rows(kWords).empty());
    EXPECT_EQ(FieldText(), "");
    EXPECT_FALSE(Shown(kButtons, kDelete));
    EXPECT_FALSE(PlatFileExists(InFolder("Mine.txt")));
    // Only the ".txt" is deleted; the backup made on opening is left for the player.
    EXPECT_TRUE(PlatFileExists(InFolder("Mine.bak")));
    // Nothing is open any more, so leaving must not save: that would bring the deleted file back.
    harness.Click(kButtons, kDone);
    harness.Frames(2);
    EXPECT_FALSE(PlatFileExists(InFolder("Mine.txt"))) << "Done writes nothing";
}

TEST(CustomDictionaryEditor, PickingAnotherDictionaryWritesTheFirst)
{
    CScreenHarness harness;
    CInterfaceCustomDictionaryState* editor =
        OpenEditor(harness, {{"b.txt", "grak\r\n"}, {"A.txt", "zorp\r\n"}});
    ASSERT_NE(editor, nullptr);
    // A.txt is first in the list although it was written second, and it is the one that opens.
    EXPECT_EQ(Rows(kDictionaries), (CWords{"A.txt", "b.txt"}));
    TypeWord(harness, "blik");
    harness.Key("Return");
    // Item 2 of the field is the arrow that opens the list of dictionaries.
    harness.Click(kField, 2);
    EXPECT_TRUE(Shown(kDictionaries));
    // Choosing b.txt has to save A.txt first. Done is not pressed in this test, so the new word
    // can reach the disk in no other way.
    harness.Click(kDictionaries, 2);
    EXPECT_EQ(FieldText(), "b.txt");
    EXPECT_EQ(ReadFile(InFolder("A.txt")), "blik\r\nzorp\r\n");
    EXPECT_EQ(Rows(kWords), CWords{"grak"});
}

namespace
{
// Club.txt, just named, is listed last, open and empty; the one open before was written.
void ExpectClubCreatedAndOpen(CScreenHarness& harness)
{
    // A new name goes to the end of the list and is not sorted in, or Club.txt would stand before
    // Mine.txt.
    EXPECT_EQ(Rows(kDictionaries), (CWords{"Mine.txt", "Club.txt"}));
    EXPECT_EQ(FieldText(), "Club.txt");
    EXPECT_TRUE(Rows(kWords).empty());
    EXPECT_EQ(ReadFile(InFolder("Mine.txt")), "zorp\r\n") << "the one open before was written";
    TypeWord(harness, "zorp");
    harness.Key("Return");
    EXPECT_EQ(Rows(kWords), CWords{"zorp"});
    harness.Click(kButtons, kDone);
    harness.Frames(2);
    EXPECT_EQ(ReadFile(InFolder("Club.txt")), "zorp\r\n") << "words only, no header line";
}
} // namespace

// The name is taken with Enter or with the name box's OK, and the box leaves the Delete button
// beside it clear.
TEST(CustomDictionaryEditor, ANewNameIsCreatedListedLastAndOpen)
{
    for (const bool withOk : {false, true})
    {
        SCOPED_TRACE(withOk ? "OK" : "Enter");
        CScreenHarness harness;
        CInterfaceCustomDictionaryState* editor = OpenEditor(harness, {{"Mine.txt", "zorp\r\n"}});
        ASSERT_NE(editor, nullptr);
        // Item 1 of the field asks for a new name, unlike the arrow beside it, which opens the
        // list.
        harness.Click(kField, 1);
        EXPECT_TRUE(Shown(kNameEntry));
        int32_t x = 0, y = 0, w = 0, h = 0, deleteX = 0;
        // Delete is measured first and only its left edge kept, because the second call overwrites
        // the other numbers.
        ASSERT_TRUE(ScreenItemRect(kButtons, kDelete, &deleteX, &y, &w, &h));
        ASSERT_TRUE(ScreenItemRect(kNameEntry, 0, &x, &y, &w, &h));
        // A box without width would pass the next check for nothing.
        EXPECT_GT(w, 0);
        EXPECT_LE(x + w, deleteX) << "the name box ends left of Delete";
        harness.Type("Cl:ub");
        EXPECT_EQ(Text(kNameEntry), "Club") << "':' cannot be typed";
        if (withOk)
            harness.Click(kNameEntry, 3);
        else
            harness.Key("Return");
        EXPECT_FALSE(Shown(kNameEntry));
        ExpectClubCreatedAndOpen(harness);
    }
}

TEST(CustomDictionaryEditor, AnExistingNameOpensWithItsWordsAndABadNameIsRefused)
{
    CScreenHarness harness;
    CInterfaceCustomDictionaryState* editor =
        OpenEditor(harness, {{"A.txt", "grak\r\n"}, {"Mine.txt", "zorp\r\n"}});
    ASSERT_NE(editor, nullptr);
    harness.Click(kField, 1);
    // What follows the dot gives way to ".txt", so this names the Mine.txt that exists. It is
    // opened with its words and not listed a second time.
    harness.Type("Mine.old");
    harness.Key("Return");
    EXPECT_EQ(FieldText(), "Mine.txt");
    EXPECT_EQ(Rows(kWords), CWords{"zorp"});
    EXPECT_EQ(Rows(kDictionaries), (CWords{"A.txt", "Mine.txt"}));
    harness.Click(kField, 1);
    // Nothing stands before the dot, so the file would have been called just ".txt"; the last line
    // checks that it was not made.
    harness.Type(".x");
    harness.Key("Return");
    EXPECT_TRUE(Shown(kPopup));
    EXPECT_EQ(Text(kPopup, 7), "Invalid Entry");
    harness.Click(kPopup, 5);
    EXPECT_EQ(Rows(kDictionaries), (CWords{"A.txt", "Mine.txt"}));
    EXPECT_FALSE(PlatFileExists(InFolder(".txt")));
}

// Files the editor cannot read whole are left on disk as they are, and a file's entries that
// are no words are counted to the player before Done writes the rest.
TEST(CustomDictionaryEditor, EveryWordOnDiskSurvivesOpeningAndDone)
{
    // A byte-order mark and then a zero after each letter: UTF-16, low byte first. The editor must
    // not take it for plain text.
    std::string utf16 = "\xff\xfe";
    for (char c : std::string("zorp\r\nblik\r\n"))
        utf16 += std::string{c, '\0'};
    const struct
    {
        const char* name;
        std::string contents;
        // What the file holds after Done: sorted words, or the same bytes as before when the
        // editor could not read it.
        std::string written;
        const char* notice;
    } kFiles[] = {
        {"UTF-16", utf16, utf16, "Mine.txt is not a plain text file. It is left as it is."},
        {"a Latin-1 letter", "zorp\r\n\xff\r\nblik\r\n", "blik\r\nzorp\r\n",
         "1 entry of Mine.txt will be left out"},
        {"a digit, a word of the game, a long run", "zorp a1 cat abcdefghijklmnopq blik",
         "blik\r\nzorp\r\n", "3 entries of Mine.txt will be left out"},
    };
    for (const auto& file : kFiles)
    {
        SCOPED_TRACE(file.name);
        CScreenHarness harness;
        ASSERT_NE(OpenEditor(harness, {{"Mine.txt", file.contents}}), nullptr);
        ASSERT_TRUE(Shown(kPopup));
        // A search backwards from position 0 can match only at the start, so this checks how the
        // message begins and allows more text after it.
        EXPECT_EQ(Text(kPopup, 7).rfind(file.notice, 0), 0u) << Text(kPopup, 7);
        harness.Click(kPopup, 5);
        harness.Click(kButtons, kDone);
        EXPECT_EQ(ReadFile(InFolder("Mine.txt")), file.written);
    }
}

// Without the game's word list no word can be checked: the dictionary is not opened, and Done
// leaves it as it was instead of writing it back empty.
TEST(CustomDictionaryEditor, WithoutTheWordListTheDictionaryIsLeftAlone)
{
    // The word list is shared by the whole process. It is released first, so that the screen has
    // to look for it in the copied folder, where it is left out.
    ReleaseLexiconTable();
    {
        CProgramFolderCopy folder({"OrvexNA/NAList.daw"});
        CScreenHarness harness(folder.Path());
        ASSERT_NE(OpenEditor(harness, {{"Mine.txt", "blik\r\nzorp\r\n"}}), nullptr);
        EXPECT_TRUE(Shown(kPopup));
        EXPECT_NE(Text(kPopup, 7).find("the word list is not available"), std::string::npos)
            << Text(kPopup, 7);
        harness.Click(kPopup, 5);
        harness.Click(kButtons, kDone);
        EXPECT_EQ(ReadFile(InFolder("Mine.txt")), "blik\r\nzorp\r\n");
    }
    // Released again once the harness and the folder are gone, so that later tests do not inherit
    // a process without words.
    ReleaseLexiconTable();
}

// A write that fails keeps the screen and its words and says so once; the next Done writes them
// when it can, and otherwise leaves without them, the file keeping what it held.
TEST(CustomDictionaryEditor, AFailedWriteIsToldOnceAndTheNextDoneLeaves)
{
    for (const bool secondWriteFails : {false, true})
    {
        SCOPED_TRACE(secondWriteFails ? "the second write fails too" : "the second write works");
        CScreenHarness harness;
        ASSERT_NE(OpenEditor(harness, {{"Mine.txt", "zorp\r\n"}}), nullptr);
        TypeWord(harness, "blik");
        harness.Key("Return");
        // From here a write stops before the new file takes the place of the old one. Only EXPECT
        // is used until the switch is off again, since an ASSERT would return with it on and later
        // tests could not write.
        PlatStopAtomicWritesBeforeRename(true);
        harness.Click(kButtons, kDone);
        EXPECT_EQ(harness.State(), INTERFACE_CUSTOM_DICTIONARY);
        EXPECT_TRUE(Shown(kPopup));
        EXPECT_EQ(Text(kPopup, 7).rfind("Mine.txt could not be written", 0), 0u) << Text(kPopup, 7);
        EXPECT_EQ(Rows(kWords), (CWords{"blik", "zorp"}));
        harness.Click(kPopup, 5);
        // Turned off for the case in which the second Done succeeds, and left on for the other.
        PlatStopAtomicWritesBeforeRename(secondWriteFails);
        harness.Click(kButtons, kDone);
        harness.Frames(2);
        PlatStopAtomicWritesBeforeRename(false);
        EXPECT_NE(harness.State(), INTERFACE_CUSTOM_DICTIONARY);
        EXPECT_EQ(ReadFile(InFolder("Mine.txt")),
                  secondWriteFails ? "zorp\r\n" : "blik\r\nzorp\r\n");
    }
}

// While a message is up the screen still takes its buttons: Done writes and leaves.
TEST(CustomDictionaryEditor, AMessageLeavesTheButtonsWorking)
{
    CScreenHarness harness;
    // "1x" is no word and brings up the message.
    ASSERT_NE(OpenEditor(harness, {{"Mine.txt", "zorp blik 1x"}}), nullptr);
    ASSERT_TRUE(Shown(kPopup));
    // The message is still up: nobody has answered it.
    harness.Click(kButtons, kDone);
    harness.Frames(2);
    EXPECT_NE(harness.State(), INTERFACE_CUSTOM_DICTIONARY);
    EXPECT_EQ(ReadFile(InFolder("Mine.txt")), "blik\r\nzorp\r\n");
}

// A dictionary of more words than the list rows of the screens can hold is listed a stretch at
// a time: scrolled to its end, its last word can be chosen and removed, and Done keeps the rest.
TEST(CustomDictionaryEditor, EveryWordOfABigDictionaryCanBeReached)
{
    CWords words;
    std::string file;
    for (int32_t index = 0; index < 3000; ++index)
    {
        // The index as three letters in base 26: 2999 is 4 * 676 + 11 * 26 + 9, which gives
        // "qxelj". The words come out different and already in order, so the list can be compared
        // with the editor's as it is.
        const std::string word = std::string("qx") + char('a' + index / 676) +
                                 char('a' + index / 26 % 26) + char('a' + index % 26);
        words.push_back(word);
        file += word + "\r\n";
    }
    CScreenHarness harness;
    CInterfaceCustomDictionaryState* editor = OpenEditor(harness, {{"Big.txt", file}});
    ASSERT_NE(editor, nullptr);
    // None was refused, or the checks further down would compare the wrong words.
    ASSERT_EQ(editor->GetWords().size(), words.size());
    // Text of the fifth visible line, the last of the list's window, or nothing while the list is
    // empty.
    const auto lastLine = [] { return Rows(kWords).empty() ? "" : Text(kWords, 5); };
    // One scroll reaches only the end of the stretch loaded so far, and the frames after it let
    // the next one come in. The limit of ten makes a list that does not get to its end fail at the
    // assert instead of looping for ever.
    for (int32_t scroll = 0; scroll < 10 && lastLine() != words.back(); ++scroll)
    {
        FillListItemsFromEnd(kWords, 5);
        harness.Frames(2);
    }
    ASSERT_EQ(lastLine(), words.back());
    harness.Click(kWords, 5);
    harness.Click(kButtons, kRemove);
    words.pop_back();
    EXPECT_EQ(editor->GetWords(), words);
    harness.Click(kButtons, kDone);
    // A line is five letters and CR LF, 7 bytes, so this cuts off the last one.
    file.resize(file.size() - std::string("qxehf\r\n").size());
    EXPECT_EQ(ReadFile(InFolder("Big.txt")), file);
}

// The notice names what will be left out, and the file as it was stays on disk beside the
// backup of its first opening.
TEST(CustomDictionaryEditor, LeftOutEntriesAreNamedAndTheFileAsItWasIsKept)
{
    // One good word and eight entries with digits. The notice names five of them and counts the
    // other three.
    const std::string kEight = "zorp a1 b2 c3 d4 e5 f6 g7 h8";
    const struct
    {
        const char* name;
        // Text of a Mine.bak that is there before the editor opens, or null for none.
        const char* olderBackup;
        std::string contents;
        // How the notice begins. The two bytes of the accented letter are shown as one question
        // mark.
        const char* notice;
        // Where the file as it was is kept. An older Mine.bak is not overwritten, so the copy then
        // goes to Mine.1.bak.
        const char* copy;
    } kFiles[] = {
        {"no backup yet", nullptr, "zorp blik x1 caf\xC3\xA9\r\n",
         "2 entries of Mine.txt will be left out when it is written: \"x1\", \"caf?\". ",
         "Mine.bak"},
        {"an older backup", "zorp\r\n", "zorp blik x1 caf\xC3\xA9\r\n",
         "2 entries of Mine.txt will be left out when it is written: \"x1\", \"caf?\". ",
         "Mine.1.bak"},
        {"many entries", "grak\r\n", kEight,
         "8 entries of Mine.txt will be left out when it is written: \"a1\", \"b2\", \"c3\", "
         "\"d4\", \"e5\" and 3 more. ",
         "Mine.1.bak"},
    };
    for (const auto& file : kFiles)
    {
        SCOPED_TRACE(file.name);
        CScreenHarness harness;
        std::vector<std::pair<std::string, std::string>> files = {{"Mine.txt", file.contents}};
        if (file.olderBackup)
            files.emplace_back("Mine.bak", file.olderBackup);
        ASSERT_NE(OpenEditor(harness, files), nullptr);
        ASSERT_TRUE(Shown(kPopup));
        const std::string notice = Text(kPopup, 7);
        EXPECT_EQ(notice.rfind(file.notice, 0), 0u) << notice;
        EXPECT_NE(notice.find(std::string("kept in ") + file.copy + "."), std::string::npos)
            << notice;
        // Nothing has been written back yet: the copy is made on opening, before Done can drop the
        // entries.
        EXPECT_EQ(ReadFile(InFolder(file.copy)), file.contents);
        if (file.olderBackup)
        {
            EXPECT_EQ(ReadFile(InFolder("Mine.bak")), file.olderBackup);
        }
        harness.Click(kPopup, 5);
        harness.Click(kButtons, kDone);
        harness.Frames(2);
        EXPECT_NE(harness.State(), INTERFACE_CUSTOM_DICTIONARY);
        EXPECT_EQ(ReadFile(InFolder(file.copy)), file.contents) << "the copy outlives Done";
    }
}

// A name near the file system's limit leaves no room for a longer temporary name beside it.
TEST(CustomDictionaryEditor, ADictionaryOfALongNameIsWritten)
{
    // 249 bytes with the extension: allowed as a name, but with only 6 bytes left before the usual
    // limit of 255.
    const std::string name = std::string(245, 'n') + ".txt";
    CScreenHarness harness;
    ASSERT_NE(OpenEditor(harness, {{name, "zorp\r\n"}}), nullptr);
    ASSERT_EQ(FieldText(), name);
    TypeWord(harness, "blik");
    harness.Key("Return");
    harness.Click(kButtons, kDone);
    harness.Frames(2);
    EXPECT_NE(harness.State(), INTERFACE_CUSTOM_DICTIONARY);
    EXPECT_EQ(ReadFile(InFolder(name)), "blik\r\nzorp\r\n");
}

// While the delete question is up nothing else takes the pointer or draws over it; Yes deletes
// the dictionary asked about, and the screen is whole afterwards.
TEST(CustomDictionaryEditor, TheDeleteQuestionIsAnsweredSeenAndForTheDictionaryAsked)
{
    CScreenHarness harness;
    ASSERT_NE(OpenEditor(harness, {{"Alpha.txt", "blik\r\n"}, {"Beta.txt", "zorp\r\n"}}), nullptr);
    // Menu and item of the parts that are compared before the question and after it.
    const std::pair<int16_t, int16_t> kDrawn[] = {
        {kWordEntry, 1}, {kField, 2}, {kWords, 6}, {kWords, 7}, {kWords, 8}};
    const auto picture = [&](int16_t menu, int16_t item)
    {
        // The pointer is moved away first, so that no part is drawn as pointed at and pictures
        // taken at different times can be compared.
        harness.MoveTo(400, 10);
        harness.Frames(2);
        return ItemPart(harness, menu, item).pixels;
    };
    const auto pictures = [&]
    {
        std::vector<std::vector<uint32_t>> parts;
        for (const auto& [menu, item] : kDrawn)
            parts.push_back(picture(menu, item));
        return parts;
    };
    const auto before = pictures();
    harness.Click(kButtons, kDelete);
    ASSERT_TRUE(Shown(kPopup));
    // Taken as soon as the question is up, to compare with after the clicks and keys below.
    const std::vector<uint32_t> yes = picture(kPopup, 2);
    harness.Click(kField, 2);
    EXPECT_FALSE(Shown(kDictionaries)) << "the drop-down does not open";
    // If this click chose Beta.txt, Yes would delete that one instead of the dictionary asked
    // about.
    harness.Click(kDictionaries, 2);
    harness.ClickAt(150, 242);
    harness.Type("grak");
    harness.Key("Return");
    EXPECT_TRUE(Shown(kPopup));
    EXPECT_EQ(Text(kPopup, 7), "Are you sure you want to delete this dictionary?");
    EXPECT_EQ(picture(kPopup, 2), yes) << "Yes is still seen";
    EXPECT_EQ(FieldText(), "Alpha.txt");
    EXPECT_EQ(Rows(kWords), CWords{"blik"});
    harness.Click(kPopup, 2);
    EXPECT_FALSE(PlatFileExists(InFolder("Alpha.txt")));
    EXPECT_EQ(ReadFile(InFolder("Beta.txt")), "zorp\r\n");
    EXPECT_EQ(Rows(kDictionaries), CWords{"Beta.txt"});
    // Beta.txt stays in the list but is not opened in place of the deleted one.
    EXPECT_EQ(FieldText(), "");
    EXPECT_EQ(pictures(), before) << "the entry, the drop-down arrow and the scroll arrows";
}

// A dictionary the editor cannot open as one is left on disk as it is and said so.
TEST(CustomDictionaryEditor, WhatIsNoWritableDictionaryIsLeftAsItIs)
{
    namespace fs = std::filesystem;
    const struct
    {
        const char* name;
        bool folder;
        const char* notice;
    } kCases[] = {
        {"a read-only file", false, "Mine.txt is read-only. It is left as it is."},
        {"a folder", true, "Mine.txt could not be read. It is left as it is."},
    };
    for (const auto& form : kCases)
    {
        SCOPED_TRACE(form.name);
        CScreenHarness harness;
        // Read bits for all and no write bit, so that it is the file itself that refuses the
        // change.
        const auto readOnly =
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        // The list of files given to OpenEditor can make only ordinary files; a folder or other
        // permissions need this step, which runs just before the screen is entered.
        const auto prepare = [&]
        {
            if (form.folder)
                fs::create_directory(InFolder("Mine.txt"));
            else
            {
                WriteFile(InFolder("Mine.txt"), "zorp\r\n");
                fs::permissions(InFolder("Mine.txt"), readOnly);
            }
        };
        ASSERT_NE(OpenEditor(harness, {}, prepare), nullptr);
        const std::string path = InFolder("Mine.txt");
        ASSERT_TRUE(Shown(kPopup));
        EXPECT_EQ(Text(kPopup, 7), form.notice);
        harness.Click(kPopup, 5);
        harness.Click(kButtons, kDone);
        harness.Frames(2);
        EXPECT_NE(harness.State(), INTERFACE_CUSTOM_DICTIONARY);
        if (form.folder)
        {
            EXPECT_TRUE(fs::is_directory(path));
        }
        else
        {
            EXPECT_EQ(ReadFile(path), "zorp\r\n");
            // The bits must be as they were: the file was neither made writable nor replaced by a
            // new one with the usual permissions.
            EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, readOnly);
        }
    }
}
