#include "core/CoreDebug.h"
#include "game/CustomDictionary.h"
#include "guisys/GuiSysTextReaders.h"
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
    const std::string name = CutAtFirstDot(fileName);
    if (!IsValidDictionaryName(name.c_str()))
        return;
    SetPaths(name);
    // The backup keeps the dictionary as it was first opened; the ".txt" stays where it is, so
    // the dictionary survives the program ending while it is open.
    if (!PlatFileExists(m_backupPath))
        CopyFile(m_dictionaryPath, m_backupPath);
    std::FILE* file = std::fopen(m_dictionaryPath.c_str(), "rb");
    if (!file)
        return;
    const std::unique_ptr<CLexiconCursor> lexicon(OpenFullLexicon(kLexiconPlain));
    // Gathered, then sorted once: a file of many words would be slow word by word.
    std::vector<std::string> added;
    char token[kMostLetters + 1];
    while (ReadToken(token, int32_t(sizeof token), file))
        if (lexicon && LowerWord(token) && AcceptsWord(token, *lexicon))
            added.push_back(token);
    std::fclose(file);
    m_words.insert(m_words.end(), added.begin(), added.end());
    std::sort(m_words.begin(), m_words.end());
    m_words.erase(std::unique(m_words.begin(), m_words.end()), m_words.end());
}

void CInterfaceCustomDictionaryState::SaveDictionaryWords()
{
    if (m_dictionaryPath.empty())
        return;
    std::string text;
    for (const std::string& word : m_words)
        text += word + "\r\n";
    if (!PlatWriteFileAtomically(m_dictionaryPath, text.data(), text.size()))
    {
        CoreDebugPrint2("The custom dictionary could not be written.", m_dictionaryPath.c_str());
        return;
    }
    m_words.clear();
}

void CInterfaceCustomDictionaryState::CreateDictionary(const char* text)
{
    const std::string name = CutAtFirstDot(text);
    if (!IsValidDictionaryName(name.c_str()))
        return;
    SaveDictionaryWords();
    if (!m_words.empty())
        return;
    SetPaths(name);
    // A dictionary of that name keeps its words: it is opened, not made again.
    if (!PlatFileExists(m_dictionaryPath) &&
        !PlatWriteFileAtomically(m_dictionaryPath, kNewDictionaryLine,
                                 std::strlen(kNewDictionaryLine)))
    {
        m_dictionaryPath.clear();
        m_backupPath.clear();
        return;
    }
    ShowCreatedDictionary(name + ".txt");
    LoadDictionaryWords(name.c_str());
    RebuildWordRows();
    CloseNameEntry();
}
