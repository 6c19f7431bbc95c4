/*
 * Checks how finished games change ratings and statistics. One test plays a first game on an empty
 * database, the next starts from a database file built by hand with 25 to 100 earlier games, and
 * the last offers a record with a single player. Each game goes through UpdateAfterGame, and the
 * outcome is then read from the file. No test calls Save, so UpdateAfterGame itself has to write
 * the file.
 */
#include "game/PlayerDatabase.h"
#include "game/PlayerDatabaseFile.h"

#include "tests/game/GameTestSupport.h"

#include <bit>
#include <gtest/gtest.h>

namespace
{
// Reads the file because GetRating gives a whole number, too coarse for steps such as 0.224. A bad
// file is reported as a failure but does not end the test.
std::vector<PlayerRecord> StoredRecords(const std::string& path)
{
    SPlayerDatabaseContents contents;
    std::string fault;
    EXPECT_EQ(ReadPlayerDatabase(ReadBytes(path), &contents, &fault), PLAYER_FILE_SOUND) << fault;
    return contents.m_records;
}
} // namespace

// The first 25 two-player games rate the points a turn over all of a player's games.
TEST(PlayerRating, ProvisionalRatingsFollowThePointsPerTurn)
{
    const struct
    {
        int32_t turns, score;
        float rating;
    } cases[] = {
        {10, 200, 1460.55f}, // 20 a turn
        {2, 69, 2100.0f},    // 34.5
        {10, 400, 2144.55f}, // 40: past the top of the curve, below the 2200 edge
        {10, 40, 0.0f},      // 4: below 0 becomes 0
        {0, 0, 0.0f},        // no move at all
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.score);
        // A new folder for each row makes this the player's first game, so the points per turn
        // come from it alone.
        CDataFolder data;
        CPlayerDatabase database;
        ASSERT_TRUE(database.Open(data.m_database.c_str()));
        const int32_t ann = database.AddPlayer("Ann");
        GameResultsRecord results;
        results.m_ids[0] = ann;
        results.m_ids[1] = PLAYER_ID_GUEST;
        results.m_turns[0] = test.turns;
        results.m_scores[0] = test.score;
        ASSERT_TRUE(database.UpdateAfterGame(results));
        EXPECT_NEAR(StoredRecords(data.m_database)[0].m_statistics[0].m_rating, test.rating, 0.01);
        // The getter drops the fraction: 2144.55 becomes 2144.
        EXPECT_EQ(database.GetRating(ann), static_cast<int32_t>(test.rating));
    }
}

// Past the provisional games a two-player game moves each rating by K x (result - expected),
// the first seat carrying a 40-point edge; games of three or four players rate nothing.
TEST(PlayerRating, EstablishedRatingsStepByTheExpectedResult)
{
    // With equal ratings seat 0 is expected to score 0.556. At K = 4 a win gives 4 x (1 - 0.556) =
    // 1.776, a tie 4 x (0.5 - 0.556) = -0.224 and a loss -2.224; at K = 8 the win gives 3.552.
    const struct
    {
        const char* name;
        int32_t gamesBefore;
        int32_t seat1; // 1 the second player, -2 a computer
        int32_t scores[4];
        int32_t players;
        double change0, change1;
    } cases[] = {
        {"seat 0 wins the 26th game", 25, 1, {380, 350}, 2, +1.776, -1.776},
        {"a tie favours seat 1", 25, 1, {350, 350}, 2, -0.224, +0.224},
        {"seat 1 wins", 25, 1, {300, 350}, 2, -2.224, +2.224},
        {"K is 8 from the 101st game", 100, 1, {380, 350}, 2, +3.552, -3.552},
        {"K is still 4 at the 100th", 99, 1, {380, 350}, 2, +1.776, -1.776},
        {"a computer opponent", 25, -2, {380, 350}, 2, +1.776, 0.0},
        {"three players", 25, 1, {380, 350, 300}, 3, 0.0, 0.0},
        {"four players", 25, 1, {380, 350, 300, 200}, 4, 0.0, 0.0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        CDataFolder data;
        CDatabaseBytes bytes;
        bytes.Header(105, 2, 2);
        // Writes both players at 1500 with the earlier games already counted; playing those games
        // would have moved the ratings. bit_cast stores the float's bits, where a plain cast would
        // store the integer 1500.
        for (int32_t id : {0, 1})
            bytes.Record(id, id ? "Bob" : "Ann", true)
                .Word(false, 2, std::bit_cast<uint32_t>(1500.0f))
                .Word(false, 5, static_cast<uint32_t>(test.gamesBefore));
        WriteBytes(data.m_database, bytes.Bytes());
        CPlayerDatabase database;
        ASSERT_TRUE(database.Open(data.m_database.c_str()));

        GameResultsRecord results;
        for (int32_t seat = 0; seat < test.players; ++seat)
        {
            results.m_ids[seat] = seat == 0 ? 0 : seat == 1 ? test.seat1 : PLAYER_ID_GUEST;
            results.m_turns[seat] = 12;
            results.m_scores[seat] = test.scores[seat];
            results.m_ratings[seat] = 1500;
        }
        ASSERT_TRUE(database.UpdateAfterGame(results));
        const std::vector<PlayerRecord> records = StoredRecords(data.m_database);
        EXPECT_NEAR(records[0].m_statistics[0].m_rating - 1500.0, test.change0, 0.002);
        EXPECT_NEAR(records[1].m_statistics[0].m_rating - 1500.0, test.change1, 0.002);
        const int32_t gameClass = test.players - 2;
        // The file held earlier games for two players only, so a larger game is the first of its
        // class.
        EXPECT_EQ(records[0].m_statistics[0].m_gamesPlayed[gameClass],
                  gameClass == 0 ? test.gamesBefore + 1 : 1);
        int32_t beaten = 0;
        for (int32_t seat = 1; seat < test.players; ++seat)
            beaten += test.scores[seat] < test.scores[0] ? 1 : 0;
        EXPECT_EQ(records[0].m_statistics[0].m_opponentsBeaten[gameClass], beaten)
            << "a computer counts as an opponent";
        // Seat 1 has the best score among the opponents in all rows, so it alone decides; a tie
        // gives no first place.
        EXPECT_EQ(records[0].m_statistics[0].m_firstPlaces,
                  test.scores[0] > test.scores[1] ? 1 : 0);
        EXPECT_EQ(records[0].m_statistics[0].m_bestGameScores[gameClass], test.scores[0]);
        EXPECT_EQ(records[1].m_statistics[0].m_totalScores[gameClass],
                  test.seat1 == 1 ? test.scores[1] : 0)
            << "a computer gets no statistics";
        EXPECT_EQ(records[0].m_statistics[1], PlayerStatistics()) << "the tournament block";
    }
}

TEST(PlayerRating, AGameOfOnePlayerChangesNothing)
{
    CDataFolder data;
    CPlayerDatabase database;
    ASSERT_TRUE(database.Open(data.m_database.c_str()));
    const int32_t ann = database.AddPlayer("Ann");
    const std::vector<uint8_t> before = ReadBytes(data.m_database);
    GameResultsRecord results;
    // The lone player sits in seat 2, with seats 0 and 1 left as a fresh record has them.
    results.m_ids[2] = ann;
    results.m_turns[2] = 10;
    results.m_scores[2] = 300;
    EXPECT_FALSE(database.UpdateAfterGame(results));
    EXPECT_EQ(database.GetGamesPlayed(ann), 0);
    EXPECT_EQ(ReadBytes(data.m_database), before);
}
