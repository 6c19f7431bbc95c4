/*
 * Checks a player database against the exact bytes of its file. Expected files are built by
 * chaining a header, records and single words in CDatabaseBytes, then compared with what the
 * database wrote, or written first for it to open. Each test opens its database on a path from its
 * own CDataFolder before calling anything else on it. Between them the tests cover creation,
 * adding and deleting, statistics kept in two blocks, and writes that fail before the rename.
 */
#include "game/PlayerDatabase.h"

#include "plat/PlatFile.h"

#include "tests/game/GameTestSupport.h"

#include <bit>
#include <filesystem>
#include <gtest/gtest.h>

TEST(PlayerDatabaseFile, AFirstRunMakesTheEmptyHeader)
{
    CDataFolder data;
    CPlayerDatabase database;
    ASSERT_TRUE(database.Open(data.m_database.c_str()));
    EXPECT_EQ(ReadBytes(data.m_database), CDatabaseBytes().Header(105, 0, 0).Bytes());
    // With no players the walk over ids ends at once, so the first id is already -1.
    EXPECT_EQ(database.GetFirstId(), -1);
    EXPECT_EQ(database.GetActiveCount(), 0);
    EXPECT_EQ(database.GetOpenReport(), "");
}

TEST(PlayerDatabaseFile, AnnBobAndCyGiveTheGoldenBytes)
{
    CDataFolder data;
    CPlayerDatabase database;
    ASSERT_TRUE(database.Open(data.m_database.c_str()));
    EXPECT_EQ(database.AddPlayer("Ann"), 0);
    EXPECT_EQ(database.AddPlayer("Bob"), 1);
    EXPECT_EQ(
        ReadBytes(data.m_database),
        CDatabaseBytes().Header(105, 2, 2).Record(0, "Ann", true).Record(1, "Bob", true).Bytes());
    // Deleting moves Ann's record behind Bob's and clears its active mark. The header goes from 2,
    // 2 to 2, 1: its second number still covers the deleted record, its third counts active
    // players.
    ASSERT_TRUE(database.DeletePlayer(0));
    EXPECT_EQ(
        ReadBytes(data.m_database),
        CDatabaseBytes().Header(105, 2, 1).Record(1, "Bob", true).Record(0, "Ann", false).Bytes())
        << "a deletion leaving one player is written at once";
    // Ids are not reused: Cy gets 2 although 0 was deleted, and the new record goes in before the
    // deleted one.
    EXPECT_EQ(database.AddPlayer("Cy"), 2);

    const std::vector<uint8_t> golden = CDatabaseBytes()
                                            .Header(105, 3, 2)
                                            .Record(1, "Bob", true)
                                            .Record(2, "Cy", true)
                                            .Record(0, "Ann", false)
                                            .Bytes();
    EXPECT_EQ(ReadBytes(data.m_database), golden);
    EXPECT_EQ(ReadBytes(FixturePath("game/ann-bob-cy.dat")), golden) << "the committed fixture";
    EXPECT_EQ(database.FindByName("Cy"), 2);
    EXPECT_EQ(database.GetActiveCount(), 2);
    EXPECT_EQ(database.GetFirstId(), 1);
    // GetNextId continues the walk that GetFirstId began, in record order: 1, 2, then -1 however
    // often it is called again.
    EXPECT_EQ(database.GetNextId(), 2);
    EXPECT_EQ(database.GetNextId(), -1);
    EXPECT_EQ(database.GetNextId(), -1);
    EXPECT_EQ(database.IndexOf(0), 2) << "the deleted record keeps its slot";
    char name[11];
    // A lookup by id still reaches a deleted player, while a lookup by name skips it.
    EXPECT_TRUE(database.GetName(0, name, sizeof name));
    EXPECT_STREQ(name, "Ann");
    EXPECT_EQ(database.FindByName("Ann"), -1) << "deleted";
    for (int32_t id : {0, 1, 2})
        EXPECT_TRUE(std::filesystem::exists(data.File("Key" + std::to_string(id) + ".dat")));
}

TEST(PlayerDatabaseFile, StatisticsAndReservedBytesReadFromTheirOffsetsAndWriteBackUnchanged)
{
    CDataFolder data;
    std::vector<uint8_t> bytes = CDatabaseBytes()
                                     .Header(105, 1, 1)
                                     .Record(0, "Dee", true, 1, 0)
                                     .Word(true, 0, 40)
                                     .Word(true, 2, std::bit_cast<uint32_t>(1500.75f))
                                     .Word(true, 8, 800)
                                     .Word(true, 17, 420)
                                     .Word(false, 3, 77)
                                     .Word(false, 4, 5)
                                     .Word(false, 7, 2)
                                     .Word(false, 19, 333)
                                     .Bytes();
    // Set by hand, so the comparison after Save fails if this byte is dropped or zeroed.
    bytes[12 + 22 + 64] = 0xAB;
    WriteBytes(data.m_database, bytes);
    CPlayerDatabase database;
    ASSERT_TRUE(database.Open(data.m_database.c_str()));
    EXPECT_TRUE(database.GetFlagA(0));
    EXPECT_FALSE(database.GetFlagB(0));
    EXPECT_EQ(database.GetFirstPlaces(0), 5) << "mode 0 reads the block at 232";
    EXPECT_EQ(database.GetBestMoveScore(0), 77);
    EXPECT_EQ(database.GetBestGameScoreAll(0), 333);
    EXPECT_EQ(database.GetOpponentsFaced(0), 6);
    // From here the getters read the words written with true: 1500.75 is cut to 1500, 800 / 40
    // gives 20.0, and first places are 0 because word 4 was set only in the other block.
    database.SetStatsMode(true);
    EXPECT_EQ(database.GetRating(0), 1500);
    EXPECT_DOUBLE_EQ(database.GetAveragePointsPerMove(0), 20.0);
    EXPECT_EQ(database.GetBestGameScore(0, 0), 420);
    EXPECT_EQ(database.GetFirstPlaces(0), 0);
    ASSERT_TRUE(database.Save());
    EXPECT_EQ(ReadBytes(data.m_database), bytes);
}

TEST(PlayerDatabaseFile, AWriteStoppedBeforeItsRenameLeavesTheOldFileWhole)
{
    CDataFolder data;
    CPlayerDatabase database;
    ASSERT_TRUE(database.Open(data.m_database.c_str()));
    ASSERT_EQ(database.AddPlayer("Ann"), 0);
    const std::vector<uint8_t> before = ReadBytes(data.m_database);

    // The switch stays on until it is turned off, so both calls below fail. The failed add is
    // undone in memory too, but the flag stays set there although SetFlagA returns false.
    PlatStopAtomicWritesBeforeRename(true);
    EXPECT_EQ(database.AddPlayer("Bob"), -1) << "a failed write is no new player";
    EXPECT_FALSE(database.SetFlagA(0, true));
    PlatStopAtomicWritesBeforeRename(false);
    EXPECT_EQ(ReadBytes(data.m_database), before);
    EXPECT_EQ(database.GetActiveCount(), 1);
    EXPECT_EQ(database.AddPlayer("Bob"), 1) << "the id was not taken";

    // A second database sees only what reached the file, not the first one's memory.
    CPlayerDatabase reopened;
    ASSERT_TRUE(reopened.Open(data.m_database.c_str()));
    EXPECT_EQ(reopened.GetActiveCount(), 2);
    EXPECT_TRUE(reopened.GetFlagA(0)) << "the flag reached the file with the next write";
}
