#include "wordgame/LexiconSteps.h"

#include "wordgame/LexiconNode.h"

#include <cstddef>
#include <vector>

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

// The graph is checked (no cycles, lists end inside it), so each reachable list is placed once,
// where the first node leading to it in breadth-first order puts it.
uint32_t BuildLexiconSteps(const uint32_t* graph, uint32_t count, uint32_t root,
                           CLexiconStep* steps)
{
    std::vector<uint32_t> placed(count, 0);
    std::vector<uint32_t> lists;
    uint32_t used = 1;
    auto place = [&](uint32_t list)
    {
        if (placed[list] == 0)
        {
            placed[list] = used;
            used += ListLength(graph, list);
            lists.push_back(list);
        }
        return placed[list];
    };
    steps[0] = CLexiconStep{ListLetters(graph, root), place(root)};
    for (std::size_t next = 0; next < lists.size(); ++next)
    {
        uint32_t step = placed[lists[next]];
        for (uint32_t i = lists[next];; ++i, ++step)
        {
            const uint32_t node = graph[i];
            const uint32_t child = LexiconNodeChild(node);
            const uint32_t endsWord = LexiconNodeEndsWord(node) ? kLexiconStepEndsWord : 0u;
            steps[step] = child == 0
                              ? CLexiconStep{endsWord, 0}
                              : CLexiconStep{ListLetters(graph, child) | endsWord, place(child)};
            if (LexiconNodeIsLast(node))
                break;
        }
    }
    return used;
}
