#pragma once

#include <string>
#include <vector>

// The words of a custom dictionary file as a game's extra word list: 16-byte entries of at most
// 15 lower-case letters, ended by an empty entry. The file is read as the dictionary editor
// writes it: words separated by blanks, tabs, line ends and ',', '#' comments; of each word
// only its letters count.
class CCustomWordList
{
public:
    // False, with the list empty, when the file cannot be opened.
    bool Load(const std::string& path);
    void Clear() { m_entries.clear(); }

    // The entries with their empty end, or null when the list holds no word.
    const char* GetEntries() const { return m_entries.empty() ? nullptr : m_entries.data(); }
    size_t GetWordCount() const { return m_entries.empty() ? 0 : m_entries.size() / 16 - 1; }
    std::string GetWord(size_t index) const;

private:
    std::vector<char> m_entries;
};

// "Custom Dictionaries" below the user home, where the editor keeps the files.
std::string CustomDictionaryFolder();
