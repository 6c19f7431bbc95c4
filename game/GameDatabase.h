#pragma once

#include "plat/PlatCriticalSection.h"

#include <cstdint>
#include <string>
#include <vector>

class CGameState;

// The records of finished games, appended and never changed: "GameDatabase.dat" holds the
// game texts one after the other, exactly as CGameState::Save writes them, and the index
// beside it ("GameDatabase.idx") a u32 per record, little-endian: the byte at which the
// record begins. The players' game lists refer to records by their index.
//
// An append adds to the end of each file in place, the data first and on the disk before the
// index entry, so the index never names bytes the data does not hold: a record cut short by a
// crash is named by no entry and lies unread after the last record, and a failed write is cut
// off again. An index that does not fit its data is refused and left as it is; the game then
// goes on without records. Every call takes the object's lock.
class CGameDatabase
{
public:
    CGameDatabase() = default;
    ~CGameDatabase();
    CGameDatabase(const CGameDatabase&) = delete;
    CGameDatabase& operator=(const CGameDatabase&) = delete;

    // Opens the data file at path and the index beside it, making them when missing.
    bool Open(const char* path);
    bool Close();
    // Why the last Open failed, or after a successful one why no game can be added (a file
    // that cannot be written); empty when there was nothing to say.
    std::string GetOpenReport();

    // The new record's index; -1 when not open or a write failed.
    int32_t AppendGame(const CGameState& game);
    // Loads record index into game (whose rules must be set); false, with the game
    // untouched, when there is no such record or its text does not load.
    bool ReadGame(int32_t index, CGameState* game);
    int32_t GetRecordCount();

private:
    CPlatCriticalSection m_lock;
    std::string m_dataPath;
    std::string m_indexPath;
    std::string m_openReport;
    std::vector<uint32_t> m_starts;
    uint64_t m_dataSize = 0;
    bool m_open = false;
    bool m_writable = false;
};

// The index's path: the data file's with the extension ".idx".
std::string GameRecordIndexPath(const std::string& dataPath);

// Checks an index against the size of its data file: a whole number of u32 entries, each
// above the one before and inside the data. Sound entries go to starts; fault says what is
// wrong otherwise.
bool ReadGameRecordIndex(const std::vector<uint8_t>& bytes, uint64_t dataSize,
                         std::vector<uint32_t>* starts, std::string* fault);
