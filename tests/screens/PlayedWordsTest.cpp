#include "core/CoreStateMachine.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysListRows.h"
#include "screens/GameInterface.h"
#include "screens/InterfaceStateIds.h"
#include "screens/WordListFiles.h"
#include "tests/screens/ScreenHarness.h"
#include "tests/screens/ScreenQueries.h"
#include "wordgame/WordFinder.h"
#include "wordgame/WordInfoIndex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int16_t kList = 17;
constexpr int16_t kPopup = 18;
constexpr int16_t kSwitchOff = 375;
constexpr int16_t kSwitchOn = 376;

std::string RowText(int16_t row)
{
    const MenuListRow* listed = FindListRow(kList, row);
    return listed ? listed->m_rowText : "";
}

int16_t SwitchValue()
{
    int16_t value = 0;
    GetMenuAttribute(kPopup, 5, 1, &value);
    return value;
}

// The board screen without a game: the played words need only its menus and the word index.
bool StartOnTheBoard(CScreenHarness& harness)
{
    if (!harness.StartAtMainMenu())
        return false;
    harness.Request(INTERFACE_GAME, CORE_TRANSITION_PUSH);
    harness.Frames(3);
    return harness.State() == INTERFACE_GAME;
}

// Words of two to seven letters that have an entry, for filling the text to a length.
std::vector<std::string> WordsWithEntries()
{
    constexpr int32_t kCapacity = 500;
    auto answers = std::make_unique<FinderAnswer[]>(kCapacity);
    const int32_t found = FindWords("???????", "", "", "", 2, 7, answers.get(), kCapacity);
    std::vector<std::string> words;
    for (int32_t index = 0; index < found; ++index)
        if (LookupWordInfo(answers[index], nullptr, 0))
            words.push_back(answers[index]);
    return words;
}

// Adds unused words of the pool until the text holds exactly length characters.
void FillTo(CGameInterface& ui, const std::vector<std::string>& pool, size_t* next, size_t length)
{
    while (std::strlen(ui.GetWordsPlayed()) < length && *next < pool.size())
    {
        const size_t left = length - std::strlen(ui.GetWordsPlayed());
        const std::string& word = pool[(*next)++];
        const size_t form = word.size() + 1;
        if (form == left || (left > 8 && form <= left - 3))
            ui.AddPlayedWord(word.c_str());
    }
}
} // namespace

// Each word once, as a whole word ("AT" after "CAT"); one letter or no entry is not kept; the
// list shows the newest first and selects it.
TEST(PlayedWordsTest, WordsAreKeptOnceAndListedNewestFirst)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartOnTheBoard(harness));
    CGameInterface& ui = Interface(harness);
    for (const char* word : {"cat", "at", "CAT", "a", "zzxq", "dog", "at"})
        ui.AddPlayedWord(word);
    EXPECT_STREQ(ui.GetWordsPlayed(), "CAT AT DOG ");
    ui.ShowWordsPlayed();
    ASSERT_EQ(CountListRows(kList), 3);
    EXPECT_EQ(RowText(1), "DOG");
    EXPECT_EQ(RowText(2), "AT");
    EXPECT_EQ(RowText(3), "CAT");
    EXPECT_EQ(ItemText(kPopup, 1), "DOG");
    EXPECT_EQ(ItemText(kPopup, 3), WordDefinition("dog"));
    EXPECT_NE(ItemText(kPopup, 3), "(No definition available) ");
}

// The text holds at most 510 characters: at 504 a five-letter word still fits, at 505 it does
// not.
TEST(PlayedWordsTest, AFiveLetterWordFitsAt504ButNotAt505)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartOnTheBoard(harness));
    CGameInterface& ui = Interface(harness);
    std::vector<std::string> pool, fives;
    for (const std::string& word : WordsWithEntries())
        (word.size() == 5 && fives.size() < 2 ? fives : pool).push_back(word);
    ASSERT_EQ(fives.size(), 2u);
    size_t next = 0;
    for (size_t length : {504u, 505u})
    {
        SCOPED_TRACE(length);
        ui.PrepareNewGame(2);
        FillTo(ui, pool, &next, length);
        ASSERT_EQ(std::strlen(ui.GetWordsPlayed()), length);
        const std::string five = fives[length - 504];
        ui.AddPlayedWord(five.c_str());
        EXPECT_EQ(std::strlen(ui.GetWordsPlayed()), length == 504 ? 510u : 505u);
    }
}

// With the switch on, a play opens the closed popup on the newest word and keeps an open one
// open with the new words; with it off the popup stays as it is.
TEST(PlayedWordsTest, TheSwitchShowsThePopupAfterEveryPlay)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartOnTheBoard(harness));
    CGameInterface& ui = Interface(harness);
    ui.AddPlayedWord("cat");
    ui.RefreshWordsPopup(true);
    EXPECT_FALSE(Shown(kPopup)) << "the switch starts off";
    EXPECT_EQ(SwitchValue(), kSwitchOff);
    ui.OnWordsPopupEvent(5);
    EXPECT_EQ(SwitchValue(), kSwitchOn);
    ui.RefreshWordsPopup(true);
    EXPECT_TRUE(Shown(kPopup));
    EXPECT_EQ(ItemText(kPopup, 1), "CAT");
    ui.AddPlayedWord("dog");
    ui.RefreshWordsPopup(true);
    EXPECT_TRUE(Shown(kPopup));
    EXPECT_EQ(ItemText(kPopup, 1), "DOG");
    EXPECT_EQ(CountListRows(kList), 2);
    ui.OnGameBarButton(22, nullptr);
    EXPECT_EQ(SwitchValue(), kSwitchOff) << "the computer's play turns it off";
}

// The bar's words button and the popup's own items, clicked through the menus.
TEST(PlayedWordsTest, ThePopupIsWorkedByClicks)
{
    CScreenHarness harness;
    ASSERT_TRUE(StartOnTheBoard(harness));
    CGameInterface& ui = Interface(harness);
    for (const char* word : {"cat", "at", "dog"})
        ui.AddPlayedWord(word);
    ui.OnGameBarButton(13, nullptr);
    ASSERT_TRUE(Shown(kPopup));
    EXPECT_FALSE(Shown(kList));
    harness.Click(kPopup, 2);
    ASSERT_TRUE(Shown(kList));
    harness.Click(kList, 3);
    EXPECT_FALSE(Shown(kList));
    EXPECT_EQ(ItemText(kPopup, 1), "CAT");
    EXPECT_EQ(ItemText(kPopup, 3), WordDefinition("cat"));
    harness.Click(kPopup, 2);
    harness.Click(kList, 4);
    EXPECT_EQ(ItemText(kPopup, 1), "") << "an empty line";
    EXPECT_EQ(ItemText(kPopup, 3), "(No definition available) ");
    harness.Click(kPopup, 2);
    ui.CloseAllPopups();
    EXPECT_FALSE(Shown(kPopup));
    EXPECT_FALSE(Shown(kList));
    ui.OnGameBarButton(13, nullptr);
    EXPECT_TRUE(Shown(kPopup));
    harness.Click(kPopup, 4);
    EXPECT_FALSE(Shown(kPopup));
}
