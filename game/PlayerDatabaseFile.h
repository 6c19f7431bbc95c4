#pragma once

#include "game/PlayerRecord.h"

#include <cstdint>
#include <string>
#include <vector>

// The bytes of "PlayerDataBase.dat": a 12-byte header (u32 version 105, i32 slot count, i32
// active count) and slot count records of 312 bytes. A record: u32 version (105), i32 id, the
// name in 11 bytes, flag A, flag B, the in-use byte, 130 reserved bytes, then the tournament
// statistics at 152 and those of the other games at 232, 20 words each (word 2 a float).
// Every field is read and written on its own, little-endian.

constexpr uint32_t PLAYER_DATABASE_VERSION = 105;
constexpr uint32_t PLAYER_DATABASE_HEADER_SIZE = 12;
constexpr uint32_t PLAYER_RECORD_SIZE = 312;
constexpr uint32_t PLAYER_STATISTICS_SIZE = 80;

struct SPlayerDatabaseContents
{
    uint32_t m_version = PLAYER_DATABASE_VERSION;
    int32_t m_slotCount = 0;
    int32_t m_activeCount = 0;
    std::vector<PlayerRecord> m_records;
};

enum EPlayerFileVerdict
{
    PLAYER_FILE_SOUND,
    PLAYER_FILE_OTHER_VERSION,
    PLAYER_FILE_DAMAGED,
};

void EncodePlayerRecord(const PlayerRecord& record, uint8_t* out);
// The name is terminated whatever the bytes hold.
void DecodePlayerRecord(const uint8_t* in, PlayerRecord* record);

// Reads a whole file. A sound file fills contents; another version gives only its version;
// a damaged one says why in fault. A file is damaged when its size is not that of its header
// and records, when a count is negative, the active count exceeds the slot count, the in-use
// bytes disagree with the active count, or an id lies outside 0 to slot count - 1 or repeats.
EPlayerFileVerdict ReadPlayerDatabase(const std::vector<uint8_t>& bytes,
                                      SPlayerDatabaseContents* contents, std::string* fault);

// What of a sound file's bytes the records would not write back as they were read (a record
// version other than 105, a name without its terminator or with bytes after it); empty when
// writing them back keeps every byte.
std::string FindUnkeptBytes(const std::vector<uint8_t>& bytes,
                            const SPlayerDatabaseContents& contents);

std::vector<uint8_t> WritePlayerDatabase(int32_t slotCount, int32_t activeCount,
                                         const std::vector<PlayerRecord>& records);
