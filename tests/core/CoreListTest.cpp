/*
 * Checks a doubly linked list whose nodes carry a data word and a tag: placing by index,
 * searching, moving, removing, copying and failed allocations. Small helpers fill a list, flatten
 * it from the head into vectors and verify the links, so a test can compare the whole order at
 * once. CCountingList overrides the two node hooks to record which data is freed or duplicated,
 * and in what order.
 */
#include "core/CoreList.h"

#include "tests/core/CoreTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
std::vector<uintptr_t> Data(CCoreList& list)
{
    std::vector<uintptr_t> data;
    for (CCoreListNode* node = list.GetHead(); node; node = node->m_next)
        data.push_back(node->m_data);
    return data;
}

std::vector<uint32_t> Tags(CCoreList& list)
{
    std::vector<uint32_t> tags;
    for (CCoreListNode* node = list.GetHead(); node; node = node->m_next)
        tags.push_back(node->m_tag);
    return tags;
}

// Links must agree in both directions.
bool LinksAgree(CCoreList& list)
{
    CCoreListNode* previous = nullptr;
    int32_t count = 0;
    for (CCoreListNode* node = list.GetHead(); node; node = node->m_next, ++count)
    {
        if (node->m_prev != previous)
            return false;
        previous = node;
    }
    // After the walk, previous is the last node, or null for an empty list, which must then have a
    // null tail and a count of 0.
    return previous == list.GetTail() && count == list.GetCount();
}

// The tag is ten times the data, so the node holding 6 is found by tag 60. The searches and tag
// checks below depend on this.
void Fill(CCoreList& list, std::initializer_list<uintptr_t> data)
{
    for (uintptr_t value : data)
        list.AddTail(value, static_cast<uint32_t>(value * 10));
}

// Counts what a list owning its node data would free and copy.
class CCountingList : public CCoreList
{
public:
    explicit CCountingList(bool locked = false) : CCoreList(locked) {}
    // Empties the list while calls still reach this class's FreeNode and m_freed still exists.
    ~CCountingList() override { RemoveAll(); }
    void FreeNode(CCoreListNode* node) override
    {
        m_freed.push_back(node->m_data);
        CCoreList::FreeNode(node);
    }
    // Only records the call. The data words here are plain numbers, so there is nothing to clone.
    void DuplicateNodeData(CCoreListNode* node) override { m_duplicated.push_back(node->m_data); }

    std::vector<uintptr_t> m_freed;
    std::vector<uintptr_t> m_duplicated;
};
} // namespace

TEST(CoreList, InsertAtPlacesTheNodeAtItsIndex)
{
    struct SCase
    {
        std::initializer_list<uintptr_t> start;
        int32_t index;
        std::vector<uintptr_t> expected;
        bool inserted;
    };
    // An index at or past the end appends, as 3 and 7 do with three nodes. A negative index is
    // refused when the list has nodes, but an empty list accepts even -5.
    const SCase cases[] = {
        {{1, 2, 3}, 0, {9, 1, 2, 3}, true},
        {{1, 2, 3}, 1, {1, 9, 2, 3}, true},
        {{1, 2, 3}, 2, {1, 2, 9, 3}, true},
        {{1, 2, 3}, 3, {1, 2, 3, 9}, true},
        {{1, 2, 3}, 7, {1, 2, 3, 9}, true},
        {{1, 2, 3}, -1, {1, 2, 3}, false},
        {{}, 0, {9}, true},
        {{}, -5, {9}, true},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "index " << test.index << " into " << test.start.size());
        CCoreList list(false);
        Fill(list, test.start);
        CCoreListNode* node = list.InsertAt(9, test.index, 90);
        EXPECT_EQ(node != nullptr, test.inserted);
        EXPECT_EQ(Data(list), test.expected);
        EXPECT_TRUE(list.IsValid());
        EXPECT_TRUE(LinksAgree(list));
    }
}

TEST(CoreList, GetAtAndFind)
{
    CCoreList list(true);
    EXPECT_EQ(list.GetAt(0), nullptr);
    Fill(list, {5, 6, 7, 6});
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(4), nullptr);
    ASSERT_NE(list.GetAt(2), nullptr);
    EXPECT_EQ(list.GetAt(2)->m_data, 7u);

    int32_t index = -1;
    CCoreListNode* found = list.FindData(6, &index);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(index, 1) << "the first from the head";
    EXPECT_EQ(list.FindData(99, &index), nullptr);

    list.GetAt(3)->m_userWord2 = 1234;
    // The first argument selects the field: 0 is the tag and 2 is m_userWord2, while 4 selects
    // nothing and fails. The last argument is the node to start from, with null meaning the head.
    EXPECT_EQ(list.FindField(0, 70, &index, nullptr), list.GetAt(2));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.FindField(2, 1234, &index, nullptr), list.GetAt(3));
    // Tag 60 is on nodes 1 and 3. Starting at node 2 passes over the first and finds the second,
    // one step on.
    EXPECT_EQ(list.FindField(0, 60, &index, list.GetAt(2)), list.GetAt(3));
    EXPECT_EQ(index, 1) << "counted from the starting node";
    EXPECT_EQ(list.FindField(0, 70, &index, list.GetAt(2)), list.GetAt(2));
    EXPECT_EQ(index, 0) << "the starting node itself is index 0";
    // Tag 50 is on the head, before the starting node, and the search does not wrap round.
    EXPECT_EQ(list.FindField(0, 50, &index, list.GetAt(1)), nullptr);
    EXPECT_EQ(list.FindField(4, 0, &index, nullptr), nullptr);
}

TEST(CoreList, AddRemoveAndMoveKeepOrderTagsAndValidity)
{
    CCoreList list(true);
    EXPECT_TRUE(list.IsValid());
    list.AddTail(2, 20);
    list.AddHead(1, 10);
    list.AddTail(3, 30);
    // One local node serves three calls. The list must copy its data and tag into nodes of its
    // own, or the later changes would show in the order checked below.
    CCoreListNode copy{};
    copy.m_data = 4;
    copy.m_tag = 40;
    list.AddTailNode(&copy);
    copy.m_data = 0;
    copy.m_tag = 0;
    list.AddHeadNode(&copy);
    copy.m_data = 5;
    copy.m_tag = 50;
    list.InsertNodeAt(&copy, 2);
    EXPECT_EQ(Data(list), (std::vector<uintptr_t>{0, 1, 5, 2, 3, 4}));
    EXPECT_EQ(Tags(list), (std::vector<uint32_t>{0, 10, 50, 20, 30, 40}));

    // A node already in place is not moved, and false reports that nothing changed.
    EXPECT_FALSE(list.MoveToHead(list.GetHead()));
    EXPECT_FALSE(list.MoveToTail(list.GetTail()));
    EXPECT_EQ(Data(list), (std::vector<uintptr_t>{0, 1, 5, 2, 3, 4}));
    // Moving the tail first gives 4, 0, 1, 5, 2, 3. Index 1 is then the 0, which goes to the end.
    EXPECT_TRUE(list.MoveToHead(list.GetTail()));
    EXPECT_TRUE(list.MoveToTail(list.GetAt(1)));
    EXPECT_EQ(Data(list), (std::vector<uintptr_t>{4, 1, 5, 2, 3, 0}));
    EXPECT_TRUE(LinksAgree(list));

    // Six nodes end at index 5. Unlike InsertAt, RemoveAt does not bring an index past the end
    // back into range.
    EXPECT_FALSE(list.RemoveAt(6));
    EXPECT_FALSE(list.RemoveAt(-1));
    // Takes out the 5 at index 2. The next two calls remove the 4 at the head and the 0 at the
    // tail.
    EXPECT_TRUE(list.RemoveAt(2));
    EXPECT_TRUE(list.Remove(list.GetHead()));
    EXPECT_TRUE(list.Remove(list.GetTail()));
    EXPECT_EQ(Data(list), (std::vector<uintptr_t>{1, 2, 3}));
    EXPECT_TRUE(LinksAgree(list));

    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.IsValid());
    // The list must be usable again after RemoveAll. Removing its single node then has to clear
    // both head and tail.
    list.AddTail(8, 80);
    EXPECT_TRUE(list.Remove(list.GetHead()));
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.IsValid());
}

TEST(CoreList, DerivedListsFreeAndDuplicateEachNodeOnce)
{
    CCountingList source;
    Fill(source, {1, 2, 3});
    source.GetHead()->m_userWord1 = 77;
    CCountingList target;
    Fill(target, {8, 9});
    // CopyFrom empties the target through FreeNode and calls DuplicateNodeData once per copied
    // node, which lets an owning list clone its data.
    target.CopyFrom(&source);
    EXPECT_EQ(target.m_freed, (std::vector<uintptr_t>{8, 9})) << "the old nodes go first";
    EXPECT_EQ(target.m_duplicated, (std::vector<uintptr_t>{1, 2, 3}));
    EXPECT_EQ(Data(target), (std::vector<uintptr_t>{1, 2, 3}));
    EXPECT_EQ(Tags(target), (std::vector<uint32_t>{10, 20, 30}));
    EXPECT_EQ(target.GetHead()->m_userWord1, 0u) << "user words are not copied";

    target.m_freed.clear();
    target.RemoveAt(1);
    target.Remove(target.GetHead());
    // RemoveAt(1) frees the 2, and removing the head frees the 1, which leaves the 3 for the
    // assignment below.
    EXPECT_EQ(target.m_freed, (std::vector<uintptr_t>{2, 1}));
    // The cast selects the assignment of CCoreList. That of CCountingList would also overwrite the
    // recorded vectors with those of the source.
    static_cast<CCoreList&>(target) = source;
    EXPECT_EQ(Data(target), (std::vector<uintptr_t>{1, 2, 3}));
    target.RemoveAll();
    // The 2 and 1 come from the single removals, the 3 from the assignment replacing the old node,
    // and 1, 2, 3 from RemoveAll.
    EXPECT_EQ(target.m_freed, (std::vector<uintptr_t>{2, 1, 3, 1, 2, 3}));
}

TEST(CoreList, AFailedNodeAllocationChangesNothing)
{
    CCoreList list(false);
    Fill(list, {1, 2});
    {
        CAllocationFailure failure(0);
        EXPECT_EQ(list.AddHead(3, 0), nullptr);
        EXPECT_EQ(list.AddTail(3, 0), nullptr);
        // Index 1 lies between the two nodes, so this would show links being changed before the
        // new node is certain to exist.
        EXPECT_EQ(list.InsertAt(3, 1, 0), nullptr);
    }
    EXPECT_EQ(Data(list), (std::vector<uintptr_t>{1, 2}));
    EXPECT_TRUE(LinksAgree(list));
}
