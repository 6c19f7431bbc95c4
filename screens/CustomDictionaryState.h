#pragma once

#include "screens/MenuScreenState.h"

#include <cstdint>
#include <string>
#include <vector>

class CLexiconCursor;

// The custom dictionary editor: creates, chooses, fills and deletes the player's word lists in
// "Custom Dictionaries" below the user home, one "NAME.txt" each, one word a CR LF line in byte
// order. The open dictionary's words live in the screen until it writes them back (through a
// temporary file renamed over the ".txt", which stays on disk meanwhile); "NAME.bak" keeps the
// dictionary as it was when first opened.
class CInterfaceCustomDictionaryState : public CMenuScreenState
{
public:
    CInterfaceCustomDictionaryState();

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    // Lower-cases the text in place and inserts it in order: its 0-based place, or -1 when it
    // is not 2 to 15 ASCII letters, is a word of the full word list or is already there.
    int32_t InsertCustomWord(char* text);
    // Opens the dictionary of the listed file name ("Mine.txt" or "Mine"), adding its valid
    // words to the list. A file that cannot be read whole (unreadable, not plain text), is
    // read-only or cannot be checked (no word list) is not opened and stays as it is; the
    // opening notice says why, or names the file's entries that are no words and will be left
    // out, and where the file as it was is kept (one that cannot be kept is not opened).
    void LoadDictionaryWords(const char* fileName);
    // Writes the open dictionary's words and empties the list; false, the words kept, when the
    // file could not be written.
    bool SaveDictionaryWords();
    // Writes the open dictionary, then opens a new one of the name (cut at its first '.'),
    // listing and choosing it; a dictionary of that name that exists is opened with its words.
    // False when the open dictionary could not be written: it stays open, nothing is made.
    bool CreateDictionary(const char* name);

    // A name for a new dictionary: not empty once cut at its first '.', no '/', and its ".bak"
    // file name within the file system's 255 bytes.
    static bool IsValidDictionaryName(const char* name);
    // The dictionaries' folder, made when missing.
    static std::string DictionaryFolder();

    const std::vector<std::string>& GetWords() const { return m_words; }
    const std::string& GetDictionaryPath() const { return m_dictionaryPath; }
    const std::string& GetBackupPath() const { return m_backupPath; }
    int32_t GetSelectedWordRow() const { return m_selectedWordRow; }
    // What the player is told about the dictionary opened last; empty when nothing.
    const std::string& GetOpeningNotice() const { return m_openingNotice; }

private:
    bool AcceptsWord(const char* lowered, const CLexiconCursor& lexicon) const;
    // Where the file's bytes as read are kept: the backup when there is none yet or it holds
    // them, else, when needed, the first free or matching numbered copy ("Mine.1.bak"); empty
    // when nowhere.
    std::string KeepCopy(const std::vector<uint8_t>& bytes, bool needed) const;
    void SetPaths(const std::string& name);
    void ListDictionaries();
    void RebuildWordRows();
    // Lists the words from the 0-based index, as many as the list store takes.
    void ListWordsFrom(int32_t first);
    // A list scrolled near either end of the words listed lists the stretch around it.
    void FollowWordListScrolling();
    // Opens the listed dictionary, shows its words and tells its opening notice.
    void OpenDictionary(const std::string& fileName);
    void Tell(const std::string& text);
    // Shows the list from the dictionary's 1-based row, listing the words around it first when
    // they are not listed.
    void ShowWordsFrom(int32_t wordRow);
    void DropSelection();
    void RefuseWord();
    void AddTypedWord(bool fromEnter);
    void FinishName();
    void ShowCreatedDictionary(const std::string& fileName);
    void CloseNameEntry();
    void StartEditing(int16_t menuId, int16_t length);
    void EndEditing();
    // After a failed write of the open dictionary: the first time the player is told and it
    // stays open; the next time it is let go without its changes (true), so that a write that
    // can never succeed does not hold the player in the editor.
    bool LetGoAfterFailedWrite();
    void AskToDelete();
    // While the question is up only it takes the pointer: the lists and entries are passive.
    void KeepListsFromThePointer();
    void GiveListsThePointer();
    void HandlePopup();
    void HandleClick(CCoreStateMachine* machine);
    void PickDictionary();
    void RemoveSelectedWord();
    void ConfirmDelete();
    std::string FieldText() const;
    void SetFieldText(const std::string& text);
    std::string EntryText(int16_t menuId) const;

    int32_t m_selectedWordRow = -1;
    std::vector<std::string> m_words;
    // The index of the word the list's row 1 holds.
    int32_t m_firstListedWord = 0;
    std::string m_dictionaryPath;
    std::string m_backupPath;
    std::string m_openingNotice;
    bool m_popupOpen = false;
    bool m_toldNotWritten = false;
    // The dictionary the delete question asks about; empty while it is not up.
    std::string m_deleteAsked;
    // The kinds the list menus had before the question made them passive.
    std::vector<int16_t> m_listKinds;
};
