#include "game/GameDatabase.h"
#include "game/PlayerDatabase.h"

#include "plat/PlatMessageBox.h"

#include "wordgame/GameState.h"

#include "tests/game/GameTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
class CRecordingBoxes : public IPlatMessageBoxPresenter
{
public:
    CRecordingBoxes() { PlatSetMessageBoxPresenter(this); }
    ~CRecordingBoxes() override { PlatSetMessageBoxPresenter(nullptr); }
    int32_t Show(const char* text, const char*, uint32_t) override
    {
        m_texts.push_back(text);
        return PLAT_IDOK;
    }
    std::vector<std::string> m_texts;
};

std::vector<uint8_t> Fixture(const std::string& name)
{
    return ReadBytes(FixturePath("game/" + name));
}

const std::vector<uint8_t> kGameList = {3, 0, 0, 0};
const std::vector<uint8_t> kRecords = {'\\', 'a', '\n'};
const std::vector<uint8_t> kIndex = {0, 0, 0, 0};
} // namespace

// A database the game cannot use is kept whole, with the lists and records that belong to it,
// and the game starts as on a first run.
TEST(DamagedData, AnUnusableDatabaseIsKeptAsideAndAnEmptyOneStarts)
{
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
        {"version 104", Fixture("version-104.dat"), "Replaced", "is of version 104, not 105"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        CDataFolder data;
        WriteBytes(data.m_database, test.bytes);
        WriteBytes(data.File("Key0.dat"), kGameList);
        WriteBytes(data.File("Key12.dat"), kGameList);
        WriteBytes(data.m_records, kRecords);
        WriteBytes(data.m_index, kIndex);
        WriteBytes(data.File("Voc0.dat"), kGameList);
        CRecordingBoxes boxes;

        CPlayerDatabase database;
        ASSERT_TRUE(database.Open(data.m_database.c_str())) << "never locked out";
        EXPECT_EQ(database.GetActiveCount(), 0);
        EXPECT_EQ(ReadBytes(data.m_database), CDatabaseBytes().Header(105, 0, 0).Bytes());

        const std::vector<std::string> kept = FoldersStartingWith(data.m_data, test.kind);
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
        EXPECT_EQ(boxes.m_texts, std::vector<std::string>{report}) << "told in a box";

        EXPECT_EQ(database.AddPlayer("Ann"), 0);
        EXPECT_EQ(ReadBytes(data.File("Key0.dat")), std::vector<uint8_t>{}) << "a new list";
    }
}

// The players' files left behind by a database that was deleted are kept, and the new players
// numbered from 0 again start with files of their own.
TEST(DamagedData, PlayersFilesLeftWithoutTheirDatabaseAreKeptAside)
{
    CDataFolder data;
    WriteBytes(data.File("Key0.dat"), kGameList);
    WriteBytes(data.File("Voc0.dat"), kGameList);
    WriteBytes(data.m_records, kRecords);
    WriteBytes(data.m_index, kIndex);
    CPlayerDatabase database;
    ASSERT_TRUE(database.Open(data.m_database.c_str()));
    const std::vector<std::string> kept = FoldersStartingWith(data.m_data, "Unowned");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0] + "/Key0.dat"), kGameList);
    EXPECT_EQ(ReadBytes(kept[0] + "/Voc0.dat"), kGameList);
    EXPECT_EQ(ReadBytes(kept[0] + "/GameDatabase.dat"), kRecords);
    EXPECT_EQ(ReadBytes(kept[0] + "/GameDatabase.idx"), kIndex);
    EXPECT_NE(database.GetOpenReport().find(kept[0]), std::string::npos);
    EXPECT_EQ(database.AddPlayer("Ann"), 0);
    EXPECT_EQ(ReadBytes(data.File("Key0.dat")), std::vector<uint8_t>{});
    EXPECT_FALSE(std::filesystem::exists(data.File("Voc0.dat")));

    // A first run, or records without players' files, moves nothing.
    CDataFolder fresh;
    WriteBytes(fresh.m_records, kRecords);
    CPlayerDatabase first;
    ASSERT_TRUE(first.Open(fresh.m_database.c_str()));
    EXPECT_TRUE(FoldersStartingWith(fresh.m_data, "Unowned").empty());
    EXPECT_EQ(ReadBytes(fresh.m_records), kRecords);
}

TEST(DamagedData, AFileDamagedAgainGetsAFolderOfItsOwn)
{
    CDataFolder data;
    CRecordingBoxes boxes;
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
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<size_t>{0, 5}));
}

TEST(DamagedData, AStoredNameWithoutItsTerminatorIsTerminated)
{
    CDataFolder data;
    WriteBytes(data.m_database,
               CDatabaseBytes().Header(105, 1, 1).Record(0, "Abcdefghijk", true).Bytes());
    CPlayerDatabase database;
    ASSERT_TRUE(database.Open(data.m_database.c_str()));
    char name[32];
    ASSERT_TRUE(database.GetName(0, name, sizeof name));
    EXPECT_STREQ(name, "Abcdefghij");
    EXPECT_TRUE(database.NameExists("ABCDEFGHIJ"));
    EXPECT_EQ(database.FindByName("Abcdefghij"), 0);
    ASSERT_TRUE(database.Save());
    EXPECT_EQ(ReadBytes(data.m_database),
              CDatabaseBytes().Header(105, 1, 1).Record(0, "Abcdefghij", true).Bytes());
}

TEST(DamagedData, ADatabaseThatCannotBeReadIsLeftAlone)
{
    CDataFolder data;
    std::filesystem::create_directories(data.m_database);
    CPlayerDatabase database;
    EXPECT_FALSE(database.Open(data.m_database.c_str()));
    EXPECT_NE(database.GetOpenReport().find("cannot be read"), std::string::npos);
    EXPECT_EQ(database.AddPlayer("Ann"), -1) << "closed";
    EXPECT_TRUE(std::filesystem::is_directory(data.m_database));
    EXPECT_TRUE(FoldersStartingWith(data.m_data, "Damaged-").empty());
}

// Records whose index does not fit them are refused and never written: the game goes on
// without records.
TEST(DamagedData, GameRecordsWithADamagedIndexAreLeftAsTheyAre)
{
    const std::vector<uint8_t> game = ReadBytes(FixturePath("wordgame/game-endgame.txt"));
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
        EXPECT_NE(report.find(data.m_index), std::string::npos) << report;
        CGameState unused;
        EXPECT_EQ(records.AppendGame(unused), -1);
        EXPECT_FALSE(records.ReadGame(0, &unused));
        EXPECT_EQ(ReadBytes(data.m_records), test.records);
        EXPECT_EQ(ReadBytes(data.m_index), test.index);
    }
}
