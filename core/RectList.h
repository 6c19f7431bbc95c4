#pragma once

#include "core/CoreAlloc.h"
#include "core/CoreMutex.h"
#include "core/CoreRect.h"

// One rectangle of a CRectList; CoreAlloc'd.
struct CRectNode : public CCoreAllocated
{
    CCoreRect rect;
    CRectNode* next = nullptr;
};

// The dirty rectangles of a layer or of the whole display. Overlapping rectangles fuse as they
// arrive, so that after every insertion no two overlap; touching ones stay apart. Every
// operation holds the list's mutex.
class CRectList : public CCoreAllocated
{
public:
    CRectList();
    ~CRectList();
    CRectList(const CRectList&) = delete;
    CRectList& operator=(const CRectList&) = delete;

    // An empty rectangle covers nothing and is not kept.
    void AddRect(const CCoreRect* rect);
    // The same for a node detached from another list; the node itself is kept or freed.
    void AddNode(CRectNode* node);
    void Clear();
    // True when one rectangle holds the given one (edges may coincide).
    bool Contains(const CCoreRect* rect);
    // Frees every rectangle that lies inside the given one (edges may coincide).
    void RemoveContained(const CCoreRect* rect);
    // Unlinks the first rectangle and hands it to the caller; null when the list is empty.
    CRectNode* TakeHead();

    const CRectNode* GetHead() const { return m_head; }
    bool IsEmpty() const { return m_head == nullptr; }

private:
    CRectNode* m_head = nullptr;
    CoreMutexHandle m_mutex;
};
