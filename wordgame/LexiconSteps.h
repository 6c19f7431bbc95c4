#pragma once

#include <cstdint>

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

// Writes the steps of the checked graph (count nodes, root list at root) to steps, room for count
// steps, and returns how many it wrote: one for each node a walk can reach, and step 0.
uint32_t BuildLexiconSteps(const uint32_t* graph, uint32_t count, uint32_t root,
                           CLexiconStep* steps);
