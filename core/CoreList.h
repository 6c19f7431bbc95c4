#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreMutex.h"

#include <cstdint>

// A node of a CCoreList. The data word and the user words are wide enough for a pointer.
struct CCoreListNode
{
    uintptr_t m_data;
    uint32_t m_tag;
    uintptr_t m_userWord1;
    uintptr_t m_userWord2;
    uintptr_t m_userWord3;
    CCoreListNode* m_next;
    CCoreListNode* m_prev;
};

// The engine's doubly linked list of tagged nodes, optionally guarded by a re-entrant lock.
// The list owns its nodes; derived lists that own what the data words point to free it in
// FreeNode (and copy it in DuplicateNodeData), and free it in their own destructor too, since
// the base destructor frees the nodes only. Positions count from 0 at the head.
class CCoreList : public CCoreAllocated
{
public:
    explicit CCoreList(bool locked);
    CCoreList(const CCoreList&) = delete;
    virtual ~CCoreList();

    virtual void RemoveAll();
    virtual void CopyFrom(const CCoreList* other);
    virtual CCoreListNode* AddHeadNode(const CCoreListNode* node);
    virtual CCoreListNode* AddHead(uintptr_t data, uint32_t tag);
    virtual CCoreListNode* AddTailNode(const CCoreListNode* node);
    virtual CCoreListNode* AddTail(uintptr_t data, uint32_t tag);
    virtual CCoreListNode* InsertAt(uintptr_t data, int32_t index, uint32_t tag);
    virtual CCoreListNode* InsertNodeAt(const CCoreListNode* node, int32_t index);
    virtual CCoreListNode* GetAt(int32_t index);
    virtual CCoreListNode* FindData(uintptr_t data, int32_t* outIndex);
    // field 0 is the tag, 1 to 3 the user words; outIndex counts from the starting node.
    virtual CCoreListNode* FindField(int32_t field, uintptr_t value, int32_t* outIndex,
                                     CCoreListNode* start);
    virtual bool Remove(CCoreListNode* node);
    virtual bool RemoveAt(int32_t index);
    virtual bool MoveToHead(CCoreListNode* node);
    virtual bool MoveToTail(CCoreListNode* node);
    // Read without the lock.
    virtual CCoreListNode* GetHead();
    virtual CCoreListNode* GetTail();
    virtual CCoreList& operator=(const CCoreList& other);
    virtual bool IsValid();
    virtual void FreeNode(CCoreListNode* node);
    virtual void DuplicateNodeData(CCoreListNode* node);

    int32_t GetCount() const { return m_count; }

protected:
    class CHold
    {
    public:
        explicit CHold(const CCoreList& list);
        ~CHold();
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;

    private:
        CoreMutexHandle m_lock;
    };

private:
    void Unlink(CCoreListNode* node);
    void FreeAllNodes(bool ownFreeNode);

    CCoreListNode* m_head = nullptr;
    CCoreListNode* m_tail = nullptr;
    int32_t m_count = 0;
    CoreMutexHandle m_lock = nullptr;
};
