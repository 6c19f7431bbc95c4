// "PlayerDataBase.dat": read as bytes, written back and read again, then opened as the game
// opens it and asked for every player's figures.

#include "fuzz/FuzzSupport.h"
#include "game/PlayerDatabase.h"
#include "game/PlayerDatabaseFile.h"

#include <string>
#include <vector>

// Tests the same bytes at two levels: first the plain read and write functions in memory, then
// CPlayerDatabase on a file. The second part runs even when the first finds the bytes unsound.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    SPlayerDatabaseContents contents;
    std::string fault;
    if (ReadPlayerDatabase(bytes, &contents, &fault) == PLAYER_FILE_SOUND)
    {
        FuzzCheck(contents.m_activeCount >= 0 && contents.m_activeCount <= contents.m_slotCount &&
                      contents.m_records.size() == size_t(contents.m_slotCount),
                  "a sound file's counts disagree with its records");
        // Ids must lie in 0 to m_slotCount - 1: with 4 slots, 3 passes and 4 fails.
        for (const PlayerRecord& record : contents.m_records)
            FuzzCheck(record.m_id >= 0 && record.m_id < contents.m_slotCount,
                      "a sound file holds an id outside its slots");
        const std::vector<uint8_t> written =
            WritePlayerDatabase(contents.m_slotCount, contents.m_activeCount, contents.m_records);
        SPlayerDatabaseContents again;
        // The second writing is compared with the first, not with the input, so a sound file need
        // not be byte for byte what the writer produces.
        FuzzCheck(ReadPlayerDatabase(written, &again, &fault) == PLAYER_FILE_SOUND &&
                      WritePlayerDatabase(again.m_slotCount, again.m_activeCount,
                                          again.m_records) == written,
                  "a sound file does not read back as written");
    }

    // The input itself goes to the file, not the rewritten bytes, so Open also meets damaged
    // files.
    const std::string path = FuzzWriteInput("PlayerDataBase.dat", data, size);
    CPlayerDatabase database;
    if (database.Open(path.c_str()))
    {
        char name[16];
        // GetNextId takes no id, so the database keeps the place in the walk; -1 ends it.
        for (int32_t id = database.GetFirstId(); id != -1; id = database.GetNextId())
        {
            FuzzCheck(database.GetName(id, name, sizeof name), "an active id has no name");
            database.GetRating(id);
            database.GetAverageGameScore(id, 1);
            database.GetAveragePointsPerMove(id);
        }
        int32_t ids[8];
        int32_t count = 0;
        // The 8 passed is the size of ids, and has to change with it.
        for (int32_t criterion = 0; criterion < 4; ++criterion)
            database.SortPlayerIds(criterion, ids, &count, 8);
        // Added last, so the figures and sorts above see the players as Open left them.
        database.AddPlayer("Fuzz");
    }
    database.Close();
    FuzzClearScratch();
    return 0;
}
