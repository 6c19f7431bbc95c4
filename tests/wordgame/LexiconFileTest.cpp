#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/LexiconNode.h"
#include "wordgame/RegistryValue.h"
#include "wordgame/SubtractiveRng.h"
#include "wordgame/TileCounts.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/LexiconTestGraphs.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// A graph laid out by hand, byte for byte as a ".daw" file holds it (big-endian nodes), for the
// words at ate cat cats eat eats tea teas to toe. Its lists are in another order than the graph
// builder writes them, and the list after "t" holds two nodes.
const uint8_t kHandMadeGraph[] = {
    0x00, 0x00, 0x00, 0x00, //  0 dummy
    0x00, 0x00, 0x03, 0x73, //  1 s, end of word, last
    0x00, 0x00, 0x03, 0x65, //  2 e, end of word, last
    0x00, 0x00, 0x0B, 0x74, //  3 t, end of word, last, child 2 (at, ate)
    0x00, 0x00, 0x07, 0x74, //  4 t, end of word, last, child 1 (cat, cats / eat, eats)
    0x00, 0x00, 0x12, 0x61, //  5 a, last, child 4
    0x00, 0x00, 0x07, 0x61, //  6 a, end of word, last, child 1 (tea, teas)
    0x00, 0x00, 0x18, 0x65, //  7 e, child 6
    0x00, 0x00, 0x0B, 0x6F, //  8 o, end of word, last, child 2 (to, toe)
    0x00, 0x00, 0x0C, 0x61, //  9 root a, child 3
    0x00, 0x00, 0x00, 0x62, // 10 b
    0x00, 0x00, 0x14, 0x63, // 11 c, child 5
    0x00, 0x00, 0x00, 0x64, // 12 d
    0x00, 0x00, 0x14, 0x65, // 13 e, child 5
    0x00, 0x00, 0x00, 0x66, 0x00, 0x00, 0x00, 0x67, 0x00, 0x00, 0x00, 0x68, // 14-16 f g h
    0x00, 0x00, 0x00, 0x69, 0x00, 0x00, 0x00, 0x6A, 0x00, 0x00, 0x00, 0x6B, // 17-19 i j k
    0x00, 0x00, 0x00, 0x6C, 0x00, 0x00, 0x00, 0x6D, 0x00, 0x00, 0x00, 0x6E, // 20-22 l m n
    0x00, 0x00, 0x00, 0x6F, 0x00, 0x00, 0x00, 0x70, 0x00, 0x00, 0x00, 0x71, // 23-25 o p q
    0x00, 0x00, 0x00, 0x72, 0x00, 0x00, 0x00, 0x73,                         // 26-27 r s
    0x00, 0x00, 0x1C, 0x74,                                                 // 28 t, child 7
    0x00, 0x00, 0x00, 0x75, 0x00, 0x00, 0x00, 0x76, 0x00, 0x00, 0x00, 0x77, // 29-31 u v w
    0x00, 0x00, 0x00, 0x78, 0x00, 0x00, 0x00, 0x79,                         // 32-33 x y
    0x00, 0x00, 0x02, 0x7A,                                                 // 34 z, last
};

std::string Bytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::string HandMadeGraph()
{
    return Bytes(kHandMadeGraph, sizeof kHandMadeGraph);
}

// The hand-made graph with one node replaced (native order).
std::string WithNode(uint32_t index, uint32_t node)
{
    std::string bytes = HandMadeGraph();
    for (int b = 0; b < 4; ++b)
        bytes[4 * index + b] = static_cast<char>(node >> (24 - 8 * b));
    return bytes;
}

int32_t CountWord(const char*, void* argument)
{
    ++*static_cast<int*>(argument);
    return 0;
}

int32_t CountLineWord(const char*, int32_t, void* argument)
{
    ++*static_cast<int*>(argument);
    return 0;
}
} // namespace

TEST(LexiconFile, ReadsTheHandMadeGraph)
{
    CTemporaryFolder folder;
    folder.Write("hand.daw", HandMadeGraph());
    GraphPointer graph(ReadLexiconFile(folder.File("hand.daw").c_str()));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(LexiconNodeCount(graph.get()), 35u);
    EXPECT_EQ(FindLexiconRoot(graph.get()), 9u);
    EXPECT_EQ(graph.get()[7], 0x1865u) << "nodes in native order after loading";

    CLexiconCursor cursor;
    cursor.Attach(graph.get());
    for (const char* word : {"at", "ate", "cat", "cats", "eat", "eats", "tea", "teas", "to", "toe"})
        EXPECT_TRUE(cursor.IsWord(word)) << word;
    // Prefixes of words, words with a letter more, and letters no list holds.
    for (const char* word : {"", "a", "c", "ca", "te", "t", "toes", "atea", "tee", "zz", "b", "t!"})
        EXPECT_FALSE(cursor.IsWord(word)) << word;

    TileCounts counts = {};
    CountLetters(counts, "aest");
    int found = 0;
    cursor.EnumerateAnagrams(counts, CountWord, &found);
    EXPECT_EQ(found, 6) << "at ate eat eats tea teas";
}

TEST(LexiconFile, RefusesDamagedFilesAndLeavesTheLexiconEmpty)
{
    const std::string good = HandMadeGraph();
    const struct
    {
        const char* name;
        std::string bytes;
        const char* message;
    } damaged[] = {
        {"empty", "", "holds no word"},
        {"odd size", good + "x", "is not a multiple of 4"},
        {"truncated mid-node", good.substr(0, 62), "is not a multiple of 4"},
        {"truncated", good.substr(0, 64), "ends inside a sibling list"},
        {"child at the end", WithNode(4, MakeLexiconNode('t', true, true, 35)),
         "child index beyond its end"},
        {"child far beyond", WithNode(28, MakeLexiconNode('t', false, false, 0x3FFFFF)),
         "child index beyond its end"},
        {"letter outside a-z", WithNode(5, 0x1241u), "letter outside a-z"},
        {"list out of order", WithNode(8, 0x0B61u), "out of letter order"},
        {"no root", Bytes(kHandMadeGraph, 20), "has no root list"},
        {"cycle", WithNode(1, MakeLexiconNode('s', true, true, 4)), "holds a cycle"},
    };
    CTemporaryFolder folder;
    SetInstallPathOverride(folder.Path());
    for (const auto& file : damaged)
    {
        SCOPED_TRACE(file.name);
        folder.Write("OrvexNA/NAList.daw", file.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadLexiconFile(folder.File("OrvexNA/NAList.daw").c_str()), nullptr);
        EXPECT_EQ(LoadLexiconFile(folder.File("OrvexNA/NAList.daw").c_str(), true), nullptr);
        std::unique_ptr<CLexiconCursor> cursor(OpenFullLexicon(kLexiconPlain));
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_NE(messages.find("NAList.daw: "), std::string::npos) << messages;
        EXPECT_NE(messages.find(file.message), std::string::npos) << messages;

        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->Graph(), nullptr);
        EXPECT_FALSE(cursor->IsWord("cat"));
        TileCounts counts = {};
        CountLetters(counts, "cat??");
        int found = 0;
        cursor->EnumerateAnagrams(counts, CountWord, &found);
        const char pattern[kLexiconLineLength + 1] = {};
        cursor->EnumerateFrom(counts, pattern, CountLineWord, &found, 0, nullptr, false);
        cursor->EnumeratePattern(counts, pattern, CountLineWord, &found, 3, 3, nullptr, false);
        EXPECT_EQ(found, 0);
        EXPECT_STREQ(cursor->WalkPrefix("ca\0", counts), "");
        CSubtractiveRng rng(1);
        char word[kLexiconWordBufferSize] = "x";
        cursor->PickWord(word, rng);
        EXPECT_STREQ(word, "");
    }
    ReleaseLexiconTable();
    ClearInstallPathOverride();
}

TEST(LexiconFile, MissingFileGivesNull)
{
    CTemporaryFolder folder;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadLexiconFile(folder.File("missing.daw").c_str()), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.daw: cannot be read"),
              std::string::npos);
    EXPECT_EQ(FindLexiconRoot(nullptr), 0u);
    EXPECT_EQ(LexiconNodeCount(nullptr), 0u);
    FreeLexiconFile(nullptr);
}
