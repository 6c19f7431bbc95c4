/*
 * Gives the player database and the game records files that are damaged, left over, read-only or
 * not files at all, then compares the bytes on disk with what should have been kept, replaced or
 * left alone. Tests work in a data folder of their own: they write the files, open the database
 * and look at the folder, the open report and the recorded message boxes. An unusable player
 * database is moved aside with the files that belong to it and an empty one takes its place. Game
 * records with a damaged index are refused where they lie, with nothing moved.
 */
#include "game/GameDatabase.h"
#include "game/PlayerDatabase.h"

#include "wordgame/GameState.h"

#include "tests/game/GameTestSupport.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
std::vector<uint8_t> Fixture(const std::string& name)
{
    return ReadBytes(FixturePath("game/" + name));
}

// One good record with 1024 more bytes behind it. The header takes 12 bytes and the record 312, so
// the file should end at 324 and is 1348 long, the two numbers the report must give. Only the
// added bytes become 0x5A.
std::vector<uint8_t> BytesPastTheRecords()
{
    std::vector<uint8_t> bytes = CDatabaseBytes().Header(105, 1, 1).Record(0, "Ann", true).Bytes();
    bytes.resize(bytes.size() + 1024, 0x5A);
    return bytes;
}

// Stands for a player's game list and for a vocabulary alike. It must not be empty, since an empty
// list is not worth keeping and would not be moved aside.
const std::vector<uint8_t> kGameList = {3, 0, 0, 0};
const std::vector<uint8_t> kRecords = {'\\', 'a', '\n'};
// One index entry of four bytes: the first record starts at byte 0 of the data.
const std::vector<uint8_t> kIndex = {0, 0, 0, 0};
} // namespace

// A database the game cannot use is kept whole, with the lists and records that belong to it,
// and the game starts as on a first run.
TEST(DamagedData, AnUnusableDatabaseIsKeptAsideAndAnEmptyOneStarts)
{
    // The cases break the rules of the file one at a time. Neither count is negative and the
    // active count is at most the slot count; active records come before deleted ones; ids are
    // unique and lie from 0 to the slot count less one, so with one slot an id of 4 is outside 0
    // to 0; and the file is exactly 12 bytes plus 312 for each slot. An older version is no
    // damage, so its folder is called Replaced.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* kind;
        const char* fault;
    } cases[] = {
        {"empty", Fixture("empty.dat"), "Damaged", "holds 0 bytes"},
        {"five bytes", Fixture("five-bytes.dat"), "Damaged", "holds 5 bytes"},
        {"huge slot count", Fixture("huge-slots.dat"), "Damaged", "of its 2147483647 records"},
        {"negative counts", Fixture("negative-counts.dat"), "Damaged", "slot count -3 is negative"},
        {"negative active count", CDatabaseBytes().Header(105, 0, -1).Bytes(), "Damaged",
         "active count -1 is negative"},
        {"active above slots", CDatabaseBytes().Header(105, 1, 2).Record(0, "Ann", true).Bytes(),
         "Damaged", "active count 2 exceeds the slot count 1"},
        {"a deleted record among the active",
         CDatabaseBytes().Header(105, 2, 1).Record(1, "Bob", false).Record(0, "Ann", true).Bytes(),
         "Damaged", "record 0 is deleted but lies among the active records"},
        {"a repeated id",
         CDatabaseBytes().Header(105, 2, 2).Record(1, "Bob", true).Record(1, "Ann", true).Bytes(),
         "Damaged", "record 1 repeats the id 1"},
        {"an id past the slots", CDatabaseBytes().Header(105, 1, 1).Record(4, "Ann", true).Bytes(),
         "Damaged", "has the id 4, outside 0 to 0"},
        {"counts of zero over a record",
         CDatabaseBytes().Header(105, 0, 0).Record(0, "Ann", true).Bytes(), "Damaged",
         "holds 324 bytes, more than the 12 of its 0 records"},
        {"bytes past the records", BytesPastTheRecords(), "Damaged",
         "holds 1348 bytes, more than the 324 of its 1 records"},
        {"version 104", Fixture("version-104.dat"), "Replaced", "is of version 104, not 105"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A new folder for each case, so that exactly one kept folder can be expected below.
        CDataFolder data;
        WriteBytes(data.m_database, test.bytes);
        WriteBytes(data.File("Key0.dat"), kGameList);
        // 12 lies beyond the ids of the records built above, so this list is kept only if the
        // files are found by their names and not by counting the players.
        WriteBytes(data.File("Key12.dat"), kGameList);
        WriteBytes(data.m_records, kRecords);
        WriteBytes(data.m_index, kIndex);
        WriteBytes(data.File("Voc0.dat"), kGameList);
        CRecordedMessageBoxes boxes;

        CPlayerDatabase database;
        ASSERT_TRUE(database.Open(data.m_database.c_str())) << "never locked out";
        EXPECT_EQ(database.GetActiveCount(), 0);
        // The empty database is on disk as soon as Open returns, a header without records, before
        // any player is added or Save is called.
        EXPECT_EQ(ReadBytes(data.m_database), CDatabaseBytes().Header(105, 0, 0).Bytes());

        const std::vector<std::string> kept = FoldersStartingWith(data.m_data, test.kind);
        // Ends the test here if it fails, because the lines below use the first entry.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0] + "/PlayerDataBase.dat"), test.bytes) << "moved unchanged";
        EXPECT_EQ(ReadBytes(kept[0] + "/Key0.dat"), kGameList);
        EXPECT_EQ(ReadBytes(kept[0] + "/Key12.dat"), kGameList);
        EXPECT_EQ(ReadBytes(kept[0] + "/GameDatabase.dat"), kRecords);
        EXPECT_EQ(ReadBytes(kept[0] + "/GameDatabase.idx"), kIndex);
        EXPECT_FALSE(std::filesystem::exists(data.File("Key12.dat")));
        EXPECT_FALSE(std::filesystem::exists(data.m_records));
        EXPECT_EQ(ReadBytes(kept[0] + "/Voc0.dat"), kGameList);
        EXPECT_FALSE(std::filesystem::exists(data.File("Voc0.dat")))
            << "the new player 0 starts without the old player's words";

        const std::string report = database.GetOpenReport();
        EXPECT_NE(report.find(data.m_database), std::string::npos) << report;
        EXPECT_NE(report.find(test.fault), std::string::npos) << report;
        EXPECT_NE(report.find(kept[0]), std::string::npos) << report;
        // Exactly one box, with the same text as the open report.
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{report}) << "told in a box";

        // Ids start again at 0, so without the move this player would have taken over the old
        // Key0.dat.
        EXPECT_EQ(database.AddPlayer("Ann"), 0);
        EXPECT_EQ(ReadBytes(data.File("Key0.dat")), std::vector<uint8_t>{}) << "a new list";
    }
}

// The players' files left behind by a database that was deleted are kept, and the new players
// numbered from 0 again start with files of their own.
TEST(DamagedData, PlayersFilesLeftWithoutTheirDatabaseAreKeptAside)
{
    // No database is written here: Open finds the players' files but nothing that says whose they
    // are.
    CDataFolder data;
    WriteBytes(data.File("Key0.dat"), kGameList);
    WriteBytes(data.File("Voc0.dat"), kGameList);
    WriteBytes(data.m_records, kRecords);
    WriteBytes(data.m_index, kIndex);
    CRecordedMessageBoxes boxes;
    CPlayerDatabase database;
    ASSERT_TRUE(database.Open(data.m_database.c_str()));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{database.GetOpenReport()}) << "told in a box";
    // Named Unowned rather than Damaged, as no database was found to be at fault.
    const std::vector<std::string> kept = FoldersStartingWith(data.m_data, "Unowned");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0] + "/Key0.dat"), kGameList);
    EXPECT_EQ(ReadBytes(kept[0] + "/Voc0.dat"), kGameList);
    EXPECT_EQ(ReadBytes(kept[0] + "/GameDatabase.dat"), kRecords);
    EXPECT_EQ(ReadBytes(kept[0] + "/GameDatabase.idx"), kIndex);
    EXPECT_NE(database.GetOpenReport().find(kept[0]), std::string::npos);
    // The id 0 is given out again and its list starts empty; the vocabulary is not created until
    // there is a need for one.
    EXPECT_EQ(database.AddPlayer("Ann"), 0);
    EXPECT_EQ(ReadBytes(data.File("Key0.dat")), std::vector<uint8_t>{});
    EXPECT_FALSE(std::filesystem::exists(data.File("Voc0.dat")));

    // A first run, or records without players' files, moves nothing.
    CDataFolder fresh;
    WriteBytes(fresh.m_records, kRecords);
    CPlayerDatabase first;
    // Records alone are no sign of earlier players, so they stay in place and no folder is made.
    ASSERT_TRUE(first.Open(fresh.m_database.c_str()));
    EXPECT_TRUE(FoldersStartingWith(fresh.m_data, "Unowned").empty());
    EXPECT_EQ(ReadBytes(fresh.m_records), kRecords);
}

// Two damaged databases, one straight after the other in the same data folder, must end in two
// kept folders; a shared name would let the second overwrite the first.
TEST(DamagedData, AFileDamagedAgainGetsAFolderOfItsOwn)
{
    CDataFolder data;
    CRecordedMessageBoxes boxes;
    // The first round leaves a good empty database behind, which the second round overwrites with
    // the five bytes. Each database object is gone before the next file is written.
    for (const char* name : {"empty.dat", "five-bytes.dat"})
    {
        WriteBytes(data.m_database, Fixture(name));
        CPlayerDatabase database;
        ASSERT_TRUE(database.Open(data.m_database.c_str()));
    }
    std::vector<std::string> kept = FoldersStartingWith(data.m_data, "Damaged-");
    ASSERT_EQ(kept.size(), 2u);
    std::sort(kept.begin(), kept.end());
    std::vector<size_t> sizes;
    for (const std::string& folder : kept)
        sizes.push_back(ReadBytes(folder + "/PlayerDataBase.dat").size());
    // The order of the folders need not be the order of the damage, so only the sizes are
    // compared: 0 bytes from the first file and 5 from the second.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<size_t>{0, 5}));
}

// A sound database whose bytes would not all be written back as they were read is copied as
// it was before the game uses it, and the player is told where the copy is.
TEST(DamagedData, BytesTheGameCannotWriteBackAreKeptInACopy)
{
    std::vector<uint8_t> versionZero =
        CDatabaseBytes().Header(105, 1, 1).Record(0, "Ann", true).Bytes();
    // Byte 12 is the first after the header, where the version of record 0 begins.
    versionZero[12] = 0;
    std::vector<uint8_t> afterTheName =
        CDatabaseBytes().Header(105, 1, 1).Record(0, "Ann", true).Bytes();
    // The name starts 8 bytes into the record. Ann fills its bytes 0 to 2 and the terminator byte
    // 3, so byte 5, which is 25 in the file, lies behind the terminator but inside the 11 bytes of
    // the name.
    afterTheName[12 + 8 + 5] = 'x';
    // Each case gives the bytes, the reason the report must contain and the name the game then
    // uses. Eleven letters leave no room for a terminator, so the last is dropped and Abcdefghij
    // remains; the other two keep their name.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* fault;
        const char* storedName;
    } cases[] = {
        {"a name without its terminator",
         CDatabaseBytes().Header(105, 1, 1).Record(0, "Abcdefghijk", true).Bytes(),
         "record 0's name fills its 11 bytes without a terminator", "Abcdefghij"},
        {"a record version of 0", versionZero, "record 0 has the record version 0", "Ann"},
        {"bytes after a name", afterTheName, "record 0's name is followed by bytes", "Ann"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        CDataFolder data;
        WriteBytes(data.m_database, test.bytes);
        CRecordedMessageBoxes boxes;
        CPlayerDatabase database;
        ASSERT_TRUE(database.Open(data.m_database.c_str()));
        char name[32];
        ASSERT_TRUE(database.GetName(0, name, sizeof name));
        EXPECT_STREQ(name, test.storedName);
        // Here the database stays in place and in use, and only a copy is put aside, unlike the
        // damaged ones that are moved.
        const std::vector<std::string> kept = FoldersStartingWith(data.m_data, "Original-");
        ASSERT_EQ(kept.size(), 1u);
        // The copy has to hold the bytes as they were read, for the next Save writes them
        // differently.
        EXPECT_EQ(ReadBytes(kept[0] + "/PlayerDataBase.dat"), test.bytes);
        const std::string report = database.GetOpenReport();
        EXPECT_NE(report.find(data.m_database), std::string::npos) << report;
        EXPECT_NE(report.find(test.fault), std::string::npos) << report;
        EXPECT_NE(report.find(kept[0]), std::string::npos) << report;
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{report});
        ASSERT_TRUE(database.Save());
        // Saving gives the regular form: a terminated name, nothing behind it and the usual record
        // version. This is the loss the copy guards against.
        EXPECT_EQ(ReadBytes(data.m_database),
                  CDatabaseBytes().Header(105, 1, 1).Record(0, test.storedName, true).Bytes());
    }

    // A database the game writes back whole is neither copied nor reported.
    CDataFolder data;
    WriteBytes(data.m_database, CDatabaseBytes().Header(105, 1, 1).Record(0, "Ann", true).Bytes());
    CRecordedMessageBoxes boxes;
    CPlayerDatabase database;
    ASSERT_TRUE(database.Open(data.m_database.c_str()));
    EXPECT_TRUE(FoldersStartingWith(data.m_data, "Original-").empty());
    EXPECT_TRUE(boxes.m_boxes.empty());
}

// A new player's id may hold a game list or vocabulary that no player of this database owns:
// it is kept aside, never emptied or inherited.
TEST(DamagedData, ANewPlayerTakesOverNoFilesLeftUnderItsId)
{
    CDataFolder data;
    WriteBytes(data.m_database, CDatabaseBytes().Header(105, 1, 1).Record(0, "Ann", true).Bytes());
    WriteBytes(data.File("Key1.dat"), kGameList);
    WriteBytes(data.File("Voc1.dat"), kGameList);
    CRecordedMessageBoxes boxes;
    CPlayerDatabase database;
    ASSERT_TRUE(database.Open(data.m_database.c_str()));
    // Ann holds 0, so the next id is 1, the very one the left-over files carry.
    EXPECT_EQ(database.AddPlayer("Bob"), 1);
    EXPECT_EQ(ReadBytes(data.File("Key1.dat")), std::vector<uint8_t>{});
    EXPECT_FALSE(std::filesystem::exists(data.File("Voc1.dat")));
    const std::vector<std::string> kept = FoldersStartingWith(data.m_data, "Unowned-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0] + "/Key1.dat"), kGameList);
    EXPECT_EQ(ReadBytes(kept[0] + "/Voc1.dat"), kGameList);
    // The list and the vocabulary are reported together in a single box.
    ASSERT_EQ(boxes.m_boxes.size(), 1u);
    EXPECT_NE(boxes.m_boxes[0].text.find(kept[0]), std::string::npos) << boxes.m_boxes[0].text;

    // An empty list left under the next id is nobody's games: nothing to keep.
    WriteBytes(data.File("Key2.dat"), {});
    EXPECT_EQ(database.AddPlayer("Cy"), 2);
    // Still the one folder from before: the empty Key2.dat was not moved aside.
    EXPECT_EQ(FoldersStartingWith(data.m_data, "Unowned-").size(), 1u);
}

// A database its owner made read-only is used and never replaced; the player is told.
TEST(DamagedData, AReadOnlyDatabaseIsUsedAndLeftAsItIs)
{
    CDataFolder data;
    const std::vector<uint8_t> bytes =
        CDatabaseBytes().Header(105, 1, 1).Record(0, "Ann", true).Bytes();
    WriteBytes(data.m_database, bytes);
    // Sets the permissions as a whole, which takes the write bit from everyone. It has to come
    // after the file is written.
    std::filesystem::permissions(data.m_database, std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
    CRecordedMessageBoxes boxes;
    CPlayerDatabase database;
    ASSERT_TRUE(database.Open(data.m_database.c_str()));
    // Read-only is no damage: the player in the file can be used.
    EXPECT_EQ(database.GetActiveCount(), 1);
    ASSERT_EQ(boxes.m_boxes.size(), 1u);
    EXPECT_NE(boxes.m_boxes[0].text.find(data.m_database + "\" cannot be written: it is read-only"),
              std::string::npos)
        << boxes.m_boxes[0].text;
    // A player who could not be stored is refused outright, so no id is given out that would be
    // lost at the next start.
    EXPECT_EQ(database.AddPlayer("Bob"), -1);
    EXPECT_FALSE(database.Save());
    EXPECT_EQ(ReadBytes(data.m_database), bytes);
    // The write bit must still be off: the database was neither made writable nor replaced by a
    // new file with ordinary permissions.
    EXPECT_EQ(std::filesystem::status(data.m_database).permissions() &
                  std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
}

// With a folder in the database's place there are no bytes to judge, so Open fails instead of
// moving it aside and starting an empty database. The reason is still in the report.
TEST(DamagedData, ADatabaseThatCannotBeReadIsLeftAlone)
{
    CDataFolder data;
    // Makes a folder with the database's own name.
    std::filesystem::create_directories(data.m_database);
    CPlayerDatabase database;
    EXPECT_FALSE(database.Open(data.m_database.c_str()));
    EXPECT_NE(database.GetOpenReport().find(data.m_database +
                                            "\" cannot be read: it is a folder, not a file"),
              std::string::npos)
        << database.GetOpenReport();
    EXPECT_EQ(database.AddPlayer("Ann"), -1) << "closed";
    EXPECT_TRUE(std::filesystem::is_directory(data.m_database));
    EXPECT_TRUE(FoldersStartingWith(data.m_data, "Damaged-").empty());
}

// Records whose index does not fit them are refused and never written: the game goes on
// without records.
TEST(DamagedData, GameRecordsWithADamagedIndexAreLeftAsTheyAre)
{
    const std::vector<uint8_t> game = ReadBytes(FixturePath("wordgame/game-endgame.txt"));
    // The index is a row of four-byte offsets, one for the start of each record. Its size must be
    // a multiple of four, each entry must be greater than the one before, and each must lie inside
    // the data. So 6 bytes are an entry and a half, two zeros fail at entry 1, 1464 is past data
    // of 1424 bytes, and with no data even an offset of 0 is past the end.
    const struct
    {
        const char* name;
        std::vector<uint8_t> records, index;
        const char* fault;
    } cases[] = {
        {"a cut index", Fixture("cut-index/GameDatabase.dat"),
         Fixture("cut-index/GameDatabase.idx"), "6 bytes, not a whole number"},
        {"an entry past the data", Fixture("entry-past-data/GameDatabase.dat"),
         Fixture("entry-past-data/GameDatabase.idx"), "entry 1 names byte 1464, past the 1424"},
        {"entries out of order", game, {0, 0, 0, 0, 0, 0, 0, 0}, "entry 1 names byte 0, not after"},
        {"an index without records", {}, {0, 0, 0, 0}, "entry 0 names byte 0, past the 0 bytes"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        CDataFolder data;
        WriteBytes(data.m_records, test.records);
        WriteBytes(data.m_index, test.index);
        CGameDatabase records;
        EXPECT_FALSE(records.Open(data.m_records.c_str()));
        const std::string report = records.GetOpenReport();
        EXPECT_NE(report.find(test.fault), std::string::npos) << report;
        // The report names the index, since that is the file at fault, not the records.
        EXPECT_NE(report.find(data.m_index), std::string::npos) << report;
        // Never filled in: both calls below must be refused before a game matters.
        CGameState unused;
        EXPECT_EQ(records.AppendGame(unused), -1);
        EXPECT_FALSE(records.ReadGame(0, &unused));
        // Neither the failed open nor the refused append may have touched the files, so the
        // records can still be recovered by hand.
        EXPECT_EQ(ReadBytes(data.m_records), test.records);
        EXPECT_EQ(ReadBytes(data.m_index), test.index);
    }
}

// Records that may not be written are still read; no game is added, and the open says why.
TEST(DamagedData, ReadOnlyGameRecordsAreReadAndLeftAsTheyAre)
{
    const std::vector<uint8_t> game = ReadBytes(FixturePath("wordgame/game-endgame.txt"));
    CDataFolder data;
    WriteBytes(data.m_records, game);
    // The single offset of 0 makes the whole file one record, hence the count of 1 below.
    WriteBytes(data.m_index, kIndex);
    // Only the index is locked and the data could still be written. That is enough to refuse new
    // games, for a record added without its index entry would leave the two files out of step.
    std::filesystem::permissions(data.m_index, std::filesystem::perms::owner_read);
    CGameDatabase records;
    // Succeeds and still leaves a report, so a true result alone does not mean that games can be
    // added.
    ASSERT_TRUE(records.Open(data.m_records.c_str()));
    const std::string report = records.GetOpenReport();
    EXPECT_NE(report.find(data.m_index + "\" cannot be written: it is read-only"),
              std::string::npos)
        << report;
    EXPECT_EQ(records.GetRecordCount(), 1);
    CGameState unused;
    EXPECT_EQ(records.AppendGame(unused), -1);
    EXPECT_EQ(ReadBytes(data.m_records), game);
    EXPECT_EQ(ReadBytes(data.m_index), kIndex);
}
