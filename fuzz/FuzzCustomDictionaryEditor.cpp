// A custom dictionary ".txt" opened in the dictionary editor: the words it keeps, the copy it
// keeps of a file that loses entries, the file itself left alone, the words written back and
// read again, and the game reading the same words.

#include "fuzz/FuzzSupport.h"
#include "game/CustomDictionary.h"
#include "plat/PlatFile.h"
#include "screens/CustomDictionaryState.h"
#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/RegistryValue.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A file that cannot be read counts as a mismatch, the same as one with other contents.
bool HoldsBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> contents;
    return PlatReadWholeFile(path, contents) && contents == bytes;
}

// Holds the editor's list to its rules: 2 to 15 letters a-z, nothing the plain lexicon already
// has, strictly ascending. An empty list passes.
void CheckWords(const std::vector<std::string>& words)
{
    const std::unique_ptr<CLexiconCursor> lexicon(OpenFullLexicon(kLexiconPlain));
    for (const std::string& word : words)
    {
        FuzzCheck(word.size() >= 2 && word.size() <= 15, "a word is not 2 to 15 letters");
        FuzzCheck(
            std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }),
            "a word holds something other than a-z");
        FuzzCheck(!lexicon->IsWord(word.c_str()), "a word of the game's own is kept");
    }
    // With greater_equal the search stops at the first neighbours where the left is not smaller,
    // so "cat", "cat" and "dog", "cat" both fail.
    FuzzCheck(std::adjacent_find(words.begin(), words.end(), std::greater_equal<>()) == words.end(),
              "the words are not in order, each once");
}

// The words the game takes of the file, as the editor keeps them: in order, each once, none of
// the game's own.
std::vector<std::string> GameWords(const std::string& path)
{
    CCustomWordList list;
    FuzzCheck(list.Load(path), "the game cannot read a dictionary the editor opened");
    const std::unique_ptr<CLexiconCursor> lexicon(OpenFullLexicon(kLexiconPlain));
    std::vector<std::string> words;
    // The filter uses the same plain lexicon as CheckWords; the game's list may hold such words,
    // and the two lists could not be compared with them left in.
    for (size_t index = 0; index < list.GetWordCount(); ++index)
        if (!lexicon->IsWord(list.GetWord(index).c_str()))
            words.push_back(list.GetWord(index));
    std::sort(words.begin(), words.end());
    // unique only drops equal neighbours, so the sort has to come first.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}
} // namespace

// Opens the input in one editor, then follows one of two paths. A file left unopened must give a
// notice and no words. An opened one is compared with the game's reading, saved, and read by a
// second editor. The comparisons with the input and with the game come before the save, which
// writes to the same file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs once per process. The install path is set before the lexicon is opened, and the pointer
    // is tested before Graph() is called on it.
    static const bool s_installed = []
    {
        SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
        const std::unique_ptr<CLexiconCursor> lexicon(OpenFullLexicon(kLexiconPlain));
        return lexicon && lexicon->Graph();
    }();
    FuzzCheck(s_installed, "the game's word list cannot be read");
    const std::vector<uint8_t> bytes(data, data + size);
    const std::string folder = CInterfaceCustomDictionaryState::DictionaryFolder();
    const std::string path = PlatJoinPath(folder, "Fuzz.txt");
    FuzzCheck(PlatWriteFileAtomically(path, data, size), "the input cannot be written");
    CInterfaceCustomDictionaryState editor;
    editor.LoadDictionaryWords("Fuzz.txt");
    // Checked before SaveDictionaryWords, after which the file holds the editor's words and no
    // longer the input.
    FuzzCheck(HoldsBytes(path, bytes), "opening changed the file");
    CheckWords(editor.GetWords());
    const std::string& notice = editor.GetOpeningNotice();
    if (editor.GetDictionaryPath().empty())
        FuzzCheck(!notice.empty() && editor.GetWords().empty(),
                  "a file left unopened gives words or says nothing");
    else
    {
        // The file name follows "kept in " (8 characters) and stops before the notice's last
        // character. For "kept in A.txt." kept is 0 and the size 14, so substr(8, 5) gives
        // "A.txt". rfind takes the last such phrase, and the npos test guards the arithmetic.
        const size_t kept = notice.rfind("kept in ");
        if (!notice.empty())
            FuzzCheck(kept != std::string::npos &&
                          HoldsBytes(PlatJoinPath(
                                         folder, notice.substr(kept + 8, notice.size() - kept - 9)),
                                     bytes),
                      "the file as it was is not where the notice says");
        const std::vector<std::string> words = editor.GetWords();
        FuzzCheck(GameWords(path) == words, "the game reads other words than the editor");
        FuzzCheck(editor.SaveDictionaryWords(), "the words cannot be written");
        // A fresh editor, so its words can only come from the file. Its notice must be empty,
        // since a saved list has no entries left to lose.
        CInterfaceCustomDictionaryState again;
        again.LoadDictionaryWords("Fuzz.txt");
        FuzzCheck(again.GetWords() == words && again.GetOpeningNotice().empty(),
                  "the words written do not read back whole");
    }
    FuzzClearScratch();
    return 0;
}
