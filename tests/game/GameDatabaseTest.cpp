/*
 * Checks that recorded games are appended to a data file and an index file, read back by number,
 * and reached from a player's own list. A record is exactly the text that CGameState saves, and
 * the index holds the start of each record, so the tests can compare whole files byte for byte.
 * The fixture loads two different games to record and gives every test its own data paths.
 * Databases must be opened before use, and a game must be given its rules before it is loaded.
 */
#include "game/GameDatabase.h"
#include "game/PlayerDatabase.h"

#include "plat/PlatFile.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include "tests/game/GameTestSupport.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace
{
class GameDatabaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"wordgame/game-endgame.txt", "wordgame/game-every-record.txt"})
        {
            // The reference is good only within this round, as the next emplace_back may move the
            // games.
            CGameState& game = m_games.emplace_back();
            game.Init(m_rules.get(), 1);
            // Opened as binary so the platform does not translate line ends.
            std::ifstream in(FixturePath(name), std::ios::binary);
            ASSERT_TRUE(game.Load(in)) << name;
        }
    }

    // Games are compared through their saved text, which is also what a record contains.
    static std::string Text(const CGameState& game)
    {
        std::ostringstream text;
        game.Save(text);
        return text.str();
    }

    // A game ready to be read into: it has its rules but none of the recorded play.
    CGameState Blank()
    {
        CGameState game;
        game.Init(m_rules.get(), 1);
        return game;
    }

    // Declared before the games, which were given its raw pointer, so it is destroyed after them.
    CGameRulesPtr m_rules{CreateStandardRulesB()};
    std::vector<CGameState> m_games;
    CDataFolder m_data;
};

// An index entry as it is on disk: the record's start in four bytes, lowest first. A start of 300
// gives 44, 1, 0, 0.
std::vector<uint8_t> Entry(uint32_t start)
{
    return {static_cast<uint8_t>(start), static_cast<uint8_t>(start >> 8),
            static_cast<uint8_t>(start >> 16), static_cast<uint8_t>(start >> 24)};
}
} // namespace

TEST_F(GameDatabaseTest, RecordsAreTheGameTextsOneAfterTheOther)
{
    CGameDatabase records;
    ASSERT_TRUE(records.Open(m_data.m_records.c_str()));
    EXPECT_EQ(ReadBytes(m_data.m_index), std::vector<uint8_t>{}) << "made empty";
    // The result is the new record's number, counted from 0.
    EXPECT_EQ(records.AppendGame(m_games[0]), 0);
    EXPECT_EQ(ReadBytes(m_data.m_index), Entry(0));
    EXPECT_EQ(records.AppendGame(m_games[1]), 1);
    EXPECT_EQ(records.AppendGame(m_games[0]), 2);

    const std::string first = Text(m_games[0]), second = Text(m_games[1]);
    const std::string expected = first + second + first;
    EXPECT_EQ(ReadBytes(m_data.m_records), std::vector<uint8_t>(expected.begin(), expected.end()));
    std::vector<uint8_t> index = Entry(0);
    // Each start is the total length of the records before it. Texts of 100 and 50 bytes would put
    // the three records at 0, 100 and 150.
    for (size_t start : {first.size(), first.size() + second.size()})
    {
        const std::vector<uint8_t> entry = Entry(static_cast<uint32_t>(start));
        index.insert(index.end(), entry.begin(), entry.end());
    }
    EXPECT_EQ(ReadBytes(m_data.m_index), index);
}

TEST_F(GameDatabaseTest, RecordsReadBackAfterAReopen)
{
    {
        // This database is destroyed at the end of the block, so the one opened below knows only
        // what is in the files.
        CGameDatabase records;
        ASSERT_TRUE(records.Open(m_data.m_records.c_str()));
        for (const CGameState& game : {m_games[0], m_games[1], m_games[0]})
            ASSERT_GE(records.AppendGame(game), 0);
    }
    CGameDatabase records;
    ASSERT_TRUE(records.Open(m_data.m_records.c_str()));
    EXPECT_EQ(records.GetRecordCount(), 3);
    // Read out of order, so finding a record cannot depend on having read the one before it.
    // Record 2 is the first game again, hence the remainder by 2.
    for (int32_t index : {1, 0, 2})
    {
        SCOPED_TRACE(index);
        CGameState game = Blank();
        ASSERT_TRUE(records.ReadGame(index, &game));
        EXPECT_EQ(Text(game), Text(m_games[index % 2]));
    }
    // Holds a real game, so a refused read that cleared or partly filled it would show.
    CGameState untouched = m_games[1];
    EXPECT_FALSE(records.ReadGame(3, &untouched));
    EXPECT_FALSE(records.ReadGame(-1, &untouched));
    EXPECT_EQ(Text(untouched), Text(m_games[1]));
    EXPECT_EQ(records.AppendGame(m_games[1]), 3) << "appends go on after a read";
    CGameState game = Blank();
    ASSERT_TRUE(records.ReadGame(3, &game));
    EXPECT_EQ(Text(game), Text(m_games[1]));
}

TEST_F(GameDatabaseTest, RecordsWithCarriageReturnsLoad)
{
    std::string text = Text(m_games[0]);
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Both files are made by hand. The single record starts at 0, so the added carriage returns
    // shift no index entry.
    WriteBytes(m_data.m_records, std::vector<uint8_t>(crlf.begin(), crlf.end()));
    WriteBytes(m_data.m_index, Entry(0));
    CGameDatabase records;
    ASSERT_TRUE(records.Open(m_data.m_records.c_str()));
    CGameState game = Blank();
    ASSERT_TRUE(records.ReadGame(0, &game));
    // The carriage returns are dropped on loading: the game saves with plain line ends again.
    EXPECT_EQ(Text(game), text);
}

// A crash between the data and its index entry leaves a record that no entry names: it is
// never read, and the appends after it go on past it.
TEST_F(GameDatabaseTest, AnAppendCutShortByACrashAddsNoRecordAndTheNextOneFollowsIt)
{
    {
        CGameDatabase records;
        ASSERT_TRUE(records.Open(m_data.m_records.c_str()));
        ASSERT_EQ(records.AppendGame(m_games[0]), 0);
    }
    const std::vector<uint8_t> index = ReadBytes(m_data.m_index);
    std::vector<uint8_t> data = ReadBytes(m_data.m_records);
    // One hundred bytes of a record, put in the data file with no entry in the index.
    const std::string cut = Text(m_games[1]).substr(0, 100);
    data.insert(data.end(), cut.begin(), cut.end());
    WriteBytes(m_data.m_records, data);

    CGameDatabase records;
    ASSERT_TRUE(records.Open(m_data.m_records.c_str()));
    // The count comes from the index, so the stray bytes are no record, and opening does not add
    // an entry for them.
    EXPECT_EQ(records.GetRecordCount(), 1);
    EXPECT_EQ(ReadBytes(m_data.m_index), index);
    // Appended in place: a second name of each file sees the new bytes.
    std::filesystem::create_hard_link(m_data.m_records, m_data.File("records-link"));
    std::filesystem::create_hard_link(m_data.m_index, m_data.File("index-link"));
    ASSERT_EQ(records.AppendGame(m_games[1]), 1);
    // Had an append written a new file and renamed it into place, the link would still name the
    // old file and its old bytes.
    EXPECT_EQ(ReadBytes(m_data.File("records-link")), ReadBytes(m_data.m_records));
    EXPECT_EQ(ReadBytes(m_data.File("index-link")), ReadBytes(m_data.m_index));
    // Record 1 reads back only if its entry points past the stray bytes, not to the end of record
    // 0.
    for (int32_t record = 0; record < 2; ++record)
    {
        CGameState game = Blank();
        ASSERT_TRUE(records.ReadGame(record, &game)) << record;
        EXPECT_EQ(Text(game), Text(m_games[size_t(record)])) << record;
    }
    // The earlier bytes of both files are never written again.
    const std::vector<uint8_t> grown = ReadBytes(m_data.m_records);
    // Checked first because the comparison below reads as many bytes from the second range as the
    // first one has.
    ASSERT_GE(grown.size(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), grown.begin()));
    const std::vector<uint8_t> grownIndex = ReadBytes(m_data.m_index);
    // Two entries of four bytes each.
    ASSERT_EQ(grownIndex.size(), 8u);
    EXPECT_TRUE(std::equal(index.begin(), index.end(), grownIndex.begin()));

    // Never opened: an append gives -1 and a read gives false.
    CGameDatabase closed;
    EXPECT_EQ(closed.AppendGame(m_games[0]), -1);
    CGameState game = Blank();
    EXPECT_FALSE(closed.ReadGame(0, &game));
}

// The tutor reaches a player's recorded games through the player database.
TEST_F(GameDatabaseTest, APlayersGamesAreFoundThroughItsList)
{
    CGameDatabase records;
    ASSERT_TRUE(records.Open(m_data.m_records.c_str()));
    CPlayerDatabase players;
    ASSERT_TRUE(players.Open(m_data.m_database.c_str()));
    players.SetGameDatabase(&records);
    const int32_t ann = players.AddPlayer("Ann");
    // The games are recorded in reverse, so record 0 is the second game, with Ann in seat 1, and
    // record 1 is the first game, with Ann in seat 0. Mixing up list position, record number and
    // seat would give a wrong row below.
    ASSERT_TRUE(players.AppendGameRef(ann, records.AppendGame(m_games[1]), 1));
    ASSERT_EQ(records.AppendGame(m_games[0]), 1);
    ASSERT_TRUE(players.AppendGameRef(ann, 1, 0));

    const struct
    {
        int32_t k;
        bool found;
        int32_t seat, game;
    } cases[] = {{0, true, 1, 1}, {1, true, 0, 0}, {2, false, -1, -1}, {-1, false, -1, -1}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.k);
        CGameState game = Blank();
        // Reset for each row, so a seat left by the row before cannot pass for a result; a
        // position outside the list must leave -1 here.
        int32_t seat = -1;
        EXPECT_EQ(players.GetPlayerGame(ann, test.k, &game, &seat), test.found);
        EXPECT_EQ(seat, test.seat);
        if (test.found)
        {
            EXPECT_EQ(Text(game), Text(m_games[test.game]));
        }
    }
    CGameState game = Blank();
    int32_t seat = -1;
    EXPECT_FALSE(players.GetPlayerGame(ann + 1, 0, &game, &seat)) << "no such player";
    // The list of references remains, but without the game records it leads to nothing.
    players.SetGameDatabase(nullptr);
    EXPECT_FALSE(players.GetPlayerGame(ann, 0, &game, &seat)) << "no records";
}

// The network engine adds remote players from its own threads while the interface reads.
TEST_F(GameDatabaseTest, PlayersAreAddedAndReadFromTwoThreads)
{
    CPlayerDatabase players;
    ASSERT_TRUE(players.Open(m_data.m_database.c_str()));
    constexpr int32_t kPlayers = 40;
    std::atomic<bool> done{false};
    std::thread network(
        [&players, &done]
        {
            for (int32_t index = 0; index < kPlayers; ++index)
                players.AddPlayer(("Remote" + std::to_string(index)).c_str());
            // Set after the last player is added, so the reading loop overlaps as much of the
            // adding as it can.
            done.store(true);
        });
    // Tests the flag at the end, so the list is walked at least once even if the other thread has
    // already finished.
    do
    {
        // With one thread adding to an empty database, ids follow the order of adding, so id 7
        // belongs to "Remote7". The lookup uses a small "r", so names must match whatever their
        // case. A negative id ends the walk.
        for (int32_t id = players.GetFirstId(); id >= 0; id = players.GetNextId())
            EXPECT_TRUE(players.NameExists(("remote" + std::to_string(id)).c_str()));
    } while (!done.load());
    network.join();
    // Exact numbers can be checked only after the join; 40 players have the ids 0 to 39.
    EXPECT_EQ(players.GetActiveCount(), kPlayers);
    EXPECT_EQ(players.FindByName("Remote39"), 39);
}
