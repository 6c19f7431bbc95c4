/*
 * Checks CRectList, which keeps a set of rectangles free of overlaps by merging a new one with
 * those it meets. The parameterised cases feed rectangles through AddRect and compare the
 * surviving list, order included. The remaining tests cover containment and the passing of node
 * ownership out of and into a list.
 */
#include "core/RectList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<CCoreRect> Rects(const CRectList& list)
{
    std::vector<CCoreRect> rects;
    for (const CRectNode* node = list.GetHead(); node; node = node->next)
        rects.push_back(node->rect);
    return rects;
}

bool operator==(const CCoreRect& a, const CCoreRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The name becomes the suffix of the test's name, so it must be unique and made of characters
// valid in an identifier. The kept rectangles are given in list order.
struct SMergeCase
{
    const char* name;
    std::vector<CCoreRect> added;
    std::vector<CCoreRect> kept;
};

class RectListMerge : public ::testing::TestWithParam<SMergeCase>
{
};

TEST_P(RectListMerge, KeepsNoTwoRectanglesOverlapping)
{
    CRectList list;
    for (const CCoreRect& rect : GetParam().added)
        list.AddRect(&rect);
    const std::vector<CCoreRect> kept = Rects(list);
    ASSERT_EQ(kept.size(), GetParam().kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(kept[i] == GetParam().kept[i]) << i;
}

// Edges that merely touch, such as right 10 and left 10, are no overlap. In the rescan case
// 5,5,25,15 first merges with 20,0,30,25 into 5,0,30,25; only then does it overlap 0,20,10,30, and
// the union becomes 0,0,30,30. Rectangles of zero width (5 to 5) or reversed edges (9 to 8) count
// as empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectListMerge,
    ::testing::Values(
        SMergeCase{"Overlap", {{0, 0, 10, 10}, {5, 5, 20, 20}}, {{0, 0, 20, 20}}},
        SMergeCase{"TouchingStayApart",
                   {{0, 0, 10, 10}, {10, 0, 20, 10}},
                   {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        SMergeCase{
            "ChainCollapses", {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 0, 25, 10}}, {{0, 0, 30, 10}}},
        // Grown by the second rectangle, the new one reaches the first, passed in the scan.
        SMergeCase{"GrownRectangleRescans",
                   {{0, 20, 10, 30}, {20, 0, 30, 25}, {5, 5, 25, 15}},
                   {{0, 0, 30, 30}}},
        SMergeCase{"InsideIsAbsorbed", {{0, 0, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}},
        SMergeCase{"EmptyIsNotKept", {{5, 5, 5, 20}, {0, 0, 3, 3}, {9, 9, 8, 20}}, {{0, 0, 3, 3}}}),
    [](const auto& info) { return info.param.name; });

TEST(RectList, ContainsAndRemoveContainedAllowCoincidingEdges)
{
    CRectList list;
    const CCoreRect big{0, 0, 100, 100};
    const CCoreRect small{200, 0, 210, 10};
    list.AddRect(&big);
    list.AddRect(&small);
    const CCoreRect same{0, 0, 100, 100};
    const CCoreRect over{0, 0, 101, 100};
    // A rectangle equal to the stored one counts as contained; one pixel more on the right does
    // not.
    EXPECT_TRUE(list.Contains(&same));
    EXPECT_FALSE(list.Contains(&over));

    const CCoreRect around{200, 0, 210, 10};
    // The same rule applies to removal: the small rectangle equals this one and goes, while the
    // big one lies outside it and stays.
    list.RemoveContained(&around);
    const std::vector<CCoreRect> kept = Rects(list);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0] == big);
}

TEST(RectList, TakeHeadHandsOverNodesInOrder)
{
    CRectList list;
    const CCoreRect a{0, 0, 1, 1};
    const CCoreRect b{5, 5, 6, 6};
    list.AddRect(&a);
    list.AddRect(&b);
    // The node leaves the list and belongs to the caller, who must pass it to another list, as
    // with the first, or delete it, as with the second.
    CRectNode* first = list.TakeHead();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->rect == a);
    CRectList other;
    other.AddNode(first);
    EXPECT_EQ(Rects(other).size(), 1u);
    CRectNode* second = list.TakeHead();
    ASSERT_NE(second, nullptr);
    delete second;
    // An empty list gives null.
    EXPECT_EQ(list.TakeHead(), nullptr);
    EXPECT_TRUE(list.IsEmpty());
}
} // namespace
