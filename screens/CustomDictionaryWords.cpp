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
constexpr size_t kMostLetters = 15;
constexpr size_t kMostFileNameBytes = 255;
constexpr const char* kNewDictionaryLine = "#(New Dictionary File)\r\n";

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The lowered word, or false when it is not 2 to 15 ASCII letters.
bool LowerWord(char* text)
{
    const size_t length = std::strlen(text);
    if (length < 2 || length > kMostLetters)
        return false;
    for (char* c = text; *c; ++c)
    {
        if (!IsAsciiLetter(*c))
            return false;
        if (*c <= 'Z')
            *c = char(*c + ('a' - 'A'));
    }
    return true;
}

std::string CutAtFirstDot(const char* name)
{
    const std::string text = name ? name : "";
    return text.substr(0, text.find('.'));
}

bool CopyFile(const std::string& from, const std::string& to)
{
    std::vector<uint8_t> contents;
    return PlatReadWholeFile(from, contents) &&
           PlatWriteFileAtomically(to, contents.data(), contents.size());
}

bool IsEntrySeparator(uint8_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',';
}

// The entries of a dictionary file: the runs of characters between separators (TAB, LF, CR,
// blank, ','). A '#' where an entry would begin makes the rest of its line a comment; one right
// after an entry ends it. Every byte counts, 0xFF too.
std::vector<std::string> DictionaryEntries(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> entries;
    size_t at = 0;
    while (at < bytes.size())
    {
        if (IsEntrySeparator(bytes[at]))
            ++at;
        else if (bytes[at] == '#')
            while (at < bytes.size() && bytes[at] != '\n')
                ++at;
        else
        {
            const size_t start = at;
            while (at < bytes.size() && !IsEntrySeparator(bytes[at]) && bytes[at] != '#')
                ++at;
            entries.emplace_back(bytes.begin() + std::ptrdiff_t(start),
                                 bytes.begin() + std::ptrdiff_t(at));
            if (at < bytes.size() && bytes[at] == '#')
                ++at;
        }
    }
    return entries;
}

// Text of another kind (UTF-16, a program, a picture) holds zero bytes; plain text does not.
bool IsPlainText(const std::vector<uint8_t>& bytes)
{
    return std::find(bytes.begin(), bytes.end(), uint8_t(0)) == bytes.end();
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
    return lexicon.Graph() && !lexicon.IsWord(lowered);
}

int32_t CInterfaceCustomDictionaryState::InsertCustomWord(char* text)
{
    if (!text || !LowerWord(text))
        return -1;
    const std::unique_ptr<CLexiconCursor> lexicon(OpenFullLexicon(kLexiconPlain));
    if (!lexicon || !AcceptsWord(text, *lexicon))
        return -1;
    const auto at = std::lower_bound(m_words.begin(), m_words.end(), text);
    if (at != m_words.end() && *at == text)
        return -1;
    const int32_t position = int32_t(at - m_words.begin());
    m_words.insert(at, text);
    return position;
}

void CInterfaceCustomDictionaryState::SetPaths(const std::string& name)
{
    const std::string folder = DictionaryFolder();
    m_dictionaryPath = PlatJoinPath(folder, name + ".txt");
    m_backupPath = PlatJoinPath(folder, name + ".bak");
}

void CInterfaceCustomDictionaryState::LoadDictionaryWords(const char* fileName)
{
    m_openingNotice.clear();
    const std::string name = CutAtFirstDot(fileName);
    if (!IsValidDictionaryName(name.c_str()))
        return;
    SetPaths(name);
    const std::string shownName = name + ".txt";
    // A dictionary that cannot be read whole and checked is not opened, so that nothing writes
    // it back with words missing.
    const auto refuse = [&](const std::string& why)
    {
        m_dictionaryPath.clear();
        m_backupPath.clear();
        m_openingNotice = shownName + " " + why + " It is left as it is.";
    };
    std::vector<uint8_t> bytes;
    if (!PlatReadWholeFile(m_dictionaryPath, bytes))
        return refuse("could not be read.");
    if (!IsPlainText(bytes))
        return refuse("is not a plain text file.");
    const std::unique_ptr<CLexiconCursor> lexicon(OpenFullLexicon(kLexiconPlain));
    if (!lexicon || !lexicon->Graph())
        return refuse("cannot be checked: the word list is not available.");
    // The backup keeps the dictionary as it was first opened; the ".txt" stays where it is, so
    // the dictionary survives the program ending while it is open.
    if (!PlatFileExists(m_backupPath))
        CopyFile(m_dictionaryPath, m_backupPath);
    // Gathered, then sorted once: a file of many words would be slow word by word.
    std::vector<std::string> added;
    int32_t dropped = 0;
    for (std::string& entry : DictionaryEntries(bytes))
        if (LowerWord(entry.data()) && AcceptsWord(entry.c_str(), *lexicon))
            added.push_back(entry);
        else
            ++dropped;
    m_words.insert(m_words.end(), added.begin(), added.end());
    std::sort(m_words.begin(), m_words.end());
    m_words.erase(std::unique(m_words.begin(), m_words.end()), m_words.end());
    if (dropped > 0)
        m_openingNotice = std::to_string(dropped) + (dropped == 1 ? " entry" : " entries") +
                          " of " + shownName +
                          " will be left out when it is written: a word takes 2 to 15 letters "
                          "and none of the game's own words.";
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
    m_words.clear();
    return true;
}

bool CInterfaceCustomDictionaryState::CreateDictionary(const char* text)
{
    const std::string name = CutAtFirstDot(text);
    if (!IsValidDictionaryName(name.c_str()))
        return true;
    if (!SaveDictionaryWords())
        return false;
    SetPaths(name);
    // A dictionary of that name keeps its words: it is opened, not made again.
    if (!PlatFileExists(m_dictionaryPath) &&
        !PlatWriteFileAtomically(m_dictionaryPath, kNewDictionaryLine,
                                 std::strlen(kNewDictionaryLine)))
    {
        m_dictionaryPath.clear();
        m_backupPath.clear();
        return true;
    }
    ShowCreatedDictionary(name + ".txt");
    OpenDictionary(name);
    CloseNameEntry();
    return true;
}
