#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The ten phone numbers the modem dial screen remembers, and their file "PhoneNumbers.dat":
// exactly 640 bytes, no header, entry k at offset 64 k, each the number's characters ("0"-"9",
// "," and "*") ended by a zero byte. An entry whose first byte is zero is empty and ends the
// list. The file is read from the user home's "Data" folder first, then the program's, and
// written to the user home's through a temporary file.
class CPhoneNumbers
{
public:
    static constexpr size_t kEntryCount = 10;
    static constexpr size_t kEntrySize = 64;
    static constexpr size_t kFileSize = kEntryCount * kEntrySize;
    // A number fits an entry with its zero byte.
    static constexpr size_t kLongestNumber = kEntrySize - 1;

    enum EReadResult
    {
        READ_MISSING, // no file: the list is empty
        READ_GOOD,    // 640 bytes as this program writes them
        READ_DAMAGED, // read as far as it goes; the file is not replaced
        READ_UNREADABLE,
    };

    // The file's bytes: a short file reads as zero-filled, a longer one's tail is ignored, the
    // last byte of every entry is zeroed. A file that is not 640 bytes, or an entry with a
    // character that is not a phone-number character, is damaged; its entries end at the first
    // such character.
    EReadResult Decode(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> Encode() const;

    // A new number goes to the first empty entry, a known one changes nothing, and a full
    // list drops its last entry and puts the new number first.
    void RememberPhoneNumber(const char* number);

    // The numbers up to the first empty entry.
    std::vector<std::string> Shown() const;
    const char* Entry(size_t k) const { return reinterpret_cast<const char*>(m_entries[k].data()); }

    // From the user home's "Data", else the program's; at most one byte past 640 is read.
    EReadResult Load();
    // False when it cannot be written (the old file then stays as it was).
    bool Save() const;

private:
    std::array<std::array<uint8_t, kEntrySize>, kEntryCount> m_entries{};
};

// The number field's key filter: "0"-"9", "," and "*".
uint32_t IsPhoneNumberChar(uint8_t character);
