/*
 * Checks how a player database keeps names, flags, statistics, rankings and per-player game lists.
 * Each test starts with an empty database in a data folder of its own and adds players, whose ids
 * count up from 0. Results go in through UpdateAfterGame and come back through getters that read
 * one of two statistics blocks, chosen by SetStatsMode. The last two tests also compare file
 * bytes, so the stored layout is part of what they pin down.
 */
#include "game/PlayerDatabase.h"

#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class PlayerDatabaseTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_database.Open(m_data.m_database.c_str())); }

    // Seat 0 is first and seat 1 second; the other seats keep what a fresh record holds. A best
    // move is a quarter of the score, so 400 points give 100.
    GameResultsRecord TwoPlayerGame(int32_t first, int32_t second, int32_t firstScore,
                                    int32_t secondScore)
    {
        GameResultsRecord results;
        results.m_ids[0] = first;
        results.m_ids[1] = second;
        results.m_turns[0] = results.m_turns[1] = 10;
        results.m_scores[0] = firstScore;
        results.m_scores[1] = secondScore;
        results.m_bestMoves[0] = firstScore / 4;
        results.m_bestMoves[1] = secondScore / 4;
        return results;
    }

    CDataFolder m_data;
    CPlayerDatabase m_database;
};
} // namespace

TEST_F(PlayerDatabaseTest, NamesAreCutAndComparedAsTheyAreTyped)
{
    ASSERT_EQ(m_database.AddPlayer("Ann"), 0);
    ASSERT_EQ(m_database.AddPlayer("Bartholomew-Smith"), 1);
    char name[11];
    ASSERT_TRUE(m_database.GetName(1, name, sizeof name));
    EXPECT_STREQ(name, "Bartholome");
    char small[3];
    ASSERT_TRUE(m_database.GetName(1, small, sizeof small));
    EXPECT_STREQ(small, "Ba");

    // NameExists ignores case and FindByName does not: ANN exists, yet is found as -1. The typed
    // name is compared whole, so the eleven letters of Bartholomew do not match the ten kept from
    // it.
    const struct
    {
        const char* name;
        bool exists;
        int32_t found;
    } cases[] = {
        {"Ann", true, 0},           {"ANN", true, -1},       {"an", false, -1},
        {"Anne", false, -1},        {"Bartholome", true, 1}, {"BARTHOLOME", true, -1},
        {"Bartholomew", false, -1}, {"%s%n%s", false, -1},   {"", false, -1},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(m_database.NameExists(test.name), test.exists);
        EXPECT_EQ(m_database.FindByName(test.name), test.found);
    }
    // Comes after the loop, where the same text must still be unknown.
    EXPECT_EQ(m_database.AddPlayer("%s%n%s"), 2) << "a name is never a format";
    EXPECT_EQ(m_database.FindByName("%s%n%s"), 2);
}

TEST_F(PlayerDatabaseTest, MissingIdsAndAClosedDatabaseGiveTheirDefaults)
{
    ASSERT_EQ(m_database.AddPlayer("Ann"), 0);
    // The one player has id 0, so id 7 has no record. The defaults differ by getter:
    // GetFirstPlaces gives 0 where LookupFirstPlaces gives -1, and flag B reads as true.
    constexpr int32_t kMissing = 7;
    EXPECT_EQ(m_database.GetRating(kMissing), 0);
    EXPECT_EQ(m_database.GetFirstPlaces(kMissing), 0);
    EXPECT_EQ(m_database.LookupFirstPlaces(kMissing), -1);
    EXPECT_EQ(m_database.GetBestMoveScore(kMissing), -1);
    EXPECT_EQ(m_database.GetBestGameScoreAll(kMissing), -1);
    // Ann exists; it is the class that is out of range, since 0, 1 and 2 stand for games of two,
    // three and four players.
    EXPECT_EQ(m_database.GetBestGameScore(0, 3), 0) << "no such class";
    EXPECT_EQ(m_database.GetAverageGameScore(0, -1), 0);
    EXPECT_EQ(m_database.GetAveragePointsPerMove(kMissing), 0.0);
    EXPECT_EQ(m_database.IndexOf(kMissing), -1);
    EXPECT_FALSE(m_database.GetFlagA(kMissing));
    EXPECT_TRUE(m_database.GetFlagB(kMissing));
    EXPECT_FALSE(m_database.SetFlagA(kMissing, true));
    EXPECT_FALSE(m_database.AddBingos(kMissing, 1));
    EXPECT_FALSE(m_database.DeletePlayer(kMissing));
    // Filled beforehand to show that a failed GetName writes nothing.
    char name[11] = "unchanged";
    EXPECT_FALSE(m_database.GetName(kMissing, name, sizeof name));
    EXPECT_STREQ(name, "unchanged");

    m_database.Close();
    EXPECT_EQ(m_database.LookupFirstPlaces(0), 0);
    EXPECT_EQ(m_database.GetRating(0), 0);
    EXPECT_EQ(m_database.AddPlayer("Bob"), -1);
    EXPECT_FALSE(m_database.Save());
    EXPECT_FALSE(m_database.UpdateAfterGame(TwoPlayerGame(0, -2, 300, 200)));
}

TEST_F(PlayerDatabaseTest, AveragesRoundHalvesUp)
{
    const int32_t id = m_database.AddPlayer("Ann");
    // Two-player games: 3 of them for 100 points, then 2 three-player games for 101.
    GameResultsRecord results = TwoPlayerGame(id, -2, 40, 30);
    const int32_t scores[] = {40, 30, 30};
    for (int32_t score : scores)
    {
        results.m_scores[0] = score;
        ASSERT_TRUE(m_database.UpdateAfterGame(results));
    }
    results.m_ids[2] = -2;
    for (int32_t score : {50, 51})
    {
        results.m_scores[0] = score;
        ASSERT_TRUE(m_database.UpdateAfterGame(results));
    }
    // 100 / 3 is 33.33 and gives 33; 101 / 2 is 50.5 and gives 51.
    EXPECT_EQ(m_database.GetAverageGameScore(id, 0), 33);
    EXPECT_EQ(m_database.GetAverageGameScore(id, 1), 51);
    EXPECT_EQ(m_database.GetAverageGameScore(id, 2), 0) << "no four-player game";
    EXPECT_EQ(m_database.GetGamesPlayed(id), 5);
    EXPECT_EQ(m_database.GetOpponentsFaced(id), 3 + 2 * 2);
}

TEST_F(PlayerDatabaseTest, RankingsSortTheActivePlayersBestFirst)
{
    int32_t ids[4] = {-9, -9, -9, -9};
    int32_t count = -1;
    m_database.SortPlayerIds(0, ids, &count, 4);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ids[0], -9);

    const int32_t ann = m_database.AddPlayer("Ann");
    const int32_t bob = m_database.AddPlayer("Bob");
    const int32_t cy = m_database.AddPlayer("Cy");
    // Bob beats Ann 400 to 300, Ann beats Cy 360 to 200 and Bob beats Cy 250 to 240. Criteria 1 to
    // 3 therefore agree on Bob, Ann, Cy, which differs from the record order.
    ASSERT_TRUE(m_database.UpdateAfterGame(TwoPlayerGame(bob, ann, 400, 300)));
    ASSERT_TRUE(m_database.UpdateAfterGame(TwoPlayerGame(cy, ann, 200, 360)));
    ASSERT_TRUE(m_database.UpdateAfterGame(TwoPlayerGame(bob, cy, 250, 240)));
    const struct
    {
        int32_t criterion;
        std::vector<int32_t> order;
    } cases[] = {
        {1, {bob, ann, cy}}, // first places 2, 1, 0
        {2, {bob, ann, cy}}, // best game 400, 360, 240
        {3, {bob, ann, cy}}, // best move 100, 90, 60
        {7, {ann, bob, cy}}, // record order
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.criterion);
        m_database.SortPlayerIds(test.criterion, ids, &count, 4);
        ASSERT_EQ(count, 3);
        EXPECT_EQ(std::vector<int32_t>(ids, ids + count), test.order);
    }
    m_database.SortPlayerIds(0, ids, &count, 4);
    ASSERT_EQ(count, 3);
    for (int32_t index = 0; index + 1 < count; ++index)
        EXPECT_GE(m_database.GetRating(ids[index]), m_database.GetRating(ids[index + 1]));
    m_database.SortPlayerIds(1, ids, &count, 2);
    EXPECT_EQ(count, 2) << "never past the room given";
    // From here the rankings read the other statistics block. All first places there are 0, and
    // equal players keep record order.
    m_database.SetStatsMode(true);
    m_database.SortPlayerIds(1, ids, &count, 4);
    EXPECT_EQ(std::vector<int32_t>(ids, ids + count), (std::vector<int32_t>{ann, bob, cy}))
        << "the tournament block is all zero";
}

TEST_F(PlayerDatabaseTest, WhatIsSavedOpensEqual)
{
    const int32_t ann = m_database.AddPlayer("Ann");
    const int32_t bob = m_database.AddPlayer("Bob");
    ASSERT_TRUE(m_database.SetFlagB(ann, false));
    // The bingos and the 410 to 380 game go to the tournament block, the 300 to 300 tie to the
    // normal one, so both blocks hold something to save.
    m_database.SetStatsMode(true);
    ASSERT_TRUE(m_database.AddBingos(bob, 2));
    ASSERT_TRUE(m_database.UpdateAfterGame(TwoPlayerGame(bob, ann, 410, 380)));
    m_database.SetStatsMode(false);
    ASSERT_TRUE(m_database.UpdateAfterGame(TwoPlayerGame(ann, bob, 300, 300)));
    ASSERT_TRUE(m_database.Save());
    const std::vector<uint8_t> saved = ReadBytes(m_data.m_database);
    m_database.Close();
    EXPECT_EQ(m_database.GetActiveCount(), 0);

    ASSERT_TRUE(m_database.Open(m_data.m_database.c_str()));
    EXPECT_FALSE(m_database.GetStatsMode()) << "Close resets the mode";
    EXPECT_FALSE(m_database.GetFlagB(ann));
    EXPECT_EQ(m_database.GetTies(ann), 1);
    m_database.SetStatsMode(true);
    EXPECT_EQ(m_database.GetFirstPlaces(bob), 1);
    EXPECT_EQ(m_database.GetOpponentsBeaten(bob), 1);
    // Saving what was just read must give the same bytes, which also covers fields that no getter
    // above has checked.
    ASSERT_TRUE(m_database.Save());
    EXPECT_EQ(ReadBytes(m_data.m_database), saved);
}

TEST_F(PlayerDatabaseTest, GameListsHoldIndexAndSeat)
{
    const int32_t ann = m_database.AddPlayer("Ann");
    const int32_t bob = m_database.AddPlayer("Bob");
    // An entry is four bytes, low byte first, with the seat in the top two bits and the index in
    // the other thirty. Index 5 with seat 1 is 0x40000005, stored as 05 00 00 40; the largest
    // index with seat 3 fills all 32 bits.
    ASSERT_TRUE(m_database.AppendGameRef(ann, 5, 1));
    ASSERT_TRUE(m_database.AppendGameRef(ann, (1 << 30) - 1, 3));
    ASSERT_TRUE(m_database.AppendGameRef(bob, 5, 0));
    EXPECT_FALSE(m_database.AppendGameRef(ann, 1 << 30, 0)) << "no room beside the seat";
    EXPECT_FALSE(m_database.AppendGameRef(ann, -1, 0));
    EXPECT_FALSE(m_database.AppendGameRef(ann, 6, 4));
    EXPECT_FALSE(m_database.AppendGameRef(9, 6, 0)) << "no list for a missing player";
    EXPECT_EQ(ReadBytes(m_data.File("Key0.dat")),
              (std::vector<uint8_t>{5, 0, 0, 0x40, 0xFF, 0xFF, 0xFF, 0xFF}));

    int32_t index = -1, seat = -1;
    // True starts at the head of the list, false goes on after the last entry read.
    ASSERT_TRUE(m_database.ReadNextGameRef(ann, &index, &seat, true));
    EXPECT_EQ(index, 5);
    EXPECT_EQ(seat, 1);
    ASSERT_TRUE(m_database.ReadNextGameRef(ann, &index, &seat, false));
    EXPECT_EQ(index, (1 << 30) - 1);
    EXPECT_EQ(seat, 3);
    EXPECT_FALSE(m_database.ReadNextGameRef(ann, &index, &seat, false));
    // Bob's list has one entry, but after the reads of Ann's two the cursor already stands past
    // it.
    EXPECT_FALSE(m_database.ReadNextGameRef(bob, &index, &seat, false)) << "one shared cursor";

    // One whole entry and two stray bytes. The append must leave the file as it is, while reading
    // still gives the whole entry and then stops.
    WriteBytes(m_data.File("Key1.dat"), {5, 0, 0, 0, 9, 9});
    EXPECT_FALSE(m_database.AppendGameRef(bob, 6, 0)) << "a cut list is not appended to";
    EXPECT_EQ(ReadBytes(m_data.File("Key1.dat")), (std::vector<uint8_t>{5, 0, 0, 0, 9, 9}));
    ASSERT_TRUE(m_database.ReadNextGameRef(bob, &index, &seat, true));
    EXPECT_FALSE(m_database.ReadNextGameRef(bob, &index, &seat, false));
}
