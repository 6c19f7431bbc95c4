// The word lists of the guides menu: the chooser, the eight finder popups and the export of a
// list. The finders share one routine driven by a table: the popup's fields, its finder, its
// item numbers and its rows.

#include "core/CoreTextFilters.h"
#include "game/AbstractOrvexEventHandler.h"
#include "game/GameTexts.h"
#include "game/GenericData.h"
#include "game/LexavantBoard.h"
#include "game/PlaySurface.h"
#include "game/Rack.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysWrappedRows.h"
#include "plat/PlatUserHome.h"
#include "screens/GameInterface.h"
#include "screens/GameTextFields.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"
#include "screens/WordListFiles.h"
#include "wordgame/WordFinder.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Menu events enter through OnWordListEvent, which picks the look-up, chooser, field, export or
// finder branch by menu number; Enter comes in through TakeEnterForWordLists. A finder's field
// texts are its input: Search has RunFinder read, clean and write them back, then turns the
// answers into list rows owned by the popup. Those rows are where a result is kept, so the export
// reads them back from the popup noted in m_exportSource, which must hold them until the file is
// written. Opening the export dialog turns play input off, and CloseExportDialog settles it again.
constexpr int16_t kChooserMenu = 22;
constexpr uint32_t kNotAWordText = 45;
constexpr int16_t kLookUpMenu = 21;
constexpr int16_t kLookUpWordMenu = 23;
// One switch serves both look-up menus, though item 1 is read from menu 23 and item 4 is set in
// menu 21: the item numbers must stay distinct across the two.
constexpr int16_t kLookUpField = 1;
constexpr int16_t kLookUpButton = 2;
constexpr int16_t kLookUpClear = 3;
constexpr int16_t kDefinitionItem = 4;
constexpr int16_t kLookUpClose = 5;
constexpr int16_t kChooserClose = 9;
constexpr int16_t kExportNameMenu = 48;
constexpr int16_t kExportMenu = 49;
constexpr int16_t kExportNameItem = 1;
constexpr int16_t kExportCancel = 2;
constexpr int16_t kExportSave = 3;
constexpr int16_t kFirstFieldMenu = 33;
constexpr int16_t kLastFieldMenu = 47;
constexpr int16_t kFieldItem = 1;
constexpr int16_t kWordLength = 15;
constexpr int16_t kLengthDigits = 2;
constexpr int16_t kListColour = 25;
constexpr int16_t kListAlignment = 26;
constexpr uint32_t kSavedText = 433;
constexpr const char* kNoResults = "(No results found)";
constexpr const char* kNotWritten = "The word list could not be written.";

// The most words one search lists, from the tuning values.
int32_t FinderCapacity()
{
    // Search sizes its answer array by this value and RunFinder passes it to the finder as the
    // limit. Both must see the same number: a finder told a larger one could write past the array.
    return g_GenericData.m_wordListCapacity;
}

enum EFinder
{
    // A new value needs its own case in RunFinder; without one it reaches the final return there
    // and reports no words.
    FINDER_WORDS,
    FINDER_PLUS_ONE,
    FINDER_Q_WITHOUT_U,
    FINDER_HOOKS,
    FINDER_JQXZ_WORDS,
    FINDER_VOWEL_HEAVY_WORDS,
    FINDER_PATTERN,
    FINDER_CONSONANT_HEAVY_WORDS,
};

// One finder popup: its menu, items, rows and the field menus of each role (0: no such field).
struct CFinderPopup
{
    int16_t m_popup;
    EFinder m_finder;
    // In the table the search button is item m_rows + 4, and close, export and back follow it: 15
    // rows give 19, 20, 21 and 22.
    int16_t m_search, m_close, m_export, m_back;
    uint16_t m_rows;
    // Popups may share field menus: 42 to 45 serve three of them. OpenFinder sets the letters and
    // the lengths anew, but the other texts stay as they were, so a contains text typed in one of
    // the three is there in the next.
    int16_t m_letters, m_beginsWith, m_endsWith, m_contains, m_shortest, m_longest;
    int16_t m_word, m_pattern;
};

// In the order of the chooser's items 1 to 8.
constexpr CFinderPopup kFinders[] = {
    {25, FINDER_WORDS, 19, 20, 21, 22, 15, 33, 34, 35, 36, 37, 38, 0, 0},
    {26, FINDER_PLUS_ONE, 26, 27, 28, 29, 22, 39, 0, 0, 0, 0, 0, 0, 0},
    {27, FINDER_Q_WITHOUT_U, 28, 29, 30, 31, 24, 0, 0, 0, 0, 0, 0, 0, 0},
    {28, FINDER_HOOKS, 25, 26, 27, 28, 21, 41, 0, 0, 0, 0, 0, 40, 0},
    {29, FINDER_JQXZ_WORDS, 21, 22, 23, 24, 17, 42, 0, 0, 43, 44, 45, 0, 0},
    {30, FINDER_VOWEL_HEAVY_WORDS, 21, 22, 23, 24, 17, 42, 0, 0, 43, 44, 45, 0, 0},
    {32, FINDER_PATTERN, 19, 20, 21, 22, 15, 47, 0, 0, 0, 0, 0, 0, 46},
    {31, FINDER_CONSONANT_HEAVY_WORDS, 21, 22, 23, 24, 17, 42, 0, 0, 43, 44, 45, 0, 0},
};

// Typing goes to the field alone: the board's typing cursor, which would lay the typed letters
// from the rack, is hidden first.
void EditField(int16_t menu)
{
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_board)
        surface->m_board->ShowWordCursor(false);
    // The greatest length and the character filter come from the field table, found by menu
    // number. A menu without an entry there starts no edit.
    StartGameTextField(menu);
}

const CFinderPopup* FindPopup(int16_t menu)
{
    // The popup number is searched for, not computed, since the table does not run in popup order:
    // 32 stands before 31.
    for (const CFinderPopup& finder : kFinders)
        if (finder.m_popup == menu)
            return &finder;
    return nullptr;
}

std::vector<int16_t> FieldsOf(const CFinderPopup& finder)
{
    std::vector<int16_t> fields;
    for (int16_t field :
         {finder.m_letters, finder.m_beginsWith, finder.m_endsWith, finder.m_contains,
          finder.m_shortest, finder.m_longest, finder.m_word, finder.m_pattern})
        if (field)
            fields.push_back(field);
    return fields;
}

std::string FieldText(int16_t menu)
{
    // Cleared first, so that menu 0, a field the popup does not have, reads as an empty text.
    char text[256] = {};
    if (menu)
        GetMenuItemText(menu, kFieldItem, text, int32_t(sizeof text));
    return text;
}

void SetFieldText(int16_t menu, const std::string& text)
{
    // Menu 0 is skipped, which lets OpenFinder set the length fields without asking whether the
    // popup has them.
    if (menu)
        SetMenuItemText(menu, kFieldItem, text.c_str());
}

std::string Upper(std::string text)
{
    // The cast matters: toupper is undefined for a negative char, which a character above 127 can
    // be.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A letter field cleaned (letters and the allowed characters), shown upper case and handed to
// the finder lower case; at most 15 characters count.
std::string ReadLetters(int16_t menu, const char* allowed)
{
    std::string text = FieldText(menu);
    KeepLetters(text.data(), allowed);
    // The cleaning works in place on the characters, which leaves the string's own length
    // unchanged. It is taken again from the terminator, or the leftover characters would still
    // count towards the limit.
    text.resize(std::strlen(text.c_str()));
    if (text.size() > size_t(kWordLength))
        text.resize(size_t(kWordLength));
    SetFieldText(menu, Upper(text));
    return Lower(text);
}

// A length field cleaned to its digits ("1a" is 1) and shown so.
int32_t ReadLength(int16_t menu)
{
    std::string text = FieldText(menu);
    KeepDigits(text.data(), nullptr);
    text.resize(std::strlen(text.c_str()));
    if (text.size() > size_t(kLengthDigits))
        text.resize(size_t(kLengthDigits));
    SetFieldText(menu, text);
    // An empty field gives 0, and the cut to two digits keeps the result at 99 or less: "123"
    // becomes 12.
    return std::atoi(text.c_str());
}

int32_t RunFinder(const CFinderPopup& finder, FinderAnswer* answers)
{
    // All fields are read before the finder is chosen, and each read also writes the cleaned text
    // back, so the popup shows what was really searched. A role the popup lacks gives "" or 0. The
    // "?" is allowed because OpenFinder puts it in for rack characters that are not letters.
    const std::string letters = finder.m_letters ? ReadLetters(finder.m_letters, "?") : "";
    const std::string begins = finder.m_beginsWith ? ReadLetters(finder.m_beginsWith, "?") : "";
    const std::string ends = finder.m_endsWith ? ReadLetters(finder.m_endsWith, "?") : "";
    const std::string contains = finder.m_contains ? ReadLetters(finder.m_contains, "?") : "";
    const std::string word = finder.m_word ? ReadLetters(finder.m_word, "?") : "";
    const std::string pattern = finder.m_pattern ? ReadLetters(finder.m_pattern, "?*") : "";
    const int32_t shortest = finder.m_shortest ? ReadLength(finder.m_shortest) : 0;
    const int32_t longest = finder.m_longest ? ReadLength(finder.m_longest) : 0;
    switch (finder.m_finder)
    {
    case FINDER_WORDS:
        return FindWords(letters.c_str(), contains.c_str(), begins.c_str(), ends.c_str(), shortest,
                         longest, answers, FinderCapacity());
    case FINDER_PLUS_ONE:
        return FindWordsPlusOneLetter(letters.c_str(), answers, FinderCapacity());
    case FINDER_Q_WITHOUT_U:
        return FindQWordsWithoutU(answers, FinderCapacity());
    case FINDER_HOOKS:
        return FindHookWords(letters.c_str(), word.c_str(), answers, FinderCapacity());
    case FINDER_JQXZ_WORDS:
        return FindJQXZWords(letters.c_str(), contains.c_str(), shortest, longest, answers,
                             FinderCapacity());
    case FINDER_VOWEL_HEAVY_WORDS:
        return FindVowelHeavyWords(letters.c_str(), contains.c_str(), shortest, longest, answers,
                                   FinderCapacity());
    case FINDER_PATTERN:
        return FindPatternWords(letters.c_str(), pattern.c_str(), answers, FinderCapacity());
    case FINDER_CONSONANT_HEAVY_WORDS:
        return FindConsonantHeavyWords(letters.c_str(), contains.c_str(), shortest, longest,
                                       answers, FinderCapacity());
    }
    return 0;
}

void AddRow(const CFinderPopup& finder, const char* text)
{
    uint32_t colour = 0;
    int16_t alignment = 0;
    // Colour and alignment come from the popup's item 1, so the words and the no-results message
    // follow the same menu settings. Both start at 0 in case the item supplies no value.
    GetMenuItemValue(finder.m_popup, 1, kListColour, &colour);
    GetMenuAttribute(finder.m_popup, 1, kListAlignment, &alignment);
    AddWrappedTextRows(uint16_t(finder.m_popup), 1, finder.m_rows, colour, uint16_t(alignment),
                       text, 0);
}

void EmptyList(const CFinderPopup& finder)
{
    ClearListRows(finder.m_popup, -1);
    // The items are filled again after the rows change; Search does the same once its new rows are
    // in.
    FillListItems(finder.m_popup, int16_t(finder.m_rows));
}

// The popup and its fields away, the fields first: each puts back the popup it was drawn over,
// then the popup puts back the board. Its rows go too, so that the shared row stack holds only
// the lists on the screen.
void HideFinder(const CFinderPopup& finder)
{
    for (int16_t field : FieldsOf(finder))
        ShowItem(field, 0, false);
    ShowItem(finder.m_popup, 0, false);
    ClearListRows(finder.m_popup, -1);
}

void Search(const CFinderPopup& finder)
{
    PlayScreenSound("PopupButton");
    auto answers = std::make_unique<FinderAnswer[]>(FinderCapacity());
    const int32_t found = RunFinder(finder, answers.get());
    ClearListRows(finder.m_popup, -1);
    // The count is checked against the capacity as well, so that a larger one cannot lead past the
    // end of the array.
    for (int32_t index = 0; index < found && index < FinderCapacity(); ++index)
        AddRow(finder, Upper(answers[index]).c_str());
    // Export is offered just when words were found. The no-results message is an ordinary row, and
    // ListedWords would otherwise hand it to the file as a word.
    ShowItem(finder.m_popup, finder.m_export, found > 0);
    if (found <= 0)
        AddRow(finder, kNoResults);
    FillListItems(finder.m_popup, int16_t(finder.m_rows));
}

void OpenFinder(const CFinderPopup& finder)
{
    PlayScreenSound("PopupButton");
    ShowItem(kChooserMenu, 0, false);
    // The popup is shown before its fields, which lie over it; HideFinder takes them away in the
    // reverse order.
    ShowItem(finder.m_popup, 0, true);
    for (int16_t field : FieldsOf(finder))
        ShowItem(field, 0, true);
    ShowItem(finder.m_popup, finder.m_export, false);
    EmptyList(finder);
    if (finder.m_letters)
    {
        CAbstractOrvexEventHandler* handler = ScreenActiveHandler();
        std::string rack = handler ? Upper(handler->GetCurrentPlayerRack()) : "";
        // Whatever in the rack is not a letter becomes the finders' "?": a rack "QU*ET" fills the
        // field with "QU?ET". Without an active handler the field is emptied.
        for (char& c : rack)
            if (!std::isalpha(static_cast<unsigned char>(c)))
                c = '?';
        SetFieldText(finder.m_letters, rack);
    }
    // The widest useful range to start from: the look-up too refuses a single letter, and 15 is
    // also the limit on the letters of a field.
    SetFieldText(finder.m_shortest, "2");
    SetFieldText(finder.m_longest, "15");
    // This finder has no fields to fill in, so its list is made at once.
    if (finder.m_finder == FINDER_Q_WITHOUT_U)
        Search(finder);
}

// A word without a definition may still be in the game's word list: only a word the list does
// not hold is called no word.
std::string LookUpText(const char* word)
{
    std::string definition = WordDefinition(word);
    std::string lower = word;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    CAbstractOrvexEventHandler* handler = ScreenActiveHandler();
    // With no active handler the word list cannot be asked, and the no-definition text is returned
    // as it is.
    if (definition == kNoDefinitionText && handler && !handler->IsWordInLexicon(lower.c_str()))
        return GetGameText(kNotAWordText);
    return definition;
}

std::vector<std::string> ListedWords(int16_t popup)
{
    std::vector<std::string> words;
    // Rows are numbered from 1 and the first missing number ends the list, so the words come out
    // in the order shown.
    for (int16_t row = 1; const MenuListRow* listed = FindListRow(popup, row); ++row)
        words.push_back(listed->m_rowText);
    return words;
}
} // namespace

void CGameInterface::OnLookUpWordEvent(int16_t item)
{
    switch (item)
    {
    // Item -1 puts the menus away without a sound; CloseWordLists uses it whether or not they are
    // open.
    case -1:
        SetMenuItemText(kLookUpMenu, kDefinitionItem, "");
        ShowItem(kLookUpWordMenu, 0, false);
        ShowItem(kLookUpMenu, 0, false);
        break;
    case kLookUpField:
        EditField(kLookUpWordMenu);
        break;
    case kLookUpButton:
    {
        // The text being typed is stored into the item before the item is read, and the edit is
        // ended afterwards. SaveWordList stores first for the same reason.
        StoreFieldEdit();
        char word[64] = {};
        GetMenuItemText(kLookUpWordMenu, kLookUpField, word, int32_t(sizeof word));
        EndTextEdit();
        // Fewer than two letters are not looked up: the edit is over, but the definition shown
        // before stays.
        if (std::strlen(word) < 2)
            break;
        SetMenuItemText(kLookUpMenu, kDefinitionItem, LookUpText(word).c_str());
        PlayScreenSound("PopupButton");
        break;
    }
    case kLookUpClear:
        PlayScreenSound("PopupButton");
        SetMenuItemText(kLookUpWordMenu, kLookUpField, "");
        SetMenuItemText(kLookUpMenu, kDefinitionItem, "");
        EditField(kLookUpWordMenu);
        break;
    case kLookUpClose:
        EndTextEdit();
        PlayScreenSound("PopupButton");
        SetMenuItemText(kLookUpMenu, kDefinitionItem, "");
        ShowItem(kLookUpWordMenu, 0, false);
        ShowItem(kLookUpMenu, 0, false);
        break;
    default:
        break;
    }
}

// True means that the menu belongs to the word lists, even if the item did nothing; false leaves
// the event to the caller.
bool CGameInterface::OnWordListEvent(int16_t menu, int16_t item)
{
    if (menu == kLookUpMenu || menu == kLookUpWordMenu)
    {
        OnLookUpWordEvent(menu == kLookUpWordMenu && item == kLookUpField ? kLookUpField : item);
        return true;
    }
    if (menu == kChooserMenu)
    {
        // Item 1 is entry 0 of the table. Items 7 and 8 open popups 32 and 31, so reordering the
        // table changes what the chooser's lines open.
        if (item >= 1 && item <= int16_t(std::size(kFinders)))
            OpenFinder(kFinders[item - 1]);
        else if (item == kChooserClose)
        {
            PlayScreenSound("PopupButton");
            ShowItem(kChooserMenu, 0, false);
        }
        return true;
    }
    if (menu >= kFirstFieldMenu && menu <= kLastFieldMenu)
    {
        if (item == kFieldItem)
            EditField(menu);
        return true;
    }
    if (menu == kExportMenu || menu == kExportNameMenu)
    {
        OnExportWordListEvent(item);
        return true;
    }
    const CFinderPopup* finder = FindPopup(menu);
    if (!finder)
        return false;
    if (item == -1)
        HideFinder(*finder);
    else if (item == finder->m_search)
        Search(*finder);
    else if (item == finder->m_close || item == finder->m_back)
    {
        PlayScreenSound("PopupButton");
        HideFinder(*finder);
        if (item == finder->m_back)
            ShowItem(kChooserMenu, 0, true);
    }
    else if (item == finder->m_export)
    {
        PlayScreenSound("PopupButton");
        // Play input stays off while the name is typed. The finder popup is left open underneath,
        // since its rows are what will be written.
        SetPlayInput(false, false);
        ShowItem(kExportMenu, 0, true);
        ShowItem(kExportNameMenu, 0, true);
        m_exportSource = finder->m_popup;
        EditField(kExportNameMenu);
    }
    return true;
}

void CGameInterface::OnExportWordListEvent(int16_t item)
{
    if (item == kExportNameItem)
        EditField(kExportNameMenu);
    else if (item == kExportCancel)
    {
        PlayScreenSound("PopupButton");
        CloseExportDialog();
    }
    else if (item == kExportSave)
        SaveWordList();
}

void CGameInterface::SaveWordList()
{
    PlayScreenSound("PopupButton");
    StoreFieldEdit();
    char name[256] = {};
    GetMenuItemText(kExportNameMenu, kExportNameItem, name, int32_t(sizeof name));
    const std::string path = WordListPath(PlatUserHome() + "/Wordlist", name);
    // An empty path means no file can be made from this name: the dialog stays open for another
    // one.
    if (path.empty())
        return;
    const bool written = WriteWordList(path, ListedWords(m_exportSource));
    CloseExportDialog();
    const std::string file = std::filesystem::path(path).filename().string();
    // The message names the file as it was really written, taken from the path. The formatted text
    // is a temporary that lives until the whole call ends, so its pointer is valid throughout
    // ShowPopup.
    ShowPopup(written ? FormatGameText(kSavedText, file.c_str()).c_str() : kNotWritten, 5);
}

void CGameInterface::CloseExportDialog()
{
    ShowItem(kExportMenu, 0, false);
    ShowItem(kExportNameMenu, 0, false);
    EndTextEdit();
    SetMenuItemText(kExportNameMenu, kExportNameItem, "");
    if (CPlaySurface* surface = ScreenPlaySurface(); surface && surface->m_board)
        surface->m_board->SkipInputOnce();
    CAbstractOrvexEventHandler* handler = ScreenActiveHandler();
    // Input comes back on only with a game in progress; otherwise the board and the rack stay
    // closed.
    const bool playing = handler && handler->IsGameInProgress();
    SetPlayInput(playing, playing);
}

void CGameInterface::CloseWordLists()
{
    // Asked first because closing the dialog also ends the text edit and sets the play input,
    // which must not happen when no export was open.
    if (IsItemShown(kExportMenu, 0))
        CloseExportDialog();
    OnLookUpWordEvent(-1);
    ShowItem(kChooserMenu, 0, false);
    for (const CFinderPopup& finder : kFinders)
        HideFinder(finder);
}

bool CGameInterface::TakeEnterForWordLists()
{
    if (IsItemShown(kLookUpWordMenu, 0))
    {
        // The word is looked up and the field takes the next one at once.
        OnLookUpWordEvent(kLookUpButton);
        EditField(kLookUpWordMenu);
        return true;
    }
    // Tested before the finders: the finder being exported is still shown beneath the dialog, and
    // Enter would repeat its search instead of saving.
    if (IsItemShown(kExportNameMenu, 0))
    {
        SaveWordList();
        return true;
    }
    bool searched = false;
    for (const CFinderPopup& finder : kFinders)
        if (IsItemShown(finder.m_popup, 0) && IsItemShown(finder.m_popup, finder.m_search))
        {
            Search(finder);
            searched = true;
        }
    return searched;
}
