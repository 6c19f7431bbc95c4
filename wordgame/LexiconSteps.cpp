/*
 * Flattens the reachable sibling lists of a word graph into a step array in two passes. The
 * constructor only numbers the lists and finds the total, so the array can be sized from
 * StepCount() before Write fills it. Write reads the graph again through those numbers, so it must
 * be given the same nodes.
 */
#include "wordgame/LexiconSteps.h"

#include "wordgame/LexiconNode.h"

#include <algorithm>
#include <cstddef>

namespace
{
uint32_t ListLetters(const uint32_t* graph, uint32_t list)
{
    uint32_t letters = 1u << (LexiconNodeLetter(graph[list]) - 'a');
    for (uint32_t i = list; !LexiconNodeIsLast(graph[i]);)
        letters |= 1u << (LexiconNodeLetter(graph[++i]) - 'a');
    return letters;
}

uint32_t ListLength(const uint32_t* graph, uint32_t list)
{
    uint32_t length = 1;
    while (!LexiconNodeIsLast(graph[list + length - 1]))
        ++length;
    return length;
}
} // namespace

CLexiconStepLayout::CLexiconStepLayout(const uint32_t* graph, uint32_t count, uint32_t root,
                                       uint64_t limit)
    : m_root(root), m_placed(count, 0)
{
    // Step numbers are 32 bits.
    limit = std::min<uint64_t>(limit, UINT32_MAX);
    // Starting at 1 leaves 0 free to mean "not placed" in m_placed. A root list of 3 nodes takes
    // steps 1 to 3 and the next list starts at 4.
    uint64_t used = 1;
    auto place = [&](uint32_t list)
    {
        if (m_placed[list] != 0)
            return;
        m_placed[list] = static_cast<uint32_t>(used);
        used += ListLength(graph, list);
        m_lists.push_back(list);
    };
    place(root);
    // m_lists is also the queue: place appends while the loop reads by index, which survives the
    // vector growing. The limit is tested between lists, so used can overshoot it; the test after
    // the loop then leaves m_stepCount 0.
    for (std::size_t next = 0; next < m_lists.size() && used <= limit; ++next)
    {
        for (uint32_t i = m_lists[next];; ++i)
        {
            if (const uint32_t child = LexiconNodeChild(graph[i]))
                place(child);
            if (LexiconNodeIsLast(graph[i]))
                break;
        }
    }
    if (used <= limit)
        m_stepCount = static_cast<uint32_t>(used);
}

void CLexiconStepLayout::Write(const uint32_t* graph, CLexiconStep* steps) const
{
    if (m_stepCount == 0)
        return;
    steps[0] = CLexiconStep{ListLetters(graph, m_root), m_placed[m_root]};
    for (const uint32_t list : m_lists)
    {
        uint32_t step = m_placed[list];
        for (uint32_t i = list;; ++i, ++step)
        {
            const uint32_t node = graph[i];
            const uint32_t child = LexiconNodeChild(node);
            const uint32_t endsWord = LexiconNodeEndsWord(node) ? kLexiconStepEndsWord : 0u;
            steps[step] = child == 0
                              ? CLexiconStep{endsWord, 0}
                              : CLexiconStep{ListLetters(graph, child) | endsWord, m_placed[child]};
            if (LexiconNodeIsLast(node))
                break;
        }
    }
}
