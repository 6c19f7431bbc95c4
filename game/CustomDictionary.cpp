/*
 * Turns the bytes of a dictionary file into one block of fixed 16-byte entries.
 * CCustomWordList::Load reads the file, refuses one that holds a zero byte, has
 * CustomDictionaryEntries cut the rest and keeps the entries that LowerCustomWord accepts. An
 * entry that is no word is passed over without failing the load. The cutting works on raw bytes,
 * so text in an 8-bit code passes through it unchanged.
 */
#include "game/CustomDictionary.h"

#include "plat/PlatFile.h"
#include "plat/PlatUserHome.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace
{
// The header's GetWordCount divides by 16 itself, so the two have to change together.
constexpr size_t kEntrySize = 16;
constexpr size_t kMostLetters = kEntrySize - 1;
constexpr size_t kMostShownCharacters = 15;

// The byte-order mark, the no-break space and the line and paragraph separators, in UTF-8.
constexpr std::array<std::string_view, 4> kWideSeparators = {"\xEF\xBB\xBF", "\xC2\xA0",
                                                             "\xE2\x80\xA8", "\xE2\x80\xA9"};

// The length of the separator at the place; 0 when none starts there.
size_t SeparatorLength(const std::vector<uint8_t>& bytes, size_t at)
{
    const uint8_t c = bytes[at];
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',')
        return 1;
    // starts_with looks no further than the bytes left, so a separator cut short by the end of the
    // file does not match.
    const std::string_view rest(reinterpret_cast<const char*>(bytes.data()) + at,
                                bytes.size() - at);
    for (std::string_view separator : kWideSeparators)
        if (rest.starts_with(separator))
            return separator.size();
    return 0;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The bytes of the UTF-8 character starting with a lead byte; 0 when it is none.
size_t Utf8CharacterLength(const std::string& text, size_t at)
{
    // 0xC0, 0xC1 and bytes above 0xF4 never lead a UTF-8 character. ASCII gives 0 here too, and
    // the caller then steps one byte.
    const uint8_t lead = uint8_t(text[at]);
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (size_t next = at + 1; next < at + length; ++next)
        if ((uint8_t(text[next]) & 0xC0) != 0x80)
            return 0;
    return length;
}
} // namespace

// Each pass moves on by at least one byte, and an entry starts on a byte that is neither a
// separator nor '#', so no entry is empty.
std::vector<std::string> CustomDictionaryEntries(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> entries;
    size_t at = 0;
    while (at < bytes.size())
    {
        if (const size_t separator = SeparatorLength(bytes, at))
            at += separator;
        else if (bytes[at] == '#')
            // A line of its own ends at CR too, so a file of CR line ends keeps its next word.
            while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r')
                ++at;
        else
        {
            const size_t start = at;
            while (at < bytes.size() && bytes[at] != '#' && SeparatorLength(bytes, at) == 0)
                ++at;
            entries.emplace_back(bytes.begin() + std::ptrdiff_t(start),
                                 bytes.begin() + std::ptrdiff_t(at));
            // The '#' that ends an entry is dropped: "cat#dog" gives "cat" and "dog", while in
            // "cat##dog" the second '#' starts a comment.
            if (at < bytes.size() && bytes[at] == '#')
                ++at;
        }
    }
    return entries;
}

bool IsPlainDictionaryText(const std::vector<uint8_t>& bytes)
{
    return std::find(bytes.begin(), bytes.end(), uint8_t(0)) == bytes.end();
}

bool LowerCustomWord(std::string& entry)
{
    if (entry.size() < 2 || entry.size() > kMostLetters ||
        !std::all_of(entry.begin(), entry.end(), IsAsciiLetter))
        return false;
    for (char& c : entry)
        if (c <= 'Z')
            c = char(c + ('a' - 'A'));
    return true;
}

std::string ShownDictionaryEntry(const std::string& entry)
{
    std::string shown;
    size_t at = 0;
    while (at < entry.size() && shown.size() < kMostShownCharacters)
    {
        const char c = entry[at];
        const size_t length = Utf8CharacterLength(entry, at);
        shown += c >= ' ' && c <= '~' ? c : '?';
        at += std::max<size_t>(length, 1);
    }
    // Bytes left over mean a cut: 15 characters are shown whole, 16 become the first 15 and "...".
    return at < entry.size() ? shown + "..." : shown;
}

bool CCustomWordList::Load(const std::string& path)
{
    m_entries.clear();
    std::vector<uint8_t> bytes;
    if (!PlatReadWholeFile(path, bytes) || !IsPlainDictionaryText(bytes))
        return false;
    for (std::string& entry : CustomDictionaryEntries(bytes))
        if (LowerCustomWord(entry))
        {
            // Padding with zeros to 16 leaves even a 15-letter word one zero to end it.
            entry.resize(kEntrySize);
            m_entries.insert(m_entries.end(), entry.begin(), entry.end());
        }
    // The end entry is added only behind words, so a list without any stays empty and GetEntries
    // gives null. Two words take 48 bytes, and 48 / 16 - 1 counts 2.
    if (!m_entries.empty())
        m_entries.insert(m_entries.end(), kEntrySize, '\0');
    return true;
}

std::string CCustomWordList::GetWord(size_t index) const
{
    if (index >= GetWordCount())
        return std::string();
    const char* entry = m_entries.data() + index * kEntrySize;
    return std::string(entry, strnlen(entry, kEntrySize));
}

std::string CustomDictionaryFolder()
{
    return PlatJoinPath(PlatUserHome(), "Custom Dictionaries");
}
