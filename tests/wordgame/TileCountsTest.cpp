/*
 * Checks the letter-count helpers on small inputs whose results can be worked out by hand:
 * counting text into a table indexed by character, adding and removing letters, writing the table
 * back as text, and the vowel and byte-order helpers.
 */
#include "wordgame/TileCounts.h"

#include <gtest/gtest.h>
#include <string>

TEST(TileCounts, LettersToStringOrdersBlanksUnknownsThenLetters)
{
    TileCounts counts{};
    CountLetters(counts, "e?a*e?");
    char out[32];
    EXPECT_EQ(LettersToString(counts, out, sizeof out), 6);
    EXPECT_STREQ(out, "??*aee");
    EXPECT_EQ(CountTiles(counts), 6);
    // The set form names a letter once and leaves out the unknown '*', so six tiles become three
    // characters.
    CountsToLetterSet(counts, out, sizeof out);
    EXPECT_STREQ(out, "?ae");
}

TEST(TileCounts, AddAndRemoveSkipUnknownsOnRequestAndIgnoreNonTileCodes)
{
    TileCounts counts{};
    // The flag skips '*' and the byte 0xE9 is no tile code, so just a and b count.
    EXPECT_EQ(AddLetters(counts, "ab*\xe9", true), 2);
    EXPECT_EQ(counts[static_cast<int>('*')], 0);
    EXPECT_EQ(AddLetters(counts, "*", false), 1);
    EXPECT_EQ(RemoveLetters(counts, "a*", true), 1);
    EXPECT_EQ(counts[static_cast<int>('a')], 0);
    EXPECT_EQ(counts[static_cast<int>('*')], 1);
    RemoveLettersFromCounts(counts, "b");
    EXPECT_EQ(CountTiles(counts), 1);
}

TEST(TileCounts, NegativeCountsWriteNothingAndWritersStopAtTheBufferEnd)
{
    TileCounts counts{};
    // z falls to minus one: the writer skips it, but the total includes it, so six letters give 5.
    RemoveLetters(counts, "z", false);
    AddLetters(counts, "abcdef", false);
    char out[4];
    EXPECT_EQ(LettersToString(counts, out, sizeof out), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(CountTiles(counts), 5);
}

TEST(TileCounts, VowelsAndByteSwap)
{
    for (char c : std::string("aeiou"))
        EXPECT_TRUE(IsVowel(c));
    EXPECT_FALSE(IsVowel('y'));
    uint32_t words[] = {0x01020304u, 0xA0B0C0D0u};
    ByteSwapArray(words, 2);
    EXPECT_EQ(words[0], 0x04030201u);
    EXPECT_EQ(words[1], 0xD0C0B0A0u);
}
