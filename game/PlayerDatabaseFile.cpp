/*
 * Translates between the database file's bytes and its records. The file is a 12-byte header of
 * version, slot count and active count, then one fixed-size record per slot, with little-endian
 * numbers. ReadPlayerDatabase checks version, counts, size and decoded records in that order and
 * hands out records only for a sound file; WritePlayerDatabase builds the same layout.
 * FindUnkeptBytes encodes what was read once more to learn what a save would change, so the
 * encoder and decoder must agree on every offset.
 */
#include "game/PlayerDatabaseFile.h"

#include "wordgame/LittleEndian.h"

#include <bit>
#include <cstring>
#include <set>

namespace
{
// The version takes bytes 0 to 3 and the id 4 to 7; the name's 11 bytes run from 8 to 18, right up
// to the first flag. A statistics block is 20 words of 4 bytes, so the one at 152 ends where the
// one at 232 begins.
constexpr uint32_t kNameOffset = 8;
constexpr uint32_t kFlagAOffset = 19;
constexpr uint32_t kFlagBOffset = 20;
constexpr uint32_t kInUseOffset = 21;
constexpr uint32_t kReservedOffset = 22;
// The file holds the tournament block first.
constexpr uint32_t kStatisticsOffset[2] = {232, 152};

void PutStatistics(const PlayerStatistics& block, uint8_t* out)
{
    // The order of this list is the file's layout. GetStatistics reads by the same places, so
    // m_totalScores[1], at place 9, is read there as word 8 + 1; moving an entry means changing
    // both.
    const int32_t words[20] = {
        block.m_turns,
        block.m_bingos,
        std::bit_cast<int32_t>(block.m_rating),
        block.m_bestMoveScore,
        block.m_firstPlaces,
        block.m_gamesPlayed[0],
        block.m_gamesPlayed[1],
        block.m_gamesPlayed[2],
        block.m_totalScores[0],
        block.m_totalScores[1],
        block.m_totalScores[2],
        block.m_opponentsBeaten[0],
        block.m_opponentsBeaten[1],
        block.m_opponentsBeaten[2],
        block.m_ties[0],
        block.m_ties[1],
        block.m_ties[2],
        block.m_bestGameScores[0],
        block.m_bestGameScores[1],
        block.m_bestGameScores[2],
    };
    for (int index = 0; index < 20; ++index)
        PutLe32(out + 4 * index, static_cast<uint32_t>(words[index]));
}

void GetStatistics(const uint8_t* in, PlayerStatistics* block)
{
    auto word = [in](int index) { return static_cast<int32_t>(GetLe32(in + 4 * index)); };
    block->m_turns = word(0);
    block->m_bingos = word(1);
    // The rating is stored as the float's bit pattern, not converted to an integer, so its
    // fraction survives; it is word 2, at byte 8.
    block->m_rating = std::bit_cast<float>(GetLe32(in + 8));
    block->m_bestMoveScore = word(3);
    block->m_firstPlaces = word(4);
    for (int each = 0; each < PLAYER_CLASS_COUNT; ++each)
    {
        block->m_gamesPlayed[each] = word(5 + each);
        block->m_totalScores[each] = word(8 + each);
        block->m_opponentsBeaten[each] = word(11 + each);
        block->m_ties[each] = word(14 + each);
        block->m_bestGameScores[each] = word(17 + each);
    }
}

int32_t GetI32(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The caller makes sure that four bytes lie at the offset. Bytes FF FF FF FF come out as -1,
    // which lets ReadPlayerDatabase refuse negative counts.
    return static_cast<int32_t>(GetLe32(bytes.data() + offset));
}

// Checks what the records say of themselves against the counts; empty when they agree.
std::string FindRecordFault(const SPlayerDatabaseContents& contents)
{
    std::set<int32_t> ids;
    for (int32_t slot = 0; slot < contents.m_slotCount; ++slot)
    {
        const PlayerRecord& record = contents.m_records[slot];
        const std::string where = "record " + std::to_string(slot);
        // In use must mean exactly the first m_activeCount slots: with 3 slots and 2 active, slots
        // 0 and 1 are in use and slot 2 is not.
        if ((record.m_inUse != 0) != (slot < contents.m_activeCount))
            return where + (record.m_inUse ? " is in use but lies after the active records"
                                           : " is deleted but lies among the active records");
        // Together with the test for repeats this makes the ids exactly 0 to slot count - 1, each
        // once, so the slot count is free to be the next new id.
        if (record.m_id < 0 || record.m_id >= contents.m_slotCount)
            return where + " has the id " + std::to_string(record.m_id) + ", outside 0 to " +
                   std::to_string(contents.m_slotCount - 1);
        if (!ids.insert(record.m_id).second)
            return where + " repeats the id " + std::to_string(record.m_id);
    }
    return {};
}
} // namespace

void EncodePlayerRecord(const PlayerRecord& record, uint8_t* out)
{
    // Clearing the record first gives any byte not set below a fixed value instead of whatever the
    // buffer held.
    std::memset(out, 0, PLAYER_RECORD_SIZE);
    PutLe32(out, PLAYER_DATABASE_VERSION);
    PutLe32(out + 4, static_cast<uint32_t>(record.m_id));
    std::memcpy(out + kNameOffset, record.m_name, PLAYER_NAME_LENGTH);
    out[kNameOffset + PLAYER_NAME_LENGTH] = 0;
    out[kFlagAOffset] = record.m_flagA;
    out[kFlagBOffset] = record.m_flagB;
    out[kInUseOffset] = record.m_inUse;
    // Carried through unread, so the bytes return to the file as they came.
    std::memcpy(out + kReservedOffset, record.m_reserved, PLAYER_RESERVED_SIZE);
    for (int32_t mode = 0; mode < 2; ++mode)
        PutStatistics(record.m_statistics[mode], out + kStatisticsOffset[mode]);
}

void DecodePlayerRecord(const uint8_t* in, PlayerRecord* record)
{
    // The record's own version in the first four bytes is passed over here; FindUnkeptBytes is
    // what notices a different one.
    record->m_id = static_cast<int32_t>(GetLe32(in + 4));
    // Ten letters at most are taken, so a name filling all 11 bytes loses its last one.
    std::memcpy(record->m_name, in + kNameOffset, PLAYER_NAME_LENGTH);
    record->m_name[PLAYER_NAME_LENGTH] = 0;
    // Whatever follows a name's terminator is no part of it.
    std::memset(record->m_name + std::strlen(record->m_name), 0,
                PLAYER_NAME_SIZE - std::strlen(record->m_name));
    record->m_flagA = in[kFlagAOffset];
    record->m_flagB = in[kFlagBOffset];
    record->m_inUse = in[kInUseOffset];
    std::memcpy(record->m_reserved, in + kReservedOffset, PLAYER_RESERVED_SIZE);
    for (int32_t mode = 0; mode < 2; ++mode)
        GetStatistics(in + kStatisticsOffset[mode], &record->m_statistics[mode]);
}

EPlayerFileVerdict ReadPlayerDatabase(const std::vector<uint8_t>& bytes,
                                      SPlayerDatabaseContents* contents, std::string* fault)
{
    *contents = SPlayerDatabaseContents();
    fault->clear();
    // Fewer than four bytes hold no version to judge by, so the file counts as damaged.
    if (bytes.size() < 4)
    {
        *fault = "the file holds " + std::to_string(bytes.size()) +
                 " bytes, fewer than its 12-byte header";
        return PLAYER_FILE_DAMAGED;
    }
    contents->m_version = GetLe32(bytes.data());
    // Judged before the header's length, because another version may be laid out differently: a
    // 6-byte file of another version is reported as such, one of this version as damaged.
    if (contents->m_version != PLAYER_DATABASE_VERSION)
        return PLAYER_FILE_OTHER_VERSION;
    if (bytes.size() < PLAYER_DATABASE_HEADER_SIZE)
    {
        *fault = "the file holds " + std::to_string(bytes.size()) +
                 " bytes, fewer than its 12-byte header";
        return PLAYER_FILE_DAMAGED;
    }
    const int32_t slots = GetI32(bytes, 4);
    const int32_t active = GetI32(bytes, 8);
    // Worked out in 64 bits, since a large slot count times the record size passes 32 bits. A
    // negative count is taken as 0 here and refused just below.
    const uint64_t needed = PLAYER_DATABASE_HEADER_SIZE +
                            uint64_t(PLAYER_RECORD_SIZE) * uint64_t(slots < 0 ? 0 : slots);
    if (slots < 0)
        *fault = "the slot count " + std::to_string(slots) + " is negative";
    else if (active < 0)
        *fault = "the active count " + std::to_string(active) + " is negative";
    else if (active > slots)
        *fault = "the active count " + std::to_string(active) + " exceeds the slot count " +
                 std::to_string(slots);
    else if (bytes.size() != needed)
        // Bytes past the records may be players the counts no longer own: they are not dropped.
        *fault = "the file holds " + std::to_string(bytes.size()) + " bytes, " +
                 (bytes.size() < needed ? "fewer" : "more") + " than the " +
                 std::to_string(needed) + " of its " + std::to_string(slots) + " records";
    if (!fault->empty())
        return PLAYER_FILE_DAMAGED;

    contents->m_slotCount = slots;
    contents->m_activeCount = active;
    // Reached only when the file's size matches the slot count, so a wild count in a short file
    // never leads to a huge allocation.
    contents->m_records.resize(static_cast<size_t>(slots));
    for (int32_t slot = 0; slot < slots; ++slot)
        DecodePlayerRecord(bytes.data() + PLAYER_DATABASE_HEADER_SIZE + PLAYER_RECORD_SIZE * slot,
                           &contents->m_records[slot]);
    *fault = FindRecordFault(*contents);
    // The records are already decoded at this point, so they are cleared again and the caller gets
    // none from a damaged file.
    if (!fault->empty())
    {
        *contents = SPlayerDatabaseContents();
        return PLAYER_FILE_DAMAGED;
    }
    return PLAYER_FILE_SOUND;
}

std::string FindUnkeptBytes(const std::vector<uint8_t>& bytes,
                            const SPlayerDatabaseContents& contents)
{
    uint8_t written[PLAYER_RECORD_SIZE];
    for (size_t slot = 0; slot < contents.m_records.size(); ++slot)
    {
        const uint8_t* read =
            bytes.data() + PLAYER_DATABASE_HEADER_SIZE + PLAYER_RECORD_SIZE * slot;
        // Expects contents as ReadPlayerDatabase decoded them from these same bytes, so record and
        // slot correspond. Only the first record that differs is described.
        EncodePlayerRecord(contents.m_records[slot], written);
        if (std::memcmp(read, written, PLAYER_RECORD_SIZE) == 0)
            continue;
        const std::string where = "record " + std::to_string(slot);
        if (std::memcmp(read, written, 4) != 0)
            return where + " has the record version " + std::to_string(GetLe32(read)) +
                   ", which is written as " + std::to_string(PLAYER_DATABASE_VERSION);
        const uint8_t* name = read + kNameOffset;
        // Without a zero among the 11 bytes the name is too long; with one, the difference is put
        // down to bytes after it, as in "Al", a zero, "xy", which is written back as "Al" and
        // zeros.
        if (std::memchr(name, 0, PLAYER_NAME_SIZE) == nullptr)
            return where + "'s name fills its " + std::to_string(PLAYER_NAME_SIZE) +
                   " bytes without a terminator and is cut to " +
                   std::to_string(PLAYER_NAME_LENGTH) + " letters";
        return where + "'s name is followed by bytes that are not kept";
    }
    return {};
}

std::vector<uint8_t> WritePlayerDatabase(int32_t slotCount, int32_t activeCount,
                                         const std::vector<PlayerRecord>& records)
{
    // The size follows the records while the header takes slotCount as given; the two must be
    // equal, or ReadPlayerDatabase would call the file damaged.
    std::vector<uint8_t> bytes(PLAYER_DATABASE_HEADER_SIZE + PLAYER_RECORD_SIZE * records.size());
    PutLe32(bytes.data(), PLAYER_DATABASE_VERSION);
    PutLe32(bytes.data() + 4, static_cast<uint32_t>(slotCount));
    PutLe32(bytes.data() + 8, static_cast<uint32_t>(activeCount));
    for (size_t slot = 0; slot < records.size(); ++slot)
        EncodePlayerRecord(records[slot],
                           bytes.data() + PLAYER_DATABASE_HEADER_SIZE + PLAYER_RECORD_SIZE * slot);
    return bytes;
}
