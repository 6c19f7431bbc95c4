/*
 * Checks the readers and writers of the game's small data formats: displayed times, the numbered
 * settings file, the player's word list and the text of a game setup. Files are written to a
 * temporary folder and read back, while setup text goes through string streams. The setup tests
 * start from TwoSeatSetup and turn it into text with Written, then compare the exact bytes or
 * damage them before reading. The reading tests also pin down what a failed read leaves behind in
 * the caller's object.
 */
#include "game/CustomDictionary.h"
#include "game/FormatTime.h"
#include "game/GameSetupText.h"
#include "game/GenericData.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Milliseconds are cut off, not rounded, so 59,999 still shows 59 seconds. Hours are not padded
// and have no upper limit: UINT32_MAX is 4,294,967 whole seconds, which is 1,193 hours, 2 minutes
// and 47 seconds.
TEST(FormatTimeTest, MinutesAndSecondsWithHoursOnlyWhenThereAreAny)
{
    const struct
    {
        uint32_t m_ms;
        const char* m_text;
    } cases[] = {{0, "00:00"},           {59999, "00:59"},          {65000, "01:05"},
                 {1500000, "25:00"},     {3600000, "1:00:00"},      {3723000, "1:02:03"},
                 {36000000, "10:00:00"}, {UINT32_MAX, "1193:02:47"}};
    for (const auto& test : cases)
        EXPECT_EQ(FormatTime(test.m_ms), test.m_text) << test.m_ms;
}

TEST(GenericDataTest, ReadsNumbersPastCommentsAndKeepsDefaultsOfWhatIsMissing)
{
    CTemporaryFolder folder;
    // Values go by position, and the header line takes none: the eighth to twelfth numbers are the
    // strength presets, the fifteenth is the word list's capacity and the nineteenth the commit
    // interval. Text after a number on its line is ignored.
    folder.Write("full.dat", "# header\n1\n2 ; two\n0\n4\n5\n0   # no delay\n7\n601\n1001\n1401\n"
                             "1801\n2101\n13\n14\n15\n16\n17\n18\n19\n");
    CGenericData full;
    ASSERT_TRUE(ReadGenericData(folder.File("full.dat").c_str(), &full));
    EXPECT_EQ(full.m_computerDelayMs, 0);
    EXPECT_EQ(full.m_rackAnimationMs, 0);
    EXPECT_EQ(full.m_strengthPresets[0], 601);
    EXPECT_EQ(full.m_strengthPresets[4], 2101);
    EXPECT_EQ(full.m_wordListCapacity, 15);
    EXPECT_EQ(full.m_autoCommitMs, 19);

    // A short file ends its values: the lines it lacks keep their defaults.
    folder.Write("short.dat", "9\n8\nnot a number\n");
    CGenericData shortFile;
    // The third line holds no number, yet the read succeeds with the two values before it.
    ASSERT_TRUE(ReadGenericData(folder.File("short.dat").c_str(), &shortFile));
    EXPECT_EQ(shortFile.m_reserved1, 9);
    EXPECT_EQ(shortFile.m_reserved2, 8);
    EXPECT_EQ(shortFile.m_rackAnimationMs, 400);
    EXPECT_EQ(shortFile.m_computerDelayMs, 3000);
    EXPECT_EQ(shortFile.m_autoCommitMs, 1500);

    // Values that size a buffer or count rounds stay in range.
    folder.Write("wild.dat", "0\n0\n-5\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n99999999\n0\n-1\n0\n0\n");
    CGenericData wild;
    // The capacity in fifteenth place is cut from 99999999 to its maximum, and exercise counts of
    // 0 or -1 are raised to 1.
    ASSERT_TRUE(ReadGenericData(folder.File("wild.dat").c_str(), &wild));
    EXPECT_EQ(wild.m_rackAnimationMs, 0);
    EXPECT_EQ(wild.m_wordListCapacity, kMaxWordListCapacity);
    EXPECT_EQ(wild.m_bingoExercises, 1);
    EXPECT_EQ(wild.m_wordPlacementExercises, 1);
    EXPECT_EQ(wild.m_bestPlayExercises, 1);

    CGenericData untouched;
    // Without a file the result is false, unlike a short file, and the defaults stand.
    EXPECT_FALSE(ReadGenericData(folder.File("missing.dat").c_str(), &untouched));
    EXPECT_EQ(untouched.m_computerDelayMs, 3000);
}

// Words come out in lower case and in file order. An entry is taken or left out whole: "don't"
// does not become "don", and an accented word is not cut at its accent. A comment runs to the next
// line end, which may be a lone carriage return. A leading UTF-8 byte order mark is skipped, and a
// no-break space separates words like a plain one.
TEST(CustomDictionaryTest, ReadsTheEditorsWordsWhateverTheLineEnds)
{
    const struct
    {
        const char* m_text;
        std::vector<std::string> m_words;
    } cases[] = {
        {"Zorp, blik", {"zorp", "blik"}},
        {"one\ntwo\nthree", {"one", "two", "three"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\n\n\ntwo\n", {"one", "two"}},
        {"# my words\nqat # a comment\n", {"qat"}},
        {"one\rtwo\r# three\rfour", {"one", "two", "four"}},
        // The editor leaves these out, so the game does not take them as words either.
        {"don't r2d2 x", {}},
        {"abcdefghijklmnopqrstuvwxyz", {}},
        {"", {}},
        {"123 ,,, \t", {}},
        // A byte 0xFF is an entry's byte like any other, not the end of the file.
        {"zorp\r\n\xff\r\nquiv\r\n", {"zorp", "quiv"}},
        {"\xEF\xBB\xBFzorp\r\nblik\xC2\xA0quiv caf\xC3\xA9", {"zorp", "blik", "quiv"}},
    };
    CTemporaryFolder folder;
    for (const auto& test : cases)
    {
        folder.Write("words.txt", test.m_text);
        CCustomWordList list;
        // A file without a usable word still loads; only the list is empty.
        ASSERT_TRUE(list.Load(folder.File("words.txt")));
        std::vector<std::string> words;
        for (size_t index = 0; index < list.GetWordCount(); ++index)
            words.push_back(list.GetWord(index));
        ASSERT_EQ(words, test.m_words) << test.m_text;
        // An empty list has no table at all. Otherwise entries are 16 bytes each and a zero byte
        // starts the one after the last word: for two words, that is byte 32.
        if (test.m_words.empty())
            EXPECT_EQ(list.GetEntries(), nullptr);
        else
            EXPECT_EQ(list.GetEntries()[16 * test.m_words.size()], 0) << "the empty end entry";
    }
    CCustomWordList missing;
    EXPECT_FALSE(missing.Load(folder.File("none.txt")));
    EXPECT_EQ(missing.GetEntries(), nullptr);
    CCustomWordList wide;
    // The length is given because the text holds zero bytes, where a plain C string would end: two
    // bytes of byte order mark and four letters of two bytes each make 10.
    folder.Write("wide.txt", std::string("\xff\xfez\0o\0r\0p\0", 10));
    EXPECT_FALSE(wide.Load(folder.File("wide.txt"))) << "UTF-16 is no list of words";
}

CSetupText TwoSeatSetup()
{
    CSetupText text;
    CGameSetup& setup = text.m_setup;
    setup.m_playerCount = 2;
    setup.m_firstLocalHuman = 0;
    setup.m_localNode = UINT32_MAX;
    setup.m_hostNode = UINT32_MAX;
    setup.m_seats[0].m_kind = PT_HUMAN;
    std::strcpy(setup.m_seats[0].m_name, "Alice Smith");
    setup.m_seats[0].m_tileCount = 7;
    setup.m_seats[0].m_node = UINT32_MAX;
    setup.m_seats[1].m_kind = PT_AI;
    std::strcpy(setup.m_seats[1].m_name, "Orvex");
    setup.m_seats[1].m_tileCount = 7;
    setup.m_seats[1].m_strength = 1600;
    setup.m_seats[1].m_node = UINT32_MAX;
    // The text has all four seats, played or not, so the unused ones need known values as well.
    for (int32_t seat = 2; seat < 4; ++seat)
    {
        setup.m_seats[seat].m_tileCount = 7;
        setup.m_seats[seat].m_strength = 1;
        setup.m_seats[seat].m_node = UINT32_MAX;
    }
    text.m_clocks[0] = 65000;
    return text;
}

std::string Written(const CSetupText& text)
{
    std::ostringstream stream;
    WriteSetupText(stream, text);
    return stream.str();
}

TEST(SetupTextTest, WritesRawOptionBytesUnsignedNodesAndTheDictionaryOnlyWhenUsed)
{
    // A seat is its kind and name, then on a new line its tile count, strength, node and clock.
    // The name runs to the line end because it may contain spaces. After the fourth seat come the
    // local and host nodes, written as 4294967295 and not -1.
    const std::string seats = "1 Alice Smith\n7 0 4294967295 65000 2 Orvex\n7 1600 4294967295 0 "
                              "0 \n7 1 4294967295 0 0 \n7 1 4294967295 0 4294967295 4294967295\n";
    CSetupText off = TwoSeatSetup();
    // The nine options are raw bytes, here zeros, so the length must be given: 9 characters of
    // numbers and 9 pairs of byte and space make 27.
    EXPECT_EQ(Written(off), std::string("15 3 2 0 \0 \0 \0 \0 \0 \0 \0 \0 \0 ", 27) + seats);

    CSetupText dictionary = TwoSeatSetup();
    dictionary.m_options.m_switches[OPTION_TIMERS] = 1;
    dictionary.m_options.m_switches[OPTION_USE_CUSTOM_DICTIONARY] = 1;
    // Adds "words.txt" and a line end after the options, 10 bytes more, hence 37. The name is
    // absent from the text above, where the switch is off.
    dictionary.m_options.m_customDictionaryFile = "words.txt";
    EXPECT_EQ(Written(dictionary),
              std::string("15 3 2 0 \0 \0 \0 \1 \0 \0 \0 \1 \0 words.txt\n", 37) + seats);

    CSetupText read;
    // The reader must stop right after the setup's last line end, as whatever follows in the
    // stream belongs to the next reader.
    std::istringstream stream(Written(dictionary) + "game text");
    ASSERT_TRUE(ReadSetupText(stream, &read));
    EXPECT_EQ(read.m_options.m_customDictionaryFile, "words.txt");
    EXPECT_EQ(read.m_options.m_switches[OPTION_TIMERS], 1);
    EXPECT_EQ(read.m_setup.m_seats[0].m_node, UINT32_MAX);
    EXPECT_STREQ(read.m_setup.m_seats[0].m_name, "Alice Smith");
    EXPECT_STREQ(read.m_setup.m_seats[1].m_name, "Orvex");
    EXPECT_EQ(read.m_setup.m_seats[1].m_strength, 1600);
    // The text holds no statistics, so reading has to mark them as unknown with -1.
    EXPECT_EQ(read.m_setup.m_seats[1].m_statistics[3], -1);
    EXPECT_EQ(read.m_clocks[0], 65000u);
    // Writing the result again covers the fields that have no check of their own.
    EXPECT_EQ(Written(read), Written(dictionary));
    std::string rest;
    std::getline(stream, rest);
    EXPECT_EQ(rest, "game text");
}

TEST(SetupTextTest, RefusesDamagedTextAndLeavesTheSetupAlone)
{
    const std::string good = Written(TwoSeatSetup());
    // Damages one place in a copy of the good text. The searched piece must be present, or replace
    // throws; only its first occurrence is changed.
    auto replaced = [&good](const std::string& from, const std::string& to)
    {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The same 27 bytes of options with the dictionary switch on. Followed by a name and the good
    // text from byte 27, only the name can be the cause of a refusal.
    const std::string dictionaryOn = std::string("15 3 2 0 \0 \0 \0 \0 \0 \0 \0 \1 \0 ", 27);
    const struct
    {
        const char* m_case;
        std::string m_text;
    } refused[] = {
        {"empty", ""},
        {"cut in the options", good.substr(0, 16)},
        {"cut in the seats", good.substr(0, good.find("Orvex"))},
        {"no node ids", good.substr(0, good.rfind("4294967295 4294967295"))},
        {"player count 9", replaced("15 3 2 0", "15 3 9 0")},
        {"player count 0", replaced("15 3 2 0", "15 3 0 0")},
        {"first local human past the seats", replaced("15 3 2 0", "15 3 2 3")},
        {"seat kind 7", replaced("2 Orvex", "7 Orvex")},
        {"an empty seat among the players", replaced("2 Orvex", "0 Orvex")},
        {"a dictionary in another folder", dictionaryOn + "../secret.txt\n" + good.substr(27)},
        {"a dictionary path", dictionaryOn + "sub\\words.txt\n" + good.substr(27)},
        {"control characters in a dictionary's name",
         dictionaryOn + "words\r\r.txt\n" + good.substr(27)},
        {"letters for a number", replaced("7 1600", "7 lots")},
    };
    for (const auto& test : refused)
    {
        CSetupText text = TwoSeatSetup();
        // A count of 3 is in none of the texts, so a reader that stored values before finding the
        // damage would be noticed.
        text.m_setup.m_playerCount = 3;
        std::istringstream stream(test.m_text);
        EXPECT_FALSE(ReadSetupText(stream, &text)) << test.m_case;
        EXPECT_EQ(text.m_setup.m_playerCount, 3u) << test.m_case;
    }
}

TEST(SetupTextTest, ToleratesCarriageReturnsAndCutsLongNames)
{
    std::string text = Written(TwoSeatSetup());
    text.replace(text.find("Alice Smith\n"), 12, "Alice Smith\r\n");
    // Of the 40 letters 31 are kept, and the other 9 must be skipped up to the line end; otherwise
    // they would be read as the seat's tile count and the read would fail.
    text.replace(text.find("Orvex\n"), 6, std::string(40, 'N') + "\n");
    CSetupText read;
    std::istringstream stream(text);
    ASSERT_TRUE(ReadSetupText(stream, &read));
    EXPECT_STREQ(read.m_setup.m_seats[0].m_name, "Alice Smith");
    EXPECT_EQ(std::string(read.m_setup.m_seats[1].m_name), std::string(31, 'N'));
}
} // namespace
