#include "wordgame/LexiconSteps.h"

#include "wordgame/LexiconNode.h"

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

// The graph is checked (no cycles, lists end inside it), so the walk ends and places each
// reachable list once; a list shared by several nodes keeps the place it got first.
uint32_t BuildLexiconSteps(const uint32_t* graph, uint32_t count, uint32_t root,
                           CLexiconStep* steps)
{
    std::vector<uint32_t> placed(count, 0);
    uint32_t used = 1;
    auto place = [&](uint32_t list)
    {
        placed[list] = used;
        used += ListLength(graph, list);
        return placed[list];
    };
    auto stepOf = [&](uint32_t list, uint32_t first, uint32_t endsWord) {
        return CLexiconStep{ListLetters(graph, list) | endsWord, first};
    };
    steps[0] = stepOf(root, place(root), 0);
    struct Frame
    {
        uint32_t m_node;
        uint32_t m_step;
    };
    std::vector<Frame> stack{{root, steps[0].m_list}};
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        const uint32_t node = graph[frame.m_node];
        const uint32_t step = frame.m_step;
        if (LexiconNodeIsLast(node))
            stack.pop_back();
        else
        {
            ++frame.m_node;
            ++frame.m_step;
        }
        const uint32_t child = LexiconNodeChild(node);
        const uint32_t endsWord = LexiconNodeEndsWord(node) ? kLexiconStepEndsWord : 0u;
        if (child == 0)
        {
            steps[step] = CLexiconStep{endsWord, 0};
            continue;
        }
        const bool fresh = placed[child] == 0;
        steps[step] = stepOf(child, fresh ? place(child) : placed[child], endsWord);
        if (fresh)
            stack.push_back({child, placed[child]});
    }
    return used;
}
