/*
 * Edits word lists kept as .txt files in the dictionary folder. Enter lists the files and opens
 * the first; Process then drives popups, typing and clicks. The words live in m_words, and the
 * list holds a stretch of them: list row r stands for m_words[m_firstListedWord + r - 1], so
 * whatever relists or removes rows must also put m_selectedWordRow right. Picking another
 * dictionary or leaving with Done saves first, and a failed write holds the user back once before
 * the changes are let go.
 */
#include "screens/CustomDictionaryState.h"

#include "core/CoreStateMachine.h"
#include "guisys/GuiSysAttributes.h"
#include "guisys/GuiSysDrawWrappers.h"
#include "guisys/GuiSysFieldEdit.h"
#include "guisys/GuiSysItemCalls.h"
#include "guisys/GuiSysLifeCycle.h"
#include "guisys/GuiSysListRows.h"
#include "guisys/GuiSysMenuRecords.h"
#include "guisys/GuiSysTextEdit.h"
#include "plat/PlatFile.h"
#include "screens/FileNameEntry.h"
#include "screens/InterfaceStateIds.h"
#include "screens/Popup.h"
#include "screens/ScreenItems.h"
#include "screens/ScreenServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string_view>

namespace
{
constexpr int16_t kButtons = 2;
constexpr int16_t kDeleteButton = 1;
constexpr int16_t kAddButton = 2;
constexpr int16_t kRemoveButton = 3;
constexpr int16_t kDoneButton = 4;
constexpr int16_t kDictionaryList = 3;
constexpr int16_t kDictionaryLines = 4;
constexpr int16_t kFieldMenu = 4;
constexpr int16_t kField = 1;
constexpr int16_t kOpener = 2;
constexpr int16_t kWordList = 5;
constexpr int16_t kWordLines = 5;
constexpr int16_t kWordEntry = 6;
constexpr int16_t kNameEntry = 7;
constexpr int16_t kEntryItem = 1;
constexpr int16_t kNameOkButton = 3;
constexpr int16_t kWordLength = 15;
constexpr int16_t kNameLength = 256;
constexpr int16_t kChosenRowCode = 40;
constexpr int16_t kShownRowCode = 8;
constexpr int16_t kHighlightField = 25;
// The words listed at once: the list rows of every screen share one store of 1500, so a big
// dictionary is listed a stretch at a time, the stretch following the list's scrolling.
constexpr int32_t kListedWords = 1000;
// A new stretch is listed once the view comes this near to an end of the present one, before the
// user scrolls into it.
constexpr int32_t kScrollMargin = 100;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kPopupTextStyle = 2;
constexpr const char* kInvalidEntry = "Invalid Entry";
constexpr const char* kDeleteQuestion = "Are you sure you want to delete this dictionary?";
constexpr int16_t kKindCode = 10;
// The menus of the lists and entries, which a question keeps from the pointer.
constexpr int16_t kListMenus[] = {kDictionaryList, kFieldMenu, kWordList, kWordEntry, kNameEntry};
constexpr std::string_view kExtension = ".txt";

std::string NotWrittenText(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    return name +
           " could not be written: the changes stay here until it can be. Done again "
           "leaves without them, and " +
           name + " keeps what it held when opened.";
}

// Every menu drawn again in the order of the draw stack: a menu drawn alone would cover the
// menus above it (the panel of the buttons lies under the lists and the question).
void RedrawScreen()
{
    RefreshMenu(GUISYS_REFRESH_EVERY_MENU, GUISYS_REFRESH_EVERY_MENU);
}

uint32_t IsAsciiLetterKey(uint8_t character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

// Orders by the first letter that differs apart from case, and puts a name before a longer one
// that begins with it. Names that differ in case alone fall back to plain comparison, \"Ab\"
// before \"ab\", so no two different names count as equal and the sorted order is fixed.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : int(c); };
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return lower(x) == lower(y); });
    if (mismatch.first == a.end() || mismatch.second == b.end())
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    return lower(*mismatch.first) < lower(*mismatch.second);
}

void EmptyEntry(int16_t menuId)
{
    SetMenuItemText(menuId, kEntryItem, "");
}

// A row of the list, in the text colour of its lines, centred (against the lines' rim a text
// at the left is hard to read).
void AddRow(int16_t menuId, const std::string& text)
{
    uint32_t colour = 0;
    GetMenuItemValue(menuId, 1, 25, &colour);
    MenuListRow row;
    InitListRow(&row);
    row.m_owner = menuId;
    row.m_rowColor = colour;
    row.m_rowAlign = 1;
    // A text longer than the row's buffer is cut, and the row still ends in a null.
    std::snprintf(row.m_rowText, sizeof row.m_rowText, "%s", text.c_str());
    AddListRow(&row);
}

// An empty string stands for a row that does not exist or cannot be read; callers test for that
// instead of checking the row number.
std::string RowText(int16_t menuId, int16_t row)
{
    char text[GUISYS_ROW_TEXT_SIZE] = {};
    if (row < 1 || !GetListRowText(menuId, row, text, sizeof text))
        return std::string();
    return text;
}
} // namespace

CInterfaceCustomDictionaryState::CInterfaceCustomDictionaryState()
    : CMenuScreenState(INTERFACE_CUSTOM_DICTIONARY, "CustomDictionary.mnu")
{
}

void CInterfaceCustomDictionaryState::Enter(CCoreStateTransition*)
{
    ShowScreenMenu();
    // The state of an earlier visit is dropped before anything is listed.
    m_selectedWordRow = -1;
    m_words.clear();
    m_dictionaryPath.clear();
    m_backupPath.clear();
    m_deleteAsked.clear();
    ClearListRows(-1, -1);
    SetCaretColor(UINT32_MAX);
    ShowChosenRowsIn(kWordList, kWordLines);
    ListDictionaries();
    // Row 1 is marked as the field's choice to match the first dictionary, which is opened just
    // below.
    SetMenuAttribute(kFieldMenu, kField, kChosenRowCode, 1);
    const std::string first = RowText(kDictionaryList, 1);
    if (!first.empty())
    {
        SetFieldText(first);
        OpenDictionary(first);
    }
    ShowItem(kWordEntry, 0, true);
    ShowItem(kButtons, kAddButton, false);
    ShowItem(kButtons, kRemoveButton, false);
    ShowItem(kButtons, kDeleteButton, !FieldText().empty());
    ProcessMenus();
}

void CInterfaceCustomDictionaryState::ListDictionaries()
{
    std::vector<std::string> names;
    PlatListFolder(DictionaryFolder(), names);
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    // The size test keeps the subtraction from wrapping round and also skips a file named just
    // \".txt\". The comparison is exact, so \"A.TXT\" is not listed.
    for (const std::string& name : names)
        if (name.size() > kExtension.size() &&
            std::string_view(name).substr(name.size() - kExtension.size()) == kExtension)
            AddRow(kDictionaryList, name);
    FillListItems(kDictionaryList, kDictionaryLines);
}

std::string CInterfaceCustomDictionaryState::FieldText() const
{
    return RowText(kFieldMenu, 1);
}

// The field is a list of a single row, so the old text must be cleared before the new one is
// added.
void CInterfaceCustomDictionaryState::SetFieldText(const std::string& text)
{
    ClearListRows(kFieldMenu, -1);
    AddRow(kFieldMenu, text);
    FillListItemsFromEnd(kFieldMenu, 1);
}

std::string CInterfaceCustomDictionaryState::EntryText(int16_t menuId) const
{
    char text[kNameLength + 1] = {};
    GetMenuItemText(menuId, kEntryItem, text, sizeof text);
    return text;
}

void CInterfaceCustomDictionaryState::ListWordsFrom(int32_t first)
{
    // With 2500 words the start is held within 0 to 1500, which keeps the stretch full at 1000;
    // with 1000 words or fewer it is 0. Scrolling and selection are left to the caller.
    first = std::clamp(first, 0, std::max(0, int32_t(m_words.size()) - kListedWords));
    ClearListRows(kWordList, -1);
    const int32_t end = std::min(first + kListedWords, int32_t(m_words.size()));
    for (int32_t index = first; index < end; ++index)
        AddRow(kWordList, m_words[size_t(index)]);
    m_firstListedWord = first;
}

void CInterfaceCustomDictionaryState::RebuildWordRows()
{
    ListWordsFrom(0);
    FillListItems(kWordList, kWordLines);
    // The new rows carry no highlight, so the number alone is reset.
    m_selectedWordRow = -1;
}

void CInterfaceCustomDictionaryState::OpenDictionary(const std::string& fileName)
{
    LoadDictionaryWords(fileName.c_str());
    RebuildWordRows();
    // Told after the words are listed, so the message comes up over the finished list.
    if (!m_openingNotice.empty())
        Tell(m_openingNotice);
}

// Sets m_popupOpen but not m_deleteAsked, which is why typing and clicks go on while the message
// is up.
void CInterfaceCustomDictionaryState::Tell(const std::string& text)
{
    PlayScreenSound("PopupButton");
    ShowPopup(5, 0, text.c_str(), kPopupTextStyle, 0, kPopupKeepPlace, kPopupKeepPlace);
    m_popupOpen = true;
}

// Brings a word to the top line of the list, listing another stretch when the lines would run past
// the present one. With 2000 words listed from 0, word 996 needs 996 + 5 = 1001 > 1000, so the
// stretch starts anew at 496 and the word becomes row 500.
void CInterfaceCustomDictionaryState::ShowWordsFrom(int32_t wordRow)
{
    if (wordRow <= m_firstListedWord || wordRow + kWordLines > m_firstListedWord + kListedWords)
    {
        DropSelection();
        ListWordsFrom(wordRow - kListedWords / 2);
    }
    FillListItemsFrom(kWordList, kWordLines, int16_t(wordRow - m_firstListedWord));
}

// Moves the stretch along as the user scrolls while keeping the same word on the top line. With
// 2500 words listed from 0 and row 896 on top, 896 + 5 > 900 counts as near the end: the stretch
// starts anew at 396 and the top line shows row 500, the same word.
void CInterfaceCustomDictionaryState::FollowWordListScrolling()
{
    int16_t shown = 0;
    if (!GetMenuAttribute(kWordList, 1, kShownRowCode, &shown) || shown < 1)
        return;
    const int32_t listed = CountListRows(kWordList);
    // Each test also asks whether words remain beyond that end; without this the list would be
    // rebuilt on every pass at the dictionary's true start or end.
    const bool nearStart = shown <= kScrollMargin && m_firstListedWord > 0;
    const bool nearEnd = shown + kWordLines > listed - kScrollMargin &&
                         m_firstListedWord + listed < int32_t(m_words.size());
    if (!nearStart && !nearEnd)
        return;
    const int32_t wordRow = m_firstListedWord + shown;
    // Kept as a place among all the words, since row numbers change with the stretch; 0 means
    // none.
    const int32_t selected = m_selectedWordRow > 0 ? m_firstListedWord + m_selectedWordRow : 0;
    ListWordsFrom(wordRow - kListedWords / 2);
    FillListItemsFrom(kWordList, kWordLines, int16_t(wordRow - m_firstListedWord));
    m_selectedWordRow = -1;
    // The selection survives only inside the new stretch. Word 890 becomes row 494 when the
    // stretch starts at 396, and is highlighted again because its row is new.
    if (selected > m_firstListedWord && selected <= m_firstListedWord + CountListRows(kWordList))
    {
        m_selectedWordRow = selected - m_firstListedWord;
        SetListRowField(kWordList, int16_t(m_selectedWordRow), kHighlightField, 1, nullptr);
    }
    RefreshListBox(kWordList);
}

void CInterfaceCustomDictionaryState::DropSelection()
{
    if (m_selectedWordRow > 0)
        SetListRowField(kWordList, int16_t(m_selectedWordRow), kHighlightField, 0, nullptr);
    m_selectedWordRow = -1;
}

void CInterfaceCustomDictionaryState::StartEditing(int16_t menuId, int16_t length)
{
    // When the click could be used to place the cursor, no new edit is begun.
    if (PlaceTextCursorAtPointer(uint16_t(menuId), kEntryItem))
        return;
    int16_t graphic = 0, area = 0;
    GetMenuAttribute(menuId, kEntryItem, 7, &graphic);
    GetMenuAttribute(menuId, kEntryItem, 20, &area);
    // The width comes from the graphic of the entry itself. The filter depends on the menu:
    // letters for a word, file name characters for a dictionary's name.
    BeginTextEdit(uint16_t(menuId), kEntryItem, -1, length, GetGraphicWidth(graphic, area, -1),
                  nullptr, menuId == kWordEntry ? IsAsciiLetterKey : IsFileNameChar);
}

void CInterfaceCustomDictionaryState::EndEditing()
{
    EndTextEdit();
}

void CInterfaceCustomDictionaryState::RefuseWord()
{
    EmptyEntry(kWordEntry);
    EndEditing();
    Tell(kInvalidEntry);
}

void CInterfaceCustomDictionaryState::AddTypedWord(bool fromEnter)
{
    // Cut to 15 characters, so that the copy into the zeroed buffer of 16 leaves a closing null.
    std::string typed = EntryText(kWordEntry).substr(0, kWordLength);
    char word[kWordLength + 1] = {};
    std::memcpy(word, typed.data(), typed.size());
    const int32_t position = InsertCustomWord(word);
    // The rows are rebuilt whether or not the word was accepted, and before the scrolling, which
    // works on the listed stretch.
    RebuildWordRows();
    if (position < 0)
        RefuseWord();
    else
    {
        ShowWordsFrom(position);
        EmptyEntry(kWordEntry);
        // After Enter the edit is started afresh so that the next word can be typed at once; after
        // the button the edit is not restarted and the button is hidden.
        if (fromEnter)
        {
            RefreshListBox(kWordList);
            EndEditing();
            StartEditing(kWordEntry, kWordLength);
        }
    }
    if (!fromEnter)
        ShowItem(kButtons, kAddButton, false);
}

void CInterfaceCustomDictionaryState::FinishName()
{
    EndEditing();
    std::string name = EntryText(kNameEntry);
    // Replaced before the check below, so \"my/words\" is judged and created as \"my_words\".
    for (char& c : name)
        if (std::strchr("\\/:?\"<>|", c))
            c = '_';
    if (name.empty())
        return;
    if (!IsValidDictionaryName(name.c_str()))
    {
        Tell(kInvalidEntry);
        return;
    }
    EmptyEntry(kNameEntry);
    // A failed creation goes through LetGoAfterFailedWrite: the first time it tells the user and
    // stops here, the next time it drops the open dictionary and the creation is tried again. The
    // entry is already empty by then, so the name has to be typed once more.
    if (!CreateDictionary(name.c_str()) && LetGoAfterFailedWrite())
        CreateDictionary(name.c_str());
    if (!m_dictionaryPath.empty())
        ShowItem(kButtons, kDeleteButton, true);
}

void CInterfaceCustomDictionaryState::ShowCreatedDictionary(const std::string& fileName)
{
    int16_t row = FindListRowText(kDictionaryList, fileName.c_str());
    // A name already listed keeps its row; a new one goes to the end, and takes its sorted place
    // when the screen is next entered.
    if (row == 0)
    {
        AddRow(kDictionaryList, fileName);
        row = CountListRows(kDictionaryList);
        FillListItemsFromEnd(kDictionaryList, kDictionaryLines);
    }
    SetMenuAttribute(kFieldMenu, kField, kChosenRowCode, row);
    SetFieldText(fileName);
}

// Answers whether the caller may go on without the unsaved changes. The first failure shows the
// message and returns false; the next one clears the words and paths and returns true. The flag is
// cleared then, so a later failure is told again.
bool CInterfaceCustomDictionaryState::LetGoAfterFailedWrite()
{
    if (!m_toldNotWritten)
    {
        m_toldNotWritten = true;
        Tell(NotWrittenText(m_dictionaryPath));
        return false;
    }
    m_toldNotWritten = false;
    m_words.clear();
    m_dictionaryPath.clear();
    m_backupPath.clear();
    return true;
}

void CInterfaceCustomDictionaryState::CloseNameEntry()
{
    ShowItem(kNameEntry, 0, false);
    EndEditing();
}

void CInterfaceCustomDictionaryState::Process(CCoreStateMachine* machine)
{
    ProcessMenus();
    FollowWordListScrolling();
    // The keys and buttons keep working while a message is up; only the delete question waits
    // for its answer, so that it is never answered unseen or about another dictionary.
    if (m_popupOpen)
        HandlePopup();
    if (!m_deleteAsked.empty())
    {
        ForgetItem();
        return;
    }
    const uint8_t typed = CharacterTyped();
    if (typed == kEnter)
    {
        // Enter belongs to the name entry while that is shown, and to the word entry otherwise.
        if (IsItemShown(kNameEntry, 0))
            FinishName();
        else
            AddTypedWord(true);
        ForgetItem();
    }
    else if (typed >= 1 && typed <= 127)
    {
        // The entry is judged as a whole after each typed character: \"a\" keeps Add hidden and
        // \"ab\" shows it.
        const std::string word = EntryText(kWordEntry);
        ShowItem(kButtons, kAddButton,
                 word.size() >= 2 &&
                     std::all_of(word.begin(), word.end(),
                                 [](char c) { return IsAsciiLetterKey(uint8_t(c)) != 0; }));
    }
    if (LeftButtonReleased())
        HandleClick(machine);
    ShowItem(kButtons, kRemoveButton, !RowText(kWordList, 1).empty());
}

void CInterfaceCustomDictionaryState::HandlePopup()
{
    // 2 confirms the deletion, 4 declines it and 5 closes a message; any other result leaves the
    // popup open.
    const int32_t button = PopupResult(m_menuId, m_itemId);
    if (button == 2)
        ConfirmDelete();
    else if (button == 4)
        ShowItem(kButtons, kDeleteButton, true);
    else if (button != 5)
        return;
    if (button != 5)
    {
        // Cleared only now, because ConfirmDelete reads the name from it.
        m_deleteAsked.clear();
        GiveListsThePointer();
        RedrawScreen();
    }
    ForgetItem();
    m_popupOpen = false;
}

void CInterfaceCustomDictionaryState::AskToDelete()
{
    DropSelection();
    EndEditing();
    // The name is copied here, and the answer acts on this copy instead of reading the field
    // again.
    m_deleteAsked = FieldText();
    ShowPopup(2, 4, kDeleteQuestion, kPopupTextStyle, 0, kPopupKeepPlace, kPopupKeepPlace);
    m_popupOpen = true;
    ShowItem(kButtons, kAddButton, false);
    ShowItem(kButtons, kDeleteButton, false);
    KeepListsFromThePointer();
    RedrawScreen();
}

void CInterfaceCustomDictionaryState::KeepListsFromThePointer()
{
    // The kinds are saved in the order of kListMenus, and GiveListsThePointer puts them back by
    // the same index. A second call before that would save the passive kind as the one to restore;
    // the pending question prevents it by stopping Process before the clicks.
    m_listKinds.clear();
    for (const int16_t menu : kListMenus)
    {
        int16_t kind = 0;
        GetMenuAttribute(menu, 0, kKindCode, &kind);
        m_listKinds.push_back(kind);
        SetMenuAttribute(menu, 0, kKindCode, GUISYS_KIND_PASSIVE);
    }
}

void CInterfaceCustomDictionaryState::GiveListsThePointer()
{
    for (size_t index = 0; index < m_listKinds.size() && index < std::size(kListMenus); ++index)
        SetMenuAttribute(kListMenus[index], 0, kKindCode, m_listKinds[index]);
    m_listKinds.clear();
}

void CInterfaceCustomDictionaryState::ConfirmDelete()
{
    const std::string text = m_deleteAsked;
    if (const int16_t row = FindListRowText(kDictionaryList, text.c_str()))
        RemoveListRow(kDictionaryList, row);
    // The text comes from the listing or a checked name; one naming another folder is refused.
    if (!text.empty() && text.find('/') == std::string::npos && text != "." && text != "..")
        std::remove(PlatJoinPath(DictionaryFolder(), text).c_str());
    SetMenuAttribute(kFieldMenu, kField, kChosenRowCode, 0);
    ClearListRows(kFieldMenu, -1);
    // Emptied before the rebuild, which lists whatever m_words holds.
    m_words.clear();
    RebuildWordRows();
    FillListItems(kDictionaryList, kDictionaryLines);
    ShowItem(kButtons, kAddButton, false);
    ShowItem(kButtons, kDeleteButton, false);
    // With no path there is no open dictionary, so a click on the word entry starts no edit until
    // another one is opened or created.
    m_dictionaryPath.clear();
    m_backupPath.clear();
    m_selectedWordRow = -1;
}

void CInterfaceCustomDictionaryState::HandleClick(CCoreStateMachine* machine)
{
    if (m_menuId == kButtons && m_itemId == kDeleteButton && !FieldText().empty())
        AskToDelete();
    else if (m_menuId == kButtons && m_itemId == kAddButton)
        AddTypedWord(false);
    else if (m_menuId == kButtons && m_itemId == kRemoveButton)
        RemoveSelectedWord();
    else if (m_menuId == kButtons && m_itemId == kDoneButton)
    {
        EmptyEntry(kWordEntry);
        EndEditing();
        ShowItem(kButtons, kAddButton, false);
        PlayScreenSound("PopupButton");
        // The screen closes after a successful save or when the changes are let go; after the
        // first failed write it stays, with the words still in m_words.
        if (SaveDictionaryWords() || LetGoAfterFailedWrite())
        {
            for (int16_t menu : {kDictionaryList, kFieldMenu, kWordList, kWordEntry})
                ShowItem(menu, 0, false);
            machine->RequestTransition(-1, CORE_TRANSITION_POP);
        }
    }
    else if (m_menuId == kDictionaryList && m_itemId >= 1 && m_itemId <= kDictionaryLines)
        PickDictionary();
    else if (m_menuId == kFieldMenu && m_itemId == kField)
    {
        // The field is emptied for a new name, but the open dictionary and its words stay loaded
        // until a creation succeeds or they are let go.
        SetMenuAttribute(kFieldMenu, kField, kChosenRowCode, 0);
        ClearListRows(kFieldMenu, -1);
        ShowItem(kNameEntry, 0, true);
        ShowItem(kButtons, kAddButton, false);
        ShowItem(kButtons, kDeleteButton, false);
        DropSelection();
        StartEditing(kNameEntry, kNameLength);
    }
    else if (m_menuId == kFieldMenu && m_itemId == kOpener)
    {
        EmptyEntry(kWordEntry);
        EndEditing();
        ShowItem(kButtons, kAddButton, false);
        ShowItem(kNameEntry, 0, false);
        DropSelection();
    }
    else if (m_menuId == kWordList)
    {
        EmptyEntry(kWordEntry);
        EndEditing();
        ShowItem(kButtons, kAddButton, false);
        if (m_itemId >= 1 && m_itemId <= kWordLines)
        {
            DropSelection();
            int16_t row = 0;
            GetMenuAttribute(kWordList, m_itemId, kShownRowCode, &row);
            if (row >= 1 && !RowText(kWordList, row).empty())
            {
                m_selectedWordRow = row;
                SetListRowField(kWordList, row, kHighlightField, 1, nullptr);
            }
            RefreshMenu(kWordList, GUISYS_REFRESH_EVERY_ITEM);
        }
    }
    else if (m_menuId == kWordEntry)
    {
        // Words go only into a dictionary that is open (one refused on opening is not).
        if (!m_dictionaryPath.empty())
        {
            DropSelection();
            RefreshMenu(kWordList, GUISYS_REFRESH_EVERY_ITEM);
            StartEditing(kWordEntry, kWordLength);
        }
        m_selectedWordRow = -1;
    }
    else if (m_menuId == kNameEntry && m_itemId == kNameOkButton)
        FinishName(); // as Enter does, for a player who reaches for the mouse
    else if (m_menuId == kNameEntry)
    {
        EmptyEntry(kWordEntry);
        ShowItem(kButtons, kAddButton, false);
        ShowItem(kButtons, kDeleteButton, false);
        DropSelection();
        StartEditing(kNameEntry, kNameLength);
    }
    ForgetItem();
}

void CInterfaceCustomDictionaryState::PickDictionary()
{
    int16_t row = 0;
    // The row comes from the field's own attribute, not from the line that was clicked.
    GetMenuAttribute(kFieldMenu, kField, kChosenRowCode, &row);
    const std::string text = RowText(kDictionaryList, row);
    if (!text.empty())
    {
        const std::string open = m_dictionaryPath;
        // The save has to come before OpenDictionary, which loads another file's words.
        if (SaveDictionaryWords() || LetGoAfterFailedWrite())
        {
            SetFieldText(text);
            OpenDictionary(text);
        }
        else
            // The open dictionary could not be written: it stays open with its words.
            SetFieldText(std::filesystem::path(open).filename().string());
    }
    EmptyEntry(kWordEntry);
    EndEditing();
    ShowItem(kButtons, kAddButton, false);
    ShowItem(kButtons, kDeleteButton, true);
}

void CInterfaceCustomDictionaryState::RemoveSelectedWord()
{
    if (m_selectedWordRow < 1)
        return;
    int16_t first = 1;
    // The row on the top line is noted before the removal, so that the view can be put back to the
    // same place.
    GetMenuAttribute(kWordList, 1, kShownRowCode, &first);
    const int16_t row = int16_t(m_selectedWordRow);
    const std::string text = RowText(kWordList, row);
    ShowItem(kButtons, kAddButton, false);
    SetListRowField(kWordList, row, kHighlightField, 0, nullptr);
    if (text.empty())
        return;
    RemoveListRow(kWordList, row);
    // Row and word are removed together to keep the two in step. With the stretch starting at 396,
    // row 494 is index 396 + 494 - 1 = 889, the 890th word.
    const size_t index = size_t(m_firstListedWord + row - 1);
    if (index < m_words.size())
        m_words.erase(m_words.begin() + std::ptrdiff_t(index));
    // Reset before ShowWordsFrom, which may call DropSelection; the old number would now point at
    // the row that moved up.
    m_selectedWordRow = -1;
    ShowWordsFrom(m_firstListedWord + first);
}

// Saves nothing: Done has already saved or let go of the words before it asks for the pop.
void CInterfaceCustomDictionaryState::Exit(CCoreStateMachine*)
{
    for (int16_t menu : {kDictionaryList, kFieldMenu, kWordList, kNameEntry})
        ShowItem(menu, 0, false);
    EndEditing();
    ClearListRows(-1, -1);
    UnloadMenus();
}
