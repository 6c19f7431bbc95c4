/*
 * Runs the load and save screens, and the main menu's resume item, against real files in the saved
 * games folder. A typical test writes files, pushes a screen, picks a list line by its label,
 * clicks the buttons and answers the popup, then checks the state, the popup's text and the bytes
 * on disk. Files have to be written before the screen is pushed, because the list is filled on
 * entry. Whether the running game was disturbed is judged by saving it to a scratch file and
 * comparing the text with an earlier one.
 */
#include "core/CoreAlloc.h"
#include "core/CoreStateMachine.h"
#include "game/GameTexts.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysCutTexts.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "plat/PlatFile.h"
#include "plat/PlatFileTime.h"
#include "screens/InterfaceStateIds.h"
#include "screens/InterfaceStateMachine.h"
#include "screens/LoadGameState.h"
#include "screens/LocalGameStart.h"
#include "screens/SaveGameState.h"
#include "screens/SavedGameList.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int16_t kList = 2;
// Menu numbers belong to a screen: 3 is the button menu on the load screen and the name entry on
// the save screen, whose buttons are menu 4.
constexpr int16_t kLoadButtons = 3;
constexpr int16_t kSaveEntry = 3;
constexpr int16_t kSaveButtons = 4;
constexpr int16_t kBack = 15;
constexpr int16_t kGo = 16;
// The popup used for questions and messages. On a question item 1 goes ahead and item 3 declines;
// on a message item 5 closes it; item 7 holds the text.
constexpr int16_t kPopup = 1000;
// 7 March 2002, 00:00 UTC.
constexpr int64_t kMarch7th2002 = 1015459200;

// Dates in these tests are UTC, whatever the machine's zone.
class CUtcZone
{
public:
    // Keeps the old zone and switches the process to UTC. Declared before the harness in a test,
    // the object is destroyed after it, so the harness spends its whole life in UTC.
    CUtcZone()
    {
        // The text is copied because setenv may invalidate what getenv returned. m_had tells a TZ
        // that was set but empty from one that was not set.
        if (const char* zone = std::getenv("TZ"))
            m_saved = zone, m_had = true;
        setenv("TZ", "UTC", 1);
        // Makes the C library read TZ again; changing the variable alone need not affect
        // conversions to local time.
        tzset();
    }
    // Puts the zone back for later tests in the same process, and removes TZ where there was none,
    // since an empty TZ does not mean the same as an absent one.
    ~CUtcZone()
    {
        if (m_had)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_saved;
    bool m_had = false;
};

// Column 0 holds the date and column 1 the name. The buffer starts zeroed, so a cell that yields
// no text reads as "".
std::string Cell(int16_t row, int16_t column)
{
    char text[GUISYS_CELL_TEXT_SIZE] = {};
    int16_t value = 0;
    GetListRowCell(kList, row, 28, &value, column, text, sizeof text);
    return text;
}

std::vector<std::string> NameColumn()
{
    std::vector<std::string> names;
    // Rows are numbered from 1, so the count itself is the last row.
    for (int16_t row = 1; row <= CountListRows(kList); ++row)
        names.push_back(Cell(row, 1));
    return names;
}

std::string PopupText()
{
    char text[256] = {};
    GetMenuItemText(kPopup, 7, text, sizeof text);
    return text;
}

// Binary mode keeps the bytes as they are, which the comparisons of damaged files need. A file
// that cannot be opened gives "".
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A time of 0 leaves the file with the moment of writing.
void WriteFile(const std::string& path, const std::string& contents, int64_t written = 0)
{
    // The stream is a temporary and closes at the end of this statement. The time has to be set
    // after that, or the closing write would replace it.
    std::ofstream(path, std::ios::binary) << contents;
    if (written)
        PlatSetFileWrittenTime(path, written);
}

// Returns whether the game is really on screen, so callers can wrap it in ASSERT_TRUE and stop
// before clicking in the wrong state.
bool StartGame(CScreenHarness& harness)
{
    if (!harness.StartAtMainMenu() ||
        !StartLocalGameAgainstComputer(harness.Application().GetStateMachine(), "Ada", 600))
        return false;
    harness.Frames(3);
    return harness.State() == INTERFACE_GAME;
}

// The text of a sound saved game of the running game.
std::string SavedGameText(CScreenHarness& harness)
{
    // The name does not end in ".sav", so the probe is not taken for a saved game. It is removed
    // again once it has been read, leaving the folder as the test arranged it.
    const std::string path = PlatJoinPath(SavedGameFolder(), "probe.tmp");
    harness.Application().GetGameHandler()->SaveGameBlock(path.c_str());
    std::string text = ReadFile(path);
    std::remove(path.c_str());
    return text;
}

// The pushed state covers the current one, so leaving it later returns there; tests rely on this
// to get back to the running game.
void Push(CScreenHarness& harness, int32_t id)
{
    harness.Request(id, CORE_TRANSITION_PUSH);
    harness.Frames(2);
}

// Gives null when the machine or its current state is of another type, so the callers' check for
// null also proves that the right screen is open.
template <typename State> State* Current(CScreenHarness& harness)
{
    auto* machine = dynamic_cast<CInterfaceStateMachine*>(harness.Application().GetStateMachine());
    return machine ? dynamic_cast<State*>(machine->GetCurrentState()) : nullptr;
}

// The list line showing the row of the label, on the first page; 0 when none.
int16_t LineOf(const std::string& label)
{
    // Clicks go to the visible lines, of which a page has 11, so a label on a later page counts as
    // not found.
    const std::vector<std::string> names = NameColumn();
    for (size_t row = 0; row < names.size() && row < 11; ++row)
        if (names[row] == label)
            return int16_t(row + 1);
    return 0;
}

// The rows but the automatic save, which a game against the computer writes on its turns.
std::vector<std::string> NamesButAutoSave()
{
    // Without this filter the expected lists would depend on whether the computer has already had
    // a turn.
    std::vector<std::string> names;
    for (const std::string& name : NameColumn())
        if (name != " " + GetGameText(31))
            names.push_back(name);
    return names;
}
} // namespace

TEST(LoadScreen, ListsSavGamesByNameWithTheirLocalDates)
{
    // Declared first so that both the writing of the list and the expected texts use the same
    // zone.
    CUtcZone utc;
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    const std::string folder = SavedGameFolder();
    // The offset is 14 hours and 30 minutes after midnight, which the list shows as "14:30".
    WriteFile(folder + "/b.sav", "x", kMarch7th2002 + 14 * 3600 + 30 * 60);
    WriteFile(folder + "/A.sav", "x", kMarch7th2002 + 9 * 3600 + 5 * 60);
    // Only the last ".sav" is the extension; a dot inside the name does no harm.
    WriteFile(folder + "/my.save.sav", "x", kMarch7th2002);
    // This file and the next two must not be listed: the extension is matched with its case,
    // another extension does not count, and ".sav" alone has no name before it.
    WriteFile(folder + "/upper.SAV", "x");
    WriteFile(folder + "/notes.txt", "x");
    WriteFile(folder + "/.sav", "x");
    Push(harness, INTERFACE_LOAD_GAME);
    ASSERT_EQ(harness.State(), INTERFACE_LOAD_GAME);
    EXPECT_EQ(NameColumn(), (std::vector<std::string>{" A.sav", " b.sav", " my.save.sav"}));
    // The hour has no leading zero but the minutes do, and midnight is 0:00, so the clock runs
    // over 24 hours.
    EXPECT_EQ(Cell(1, 0), " 3/7/2002  9:05");
    EXPECT_EQ(Cell(2, 0), " 3/7/2002  14:30");
    EXPECT_EQ(Cell(3, 0), " 3/7/2002  0:00");
    int16_t cell = 0;
    for (int16_t line = 1; line <= 11; ++line)
    {
        cell = 1;
        GetMenuAttribute(kList, line, 35, &cell);
        EXPECT_EQ(cell, 2 * line + 2) << line;
    }
}

TEST(LoadScreen, DeleteRemovesTheChosenFileAtOnceAndAClickBelowTheRowsChoosesNothing)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    const std::string folder = SavedGameFolder();
    WriteFile(folder + "/Mine.sav", "x");
    WriteFile(folder + "/my.save.sav", "x");
    Push(harness, INTERFACE_LOAD_GAME);
    auto* screen = Current<CInterfaceLoadGameState>(harness);
    ASSERT_NE(screen, nullptr);
    harness.Click(kList, 5);
    EXPECT_EQ(screen->GetChosenRow(), -1);
    EXPECT_FALSE(screen->IsLoadAvailable());
    harness.Click(kList, LineOf(" my.save.sav"));
    // On this screen the chosen row is counted from 1, like the list lines.
    EXPECT_EQ(screen->GetChosenRow(), 2);
    EXPECT_TRUE(screen->IsLoadAvailable());
    // No question is asked: the file goes with this key press, the list closes up, and the choice
    // is dropped so that a second press has nothing to act on.
    harness.Key("Delete");
    EXPECT_FALSE(PlatFileExists(folder + "/my.save.sav"));
    EXPECT_TRUE(PlatFileExists(folder + "/Mine.sav"));
    EXPECT_EQ(NameColumn(), std::vector<std::string>{" Mine.sav"});
    EXPECT_EQ(screen->GetChosenRow(), -1);
    EXPECT_FALSE(screen->IsLoadAvailable());
}

// A name longer than its cell is listed cut; choosing its row still deletes that very file,
// and a file whose name the cut would give is left alone.
TEST(LoadScreen, ALongOrOddNameIsListedCutAndDeletedWhole)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    const std::string folder = SavedGameFolder();
    const std::string longName = std::string(240, 'x') + ".sav";
    // The first 126 letters, without the extension. With the blank in front the cell shows 127
    // characters, and this is exactly the name someone would get by taking the file name from the
    // cell.
    const std::string cutName = longName.substr(0, 126);
    WriteFile(folder + "/" + longName, "x");
    WriteFile(folder + "/" + cutName, "x");
    WriteFile(folder + "/\x01\xff odd.sav", "x");
    Push(harness, INTERFACE_LOAD_GAME);
    // The file with the cut name has no ".sav" and is not listed; the second row stands for the
    // long name. The control byte sorts before the letters and is shown unchanged.
    ASSERT_EQ(NameColumn(), (std::vector<std::string>{" \x01\xff odd.sav", " " + cutName}));
    harness.Click(kList, 2);
    harness.Key("Delete");
    EXPECT_FALSE(PlatFileExists(folder + "/" + longName));
    EXPECT_TRUE(PlatFileExists(folder + "/" + cutName));
    harness.Click(kList, 1);
    harness.Key("Delete");
    EXPECT_FALSE(PlatFileExists(folder + "/\x01\xff odd.sav"));
    EXPECT_TRUE(NameColumn().empty());
}

// A game saved from the game menu's save screen and loaded from the main menu's load screen
// goes on where it was.
TEST(SaveAndLoad, AGameSavedAsGame1LoadsAndPlaysOn)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    COrvexGameEventHandler& game = *harness.Application().GetGameHandler();
    // Opens the game menu, whose item 3 leads to the save screen; item 4, used further down, leads
    // to the load screen.
    harness.Click(2, 1);
    harness.Click(57, 3);
    harness.Frames(2);
    ASSERT_EQ(harness.State(), INTERFACE_SAVE_GAME);
    // Apart from the automatic save, a fresh folder offers only the row for a new game.
    EXPECT_EQ(NamesButAutoSave(), std::vector<std::string>{GetGameText(17)});
    harness.Click(kList, LineOf(GetGameText(17)));
    EXPECT_TRUE(Shown(kSaveEntry));
    harness.Type("Game 1");
    harness.Click(kSaveButtons, kGo);
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_GAME);
    const std::string saved = SavedGameFolder() + "/Game 1.sav";
    ASSERT_TRUE(PlatFileExists(saved));
    // Kept as the reference: the loaded game, saved again at the end, has to give the same text.
    const std::string text = ReadFile(saved);

    harness.Click(2, 1);
    harness.Click(57, 4);
    harness.Frames(2);
    ASSERT_EQ(harness.State(), INTERFACE_LOAD_GAME);
    EXPECT_EQ(NamesButAutoSave(), std::vector<std::string>{" Game 1.sav"});
    harness.Click(kList, LineOf(" Game 1.sav"));
    harness.Click(kLoadButtons, kGo);
    EXPECT_TRUE(Shown(kPopup)) << "a game is being played: the question first";
    EXPECT_EQ(PopupText(), GetGameText(34));
    harness.Click(kPopup, 3);
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_LOAD_GAME) << "answered 3: nothing happens";
    // The row is still chosen after the refusal, so the button can be pressed again without a new
    // click in the list.
    harness.Click(kLoadButtons, kGo);
    harness.Click(kPopup, 1);
    harness.Frames(3);
    EXPECT_EQ(harness.State(), INTERFACE_GAME);
    EXPECT_TRUE(game.IsGameInProgress());
    EXPECT_EQ(SavedGameText(harness), text) << "the loaded game is the saved one";
}

TEST(LoadScreen, ADamagedSavedGameSaysSoAndChangesNothing)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    const std::string sound = SavedGameText(harness);
    // Guards the cases below: with so short a text, half of it or one altered byte would prove
    // little.
    ASSERT_GT(sound.size(), 20u);
    std::string altered = sound;
    // One byte in the middle is changed and the length stays, so the damage cannot be found by
    // size alone.
    altered[altered.size() / 2] = '?';
    // The binary text begins with a zero byte; the length of 5 has to be given, or the string
    // would end before its first character.
    const std::vector<std::pair<const char*, std::string>> kDamaged = {
        {"empty", ""},
        {"truncated", sound.substr(0, sound.size() / 2)},
        {"altered", altered},
        {"binary", std::string("\0\xff\x01zz", 5)},
    };
    for (const auto& [name, contents] : kDamaged)
    {
        SCOPED_TRACE(name);
        const std::string path = SavedGameFolder() + "/" + name + ".sav";
        WriteFile(path, contents);
        harness.Request(INTERFACE_LOAD_GAME, CORE_TRANSITION_PUSH);
        harness.Frames(2);
        ASSERT_EQ(harness.State(), INTERFACE_LOAD_GAME);
        harness.Click(kList, LineOf(" " + std::string(name) + ".sav"));
        harness.Click(kLoadButtons, kGo);
        // A game is running, so the question comes first. Only after the answer is the file read
        // and the damage found.
        harness.Click(kPopup, 1);
        harness.Frames(2);
        EXPECT_EQ(harness.State(), INTERFACE_LOAD_GAME);
        EXPECT_TRUE(Shown(kPopup));
        EXPECT_EQ(PopupText(), "The saved game could not be loaded. \"" + std::string(name) +
                                   ".sav\" is damaged. It is left as it is.");
        harness.Click(kPopup, 5);
        EXPECT_EQ(ReadFile(path), contents) << "the file stays as it was";
        EXPECT_EQ(SavedGameText(harness), sound) << "the running game stays as it was";
        // Cleared away with the screen still open; the next round opens it again and lists only
        // its own file.
        std::remove(path.c_str());
        harness.Click(kLoadButtons, kBack);
        harness.Frames(2);
        ASSERT_EQ(harness.State(), INTERFACE_GAME);
    }
    // Listed, then a named pipe by the time it is loaded: the popup says why it cannot be read.
    const std::string path = SavedGameFolder() + "/Gone.sav";
    WriteFile(path, sound);
    harness.Request(INTERFACE_LOAD_GAME, CORE_TRANSITION_PUSH);
    harness.Frames(2);
    harness.Click(kList, LineOf(" Gone.sav"));
    // The swap has to come after the row is chosen, as the list must have seen an ordinary file.
    // Opening a pipe for reading normally waits for a writer, so a loader that did not look at the
    // kind of file first would hang here.
    std::remove(path.c_str());
    ASSERT_TRUE(PlatMakeNamedPipe(path));
    harness.Click(kLoadButtons, kGo);
    harness.Click(kPopup, 1);
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_LOAD_GAME);
    EXPECT_EQ(PopupText(), "The saved game could not be loaded. \"Gone.sav\" cannot be read: it "
                           "is a named pipe, not a file. It is left as it is.");
    std::remove(path.c_str());
}

TEST(MainMenu, ResumingADamagedAutomaticSaveSaysSoAndStartsNothing)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    const std::string sound = SavedGameText(harness);
    const std::string path = COrvexGameEventHandler::AutoSavePath();
    // An empty file and one cut in half; each round writes it over whatever the game has saved
    // there itself.
    for (const std::string& damaged : {std::string(), sound.substr(0, sound.size() / 2)})
    {
        SCOPED_TRACE(damaged.size());
        WriteFile(path, damaged);
        Push(harness, INTERFACE_MAIN_MENU);
        // Item 26 resumes the automatic save, while item 25, clicked at the end of the round, goes
        // back to the game beneath the menu.
        ASSERT_TRUE(Shown(2, 26));
        harness.Click(2, 26);
        harness.Frames(2);
        EXPECT_EQ(harness.State(), INTERFACE_MAIN_MENU);
        EXPECT_TRUE(Shown(kPopup));
        EXPECT_EQ(PopupText(), "The saved game could not be loaded. \"AutoSave.sav\" is "
                               "damaged. It is left as it is.");
        harness.Click(kPopup, 5);
        EXPECT_FALSE(Shown(kPopup));
        EXPECT_EQ(ReadFile(path), damaged) << "the file stays as it was";
        // The probe goes to its own file, so this check does not touch the automatic save under
        // test.
        EXPECT_EQ(SavedGameText(harness), sound) << "the running game stays as it was";
        harness.Click(2, 25);
        harness.Frames(2);
        ASSERT_EQ(harness.State(), INTERFACE_GAME);
    }
    // The same path with whole contents, to show that the refusals above came from the damage and
    // not from the way the menu was reached.
    WriteFile(path, sound);
    Push(harness, INTERFACE_MAIN_MENU);
    harness.Click(2, 26);
    harness.Frames(3);
    EXPECT_EQ(harness.State(), INTERFACE_GAME) << "a sound automatic save resumes";
}

TEST(SaveScreen, OnlyValidNamesOfAtMost35CharactersCanBeSaved)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    // Blanks alone make a valid name, and so do underscore and hyphen; an empty name, a dot and an
    // asterisk do not.
    const struct
    {
        const char* typed;
        bool valid;
    } kNames[] = {{"Game 2", true}, {"Game.2", false}, {"", false},
                  {"   ", true},    {"a_b-c", true},   {"x*y", false}};
    for (const auto& name : kNames)
    {
        SCOPED_TRACE(name.typed);
        Push(harness, INTERFACE_SAVE_GAME);
        auto* screen = Current<CInterfaceSaveGameState>(harness);
        ASSERT_NE(screen, nullptr);
        // Looked up before the click, because choosing the row empties its label and it could not
        // be found by name afterwards.
        const int16_t line = LineOf(GetGameText(17));
        harness.Click(kList, line);
        // 0 stands for the new row wherever it is in the list, unlike the lines, which start at 1.
        EXPECT_EQ(screen->GetChosenRow(), 0);
        EXPECT_EQ(Cell(line, 1), "") << "the entry takes the new row's place";
        harness.Type(name.typed);
        harness.Frame();
        EXPECT_EQ(screen->IsSaveAvailable(), name.valid);
        harness.Click(kSaveButtons, kBack);
        harness.Frames(2);
    }
    Push(harness, INTERFACE_SAVE_GAME);
    harness.Click(kList, LineOf(GetGameText(17)));
    // Typed in two pieces: the window system hands text over in pieces of at most 31 bytes.
    harness.Type("abcdefghijklmnopqrstuvwxyz");
    // 26 letters and 14 more characters make 40. The entry keeps 35, so of the second piece only
    // the nine characters "012345678" remain.
    harness.Type("0123456789ABCD");
    char typed[64] = {};
    GetMenuItemText(kSaveEntry, 1, typed, sizeof typed);
    EXPECT_EQ(std::string(typed), "abcdefghijklmnopqrstuvwxyz012345678");
    harness.Key("Return");
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_GAME) << "Enter saves";
    EXPECT_TRUE(PlatFileExists(SavedGameFolder() + "/abcdefghijklmnopqrstuvwxyz012345678.sav"));
}

TEST(SaveScreen, SavingOverAnExistingGameAsksAndWritesTheListedFile)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    const std::string folder = SavedGameFolder();
    // Five letters longer than the entry can hold, so the name shown and the name of the file must
    // differ.
    const std::string longName(40, 'L');
    WriteFile(folder + "/Mine.sav", "old");
    WriteFile(folder + "/" + longName + ".sav", "old");
    // A typed name that exists: answered 3 nothing is saved, answered 1 it is saved over.
    for (int16_t answer : {3, 1})
    {
        SCOPED_TRACE(answer);
        Push(harness, INTERFACE_SAVE_GAME);
        // The new row comes after the existing games.
        ASSERT_EQ(NamesButAutoSave(), (std::vector<std::string>{" " + longName + ".sav",
                                                                " Mine.sav", GetGameText(17)}));
        harness.Click(kList, LineOf(GetGameText(17)));
        harness.Type("Mine");
        harness.Click(kSaveButtons, kGo);
        EXPECT_TRUE(Shown(kPopup));
        EXPECT_EQ(PopupText(), GetGameText(35));
        harness.Click(kPopup, answer);
        harness.Frames(2);
        EXPECT_EQ(harness.State(), answer == 1 ? INTERFACE_GAME : INTERFACE_SAVE_GAME);
        // The old contents remain exactly when the answer was 3.
        EXPECT_EQ(ReadFile(folder + "/Mine.sav") == "old", answer == 3);
        // After a refusal the save screen is still open and has to be left, so that the next round
        // also pushes it from the running game.
        if (answer == 3)
        {
            harness.Click(kSaveButtons, kBack);
            harness.Frames(2);
        }
    }
    // A chosen existing game: the name goes into the entry, the listed file is written.
    Push(harness, INTERFACE_SAVE_GAME);
    harness.Click(kList, LineOf(" " + longName + ".sav"));
    harness.Click(kSaveButtons, kGo);
    char typed[64] = {};
    GetMenuItemText(kSaveEntry, 1, typed, sizeof typed);
    // The entry shows only the first 35 of the 40 letters.
    EXPECT_EQ(std::string(typed), std::string(35, 'L'));
    harness.Click(kPopup, 1);
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_GAME);
    // Had the file name been taken from the entry, this file would still hold "old" and a second
    // one with 35 letters would have appeared, which the next check rules out.
    EXPECT_NE(ReadFile(folder + "/" + longName + ".sav"), "old");
    EXPECT_FALSE(PlatFileExists(folder + "/" + std::string(35, 'L') + ".sav"));
}

// The longest name, of the widest letter and with no blank to break at, is shown whole.
TEST(SaveScreen, SavingOverAReadOnlyGameSaysSoAndLeavesItAsItIs)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    const std::string name = std::string(35, 'W') + ".sav";
    const std::string path = SavedGameFolder() + "/" + name;
    WriteFile(path, "old");
    // Taken away before the screen opens; the question about saving over still appears, and the
    // refusal comes only when the file is to be written.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    Push(harness, INTERFACE_SAVE_GAME);
    harness.Click(kList, LineOf(" " + name));
    harness.Click(kSaveButtons, kGo);
    EXPECT_EQ(PopupText(), GetGameText(35));
    // Clears the record after the question has been drawn, so what is collected from here on
    // belongs to the message.
    GuiSysForgetCutTexts();
    harness.Click(kPopup, 1);
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_SAVE_GAME);
    EXPECT_TRUE(Shown(kPopup));
    const std::string told = "The game could not be saved. \"" + name +
                             "\" cannot be written: it is read-only. It is left as it is.";
    EXPECT_EQ(PopupText(), told);
    const std::vector<std::string> cut = GuiSysCutTexts();
    EXPECT_EQ(std::count(cut.begin(), cut.end(), told), 0) << "the message is shown whole";
    harness.Click(kPopup, 5);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_TRUE(PlatIsReadOnly(path));
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST(SaveScreen, DeleteRemovesTheChosenGameButNotTheNewRow)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    const std::string folder = SavedGameFolder();
    WriteFile(folder + "/Mine.sav", "x");
    Push(harness, INTERFACE_SAVE_GAME);
    // The count is taken from the screen because an automatic save may or may not be among the
    // rows.
    const int16_t rows = CountListRows(kList);
    harness.Click(kList, LineOf(GetGameText(17)));
    // The new row has no file behind it, so the key leaves the list as it was.
    harness.Key("Delete");
    EXPECT_EQ(CountListRows(kList), rows);
    harness.Click(kList, LineOf(" Mine.sav"));
    harness.Key("Delete");
    EXPECT_FALSE(PlatFileExists(folder + "/Mine.sav"));
    // The new row's label stays empty once chosen, until the screen comes again.
    EXPECT_EQ(NamesButAutoSave(), std::vector<std::string>{""});
}

TEST(SaveScreen, AFolderThatCannotBeWrittenShowsTheFailureAndStays)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartGame(harness));
    const std::string folder = SavedGameFolder();
    // A file in the folder's place: no save can be written there, whoever runs the test.
    std::filesystem::remove_all(folder);
    // Done only after the game has started, since the harness and the game work with the folder
    // until then.
    WriteFile(folder, "not a folder");
    // The screen still opens and offers the new row, although there is no folder to list.
    Push(harness, INTERFACE_SAVE_GAME);
    harness.Click(kList, LineOf(GetGameText(17)));
    harness.Type("Game 2");
    harness.Click(kSaveButtons, kGo);
    harness.Frames(2);
    EXPECT_EQ(harness.State(), INTERFACE_SAVE_GAME);
    EXPECT_TRUE(Shown(kPopup));
    EXPECT_EQ(PopupText(), "The game could not be saved. \"Game 2.sav\" cannot be written: "
                           "its folder is a file, not a folder.");
    harness.Click(kPopup, 5);
    EXPECT_FALSE(Shown(kPopup));
    // The failed save neither replaced nor changed the file standing in the way.
    EXPECT_EQ(ReadFile(folder), "not a folder");
}

// Entered from the training choice with a player's id: one row a recorded game of theirs.
TEST(LoadScreen, FromTheTrainingChoiceTheRowsAreThePlayersRecordedGames)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    CPlayerDatabase* players = harness.Application().GetPlayerDatabase();
    const int32_t ann = players->AddPlayer("Ann");
    const int32_t bo = players->AddPlayer("Bo");
    // Three games between the same two players, told apart only by the second score: 200, 201 and
    // 202.
    for (int32_t game = 0; game < 3; ++game)
    {
        GameResultsRecord results;
        results.m_ids[0] = ann;
        results.m_ids[1] = bo;
        results.m_scores[0] = 300;
        results.m_scores[1] = 200 + game;
        results.m_turns[0] = results.m_turns[1] = 10;
        players->UpdateAfterGame(results);
    }
    // An ordinary saved game that must not turn up among the recorded ones.
    WriteFile(SavedGameFolder() + "/Mine.sav", "x");
    ASSERT_EQ(players->GetGamesPlayed(ann), 3);
    // The id travels as user data of the transition. The block stays the test's own and is freed
    // at the end, after the screen has left.
    int32_t* parameter = static_cast<int32_t*>(CoreAlloc(sizeof(int32_t)));
    *parameter = ann;
    CCoreStateTransition record{};
    // Names the training choice as the state the screen is entered from; together with the id this
    // puts it in the recorded games mode.
    record.m_previousStateId = INTERFACE_CHOOSE_SCHOOL;
    record.m_userDataSize = sizeof(int32_t);
    record.m_userData = parameter;
    // Entered by hand and not through the state machine, so Exit has to be called by hand too.
    CInterfaceLoadGameState screen;
    screen.Enter(&record);
    EXPECT_TRUE(screen.IsRecordedGamesMode());
    EXPECT_EQ(NameColumn(), (std::vector<std::string>{" Game 1", " Game 2", " Game 3"}));
    // A recorded game has no file date, and its date cell stays empty.
    EXPECT_EQ(Cell(2, 0), "");
    screen.Exit(harness.Application().GetStateMachine());
    CoreFree(parameter);
}

// The chosen row looks chosen: its line's pixels change when it is chosen and come back when
// another row is.
TEST(LoadScreen, TheChosenRowShowsAsChosen)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    const std::string folder = SavedGameFolder();
    WriteFile(folder + "/Mine.sav", "x");
    WriteFile(folder + "/Yours.sav", "x");
    Push(harness, INTERFACE_LOAD_GAME);
    // Takes the pixels of the first list line: x from 80 to 679 and y from 88 to 121, 600 by 34,
    // row after row.
    const auto firstLine = [&harness]
    {
        // Parks the pointer away from the list, so that the picture differs only by the choice and
        // not by what lies under the pointer.
        harness.MoveTo(4, 4);
        harness.Frames(2);
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> picture = harness.Picture(&width, &height);
        std::vector<uint32_t> line;
        for (uint32_t y = 88; y < 122 && y < height; ++y)
            for (uint32_t x = 80; x < 680 && x < width; ++x)
                line.push_back(picture[y * width + x]);
        return line;
    };
    const std::vector<uint32_t> unchosen = firstLine();
    harness.Click(kList, 1);
    EXPECT_NE(firstLine(), unchosen);
    harness.Click(kList, 2);
    // Choosing the second row has to restore the first one's pixels exactly, not just change them
    // again.
    EXPECT_EQ(firstLine(), unchosen);
}

// A folder with the saved games' extension is no saved game.
TEST(LoadScreen, AFolderNamedLikeASavedGameIsNotListed)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.StartAtMainMenu());
    const std::string folder = SavedGameFolder();
    WriteFile(folder + "/Mine.sav", "x");
    // The ordinary file beside it shows that the list was filled and that only the folder was
    // passed over.
    PlatCreateFolders(folder + "/Something.sav");
    Push(harness, INTERFACE_LOAD_GAME);
    EXPECT_EQ(NameColumn(), std::vector<std::string>{" Mine.sav"});
}
