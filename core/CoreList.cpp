/*
 * Keeps a doubly linked list whose ends, links and count change together under an optional mutex.
 * Additions go through NewNode and are then linked in; removals go through Unlink and then the
 * virtual FreeNode, where a derived list can release what its data words point to. Methods that
 * hold the lock call others that take it again, so the mutex has to be re-entrant.
 */
#include "core/CoreList.h"

#include <cstring>

// A list made without a lock has a null handle, which turns the hold and its release into no-ops.
CCoreList::CHold::CHold(const CCoreList& list) : m_lock(list.m_lock)
{
    if (m_lock)
        CoreWaitMutex(m_lock, CORE_WAIT_INFINITE);
}

CCoreList::CHold::~CHold()
{
    if (m_lock)
        CoreReleaseMutex(m_lock);
}

CCoreList::CCoreList(bool locked)
{
    if (locked)
        m_lock = CoreCreateMutex("");
}

CCoreList::~CCoreList()
{
    {
        // The inner block ends the hold before the mutex is closed; otherwise the hold would
        // release a handle that no longer exists.
        CHold hold(*this);
        FreeAllNodes(false);
    }
    CoreCloseMutex(m_lock);
}

// With false, the base FreeNode is called by name and frees the node alone. The destructor needs
// this, as the derived part of the object is already gone by then. The caller holds the lock.
void CCoreList::FreeAllNodes(bool ownFreeNode)
{
    for (CCoreListNode* node = m_head; node;)
    {
        // The link is read first because the node's memory is gone after FreeNode.
        CCoreListNode* next = node->m_next;
        if (ownFreeNode)
            FreeNode(node);
        else
            CCoreList::FreeNode(node);
        node = next;
    }
    m_head = nullptr;
    m_tail = nullptr;
    m_count = 0;
}

void CCoreList::RemoveAll()
{
    CHold hold(*this);
    FreeAllNodes(true);
}

void CCoreList::CopyFrom(const CCoreList* other)
{
    RemoveAll();
    if (!other || other == this)
        return;
    CHold hold(*this);
    for (const CCoreListNode* node = other->m_head; node; node = node->m_next)
    {
        // AddTailNode passes on the data word and the tag only, so the user words of the copy are
        // 0. The copy still holds the source's data word when DuplicateNodeData gets it, which
        // lets an override replace a shared pointer with its own duplicate.
        if (CCoreListNode* copy = AddTailNode(node))
            DuplicateNodeData(copy);
    }
}

CCoreList& CCoreList::operator=(const CCoreList& other)
{
    CopyFrom(&other);
    return *this;
}

CCoreListNode* CCoreList::AddHeadNode(const CCoreListNode* node)
{
    return node ? AddHead(node->m_data, node->m_tag) : nullptr;
}

CCoreListNode* CCoreList::AddTailNode(const CCoreListNode* node)
{
    return node ? AddTail(node->m_data, node->m_tag) : nullptr;
}

namespace
{
CCoreListNode* NewNode(uintptr_t data, uint32_t tag)
{
    auto* node = static_cast<CCoreListNode*>(CoreAlloc(sizeof(CCoreListNode)));
    if (!node)
        return nullptr;
    // Zeroing leaves both links null, so AddHead and AddTail need to set only the link that faces
    // the rest of the list.
    std::memset(node, 0, sizeof *node);
    node->m_data = data;
    node->m_tag = tag;
    return node;
}
} // namespace

CCoreListNode* CCoreList::AddHead(uintptr_t data, uint32_t tag)
{
    CCoreListNode* node = NewNode(data, tag);
    if (!node)
        return nullptr;
    CHold hold(*this);
    node->m_next = m_head;
    if (m_head)
        m_head->m_prev = node;
    else
        m_tail = node;
    m_head = node;
    ++m_count;
    return node;
}

CCoreListNode* CCoreList::AddTail(uintptr_t data, uint32_t tag)
{
    CCoreListNode* node = NewNode(data, tag);
    if (!node)
        return nullptr;
    CHold hold(*this);
    node->m_prev = m_tail;
    if (m_tail)
        m_tail->m_next = node;
    else
        m_head = node;
    m_tail = node;
    ++m_count;
    return node;
}

// The new node takes the given position and pushes the old one back. In a list of 3, index 1
// inserts before the second node, 3 or more appends, and -1 returns null; an empty list accepts
// any index.
CCoreListNode* CCoreList::InsertAt(uintptr_t data, int32_t index, uint32_t tag)
{
    CHold hold(*this);
    if (m_count == 0 || index >= m_count)
        return AddTail(data, tag);
    CCoreListNode* before = GetAt(index);
    if (!before)
        return nullptr;
    CCoreListNode* node = NewNode(data, tag);
    if (!node)
        return nullptr;
    node->m_next = before;
    node->m_prev = before->m_prev;
    if (before->m_prev)
        before->m_prev->m_next = node;
    else
        m_head = node;
    before->m_prev = node;
    ++m_count;
    return node;
}

CCoreListNode* CCoreList::InsertNodeAt(const CCoreListNode* node, int32_t index)
{
    return node ? InsertAt(node->m_data, index, node->m_tag) : nullptr;
}

CCoreListNode* CCoreList::GetAt(int32_t index)
{
    CHold hold(*this);
    if (index < 0 || index >= m_count)
        return nullptr;
    CCoreListNode* node = m_head;
    for (int32_t position = 0; node && position < index; ++position)
        node = node->m_next;
    return node;
}

CCoreListNode* CCoreList::FindData(uintptr_t data, int32_t* outIndex)
{
    CHold hold(*this);
    int32_t position = 0;
    for (CCoreListNode* node = m_head; node; node = node->m_next, ++position)
    {
        if (node->m_data == data)
        {
            if (outIndex)
                *outIndex = position;
            return node;
        }
    }
    return nullptr;
}

// The starting node is tested too, and a null start means the head. With a start at position 2 and
// a match at position 5, outIndex gets 3. A loop that continues from m_next must stop at the tail
// itself, or the null link begins the search again from the head.
CCoreListNode* CCoreList::FindField(int32_t field, uintptr_t value, int32_t* outIndex,
                                    CCoreListNode* start)
{
    if (field < 0 || field > 3)
        return nullptr;
    CHold hold(*this);
    int32_t steps = 0;
    for (CCoreListNode* node = start ? start : m_head; node; node = node->m_next, ++steps)
    {
        const uintptr_t word = field == 0   ? node->m_tag
                               : field == 1 ? node->m_userWord1
                               : field == 2 ? node->m_userWord2
                                            : node->m_userWord3;
        if (word == value)
        {
            if (outIndex)
                *outIndex = steps;
            return node;
        }
    }
    return nullptr;
}

// Expects a node of this list and the lock held. It leaves m_count alone, so the moves keep the
// count as it is and Remove lowers it itself.
void CCoreList::Unlink(CCoreListNode* node)
{
    if (node->m_prev)
        node->m_prev->m_next = node->m_next;
    else
        m_head = node->m_next;
    if (node->m_next)
        node->m_next->m_prev = node->m_prev;
    else
        m_tail = node->m_prev;
    node->m_next = nullptr;
    node->m_prev = nullptr;
}

bool CCoreList::Remove(CCoreListNode* node)
{
    if (!node)
        return false;
    CHold hold(*this);
    Unlink(node);
    FreeNode(node);
    --m_count;
    return true;
}

bool CCoreList::RemoveAt(int32_t index)
{
    // The lock is held from the look-up to the unlinking, so that no other thread can remove
    // the node in between.
    CHold hold(*this);
    if (index < 0 || index >= m_count)
        return false;
    CCoreListNode* node = GetAt(index);
    return node && Remove(node);
}

bool CCoreList::MoveToHead(CCoreListNode* node)
{
    CHold hold(*this);
    // False also means that the node was already at the head, so it is not necessarily an error.
    if (!node || node == m_head)
        return false;
    Unlink(node);
    node->m_next = m_head;
    if (m_head)
        m_head->m_prev = node;
    else
        m_tail = node;
    m_head = node;
    return true;
}

bool CCoreList::MoveToTail(CCoreListNode* node)
{
    CHold hold(*this);
    if (!node || node == m_tail)
        return false;
    Unlink(node);
    node->m_prev = m_tail;
    if (m_tail)
        m_tail->m_next = node;
    else
        m_head = node;
    m_tail = node;
    return true;
}

CCoreListNode* CCoreList::GetHead()
{
    return m_head;
}

CCoreListNode* CCoreList::GetTail()
{
    return m_tail;
}

// Checks the ends against the count without walking the nodes, so a broken link in the middle goes
// unnoticed.
bool CCoreList::IsValid()
{
    if (m_count < 0)
        return false;
    if (m_count == 0)
        return !m_head && !m_tail;
    return m_head && m_tail && !m_tail->m_next;
}

// An override has to free the node as well as its data, since Remove and RemoveAll rely on this
// call for both.
void CCoreList::FreeNode(CCoreListNode* node)
{
    CoreFree(node);
}

void CCoreList::DuplicateNodeData(CCoreListNode*) {}
