/*
 * Builds phone number files in memory, decodes them, and compares the resulting list or its
 * re-encoded bytes with what is expected. FileOf lays out the raw bytes and Holding decodes them
 * into a list to work on. Entries and Padded bring the actual and the expected list to the same
 * length, so that a single comparison also covers the empty entries.
 */
#include "screens/PhoneNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Entry k starts at byte 64 * k and the rest stays zero, so an entry shorter than 64 characters
// ends in a zero byte. Characters past size are dropped, which is how the short file is made.
std::vector<uint8_t> FileOf(const std::vector<std::string>& entries, size_t size = 640)
{
    std::vector<uint8_t> bytes(size, 0);
    for (size_t k = 0; k < entries.size(); ++k)
        for (size_t at = 0; at < entries[k].size() && 64 * k + at < size; ++at)
            bytes[64 * k + at] = uint8_t(entries[k][at]);
    return bytes;
}

CPhoneNumbers Holding(const std::vector<std::string>& entries)
{
    CPhoneNumbers numbers;
    // The entries given must form an undamaged file; a failed decode is reported, but the list is
    // still returned.
    EXPECT_EQ(numbers.Decode(FileOf(entries)), CPhoneNumbers::READ_GOOD);
    return numbers;
}

std::vector<std::string> Entries(const CPhoneNumbers& numbers)
{
    std::vector<std::string> entries;
    for (size_t k = 0; k < CPhoneNumbers::kEntryCount; ++k)
        entries.emplace_back(numbers.Entry(k));
    return entries;
}

std::vector<std::string> Padded(std::vector<std::string> entries)
{
    entries.resize(CPhoneNumbers::kEntryCount);
    return entries;
}

TEST(PhoneNumbers, RememberPhoneNumberKeepsNewNumbersOnceAndDropsTheLastOfAFullList)
{
    const std::vector<std::string> full = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    struct SCase
    {
        const char* what;
        std::vector<std::string> before;
        std::string number;
        std::vector<std::string> after;
    };
    // A new number takes the first empty entry, so "4" lands between "3" and "9". Only when no
    // entry is empty does it go to the front, push the others back one and drop "9".
    const SCase cases[] = {
        {"an empty list", {}, "5551234", {"5551234"}},
        {"the first empty entry", {"1", "2", "3", "", "9"}, "4", {"1", "2", "3", "4", "9"}},
        {"a known number", {"1", "2", "3"}, "2", {"1", "2", "3"}},
        {"a known number in a full list", full, "9", full},
        {"a full list", full, "*70,555", {"*70,555", "0", "1", "2", "3", "4", "5", "6", "7", "8"}},
        {"a number cut to 63", {}, std::string(70, '7'), {std::string(63, '7')}},
    };
    for (const SCase& test : cases)
    {
        CPhoneNumbers numbers = Holding(test.before);
        numbers.RememberPhoneNumber(test.number.c_str());
        EXPECT_EQ(Entries(numbers), Padded(test.after)) << test.what;
    }
}

TEST(PhoneNumbers, TheFileIs640BytesOfTenEntriesAndTheListEndsAtTheFirstEmptyOne)
{
    // "777" stands behind the empty third entry, so it is not shown, yet encoding must give it
    // back.
    std::vector<uint8_t> file = FileOf({"5551234", "1,800*9", "", "777"});
    // The bytes after an entry's zero byte are not the number's.
    file[64 + 8] = 'x';
    CPhoneNumbers numbers;
    ASSERT_EQ(numbers.Decode(file), CPhoneNumbers::READ_GOOD);
    EXPECT_EQ(numbers.Shown(), (std::vector<std::string>{"5551234", "1,800*9"}));
    EXPECT_EQ(numbers.Encode(), file);
}

TEST(PhoneNumbers, ADamagedFileIsReadAsFarAsItGoesAndSaidToBeDamaged)
{
    // Sixty-four characters leave no room for the zero byte, so the last one is lost while "6" is
    // still read.
    std::vector<uint8_t> unterminated = FileOf({std::string(64, '5'), "6"});
    std::vector<uint8_t> longer = FileOf({"123"}, 700);
    longer[650] = '9';
    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<std::string> shown;
    };
    // At 65 bytes only the "4" of "45" is left. Letters cut their entry to "12" and the next entry
    // still counts, but control bytes at the start leave the first entry empty, which ends the
    // shown list before "56".
    const SCase cases[] = {
        {"an unterminated entry", unterminated, {std::string(63, '5'), "6"}},
        {"a short file", FileOf({"123", "45"}, 65), {"123", "4"}},
        {"an empty file", {}, {}},
        {"a longer file", longer, {"123"}},
        {"letters in an entry", FileOf({"12ab34", "56"}), {"12", "56"}},
        {"an entry of control bytes", FileOf({"\x1b[2J", "56"}), {}},
    };
    for (const SCase& test : cases)
    {
        CPhoneNumbers numbers;
        EXPECT_EQ(numbers.Decode(test.bytes), CPhoneNumbers::READ_DAMAGED) << test.what;
        EXPECT_EQ(numbers.Shown(), test.shown) << test.what;
        EXPECT_EQ(numbers.Encode().size(), 640u) << test.what;
    }
}
} // namespace
