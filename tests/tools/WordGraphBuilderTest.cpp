/*
 * Checks the word graph builder by reading its node array back, without looking at how the builder
 * works. The array is a dummy node, then the shared sibling lists, then one root node for each
 * letter. The helpers walk it from the root to recover the words, check its order and end marks,
 * and look for lists that are alike or unused. The least possible size is worked out from the
 * words alone and compared with the array's. The last test covers the file's byte order and the
 * reading of word lists.
 */
#include "tools/mkdaw/WordGraphBuilder.h"
#include "wordgame/LexiconNode.h"

#include "tests/support/TemporaryFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <stdexcept>

namespace
{
using Nodes = std::vector<uint32_t>;

constexpr uint32_t kRootSize = 26;

// The root list is the last 26 nodes: an array of 31 has its root at 5. Fewer than 26 nodes would
// wrap round, so ExpectLayout checks the size before it calls this.
uint32_t RootOf(const Nodes& nodes)
{
    return static_cast<uint32_t>(nodes.size()) - kRootSize;
}

// The sibling lists that nodes point to, by their first index.
std::map<uint32_t, Nodes> ChildLists(const Nodes& nodes)
{
    std::map<uint32_t, Nodes> lists;
    for (uint32_t node : nodes)
    {
        const uint32_t child = LexiconNodeChild(node);
        // Child 0 means no child, which is why node 0 must stay a dummy. A list that several nodes
        // share is taken once.
        if (child == 0 || lists.count(child))
            continue;
        Nodes& list = lists[child];
        // Bounded by the array too, so that a list without an end mark cannot run past it.
        for (uint32_t i = child; i < nodes.size(); ++i)
        {
            list.push_back(nodes[i]);
            if (LexiconNodeIsLast(nodes[i]))
                break;
        }
    }
    return lists;
}

// Goes depth first and adds a word before the longer words that begin with it. With siblings in
// letter order the words come out sorted, so they can be compared directly with the sorted input.
void CollectWords(const Nodes& nodes, uint32_t list, std::string& prefix,
                  std::vector<std::string>& words)
{
    // Only the end mark stops this loop, so each list reached must have one.
    for (uint32_t i = list;; ++i)
    {
        prefix.push_back(LexiconNodeLetter(nodes[i]));
        if (LexiconNodeEndsWord(nodes[i]))
            words.push_back(prefix);
        if (LexiconNodeChild(nodes[i]))
            CollectWords(nodes, LexiconNodeChild(nodes[i]), prefix, words);
        // The one prefix string is shared by all levels; each takes off its own letter before
        // going on to the next sibling.
        prefix.pop_back();
        if (LexiconNodeIsLast(nodes[i]))
            break;
    }
}

std::vector<std::string> WordsOf(const Nodes& nodes)
{
    std::vector<std::string> words;
    std::string prefix;
    CollectWords(nodes, RootOf(nodes), prefix, words);
    return words;
}

// Checks the file layout the loader relies on.
void ExpectLayout(const Nodes& nodes)
{
    ASSERT_GE(nodes.size(), 1 + kRootSize);
    EXPECT_EQ(nodes[0], 0u) << "node 0 is a dummy";
    const uint32_t root = RootOf(nodes);
    for (uint32_t k = 0; k < kRootSize; ++k)
    {
        EXPECT_EQ(LexiconNodeLetter(nodes[root + k]), static_cast<char>('a' + k));
        EXPECT_EQ(LexiconNodeIsLast(nodes[root + k]), k + 1 == kRootSize);
    }
    // Skips the dummy. The last node of the array is the root's z, which is marked last, so i + 1
    // stays within the array. Strictly rising letters also rule out the same letter twice in a
    // list.
    for (uint32_t i = 1; i < nodes.size(); ++i)
    {
        const uint32_t child = LexiconNodeChild(nodes[i]);
        EXPECT_LT(child, root) << "child lists lie before the root list, which is not shared";
        if (!LexiconNodeIsLast(nodes[i]))
        {
            EXPECT_LT(LexiconNodeLetter(nodes[i]), LexiconNodeLetter(nodes[i + 1]));
        }
    }
}

// A minimal graph: no two sibling lists alike and every node in a list something points to.
void ExpectMinimal(const Nodes& nodes)
{
    const std::map<uint32_t, Nodes> lists = ChildLists(nodes);
    // Comparing the raw nodes is enough, although they hold child indexes: if two lists stood for
    // the same endings, the lowest such pair would have the same children and so be equal node for
    // node.
    for (auto a = lists.begin(); a != lists.end(); ++a)
    {
        for (auto b = std::next(a); b != lists.end(); ++b)
            EXPECT_NE(a->second, b->second) << "lists at " << a->first << " and " << b->first;
    }
    // An unused node makes this sum too small and overlapping lists make it too large, so either
    // one breaks the equality.
    size_t listed = 0;
    for (const auto& [start, list] : lists)
        listed += list.size();
    EXPECT_EQ(1 + listed + kRootSize, nodes.size()) << "every node but the dummy and root is used";
}

// The least node count of any graph of the words in this layout: one list per distinct set of
// endings that follows a prefix, with one node per first letter of those endings.
size_t MinimumNodeCount(const std::vector<std::string>& words)
{
    std::map<std::string, std::set<std::string>> endings;
    for (const std::string& word : words)
    {
        // Both parts are kept non-empty: "bat" gives "at" after "b" and "t" after "ba". The empty
        // prefix is left out because the root list has its fixed 26 nodes.
        for (size_t cut = 1; cut < word.size(); ++cut)
            endings[word.substr(0, cut)].insert(word.substr(cut));
    }
    // A set of sets, so prefixes with the same endings fall together. For at, bat, bats, cat and
    // cats, "b" and "c" both have {at, ats} and count once.
    std::set<std::set<std::string>> classes;
    for (const auto& [prefix, set] : endings)
        classes.insert(set);
    size_t count = 1 + kRootSize;
    for (const std::set<std::string>& set : classes)
    {
        std::set<char> first;
        for (const std::string& ending : set)
            first.insert(ending[0]);
        count += first.size();
    }
    return count;
}

std::vector<std::string> RandomWords(uint32_t seed, size_t count)
{
    // The generator's sequence is fixed by the standard, and the remainder is used in place of a
    // library distribution, whose results may differ, so a seed gives the same words everywhere.
    std::mt19937 random(seed);
    std::set<std::string> words;
    // Counts distinct words, so repeats are drawn again. Lengths run from 2 to 7, and the set
    // hands the words back sorted, as BuildWordGraph demands.
    while (words.size() < count)
    {
        std::string word(2 + random() % 6, 'a');
        for (char& c : word)
            c = "aeilnrst"[random() % 8];
        words.insert(word);
    }
    return {words.begin(), words.end()};
}
} // namespace

TEST(WordGraphBuilder, SharesEveryEndingOfASmallList)
{
    const std::vector<std::string> words = {"at", "bat", "bats", "cat", "cats"};
    const Nodes nodes = BuildWordGraph(words);
    ExpectLayout(nodes);
    ExpectMinimal(nodes);
    // Four lists of one node: "s" after bat and cat, "t" (with s after it) after ba and ca,
    // "a" after b and c, and "t" alone after a; a trie would need seven.
    EXPECT_EQ(nodes.size(), 1 + 4 + kRootSize);
    EXPECT_EQ(MinimumNodeCount(words), nodes.size());
    const uint32_t root = RootOf(nodes);
    // The root is in letter order, so offsets 1 and 2 are b and c.
    EXPECT_EQ(LexiconNodeChild(nodes[root + 1]), LexiconNodeChild(nodes[root + 2]))
        << "b and c lead to one shared list";
    EXPECT_EQ(WordsOf(nodes), words);
}

TEST(WordGraphBuilder, BuildsTheMinimalGraphOfRandomLists)
{
    // Lists of 150 to 550 words; the eight letters make shared endings likely.
    for (uint32_t seed = 1; seed <= 5; ++seed)
    {
        const std::vector<std::string> words = RandomWords(seed, 50 + 100 * seed);
        const Nodes nodes = BuildWordGraph(words);
        ExpectLayout(nodes);
        ExpectMinimal(nodes);
        EXPECT_EQ(nodes.size(), MinimumNodeCount(words)) << "seed " << seed;
        EXPECT_EQ(WordsOf(nodes), words) << "seed " << seed;
    }
}

TEST(WordGraphBuilder, KeepsAllRootLettersForAnEmptyList)
{
    const Nodes nodes = BuildWordGraph({});
    ASSERT_EQ(nodes.size(), 1 + kRootSize);
    ExpectLayout(nodes);
    EXPECT_TRUE(WordsOf(nodes).empty());
}

TEST(WordGraphBuilder, RefusesWordsOutsideTheRules)
{
    // In turn: out of order, a word twice, a capital, a space, an empty word, 32 letters, and
    // bytes outside a to z.
    const std::vector<std::vector<std::string>> refused = {
        {"cat", "bat"}, {"cat", "cat"},         {"Cat"},        {"ca t"},
        {""},           {std::string(32, 'a')}, {"caf\xc3\xa9"}};
    for (const std::vector<std::string>& words : refused)
        EXPECT_THROW(BuildWordGraph(words), std::invalid_argument) << words.back();
    // The limits that are still allowed: one letter and 31 letters.
    EXPECT_NO_THROW(BuildWordGraph({"a", std::string(31, 'z')}));
}

TEST(WordGraphBuilder, WritesNodesBigEndianAndReadsWordLists)
{
    EXPECT_EQ(WordGraphFileBytes({0x01020304u, 0xA0B0C0D0u}),
              (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0xA0, 0xB0, 0xC0, 0xD0}));

    CTemporaryFolder folder;
    // Mixes both kinds of line end with an empty line; neither the carriage return nor the empty
    // line may reach the words.
    folder.Write("list.txt", "at\r\n\ncat\ncats\n");
    EXPECT_EQ(ReadWordList(folder.File("list.txt")),
              (std::vector<std::string>{"at", "cat", "cats"}));
    // A missing file must throw and not pass for an empty list, from which BuildWordGraph would
    // make a valid graph without words.
    EXPECT_THROW(ReadWordList(folder.File("missing.txt")), std::runtime_error);
}
