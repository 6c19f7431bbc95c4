#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/MoveEntry.h"
#include "wordgame/SquareMoveMap.h"
#include "wordgame/SubRacks.h"
#include "wordgame/TileCounts.h"
#include "wordgame/WinProbabilityTables.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
CMoveEntry Placement(const char* word, int32_t line, int32_t start, bool across, int32_t index)
{
    CMoveEntry entry;
    entry.Set(word, line, start, across, -1, -1, false, 0);
    entry.m_index = index;
    return entry;
}

// "cat" across the centre, columns 6 to 8 of row 7.
class CSquareMoveMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_game.Init(m_rules.get(), 2);
        m_game.SetInitialRack(0, "catxyzq");
        m_game.SetInitialRack(1, "eeeeeee");
        CMove opening("");
        opening.Set("cat", 7, 6, true, -1, -1, false, 3);
        ASSERT_EQ(m_game.PlayMove(&opening), MOVE_APPLIED);
        m_map.SetGame(&m_game);
    }

    // Whether one tile laid on (row, column) conflicts with the candidate.
    bool TileConflicts(const CMoveEntry& candidate, int32_t row, int32_t column)
    {
        m_map.ResetCache();
        return m_map.Conflicts(candidate, "x", row, column, true);
    }

    CGameRulesPtr m_rules{CreateStandardRulesB()};
    CGameState m_game;
    CSquareMoveMap m_map;
};
} // namespace

TEST_F(CSquareMoveMapTest, MarksTheSquaresAMoveUsesOrTouches)
{
    // "cats": one new tile at (7, 9).
    CMoveEntry cats = Placement("cats", 7, 6, true, 0);
    m_map.Build(&cats);
    struct Case
    {
        int32_t row;
        int32_t column;
        bool conflicts;
    };
    const Case cases[] = {
        {7, 5, true},   // the square before the word
        {7, 9, true},   // the new tile
        {6, 9, true},   // beside the new tile, across the line
        {8, 9, true},   //
        {7, 10, true},  // the square after the word
        {6, 8, false},  // beside an old tile only
        {5, 9, false},  // beyond the empty square beside the new tile
        {7, 11, false}, //
        {3, 3, false},  //
    };
    for (const Case& test : cases)
        EXPECT_EQ(TileConflicts(cats, test.row, test.column), test.conflicts)
            << test.row << "," << test.column;
    // A move over old tiles only lays no new tile and touches nothing.
    m_map.ResetCache();
    EXPECT_FALSE(m_map.Conflicts(cats, "cat", 7, 6, true));
}

TEST_F(CSquareMoveMapTest, ACrossWordIsFollowedThroughItsTilesToTheFirstEmptySquare)
{
    // "ta" across row 6 lays a tile on (6, 7), above the "a" of "cat": its cross word runs down
    // through (7, 7) to the empty square (8, 7).
    CMoveEntry above = Placement("ta", 6, 7, true, 3);
    m_map.Build(&above);
    EXPECT_TRUE(TileConflicts(above, 8, 7));
    EXPECT_TRUE(TileConflicts(above, 5, 7));
    EXPECT_FALSE(TileConflicts(above, 9, 7));
    // A down play extending that cross word lays its tile on (8, 7).
    m_map.ResetCache();
    EXPECT_TRUE(m_map.Conflicts(above, "ao", 7, 7, false));
    m_map.ResetCache();
    EXPECT_FALSE(m_map.Conflicts(above, "ex", 2, 2, false));
}

TEST_F(CSquareMoveMapTest, WordsAtTheEdgesMarkNothingOffTheBoard)
{
    const int32_t last = m_rules->m_boardSize - 1;
    CMoveEntry first = Placement("ab", 3, 0, true, 0);
    CMoveEntry end = Placement("ab", 4, last - 1, true, 1);
    CMoveEntry bottom = Placement("ab", 0, last - 1, false, 2);
    first.m_next = &end;
    end.m_next = &bottom;
    m_map.Build(&first);
    // Nothing wraps into the neighbouring line.
    EXPECT_FALSE(TileConflicts(first, 2, last));
    EXPECT_TRUE(TileConflicts(first, 3, 2));
    EXPECT_FALSE(TileConflicts(end, 5, 0));
    EXPECT_TRUE(TileConflicts(end, 4, last - 2));
    EXPECT_TRUE(TileConflicts(bottom, last, 1));
    EXPECT_TRUE(TileConflicts(bottom, last - 2, 0));
}

TEST_F(CSquareMoveMapTest, HoldsNineGroupsOfThirtyTwoMoves)
{
    // Single-tile moves numbered 0 to 287 on the squares of rows 0 to 11 in turn, plus one
    // past the map.
    auto square = [](int32_t index) { return std::pair(index % 180 / 15, index % 15); };
    std::vector<CMoveEntry> moves;
    moves.reserve(CSquareMoveMap::kMostMoves + 1);
    for (int32_t index = 0; index <= CSquareMoveMap::kMostMoves; ++index)
        moves.push_back(Placement("x", square(index).first, square(index).second, true, index));
    for (size_t index = 0; index + 1 < moves.size(); ++index)
        moves[index].m_next = &moves[index + 1];
    m_map.Build(&moves[0]);
    for (int32_t index : {0, 31, 32, 200, 287})
    {
        const auto [row, column] = square(index);
        const CMoveEntry& move = moves[static_cast<size_t>(index)];
        EXPECT_TRUE(TileConflicts(move, row, column)) << index;
        // Two rows down is other moves' square only.
        EXPECT_FALSE(TileConflicts(move, row + 2, column)) << index;
    }
    const CMoveEntry& beyond = moves.back();
    EXPECT_FALSE(TileConflicts(beyond, beyond.m_line, beyond.m_start));
}

TEST(SubRacks, TheBinomialTableIsPascalsTriangle)
{
    for (int32_t n = 0; n < kBinomialRows; ++n)
    {
        for (int32_t k = 0; k < kBinomialColumns; ++k)
        {
            const int32_t expected = k == 0   ? 1
                                     : n == 0 ? 0
                                              : kBinomial[n - 1][k - 1] + kBinomial[n - 1][k];
            EXPECT_EQ(kBinomial[n][k], expected) << n << " " << k;
            EXPECT_EQ(Binomial(n, k), expected);
        }
    }
    EXPECT_EQ(Binomial(20, 7), 77520);
    EXPECT_EQ(Binomial(5, 6), 0);
    EXPECT_EQ(Binomial(5, -1), 0);
}

namespace
{
using RackWays = std::map<std::string, int32_t>;

bool CollectRack(const char* rack, int32_t multiplicity, void* context)
{
    auto* racks = static_cast<RackWays*>(context);
    EXPECT_EQ(racks->count(rack), 0u) << rack;
    (*racks)[rack] += multiplicity;
    return false;
}

RackWays Enumerate(const char* pool, const char* order)
{
    TileCounts counts{};
    CountLetters(counts, pool);
    RackWays racks;
    EnumerateSubRacks(counts, order, CollectRack, &racks);
    return racks;
}

// Every choice of seven of the pool's tiles, grouped by the letters chosen in the given order.
RackWays BruteForce(const std::string& pool, const char* order)
{
    RackWays racks;
    const uint32_t slots = static_cast<uint32_t>(pool.size());
    for (uint32_t subset = 0; subset < (1u << slots); ++subset)
    {
        if (__builtin_popcount(subset) != 7)
            continue;
        std::string rack;
        for (const char* letter = order; *letter; ++letter)
        {
            for (uint32_t slot = 0; slot < slots; ++slot)
            {
                if ((subset & (1u << slot)) && pool[slot] == *letter)
                    rack += *letter;
            }
        }
        ++racks[rack];
    }
    return racks;
}
} // namespace

TEST(SubRacks, EightTilesWithOnePairGiveSevenRacksInEightWays)
{
    const RackWays racks = Enumerate("abcdefgg", "abcdefg");
    ASSERT_EQ(racks.size(), 7u);
    EXPECT_EQ(racks.at("abcdefg"), 2);
    for (const char* rack : {"bcdefgg", "acdefgg", "abdefgg", "abcefgg", "abcdfgg", "abcdegg"})
        EXPECT_EQ(racks.at(rack), 1) << rack;
}

TEST(SubRacks, EveryRackOfThePoolComesOnceWithItsNumberOfWays)
{
    const char* order = "?stronleaiudgmpbchfywvkxjzq";
    for (const char* pool :
         {"aeinrst", "??eeeeiiqu", "aaabbbcccdddeee", "eeeeeeeeeeeerrrr", "?abcdeffgghhiijj"})
        EXPECT_EQ(Enumerate(pool, order), BruteForce(pool, order)) << pool;
    // Letters missing from the order are never dealt.
    EXPECT_EQ(Enumerate("aeinrstxx", "aeinrst"), RackWays({{"aeinrst", 1}}));
}

TEST(SubRacks, FewerThanSevenTilesGiveNoRackAndTrueStopsTheWalk)
{
    EXPECT_TRUE(Enumerate("abcdef", "abcdef").empty());
    EXPECT_TRUE(Enumerate("", "abc").empty());
    TileCounts counts{};
    CountLetters(counts, "aabbccddee");
    int32_t calls = 0;
    EnumerateSubRacks(
        counts, "abcde",
        [](const char*, int32_t, void* context)
        {
            ++*static_cast<int32_t*>(context);
            return true;
        },
        &calls);
    EXPECT_EQ(calls, 1);
}

TEST(WinProbability, TablesByCodeAndSpread)
{
    struct Case
    {
        int32_t code;
        int32_t spread;
        float expected;
    };
    const Case cases[] = {
        {3, 0, 0.501066f},      {3, 1, 1.0f},       {3, -4, 0.0f},     {3, -3, 0.0010661f},
        {0, -23, 0.00191571f},  {0, 29, 0.998084f}, {0, 30, 1.0f},     {0, -24, 0.0f},
        {1, -30, 0.000266383f}, {1, 26, 0.999734f}, {2, 39, 0.99892f}, {4, 0, 0.50747f},
        {4, 12, 0.999533f},     {5, -21, 0.00125f}, {5, 20, 0.99875f}, {-1, 3, 1.0f},
        {6, 0, 0.5f},           {6, -1, 0.0f},
    };
    for (const Case& test : cases)
        EXPECT_FLOAT_EQ(GetWinProbability(test.code, test.spread), test.expected)
            << test.code << " " << test.spread;
    // Within each table the chance never falls as the spread grows.
    for (int32_t code = 0; code < kWinSituations; ++code)
    {
        for (int32_t spread = -40; spread < 40; ++spread)
            EXPECT_LE(GetWinProbability(code, spread), GetWinProbability(code, spread + 1));
    }
    EXPECT_FLOAT_EQ(GetWinProbabilityOffset(0, 10.0f), 11.55172f);
    EXPECT_FLOAT_EQ(GetWinProbabilityOffset(3, 0.0f), -0.00639659f);
    EXPECT_FLOAT_EQ(GetWinProbabilityOffset(5, 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(GetWinProbabilityOffset(7, 2.0f), 2.0f);
}
