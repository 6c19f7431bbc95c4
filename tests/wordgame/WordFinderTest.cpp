/*
 * Checks wildcard matching, the raising of letter counts and the word searches against a short
 * list whose answers can be worked out by hand. The searches fill a caller's array and return how
 * many entries they wrote; Find and Fixed supply the array, and Answers turns the filled part into
 * strings. The fixture installs the list first, because the searches read the process's lexicon.
 * Expected answers are in the order of the search, so a change of order fails the tests as well as
 * a wrong word.
 */
#include "wordgame/WordFinder.h"
#include "wordgame/Lexicon.h"
#include "wordgame/MatchWildcard.h"
#include "wordgame/TileCounts.h"

#include "tests/wordgame/TutorTestInstallation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Words = std::vector<std::string>;

// The last two entries have 15 and 16 letters, one at the length limit and one past it. Adding a
// word can change the expected answers of several tests.
const Words kFullList = {"act",
                         "ass",
                         "at",
                         "ate",
                         "aqua",
                         "bat",
                         "cat",
                         "cats",
                         "eat",
                         "eta",
                         "jinx",
                         "qat",
                         "qi",
                         "quiz",
                         "red",
                         "redo",
                         "reed",
                         "rod",
                         "rode",
                         "sass",
                         "scat",
                         "seas",
                         "tact",
                         "tat",
                         "tea",
                         "zax",
                         "abstemiousnesss",
                         "incomprehensible"};

class WordFinder : public testing::Test
{
protected:
    WordFinder() : m_installation(kFullList, {"at", "cat"}) {}

    CTutorTestInstallation m_installation;
};

Words Answers(const std::vector<FinderAnswer>& entries, int32_t count)
{
    Words words;
    for (int32_t i = 0; i < count; ++i)
        words.emplace_back(entries[static_cast<size_t>(i)]);
    return words;
}

Words Find(const char* letters, const char* required, const char* start, const char* end,
           int32_t minLength = 2, int32_t maxLength = 15, int32_t capacity = 100)
{
    // Never null, so that a capacity of 0 is a capacity and not a count-only search.
    std::vector<FinderAnswer> entries(static_cast<size_t>(capacity) + 1);
    return Answers(entries, FindWords(letters, required, start, end, minLength, maxLength,
                                      entries.data(), capacity));
}

// Runs a search whose other arguments are bound in the lambda. The 100 entries exceed the 28 words
// of the list, so no answer is cut off.
template <typename Search> Words Fixed(Search search)
{
    std::vector<FinderAnswer> entries(100);
    return Answers(entries, search(entries.data(), 100));
}
} // namespace

TEST(MatchWildcard, StarNeedsALetterAtTheEnd)
{
    struct Case
    {
        const char* pattern;
        const char* word;
        bool matches;
    };
    // Inside a pattern a star may stand for nothing, so a*c takes ac. At the end it needs a
    // letter: ab* takes abc but not ab, and a lone star refuses the empty text that an empty
    // pattern accepts.
    const Case cases[] = {
        {"a?c", "abc", true}, {"a?c", "ac", false}, {"a*c", "ac", true},  {"a*c", "abbc", true},
        {"ab*", "ab", false}, {"ab*", "abc", true}, {"*", "", false},     {"", "", true},
        {"", "a", false},     {"a**c", "ac", true}, {"?at", "bat", true}, {"at?", "at", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.matches, MatchWildcard(test.pattern, test.word))
            << test.pattern << " " << test.word;
}

TEST(RaiseLetterCounts, RaisesToTheCountInTheTextAndIgnoresBlanks)
{
    TileCounts counts;
    CountLetters(counts, "aee");
    // Raising takes the larger of the two counts, not their sum: a stays 1, e stays 2 and s goes
    // from 0 to 2.
    RaiseLetterCounts(counts, "sse??a");
    EXPECT_EQ(1, counts['a']);
    EXPECT_EQ(2, counts['e']);
    EXPECT_EQ(2, counts['s']);
    EXPECT_EQ(0, counts['?']);
}

TEST_F(WordFinder, CountsWithoutAnswersAndKeepsTheFirstInWalkOrder)
{
    const Words all = Find("aetcs", "", "", "", 2, 15, 100);
    EXPECT_EQ((Words{"act", "at", "ate", "cat", "cats", "eat", "eta", "scat", "tea"}), all);
    EXPECT_EQ(static_cast<int32_t>(all.size()), FindWords("aetcs", "", "", "", 2, 15, nullptr, 0));
    const Words first = Find("aetcs", "", "", "", 2, 15, 3);
    ASSERT_EQ(3u, first.size());
    EXPECT_EQ(Words(all.begin(), all.begin() + 3), first);
    EXPECT_EQ(0u, Find("aetcs", "", "", "", 2, 15, 0).size());
}

TEST_F(WordFinder, RequiredLettersAndFixedParts)
{
    // The pool gains a second s; only words with two s or more pass.
    EXPECT_EQ((Words{"ass", "seas"}), Find("ae", "ss", "", ""));
    EXPECT_TRUE(Find("aetcs", "?", "", "").empty());
    // The fixed parts may overlap: in red, one e belongs to both re and ed.
    EXPECT_EQ((Words{"red", "reed"}), Find("eeo", "", "re", "ed"));
    EXPECT_EQ((Words{"red", "redo", "reed"}), Find("eeod", "", "re", ""));
    EXPECT_EQ((Words{"bat", "cat", "eat", "qat", "tat"}), Find("?", "", "?at", ""));
    EXPECT_TRUE(Find("abc", "", "abcd", "").empty());
    EXPECT_EQ((Words{"cats", "scat"}), Find("cats", "", "", "", 4, 4));
}

TEST_F(WordFinder, MaximumLengthsAboveFifteenAreFifteen)
{
    // Sixteen blanks are enough for both long words, so it is the length limit that keeps out the
    // one with 16 letters.
    const std::string blanks(16, '?');
    EXPECT_EQ((Words{"abstemiousnesss"}), Find(blanks.c_str(), "", "", "", 15, 20));
}

TEST_F(WordFinder, FixedSearches)
{
    const Words plusOne =
        Fixed([](FinderAnswer* out, int32_t n) { return FindWordsPlusOneLetter("cat", out, n); });
    // The letters may be rearranged, so tact and scat count as well as cats.
    EXPECT_EQ((Words{"cats", "scat", "tact"}), plusOne);

    const Words qWords =
        Fixed([](FinderAnswer* out, int32_t n) { return FindQWordsWithoutU(out, n); });
    EXPECT_EQ((Words{"qat", "qi"}), qWords);

    const Words jqxz =
        Fixed([](FinderAnswer* out, int32_t n) { return FindJQXZWords("ina", "", 2, 15, out, n); });
    // The four letters come on top of the pool, more than one to a word: jinx takes j and x, zax
    // takes z and x. qat is missing because the pool has no t.
    EXPECT_EQ((Words{"jinx", "qi", "zax"}), jqxz);
    const Words jqxzWithA =
        Fixed([](FinderAnswer* out, int32_t n) { return FindJQXZWords("at", "a", 3, 3, out, n); });
    EXPECT_EQ((Words{"qat", "zax"}), jqxzWithA);

    // aqua needs a u that the pool lacks, so these searches reach beyond the given letters. In the
    // next one, act and bat each take one letter from outside t and a, while cats, which would
    // need two, is not listed.
    const Words vowelHeavy = Fixed([](FinderAnswer* out, int32_t n)
                                   { return FindVowelHeavyWords("aqa", "", 2, 15, out, n); });
    EXPECT_EQ((Words{"aqua"}), vowelHeavy);
    const Words consonantHeavy =
        Fixed([](FinderAnswer* out, int32_t n)
              { return FindConsonantHeavyWords("ta", "", 2, 15, out, n); });
    // at ties one to one; ate, eat, eta and tea have more vowels.
    EXPECT_EQ((Words{"act", "at", "bat", "cat", "qat", "tat"}), consonantHeavy);

    const Words pattern =
        Fixed([](FinderAnswer* out, int32_t n) { return FindPatternWords("eeo", "r*d", out, n); });
    // The pattern supplies r and d, and the star is filled from e, e and o. redo and rode don't
    // end in d.
    EXPECT_EQ((Words{"red", "reed", "rod"}), pattern);
}

TEST_F(WordFinder, HooksListFrontHooksFirst)
{
    const Words any =
        Fixed([](FinderAnswer* out, int32_t n) { return FindHookWords("?", "at", out, n); });
    // The result is two alphabetical runs, front hooks and then back hooks, which is why ate comes
    // last.
    EXPECT_EQ((Words{"bat", "cat", "eat", "qat", "tat", "ate"}), any);
    const Words fromB =
        Fixed([](FinderAnswer* out, int32_t n) { return FindHookWords("b", "at", out, n); });
    EXPECT_EQ((Words{"bat"}), fromB);

    // The back hooks fill what the front hooks leave of the capacity.
    std::vector<FinderAnswer> entries(5);
    // The five front hooks alone exceed the capacity of 3, so ate gets no place although the array
    // itself has five entries.
    EXPECT_EQ(3, FindHookWords("?", "at", entries.data(), 3));
    EXPECT_EQ((Words{"bat", "cat", "eat"}), Answers(entries, 3));
}

TEST_F(WordFinder, NoWordListFindsNothing)
{
    std::filesystem::remove(m_installation.Folder().File("OrvexNA/NAList.daw"));
    // The table is released after the file is gone, so the search has to look for the list again
    // instead of using one already loaded.
    ReleaseLexiconTable();
    EXPECT_EQ(0, FindWords("aetcs", "", "", "", 2, 15, nullptr, 0));
}
