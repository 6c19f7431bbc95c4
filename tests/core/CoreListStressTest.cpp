/*
 * Works one locked list from four threads and then checks that its links, its count and its freed
 * nodes add up. Each thread runs Work with its own SWorker, which picks additions, removals and
 * reads from a seeded sequence and counts those that succeed. Once the threads are gone, the main
 * thread walks the list and compares it with the sums.
 */
#include "core/CoreList.h"

#include "plat/PlatThread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// A locked list whose nodes own a heap block, so that a node freed twice or used after its
// removal shows up under the sanitizers.
class COwningList : public CCoreList
{
public:
    COwningList() : CCoreList(true) {}
    // Must happen here: in the base destructor a virtual call no longer reaches this FreeNode, and
    // the data blocks would leak.
    ~COwningList() override { RemoveAll(); }
    void FreeNode(CCoreListNode* node) override
    {
        delete reinterpret_cast<uint32_t*>(node->m_data);
        m_freed.fetch_add(1);
        CCoreList::FreeNode(node);
    }

    // Atomic because FreeNode runs on whichever worker thread removes a node.
    std::atomic<int32_t> m_freed{0};
};

struct SWorker
{
    COwningList* list;
    uint32_t seed;
    // Plain integers suffice, since one thread writes them and they are read after it has
    // finished.
    int32_t added = 0;
    int32_t removed = 0;
};

uint32_t Work(void* argument)
{
    auto* worker = static_cast<SWorker*>(argument);
    uint32_t state = worker->seed;
    for (int round = 0; round < 4000; ++round)
    {
        state = state * 1103515245u + 12345u;
        // Taken from the upper bits, because the low bits of such a generator repeat after short
        // periods.
        const uint32_t choice = (state >> 16) % 6;
        const auto data = reinterpret_cast<uintptr_t>(new uint32_t(state));
        switch (choice)
        {
        case 0:
            worker->added += worker->list->AddTail(data, state) ? 1 : 0;
            break;
        case 1:
            worker->added += worker->list->AddHead(data, state) ? 1 : 0;
            break;
        case 2:
            worker->added +=
                worker->list->InsertAt(data, static_cast<int32_t>(state % 8), state) ? 1 : 0;
            break;
        default:
            delete reinterpret_cast<uint32_t*>(data);
            // Choices 3 and 4 remove and 5 reads, against three that add, so the list tends to
            // grow. The node from GetAt is not looked into, because another thread may free it at
            // any moment.
            if (choice == 5)
                worker->list->GetAt(static_cast<int32_t>(state % 16));
            else
                worker->removed += worker->list->RemoveAt(static_cast<int32_t>(state % 4)) ? 1 : 0;
            break;
        }
    }
    return 0;
}
} // namespace

TEST(CoreListStress, FourThreadsShareALockedList)
{
    // Made on the heap so that a list found broken is left alone rather than walked forever.
    auto* list = new COwningList;
    std::vector<SWorker> workers(4);
    for (uint32_t index = 0; index < workers.size(); ++index)
        workers[index] = {list, 17 + index * 7919};
    {
        // The closing brace destroys the thread objects, and the sums below rely on the workers
        // having finished by then.
        CPlatThread threads[4];
        for (size_t index = 0; index < workers.size(); ++index)
            ASSERT_TRUE(threads[index].Start(Work, &workers[index]));
    }
    int32_t added = 0, removed = 0;
    for (const SWorker& worker : workers)
    {
        added += worker.added;
        removed += worker.removed;
    }
    int32_t walked = 0;
    // The list cannot hold more nodes than were added, so the limit ends the walk even if broken
    // links form a ring.
    for (CCoreListNode* node = list->GetHead(); node && walked <= added; node = node->m_next)
        ++walked;
    const bool intact = list->IsValid() && walked == list->GetCount();
    EXPECT_TRUE(intact);
    EXPECT_GT(removed, 0);
    EXPECT_EQ(list->GetCount(), added - removed);
    EXPECT_EQ(list->m_freed.load(), removed);
    if (intact)
        delete list;
}
