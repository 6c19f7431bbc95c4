/*
 * Manages a tree of moves whose bounds are seen from the side to move after each node, so a child
 * is worth its score minus its own bounds to the parent's mover. A node made by New is hung below
 * a parent with AddChild and from then on is freed with that parent's tree. BackUp has to run
 * after bounds below have changed, because the functions that choose a child read the stored
 * values.
 */
#include "wordgame/SearchNode.h"

#include "wordgame/PoolAllocator.h"

#include <algorithm>
#include <new>

CSearchNode* CSearchNode::New(const CMove& move, int32_t lower, int32_t upper)
{
    void* block = PoolAlloc(sizeof(CSearchNode));
    if (!block)
        return nullptr;
    auto* node = new (block) CSearchNode();
    node->m_move = move;
    node->m_lower = lower;
    node->m_upper = upper;
    return node;
}

void CSearchNode::DeleteTree(CSearchNode* node)
{
    if (!node)
        return;
    node->DeleteChildren();
    // The node was built in place on a pool block, so its destructor is called by hand and the
    // block goes back with the size it was taken with.
    node->~CSearchNode();
    PoolFree(node, sizeof(CSearchNode));
}

// Children keep the order they were added in: among full ties the first one wins.
void CSearchNode::AddChild(CSearchNode* child)
{
    // Walking the links themselves makes an empty list no special case. The child should not have
    // siblings yet, or they would join the list with it.
    CSearchNode** link = &m_firstChild;
    while (*link)
        link = &(*link)->m_nextSibling;
    *link = child;
}

// Iterative over the siblings, recursive only in depth: a deep line cannot exhaust the stack
// through long sibling lists.
void CSearchNode::DeleteChildren()
{
    CSearchNode* child = m_firstChild;
    m_firstChild = nullptr;
    while (child)
    {
        // Read before the child is freed, as the link lies inside it.
        CSearchNode* next = child->m_nextSibling;
        DeleteTree(child);
        child = next;
    }
}

int32_t CSearchNode::CountChildren() const
{
    int32_t count = 0;
    for (const CSearchNode* child = m_firstChild; child; child = child->m_nextSibling)
        ++count;
    return count;
}

void CSearchNode::BackUp()
{
    // A leaf keeps the bounds it was given, and the busy flag stops a node from being entered
    // again while it is being worked on.
    if (m_busy || !m_firstChild)
        return;
    m_busy = 1;
    int32_t upper = -kUnbounded;
    int32_t lower = -kUnbounded;
    for (CSearchNode* child = m_firstChild; child; child = child->m_nextSibling)
    {
        child->BackUp();
        // A child scoring 10 with bounds 2 to 5 is worth 5 to 8, and one scoring 7 with bounds 0
        // to 1 is worth 6 to 7. The parent gets lower 6 and upper 8, which may come from different
        // children.
        upper = std::max(upper, child->Optimistic());
        lower = std::max(lower, child->Pessimistic());
    }
    m_upper = upper;
    m_lower = lower;
    m_busy = 0;
}

namespace
{
// Whether a beats b among children of equal value: a leaf first, then the wider bounds.
bool BreaksTie(const CSearchNode& a, const CSearchNode& b)
{
    if (a.IsLeaf() != b.IsLeaf())
        return a.IsLeaf();
    return static_cast<int64_t>(a.m_upper) - a.m_lower >
           static_cast<int64_t>(b.m_upper) - b.m_lower;
}

// Null when there are no children or the only one is excluded. A later child must be strictly
// better or win the tie-break, so full ties stay with the earlier one.
template <typename Value>
CSearchNode* Choose(CSearchNode* first, const CSearchNode* excluded, Value value)
{
    CSearchNode* chosen = nullptr;
    for (CSearchNode* child = first; child; child = child->m_nextSibling)
    {
        if (child == excluded)
            continue;
        if (!chosen || value(*child) > value(*chosen) ||
            (value(*child) == value(*chosen) && BreaksTie(*child, *chosen)))
            chosen = child;
    }
    return chosen;
}
} // namespace

CSearchNode* CSearchNode::BestChild(const CSearchNode* excluded) const
{
    return Choose(m_firstChild, excluded,
                  [](const CSearchNode& node) { return node.Optimistic(); });
}

CSearchNode* CSearchNode::BestPessimisticChild() const
{
    return Choose(m_firstChild, nullptr,
                  [](const CSearchNode& node) { return node.Pessimistic(); });
}

// Equal values keep the earlier child here; the width of the bounds is not compared.
CSearchNode* CSearchNode::BestUnexpandedChild() const
{
    CSearchNode* chosen = nullptr;
    for (CSearchNode* child = m_firstChild; child; child = child->m_nextSibling)
    {
        if (child->IsLeaf() && !child->EndsGame() &&
            (!chosen || child->Optimistic() > chosen->Optimistic()))
            chosen = child;
    }
    return chosen;
}

void CSearchNode::ForEachChild(void (*callback)(CSearchNode* child, void* argument), void* argument)
{
    // The next link is read after the callback returns, so the callback must not free the child or
    // move it to another list.
    for (CSearchNode* child = m_firstChild; child; child = child->m_nextSibling)
        callback(child, argument);
}
