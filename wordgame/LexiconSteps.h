#pragma once

#include <cstdint>
#include <vector>

// The word graph as the walks read it, made once at load beside the file's nodes. Each node
// holds what a walk needs on stepping onto it: the letters of its child list and where that list
// starts, so one read serves a step, and the siblings of a list lie together in list order, so a
// letter's node is the list's start plus the number of the list's letters before it. Lists are
// numbered level by level from the root (breadth first), so the lists near the root, which most
// walks go through, share few cache lines. Step 0 stands for the walk before its first letter:
// its list is the root list.
struct CLexiconStep
{
    // Bits 0-25: the letters (bit letter - 'a') of the child list; kLexiconStepEndsWord.
    uint32_t m_letters;
    // The first step of the child list, 0 when there is none.
    uint32_t m_list;
};

constexpr uint32_t kLexiconStepLetters = (1u << 26) - 1;
constexpr uint32_t kLexiconStepEndsWord = 1u << 31;

// Where the steps of a checked graph (count nodes, root list at root) put each list a walk can
// reach: each list once, numbered breadth first from step 1 (step 0 stands before the root).
class CLexiconStepLayout
{
public:
    // A list may start inside another one (its tail); each start is then placed whole. Past limit
    // steps the layout is empty: a damaged file cannot make the load ask for unbounded memory.
    CLexiconStepLayout(const uint32_t* graph, uint32_t count, uint32_t root, uint64_t limit);
    // One for each node of a placed list, and step 0; 0 for an empty layout.
    uint32_t StepCount() const { return m_stepCount; }
    // Writes StepCount() steps of the graph the layout was made from (which may have moved).
    void Write(const uint32_t* graph, CLexiconStep* steps) const;

private:
    uint32_t m_root;
    // The step of each placed list's first node, by the list's first node; 0 when not placed.
    std::vector<uint32_t> m_placed;
    // The placed lists in step order.
    std::vector<uint32_t> m_lists;
    uint32_t m_stepCount = 0;
};
