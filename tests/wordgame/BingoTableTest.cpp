#include "wordgame/BingoTable.h"
#include "wordgame/LexiconCursor.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/LexiconTestGraphs.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
uint64_t KeyOf(const std::string& letters)
{
    uint64_t key = 0;
    for (const char letter : letters)
        key += CBingoTable::LetterKey(letter);
    return key;
}

bool MakesWord(const CBingoTable& table, const char* letters, int32_t blanks = 0)
{
    return table.MayMakeWord(KeyOf(letters), blanks);
}

bool MakesShortWord(const CBingoTable& table, const char* letters, int32_t blanks = 0)
{
    return table.MayMakeShortWord(KeyOf(letters), blanks);
}

using Lookup = bool (*)(const CBingoTable&, const char*, int32_t);

// The word's letters in two orders, and with a blank for each of them, are held or not.
void ExpectHeldInAnyOrder(const CBingoTable& table, Lookup lookup, const std::string& word,
                          bool held)
{
    EXPECT_EQ(lookup(table, word.c_str(), 0), held) << word;
    const std::string reversed(word.rbegin(), word.rend());
    EXPECT_EQ(lookup(table, reversed.c_str(), 0), held) << reversed;
    for (size_t blank = 0; blank < word.size(); ++blank)
    {
        const std::string rest = word.substr(0, blank) + word.substr(blank + 1);
        EXPECT_EQ(lookup(table, rest.c_str(), 1), held) << rest << " and a blank";
    }
}

struct CLetters
{
    const char* letters;
    int32_t blanks;
};
} // namespace

// Words of seven letters or more count, by their letters in any order, alone or with a blank
// for any one of them; in the q-as-qu graph by their tiles.
TEST(BingoTable, HoldsTheLetterSetsOfTheWordsOfSevenLettersOrMore)
{
    CTemporaryFolder folder;
    const std::vector<std::string> words = {"at",      "retains",   "strainer",      "quartets",
                                            "planets", "abcdefghi", "unquestionable"};
    const GraphPointer graph = LoadWordGraph(folder, words, false);
    CLexiconCursor cursor;
    cursor.Attach(graph.get());
    const CBingoTable& table = *BingoTableOf(cursor);
    for (const std::string& word : words)
        ExpectHeldInAnyOrder(table, MakesWord, word, word.size() >= 7);
    const CLetters unmade[] = {
        {"aeinrsu", 0}, {"aeinrstt", 0}, {"aeinrrs", 0},  {"aeinst", 0},
        {"aeinrs", 0},  {"xyzzyqq", 1},  {"aeinrstt", 1}, {"at", 1},
    };
    for (const auto& test : unmade)
        EXPECT_FALSE(MakesWord(table, test.letters, test.blanks)) << test.letters;
    // Two blanks may make a word of anything.
    EXPECT_TRUE(MakesWord(table, "xyzzy", 2));
    EXPECT_EQ(table.Bytes(), (size_t{5} << 20) + (size_t{320} << 10));

    const GraphPointer qu = LoadWordGraph(folder, {"quartets", "squabble"}, true);
    CLexiconCursor quCursor;
    quCursor.Attach(qu.get());
    const CBingoTable& quTable = *BingoTableOf(quCursor);
    EXPECT_TRUE(MakesWord(quTable, "aeqrstt"));
    EXPECT_FALSE(MakesWord(quTable, "aeqrsttu"));
    EXPECT_TRUE(MakesWord(quTable, "abbelqs"));
    EXPECT_TRUE(MakesWord(quTable, "abelqs", 1));
}

// The words shorter than seven letters have filters of their own, with a blank for any letter;
// the longer words are not in them.
TEST(BingoTable, HoldsTheLetterSetsOfTheShorterWordsApart)
{
    CTemporaryFolder folder;
    const std::vector<std::string> words = {"at", "tea", "seat", "planet", "retains"};
    const GraphPointer graph = LoadWordGraph(folder, words, false);
    CLexiconCursor cursor;
    cursor.Attach(graph.get());
    const CBingoTable& table = *BingoTableOf(cursor);
    for (const std::string& word : words)
        ExpectHeldInAnyOrder(table, MakesShortWord, word, word.size() < 7);
    const CLetters unmade[] = {
        {"a", 0}, {"aa", 0}, {"att", 0}, {"aest", 1}, {"aelnpt", 1}, {"aeinrst", 0},
    };
    for (const auto& test : unmade)
        EXPECT_FALSE(MakesShortWord(table, test.letters, test.blanks)) << test.letters;
    EXPECT_TRUE(MakesShortWord(table, "zz", 2));
}
