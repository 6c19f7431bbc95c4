#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A custom dictionary file as the editor and the game both read it: plain text (UTF-8, or any
// 8-bit text) of entries separated by blanks, tabs, line ends and ','; a '#' where an entry
// would begin makes the rest of its line a comment, one right after an entry ends it. A
// byte-order mark, a no-break space and the Unicode line separators also separate entries.
// An entry is a word when it is 2 to 15 ASCII letters.

// The entries of the file's bytes, in their order; every byte counts, 0xFF too.
std::vector<std::string> CustomDictionaryEntries(const std::vector<uint8_t>& bytes);

// Plain text holds no zero byte; text of another kind (UTF-16, a program, a picture) does.
bool IsPlainDictionaryText(const std::vector<uint8_t>& bytes);

// Lowers the entry in place when it is a word of a dictionary; false, the entry as it was,
// when it is not.
bool LowerCustomWord(std::string& entry);

// The entry as a message can show it: every character that is not printable ASCII (a UTF-8
// character counted once) as '?', and a long entry cut with "...".
std::string ShownDictionaryEntry(const std::string& entry);

// The words of a custom dictionary file as a game's extra word list: 16-byte entries of at most
// 15 lower-case letters, ended by an empty entry.
class CCustomWordList
{
public:
    // False, with the list empty, when the file cannot be read whole or is not plain text.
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
