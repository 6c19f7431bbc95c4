/*
 * Reads, checks, holds and writes the words of the one open custom dictionary. Loading takes a
 * file through a chain of checks, keeps a copy of its bytes and only then merges the accepted
 * words into m_words; saving turns m_words back into lines. m_words has to stay sorted and free of
 * duplicates, because inserting finds its place by binary search. An empty m_dictionaryPath means
 * that no dictionary is open: a refused load sets it so, and saving then has nothing to do.
 * Creating a dictionary saves the old one before the paths move to the new one.
 */
#include "core/CoreDebug.h"
#include "game/CustomDictionary.h"
#include "plat/PlatFile.h"
#include "screens/CustomDictionaryState.h"
#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

// The open dictionary's files and words.

namespace
{
// The cut name shares these with ".bak", which leaves it at most 251 bytes.
constexpr size_t kMostFileNameBytes = 255;
constexpr size_t kMostNumberedCopies = 99;
constexpr size_t kMostEntriesNamed = 5;
// Stays only until the first save, as SaveDictionaryWords writes nothing but words.
constexpr const char* kNewDictionaryLine = "#(New Dictionary File)\r\n";

std::string CutAtFirstDot(const char* name)
{
    // Null counts as an empty name. Without a dot, find gives npos and substr keeps the whole
    // text; ".txt" gives an empty name.
    const std::string text = name ? name : "";
    return text.substr(0, text.find('.'));
}

bool HoldsBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> contents;
    // A file that cannot be read counts as different, so KeepCopy does not take it for a good
    // copy.
    return PlatReadWholeFile(path, contents) && contents == bytes;
}

std::string FileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// What the player is told of the entries a dictionary will lose when it is written.
std::string LeftOutNotice(const std::string& shownName, const std::vector<std::string>& entries,
                          const std::string& copyPath)
{
    std::string named;
    for (size_t index = 0; index < entries.size() && index < kMostEntriesNamed; ++index)
        named += (index > 0 ? ", \"" : "\"") + ShownDictionaryEntry(entries[index]) + "\"";
    // Seven entries give five quoted ones and then " and 2 more".
    if (entries.size() > kMostEntriesNamed)
        named += " and " + std::to_string(entries.size() - kMostEntriesNamed) + " more";
    return std::to_string(entries.size()) + (entries.size() == 1 ? " entry" : " entries") + " of " +
           shownName + " will be left out when it is written: " + named +
           ". A word takes 2 to 15 letters and none of the game's own words. The file as it "
           "was is kept in " +
           FileName(copyPath) + ".";
}
} // namespace

bool CInterfaceCustomDictionaryState::IsValidDictionaryName(const char* name)
{
    const std::string cut = CutAtFirstDot(name);
    return !cut.empty() && cut.find('/') == std::string::npos &&
           cut.size() + std::strlen(".bak") <= kMostFileNameBytes;
}

std::string CInterfaceCustomDictionaryState::DictionaryFolder()
{
    const std::string folder = CustomDictionaryFolder();
    if (!PlatFileExists(folder))
        PlatCreateFolders(folder);
    return folder;
}

bool CInterfaceCustomDictionaryState::AcceptsWord(const char* lowered,
                                                  const CLexiconCursor& lexicon) const
{
    // Without a graph nothing is accepted, since the word could not be checked against the game's
    // own.
    return lexicon.Graph() && !lexicon.IsWord(lowered);
}

int32_t CInterfaceCustomDictionaryState::InsertCustomWord(char* text)
{
    std::string word = text ? text : "";
    if (!LowerCustomWord(word))
        return -1;
    // Copies no terminator: the text keeps its own, which fits as long as LowerCustomWord leaves
    // the length alone. The caller's text is lower-cased even when the word is refused further
    // down.
    std::memcpy(text, word.data(), word.size());
    const std::unique_ptr<CLexiconCursor> lexicon(OpenFullLexicon(kLexiconPlain));
    if (!lexicon || !AcceptsWord(word.c_str(), *lexicon))
        return -1;
    // Gives the first word not less than the new one, which is either its duplicate or the place
    // to insert it. With "brux" and "zorp" listed, "mib" gets place 1.
    const auto at = std::lower_bound(m_words.begin(), m_words.end(), word);
    if (at != m_words.end() && *at == word)
        return -1;
    const int32_t position = int32_t(at - m_words.begin());
    m_words.insert(at, word);
    return position;
}

void CInterfaceCustomDictionaryState::SetPaths(const std::string& name)
{
    const std::string folder = DictionaryFolder();
    m_dictionaryPath = PlatJoinPath(folder, name + ".txt");
    m_backupPath = PlatJoinPath(folder, name + ".bak");
}

std::string CInterfaceCustomDictionaryState::KeepCopy(const std::vector<uint8_t>& bytes,
                                                      bool needed) const
{
    if (!PlatFileExists(m_backupPath))
        return PlatWriteFileAtomically(m_backupPath, bytes.data(), bytes.size()) ? m_backupPath
                                                                                 : std::string();
    if (HoldsBytes(m_backupPath, bytes))
        return m_backupPath;
    // The backup holds other bytes, but no entry would be lost, so the caller can do without a
    // copy.
    if (!needed)
        return std::string();
    const std::string stem = m_backupPath.substr(0, m_backupPath.size() - std::strlen(".bak"));
    for (size_t number = 1; number <= kMostNumberedCopies; ++number)
    {
        const std::string copy = stem + "." + std::to_string(number) + ".bak";
        // With "Mine.1.bak" holding other bytes and no "Mine.2.bak" yet, the copy becomes
        // "Mine.2.bak". Opening the same bytes again finds that copy instead of using up another
        // number.
        if (!PlatFileExists(copy))
            return PlatWriteFileAtomically(copy, bytes.data(), bytes.size()) ? copy : std::string();
        if (HoldsBytes(copy, bytes))
            return copy;
    }
    return std::string();
}

void CInterfaceCustomDictionaryState::LoadDictionaryWords(const char* fileName)
{
    m_openingNotice.clear();
    // A newly opened dictionary gets its own first warning before a failed write may let it go.
    m_toldNotWritten = false;
    const std::string name = CutAtFirstDot(fileName);
    if (!IsValidDictionaryName(name.c_str()))
        return;
    SetPaths(name);
    const std::string shownName = name + ".txt";
    // A dictionary that cannot be read whole, checked and, when it would lose entries, copied
    // first is not opened, so that nothing writes it back with words missing.
    const auto refuse = [&](const std::string& why)
    {
        // With the path empty, SaveDictionaryWords leaves the refused file untouched.
        m_dictionaryPath.clear();
        m_backupPath.clear();
        m_openingNotice = shownName + " " + why + " It is left as it is.";
    };
    std::vector<uint8_t> bytes;
    if (!PlatReadWholeFile(m_dictionaryPath, bytes))
        return refuse("could not be read.");
    if (!IsPlainDictionaryText(bytes))
        return refuse("is not a plain text file.");
    // The player keeps it as it is: writing it back would make a writable file of it.
    if (PlatIsReadOnly(m_dictionaryPath))
        return refuse("is read-only.");
    const std::unique_ptr<CLexiconCursor> lexicon(OpenFullLexicon(kLexiconPlain));
    if (!lexicon || !lexicon->Graph())
        return refuse("cannot be checked: the word list is not available.");
    // Gathered, then sorted once: a file of many words would be slow word by word.
    std::vector<std::string> added;
    std::vector<std::string> leftOut;
    // LowerCustomWord has to come first, because AcceptsWord looks up the lowered form.
    for (std::string& entry : CustomDictionaryEntries(bytes))
        if (LowerCustomWord(entry) && AcceptsWord(entry.c_str(), *lexicon))
            added.push_back(entry);
        else
            leftOut.push_back(entry);
    // The backup keeps the dictionary as it was first opened; the ".txt" stays where it is, so
    // the dictionary survives the program ending while it is open.
    const std::string copyPath = KeepCopy(bytes, !leftOut.empty());
    // An empty path matters only when entries would be lost: a file of nothing but valid words
    // opens even if its backup could not be written.
    if (!leftOut.empty() && copyPath.empty())
        return refuse("holds entries that are no words, and no copy of it could be kept.");
    // Adds to the words already in the list. Sorting comes before unique, which drops only
    // neighbouring duplicates: "Zorp" and "zorp" both arrive as "zorp" and one stays.
    m_words.insert(m_words.end(), added.begin(), added.end());
    std::sort(m_words.begin(), m_words.end());
    m_words.erase(std::unique(m_words.begin(), m_words.end()), m_words.end());
    if (!leftOut.empty())
        m_openingNotice = LeftOutNotice(shownName, leftOut, copyPath);
}

bool CInterfaceCustomDictionaryState::SaveDictionaryWords()
{
    if (m_dictionaryPath.empty())
        return true;
    std::string text;
    for (const std::string& word : m_words)
        text += word + "\r\n";
    if (!PlatWriteFileAtomically(m_dictionaryPath, text.data(), text.size()))
    {
        CoreDebugPrint2("The custom dictionary could not be written.", m_dictionaryPath.c_str());
        return false;
    }
    // The path stays set, so another save would write the list as it is then, even empty; load a
    // dictionary or change the paths first.
    m_words.clear();
    return true;
}

bool CInterfaceCustomDictionaryState::CreateDictionary(const char* text)
{
    const std::string name = CutAtFirstDot(text);
    // An unusable name also returns true, as false is kept for an open dictionary that could not
    // be written.
    if (!IsValidDictionaryName(name.c_str()))
        return true;
    // Has to run before SetPaths, or the old words would go into the new dictionary's file.
    if (!SaveDictionaryWords())
        return false;
    SetPaths(name);
    // A dictionary of that name keeps its words: it is opened, not made again.
    if (!PlatFileExists(m_dictionaryPath) &&
        !PlatWriteFileAtomically(m_dictionaryPath, kNewDictionaryLine,
                                 std::strlen(kNewDictionaryLine)))
    {
        // The old dictionary is already written and its list emptied, so the editor is left with
        // none open.
        m_dictionaryPath.clear();
        m_backupPath.clear();
        return true;
    }
    ShowCreatedDictionary(name + ".txt");
    OpenDictionary(name);
    CloseNameEntry();
    return true;
}
