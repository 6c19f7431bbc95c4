#include "wordgame/LexiconSteps.h"
#include "wordgame/Lexicon.h"
#include "wordgame/LexiconNode.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/wordgame/LexiconTestGraphs.h"

#include <bit>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Every path from the root in walk order, a word marked with '.', read from the nodes.
void NodePaths(const uint32_t* graph, uint32_t list, const std::string& prefix,
               std::vector<std::string>& paths)
{
    for (uint32_t i = list; list != 0; ++i)
    {
        const std::string path = prefix + LexiconNodeLetter(graph[i]);
        paths.push_back(path + (LexiconNodeEndsWord(graph[i]) ? "." : ""));
        NodePaths(graph, LexiconNodeChild(graph[i]), path, paths);
        if (LexiconNodeIsLast(graph[i]))
            break;
    }
}

// The same read from the steps.
void StepPaths(const CLexiconStep* steps, uint32_t node, const std::string& prefix,
               std::vector<std::string>& paths)
{
    uint32_t child = steps[node].m_list;
    for (uint32_t letters = steps[node].m_letters & kLexiconStepLetters; letters != 0;
         letters &= letters - 1, ++child)
    {
        const std::string path = prefix + static_cast<char>('a' + std::countr_zero(letters));
        paths.push_back(path + (steps[child].m_letters & kLexiconStepEndsWord ? "." : ""));
        StepPaths(steps, child, path, paths);
    }
}

std::vector<std::string> NodePaths(const uint32_t* graph)
{
    std::vector<std::string> paths;
    NodePaths(graph, FindLexiconRoot(graph), "", paths);
    return paths;
}

std::vector<std::string> StepPaths(const uint32_t* graph)
{
    std::vector<std::string> paths;
    StepPaths(LexiconSteps(graph), 0, "", paths);
    return paths;
}
} // namespace

TEST(LexiconSteps, SpellTheGraphsPathsInItsOrderWithAndWithoutQAsQu)
{
    const std::vector<std::string> words = {
        "at",   "ate",   "cat",  "cats", "eat",  "eats",  "tea",   "teas", "to",  "toe",
        "qi",   "qat",   "quit", "quay", "suqs", "equip", "aqua",  "qua",  "q",   "zzz",
        "quod", "quods", "quiz", "qoph", "faqu", "iraqi", "squid", "sq",   "ququ"};
    CTemporaryFolder folder;
    for (const bool qAsQu : {false, true})
    {
        SCOPED_TRACE(qAsQu ? "q as qu" : "plain");
        const GraphPointer graph = LoadWordGraph(folder, words, qAsQu);
        ASSERT_NE(graph, nullptr);
        const std::vector<std::string> paths = NodePaths(graph.get());
        EXPECT_EQ(StepPaths(graph.get()), paths);
        // One step for each node a walk reaches (shared lists once), and one before the root.
        EXPECT_LE(LexiconStepCount(graph.get()), LexiconNodeCount(graph.get()));
        EXPECT_LT(LexiconStepCount(graph.get()), paths.size() + 1);
    }
    EXPECT_EQ(LexiconSteps(nullptr), nullptr);
    EXPECT_EQ(LexiconStepCount(nullptr), 0u);
}

TEST(LexiconSteps, PlaceListsLevelByLevel)
{
    CTemporaryFolder folder;
    const GraphPointer graph = LoadWordGraph(folder, {"ab", "abc", "ba", "bad", "cab"}, false);
    ASSERT_NE(graph, nullptr);
    const CLexiconStep* steps = LexiconSteps(graph.get());
    // The root list of 26 letters first, then the lists after "a", "b" and "c" (one node each),
    // then the one after "ab".
    EXPECT_EQ(steps[0].m_list, 1u);
    EXPECT_EQ(steps[1].m_list, 27u);
    EXPECT_EQ(steps[2].m_list, 28u);
    EXPECT_EQ(steps[3].m_list, 29u);
    EXPECT_EQ(steps[27].m_list, 30u);
    EXPECT_EQ(steps[27].m_letters, kLexiconStepEndsWord | 1u << ('c' - 'a'));
}

// A list may be the tail of another; each start a walk reaches is placed whole. Root letters
// leading to every tail of one list of 26 would take 378 steps for 53 nodes: such a file is
// refused rather than given the steps, while a few shared tails load and read as the nodes do.
TEST(LexiconSteps, ListsSharingTailsLoadWithinABoundAndPastItAreRefused)
{
    const auto graphFile = [](const CTemporaryFolder& folder, uint32_t tailStarts)
    {
        std::vector<uint32_t> nodes(1, 0u);
        for (char letter = 'a'; letter <= 'z'; ++letter)
            nodes.push_back(MakeLexiconNode(letter, true, letter == 'z', 0));
        for (uint32_t index = 0; index < 26; ++index)
        {
            const char letter = static_cast<char>('a' + index);
            const uint32_t child = index < tailStarts ? 1 + index : 0;
            nodes.push_back(MakeLexiconNode(letter, false, letter == 'z', child));
        }
        const std::string path = folder.File("tails" + std::to_string(tailStarts) + ".daw");
        WriteGraphFile(path, nodes);
        return path;
    };
    CTemporaryFolder folder;
    const GraphPointer shared(ReadLexiconFile(graphFile(folder, 2).c_str()));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(StepPaths(shared.get()), NodePaths(shared.get()));
    EXPECT_EQ(LexiconStepCount(shared.get()), 1u + 26u + 26u + 25u);
    EXPECT_EQ(ReadLexiconFile(graphFile(folder, 26).c_str()), nullptr);
}
