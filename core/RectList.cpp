/*
 * Keeps a singly linked list of rectangles in which no two overlap, with fusing done in AddNode.
 * AddRect wraps its rectangle in a node and passes it on before the mutex is taken. The list owns
 * its nodes until TakeHead hands one out, and AddNode can then give it to another list.
 */
#include "core/RectList.h"

#include <algorithm>

namespace
{
bool Inside(const CCoreRect& inner, const CCoreRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Holds the mutex for a scope, so early returns release it as well.
class CHold
{
public:
    explicit CHold(CoreMutexHandle mutex) : m_mutex(mutex)
    {
        CoreWaitMutex(m_mutex, CORE_WAIT_INFINITE);
    }
    ~CHold() { CoreReleaseMutex(m_mutex); }
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;

private:
    CoreMutexHandle m_mutex;
};
} // namespace

CRectList::CRectList() : m_mutex(CoreCreateMutex("")) {}

CRectList::~CRectList()
{
    // Clear waits on the mutex, so it must run before the handle is closed.
    Clear();
    CoreCloseMutex(m_mutex);
}

void CRectList::AddRect(const CCoreRect* rect)
{
    if (!rect || !CoreIsRectValid(rect))
        return;
    auto* node = new CRectNode;
    if (!node)
        return;
    node->rect = *rect;
    AddNode(node);
}

void CRectList::AddNode(CRectNode* node)
{
    if (!node)
        return;
    if (!CoreIsRectValid(&node->rect))
    {
        delete node;
        return;
    }
    CHold hold(m_mutex);
    node->next = nullptr;
    CCoreRect& r = node->rect;
    CRectNode** link = &m_head;
    while (*link)
    {
        CRectNode* other = *link;
        if (CoreRectsOverlap(&r, &other->rect))
        {
            // The grown rectangle may now overlap ones already passed: start again.
            r = {std::min(r.left, other->rect.left), std::min(r.top, other->rect.top),
                 std::max(r.right, other->rect.right), std::max(r.bottom, other->rect.bottom)};
            *link = other->next;
            delete other;
            // With {20, 0, 30, 10} and {0, 10, 25, 20} stored, {5, 5, 10, 15} passes the first,
            // fuses with the second to {0, 5, 25, 20}, and now overlaps the first. Each restart
            // has removed a node, so the loop ends.
            link = &m_head;
            continue;
        }
        link = &other->next;
    }
    *link = node;
}

void CRectList::Clear()
{
    CHold hold(m_mutex);
    while (m_head)
    {
        CRectNode* next = m_head->next;
        delete m_head;
        m_head = next;
    }
}

bool CRectList::Contains(const CCoreRect* rect)
{
    if (!rect)
        return false;
    CHold hold(m_mutex);
    // Rectangles are not combined: two touching halves do not contain their union.
    for (const CRectNode* node = m_head; node; node = node->next)
        if (Inside(*rect, node->rect))
            return true;
    return false;
}

void CRectList::RemoveContained(const CCoreRect* rect)
{
    if (!rect)
        return;
    CHold hold(m_mutex);
    CRectNode** link = &m_head;
    while (*link)
    {
        CRectNode* node = *link;
        if (Inside(node->rect, *rect))
        {
            *link = node->next;
            delete node;
        }
        else
            link = &node->next;
    }
}

CRectNode* CRectList::TakeHead()
{
    CHold hold(m_mutex);
    CRectNode* node = m_head;
    if (node)
    {
        m_head = node->next;
        node->next = nullptr;
    }
    return node;
}
