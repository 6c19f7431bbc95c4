// The words played in the game and the words popup: the list of the game's words newest first,
// the definition of the chosen one, and the switch that opens the popup after every play.

#include "game/LexavantBoard.h"
#include "game/PlaySurface.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "screens/GameInterface.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"
#include "screens/WordListFiles.h"
#include "wordgame/WordInfoIndex.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The game's words are kept in one text, m_wordsPlayed, upper case and each followed by a blank,
// oldest first. AddPlayedWord appends to it, and ShowWordsPlayed walks it from the end to build
// the list rows and select the newest word. A click in the list goes from the clicked line to its
// row and from there to SelectWord, which fills the popup's word and definition. The automatic
// opening works by pressing the game bar's button in code.
constexpr int16_t kWordsList = 17;
constexpr int16_t kWordsPopup = 18;
constexpr int16_t kSelectedWord = 1;
constexpr int16_t kListButton = 2;
constexpr int16_t kDefinition = 3;
constexpr int16_t kClose = 4;
constexpr int16_t kAutoUpdate = 5;
constexpr int16_t kListLines = 4;
constexpr int16_t kValue = 1;
constexpr int16_t kShownRow = 8;
constexpr int16_t kRowColour = 25;
constexpr int16_t kSwitchOff = 375;
constexpr int16_t kSwitchOn = 376;
constexpr int16_t kWordsButton = 13;
constexpr size_t kWordInfoBuffer = 255;
// The text holds at most this many characters: a word whose form would reach one more is left out.
constexpr size_t kWordsPlayedLimit = 510;

bool IsAutoUpdateOn()
{
    int16_t value = 0;
    GetMenuAttribute(kWordsPopup, kAutoUpdate, kValue, &value);
    // Any value but the "on" frame counts as off, including the 0 set beforehand.
    return value == kSwitchOn;
}

// The popup lies over the board: its clicks must not also set the board's typing cursor.
void SkipBoardClick()
{
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_board)
        surface->m_board->SkipInputOnce();
}

void AddWordRow(const std::string& word)
{
    MenuListRow row;
    // The row is initialised before its own fields are set, as a later call could overwrite them.
    // A word too long for the row's text is cut, still with its terminator.
    InitListRow(&row);
    row.m_owner = kWordsList;
    GetMenuItemValue(kWordsList, 1, kRowColour, &row.m_rowColor);
    std::snprintf(row.m_rowText, sizeof row.m_rowText, "%s", word.c_str());
    AddListRow(&row);
}

void SelectWord(const char* word)
{
    SetMenuItemText(kWordsPopup, kSelectedWord, word);
    SetMenuItemText(kWordsPopup, kDefinition, WordDefinition(word).c_str());
}

// Whether the words, each followed by one blank, hold this one as a whole word.
bool HoldsWord(const char* words, const std::string& form)
{
    // The form carries its trailing blank, which rules out longer words: "CAT " is not in "CATS ".
    // The character before the match rules out endings: in "SCAT " it is an S, so the search goes
    // on. The start of the text is tested first, since nothing may be read before it.
    for (const char* found = std::strstr(words, form.c_str()); found;
         found = std::strstr(found + 1, form.c_str()))
        if (found == words || found[-1] == ' ')
            return true;
    return false;
}
} // namespace

void CGameInterface::AddPlayedWord(const char* word)
{
    if (!word || std::strlen(word) < 2)
        return;
    char entry[kWordInfoBuffer] = {};
    // Only whether the word is known matters here; the entry itself is not used.
    if (!LookupWordInfo(word, entry, sizeof entry))
        return;
    std::string form = word;
    for (char& c : form)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    form += ' ';
    const size_t length = std::strlen(m_wordsPlayed);
    // With 505 characters stored, "CAT " makes 509 and fits; with 507 it would make 511 and is
    // left out. A word already held keeps its old place in the order.
    if (HoldsWord(m_wordsPlayed, form) || length + form.size() > kWordsPlayedLimit)
        return;
    // The extra byte copies the terminator, so the text stays complete for the next strlen.
    std::memcpy(m_wordsPlayed + length, form.c_str(), form.size() + 1);
}

void CGameInterface::ShowWordsPlayed()
{
    const std::string words = m_wordsPlayed;
    if (words.size() < 2)
        return;
    ClearListRows(kWordsList, -1);
    std::string newest;
    // Walks backwards: in "CAT DOG " the last letter is at 6 and the blank before it at 3, giving
    // "DOG"; the next word ends at 2 and starts at 0, giving "CAT".
    for (size_t end = words.find_last_not_of(' '); end != std::string::npos;)
    {
        const size_t blank = words.find_last_of(' ', end);
        const size_t start = blank == std::string::npos ? 0 : blank + 1;
        const std::string word = words.substr(start, end - start + 1);
        if (newest.empty())
            newest = word;
        AddWordRow(word);
        // A word starting at 0 is the last one. Without this test start - 1 would wrap to the
        // largest value and the walk would begin again from the end.
        end = start == 0 ? std::string::npos : words.find_last_not_of(' ', start - 1);
    }
    FillListItems(kWordsList, kListLines);
    SelectWord(newest.c_str());
}

void CGameInterface::UpdateWordsPopup(bool wordsAdded)
{
    m_wordsAdded = wordsAdded ? 1 : 0;
    if (!IsAutoUpdateOn())
        return;
    // This counts on the button being a toggle: a closed popup is opened by the first press; an
    // open one is closed by it and needs the second to return with the new words.
    OnGameBarButton(kWordsButton, nullptr);
    if (!IsItemShown(kWordsPopup, 0))
        OnGameBarButton(kWordsButton, nullptr);
}

void CGameInterface::ToggleWordsPopup()
{
    PlayScreenSound("GameBarButton");
    // The rows are rebuilt before the popup is shown, so it opens with the newest word selected.
    ShowWordsPlayed();
    if (IsItemShown(kWordsPopup, 0))
        OnWordsPopupEvent(-1);
    else
        ShowItem(kWordsPopup, 0, true);
}

// The switch's value is the frame it shows, which is also where the picture lies.
void CGameInterface::SetWordsAutoUpdate(bool on)
{
    SetItemBaseFrame(kWordsPopup, kAutoUpdate, on ? kSwitchOn : kSwitchOff);
    ShowItemFrame(kWordsPopup, kAutoUpdate, on ? kSwitchOn : kSwitchOff);
}

void CGameInterface::OnWordsPopupEvent(int16_t item)
{
    switch (item)
    {
    case -1:
        ShowItem(kWordsList, 0, false);
        ShowItem(kWordsPopup, 0, false);
        break;
    case kListButton:
        SkipBoardClick();
        PlayScreenSound("PopupButton");
        ShowItem(kWordsList, 0, !IsItemShown(kWordsList, 0));
        break;
    case kClose:
        SkipBoardClick();
        PlayScreenSound("PopupButton");
        ShowItem(kWordsList, 0, false);
        ShowItem(kWordsPopup, 0, false);
        break;
    case kAutoUpdate:
        SkipBoardClick();
        PlayScreenSound("PopupButton");
        SetWordsAutoUpdate(!IsAutoUpdateOn());
        break;
    default:
        break;
    }
}

void CGameInterface::OnPlayedWordsListEvent(int16_t item)
{
    // Just the four lines of the list choose a word; other items of the menu do nothing.
    if (item < 1 || item > kListLines)
        return;
    SkipBoardClick();
    PlayScreenSound("PopupButton");
    int16_t row = 0;
    GetMenuAttribute(kWordsList, item, kShownRow, &row);
    const MenuListRow* listed = row > 0 ? FindListRow(kWordsList, row) : nullptr;
    if (listed)
        SelectWord(listed->m_rowText);
    else
    {
        SetMenuItemText(kWordsPopup, kDefinition, kNoDefinitionText);
        SetMenuItemText(kWordsPopup, kSelectedWord, "");
    }
    ShowItem(kWordsList, 0, false);
}
