/*
 * Checks the walks a lexicon cursor makes through a word graph: looking up a word, finding the
 * letters that fill a gap, listing anagrams and picking a random word. Each test writes a small
 * graph to a temporary folder, loads it and attaches a cursor to it, then compares the results
 * with a list worked out by hand. The cursor gets only a bare pointer, so the graph has to outlive
 * it. The helpers also check that a walk gives back the tile counts it borrowed.
 */
#include "wordgame/LexiconCursor.h"
#include "wordgame/Lexicon.h"
#include "wordgame/LexiconNode.h"
#include "wordgame/SubtractiveRng.h"
#include "wordgame/TileCounts.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/LexiconTestGraphs.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{
// Returning 0 lets the enumeration go on to the next word. The text is copied into the list, so it
// does not depend on the buffer of the walk.
int32_t CollectWord(const char* word, void* argument)
{
    static_cast<std::vector<std::string>*>(argument)->emplace_back(word);
    return 0;
}

// The counts are passed as a writable array that the walk may change on its way, so they are
// compared with a copy afterwards. Sorting makes the order of the walk irrelevant, but duplicates
// stay in, so a word reported twice fails the test.
std::vector<std::string> Anagrams(CLexiconCursor& cursor, const char* tiles)
{
    TileCounts counts = {};
    CountLetters(counts, tiles);
    TileCounts before;
    std::memcpy(before, counts, sizeof counts);
    std::vector<std::string> words;
    cursor.EnumerateAnagrams(counts, CollectWord, &words);
    EXPECT_EQ(std::memcmp(before, counts, sizeof counts), 0) << "counts restored";
    std::sort(words.begin(), words.end());
    return words;
}

std::string WalkPrefix(CLexiconCursor& cursor, const std::string& before, const std::string& after,
                       const char* rack)
{
    TileCounts counts = {};
    CountLetters(counts, rack);
    // The cursor expects the letters before and after the gap as two terminated strings in a row:
    // "ca" and "s" become "ca\0s\0". The zeros are added as characters, since adding a "\0"
    // literal would append nothing.
    const std::string parts = before + '\0' + after + '\0';
    return cursor.WalkPrefix(parts.c_str(), counts);
}

// A graph holding one word of a's, longer than any walk's buffer.
GraphPointer LongWordGraph(const CTemporaryFolder& folder, uint32_t length)
{
    // Node 0 is a dummy, so that child index 0 can mean no child. For length 40, nodes 1 to 39
    // form a chain of one-letter lists and node 39 ends the word; the root's a supplies the first
    // letter.
    std::vector<uint32_t> nodes(1, 0u);
    for (uint32_t letter = 1; letter < length; ++letter)
        nodes.push_back(
            MakeLexiconNode('a', letter + 1 == length, true, letter + 1 < length ? letter + 1 : 0));
    // The root list comes last, at index length, with all 26 letters in order. Only its a has a
    // child, the start of the chain.
    for (char letter = 'a'; letter <= 'z'; ++letter)
        nodes.push_back(MakeLexiconNode(letter, false, letter == 'z', letter == 'a' ? 1 : 0));
    WriteGraphFile(folder.File("long.daw"), nodes);
    return GraphPointer(ReadLexiconFile(folder.File("long.daw").c_str()));
}
} // namespace

TEST(LexiconCursor, FindsEveryListedWordAndNoOtherPrefix)
{
    const std::vector<std::string> words = {
        "a",    "aa",   "able",  "about", "above",  "at",    "ate",  "bat", "bats",
        "cab",  "can",  "cat",   "cats",  "catty",  "dog",   "dogs", "eat", "eats",
        "quiz", "stop", "stops", "strap", "straps", "tab",   "tabs", "tap", "taps",
        "tea",  "teas", "top",   "tops",  "zebra",  "zebras"};
    CTemporaryFolder folder;
    GraphPointer graph = LoadWordGraph(folder, words, false);
    ASSERT_NE(graph, nullptr);
    CLexiconCursor cursor;
    cursor.Attach(graph.get());
    const std::set<std::string> listed(words.begin(), words.end());
    for (const std::string& word : words)
    {
        EXPECT_TRUE(cursor.IsWord(word.c_str())) << word;
        // A prefix counts as a word only if it is listed itself: of "cats", "c" and "ca" must fail
        // while "cat" must pass.
        for (size_t cut = 1; cut < word.size(); ++cut)
        {
            const std::string prefix = word.substr(0, cut);
            EXPECT_EQ(cursor.IsWord(prefix.c_str()), listed.count(prefix) == 1) << prefix;
        }
        // One letter too many: the walk has to fail after the end of a word as well as before it.
        EXPECT_FALSE(cursor.IsWord((word + "q").c_str()));
    }
    EXPECT_FALSE(cursor.IsWord(""));
    EXPECT_FALSE(cursor.IsWord("b"));

    // A copy walks the same graph.
    CLexiconCursor copy(cursor);
    // Copying takes over the graph pointer, not the nodes, so both cursors depend on the same
    // loaded graph.
    EXPECT_EQ(copy.Graph(), graph.get());
    EXPECT_TRUE(copy.IsWord("zebras"));
}

TEST(LexiconCursor, ReadsQAsQuInThatVariantOnly)
{
    const std::vector<std::string> words = {"qat", "qi", "quiet", "quiz", "quoit", "suq", "sun"};
    CTemporaryFolder folder;
    GraphPointer plain = LoadWordGraph(folder, words, false);
    GraphPointer qu = LoadWordGraph(folder, words, true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(qu, nullptr);
    CLexiconCursor plainCursor, quCursor;
    plainCursor.Attach(plain.get());
    quCursor.Attach(qu.get());
    struct
    {
        const char* word;
        bool plain;
        bool qu;
    } const cases[] = {
        {"qiz", false, true},  {"quiz", true, false}, {"qoit", false, true},
        {"qiet", false, true}, {"qi", true, false},   {"qat", true, false},
        {"suq", true, false},  {"sun", true, true},   {"q", false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(plainCursor.IsWord(c.word), c.plain) << c.word;
        EXPECT_EQ(quCursor.IsWord(c.word), c.qu) << c.word;
    }
    // The anagram walk uses the same reading, so the tiles q, i and z are enough for quiz and the
    // word is reported without its u.
    EXPECT_EQ(Anagrams(quCursor, "qiz"), std::vector<std::string>{"qiz"});
    EXPECT_EQ(Anagrams(plainCursor, "qiz"), std::vector<std::string>{"qi"});

    // The q of "suq" is a dead end in the q-as-qu graph: a pick never stops on it.
    CSubtractiveRng rng(3);
    std::set<std::string> picked;
    for (int i = 0; i < 500; ++i)
    {
        char word[kLexiconWordBufferSize];
        quCursor.PickWord(word, rng);
        ASSERT_TRUE(quCursor.IsWord(word)) << word;
        picked.insert(word);
    }
    // Of the seven words only these four can be spelled in this variant; "qat", "qi" and "suq"
    // must never turn up in the 500 picks.
    EXPECT_EQ(picked, (std::set<std::string>{"qiet", "qiz", "qoit", "sun"}));
}

TEST(LexiconCursor, WalkPrefixGivesTheLettersThatCompleteAWord)
{
    const std::vector<std::string> words = {"at",   "bat",  "cab", "can", "cat",
                                            "cats", "scat", "tab", "tabs"};
    CTemporaryFolder folder;
    GraphPointer graph = LoadWordGraph(folder, words, false);
    CLexiconCursor cursor;
    cursor.Attach(graph.get());
    struct
    {
        const char* before;
        const char* after;
        const char* rack;
        const char* fits;
    } const cases[] = {
        {"ca", "", "brt", "bt"}, {"ca", "", "?", "bnt"},  {"ca", "", "xyz", ""},
        {"ca", "s", "brt", "t"}, {"", "at", "bcs", "bc"}, {"s", "at", "c", "c"},
        {"", "at", "?", "bc"},   {"x", "", "?", ""},      {"cat", "", "?", "s"},
        {"cats", "", "?", ""},   {"", "", "a?", ""},      {"", "a", "?", ""},
        {"t", "bs", "a", "a"},   {"t", "b", "a", "a"},    {"t", "bx", "a", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WalkPrefix(cursor, c.before, c.after, c.rack), c.fits)
            << c.before << "_" << c.after << " with " << c.rack;
}

TEST(LexiconCursor, FittingLettersAreTheHeldLettersThatCompleteAWord)
{
    const std::vector<std::string> words = {"at", "bat", "cab", "can", "cat", "cats", "tab"};
    CTemporaryFolder folder;
    GraphPointer graph = LoadWordGraph(folder, words, false);
    CLexiconCursor cursor;
    cursor.Attach(graph.get());
    // Bit 0 is a and bit 25 is z, so "bt" becomes bits 1 and 19.
    auto bits = [](const char* letters)
    {
        uint32_t mask = 0;
        for (const char* c = letters; *c; ++c)
            mask |= 1u << (*c - 'a');
        return mask;
    };
    struct
    {
        const char* before;
        const char* after;
        uint32_t held;
        const char* fits;
    } const cases[] = {
        {"ca", "", ~0u, "bnt"},      {"ca", "", bits("bt"), "bt"},
        {"ca", "", bits("xyz"), ""}, {"ca", "s", ~0u, "t"},
        {"", "at", ~0u, "bc"},       {"", "at", bits("c"), "c"},
        {"x", "", ~0u, ""},          {"", "", ~0u, ""},
        {"t", "b", bits("a"), "a"},  {"cat", "", bits("s"), "s"},
        {"cats", "", ~0u, ""},
    };
    for (const auto& c : cases)
    {
        const std::string parts = std::string(c.before) + '\0' + c.after + '\0';
        EXPECT_EQ(cursor.FittingLetters(parts.c_str(), c.held), bits(c.fits))
            << c.before << "_" << c.after;
    }
    // A cursor that was never attached answers with an empty mask instead of following a null
    // graph.
    EXPECT_EQ(CLexiconCursor().FittingLetters("ca\0\0", ~0u), 0u) << "no graph, no letters";
}

TEST(LexiconCursor, AnagramsReportEachWordOnce)
{
    const std::vector<std::string> words = {"a", "at", "ta", "tat", "tatt", "tea", "ttt"};
    CTemporaryFolder folder;
    GraphPointer graph = LoadWordGraph(folder, words, false);
    CLexiconCursor cursor;
    cursor.Attach(graph.get());
    // The blank stands in for a second t, never for an a or t still on hand.
    EXPECT_EQ(Anagrams(cursor, "at?"), (std::vector<std::string>{"a", "at", "ta", "tat", "tea"}));
    EXPECT_EQ(Anagrams(cursor, "???"),
              (std::vector<std::string>{"a", "at", "ta", "tat", "tea", "ttt"}));
    EXPECT_EQ(Anagrams(cursor, "t"), std::vector<std::string>{});
    EXPECT_EQ(Anagrams(cursor, ""), std::vector<std::string>{});
    // If the star were taken for a blank, "a", "at", "ta" and "tat" would be found. Two t's alone
    // spell nothing.
    EXPECT_EQ(Anagrams(cursor, "tt*"), std::vector<std::string>{}) << "an unknown tile is no tile";
}

TEST(LexiconCursor, PickWordIsRepeatableAndReachesEveryWord)
{
    const std::vector<std::string> words = {"at", "ate", "bat", "cat", "cats", "zebra"};
    CTemporaryFolder folder;
    GraphPointer graph = LoadWordGraph(folder, words, false);
    CLexiconCursor cursor;
    cursor.Attach(graph.get());
    // Two generators with the same seed, each advanced only by its own picks, must give the same
    // words in step.
    CSubtractiveRng first(42), second(42);
    std::set<std::string> picked;
    for (int i = 0; i < 400; ++i)
    {
        char a[kLexiconWordBufferSize], b[kLexiconWordBufferSize];
        cursor.PickWord(a, first);
        cursor.PickWord(b, second);
        ASSERT_STREQ(a, b);
        ASSERT_TRUE(cursor.IsWord(a)) << a;
        picked.insert(a);
    }
    // The list includes "at" inside "ate" and "cat" inside "cats", so a pick must be able both to
    // stop at the end of a word and to go past it.
    EXPECT_EQ(picked, std::set<std::string>(words.begin(), words.end()));
}

TEST(LexiconCursor, WalksStayInsideTheWordBuffer)
{
    CTemporaryFolder folder;
    GraphPointer tooLong = LongWordGraph(folder, 40);
    ASSERT_NE(tooLong, nullptr);
    CLexiconCursor cursor;
    cursor.Attach(tooLong.get());
    const std::string word(40, 'a');
    // A lookup only reads the caller's word and needs no buffer, so 40 letters are no problem for
    // it.
    EXPECT_TRUE(cursor.IsWord(word.c_str()));
    CSubtractiveRng rng(5);
    // Starts as "x" so that the empty result has to be written by PickWord and is not just what
    // was there before.
    char picked[kLexiconWordBufferSize] = "x";
    cursor.PickWord(picked, rng);
    EXPECT_STREQ(picked, "") << "no word fits the buffer";
    TileCounts counts = {};
    // Enough tiles for the whole word, so only its length can keep it from being reported.
    counts['a'] = 40;
    std::vector<std::string> found;
    cursor.EnumerateAnagrams(counts, CollectWord, &found);
    EXPECT_TRUE(found.empty());

    // 31 letters is the longest word that still fits. The counts can be used again because the
    // enumeration restores them, and the list is still empty from the first run.
    GraphPointer longest = LongWordGraph(folder, 31);
    ASSERT_NE(longest, nullptr);
    cursor.Attach(longest.get());
    cursor.PickWord(picked, rng);
    EXPECT_EQ(std::string(picked), std::string(31, 'a'));
    cursor.EnumerateAnagrams(counts, CollectWord, &found);
    EXPECT_EQ(found, std::vector<std::string>{std::string(31, 'a')});
}
