/*
 * Keeps a file of 4-byte entries for a player id, saying which games the player took part in and
 * from which seat. Appending rewrites the list with one more entry, while reading seeks straight
 * to one entry and then fetches the game from the database given to SetGameDatabase. Sequential
 * reads share a single cursor for all players, so switching to another player in mid-list needs a
 * restart.
 */
#include "game/PlayerDatabase.h"

#include "game/GameDatabase.h"

#include "core/CoreDebug.h"

#include "plat/PlatFile.h"
#include "plat/PlatFileHandle.h"

#include "wordgame/LittleEndian.h"

#include <mutex>

namespace
{
using CLock = std::lock_guard<CPlatCriticalSection>;

// An entry holds the game's index in its low 30 bits and the seat in the top two.
constexpr uint32_t kIndexLimit = 1u << 30;
constexpr int32_t kSeatShift = 30;
constexpr uint32_t kEntrySize = 4;
} // namespace

std::string CPlayerDatabase::GameListPath(int32_t id) const
{
    return PlatJoinPath(m_folder, "Key" + std::to_string(id) + ".dat");
}

bool CPlayerDatabase::AppendGameRef(int32_t id, int32_t gameIndex, int32_t seat)
{
    CLock lock(m_lock);
    if (id < 0 || gameIndex < 0 || static_cast<uint32_t>(gameIndex) >= kIndexLimit || seat < 0 ||
        seat >= PLAYER_SEATS || m_folder.empty())
        return false;
    const std::string path = GameListPath(id);
    std::vector<uint8_t> entries;
    if (!PlatReadWholeFile(path, entries))
        return false;
    if (entries.size() % kEntrySize != 0)
    {
        CoreDebugPrint(("The game list \"" + path +
                        "\" ends in a part of an entry; it is left "
                        "as it is and the game is not added to it.")
                           .c_str());
        return false;
    }
    // Game 5 in seat 2 is stored as 0x80000005: the seat, shifted up by 30, never meets an index
    // below 2^30.
    entries.resize(entries.size() + kEntrySize);
    PutLe32(entries.data() + entries.size() - kEntrySize,
            static_cast<uint32_t>(gameIndex) | static_cast<uint32_t>(seat) << kSeatShift);
    return PlatWriteFileAtomically(path, entries.data(), entries.size());
}

// Takes no lock itself; both callers hold it. The outputs may be null and stay untouched on
// failure. Entry 3 takes bytes 12 to 15, so the file must hold at least 16.
bool CPlayerDatabase::ReadGameRef(int32_t id, int32_t entry, int32_t* gameIndex, int32_t* seat)
{
    if (id < 0 || m_folder.empty())
        return false;
    CPlatFileHandle file;
    if (!file.Open(GameListPath(id), PLAT_FILE_READ, PLAT_OPEN_EXISTING))
        return false;
    const uint32_t size = file.Seek(0, PLAT_SEEK_END);
    const uint64_t start = uint64_t(entry) * kEntrySize;
    uint8_t bytes[kEntrySize];
    if (size == PLAT_INVALID_POSITION || start + kEntrySize > size ||
        file.Seek(static_cast<int32_t>(start), PLAT_SEEK_BEGIN) != start ||
        file.Read(bytes, kEntrySize) != kEntrySize)
        return false;
    const uint32_t value = GetLe32(bytes);
    if (gameIndex)
        *gameIndex = static_cast<int32_t>(value & (kIndexLimit - 1));
    if (seat)
        *seat = static_cast<int32_t>(value >> kSeatShift);
    return true;
}

bool CPlayerDatabase::ReadNextGameRef(int32_t id, int32_t* gameIndex, int32_t* seat, bool restart)
{
    CLock lock(m_lock);
    // The cursor moves before the read, even if that read fails. Its limit keeps the byte offset
    // within the int32_t that Seek takes.
    if (restart)
        m_gameRefCursor = 0;
    else if (m_gameRefCursor < INT32_MAX / static_cast<int32_t>(kEntrySize))
        ++m_gameRefCursor;
    return ReadGameRef(id, m_gameRefCursor, gameIndex, seat);
}

bool CPlayerDatabase::GetPlayerGame(int32_t id, int32_t k, CGameState* game, int32_t* seat)
{
    CLock lock(m_lock);
    if (k < 0 || k >= INT32_MAX / static_cast<int32_t>(kEntrySize) || !m_games)
        return false;
    // As k + 1 steps of the shared cursor would leave it.
    m_gameRefCursor = k;
    int32_t gameIndex = 0;
    int32_t gameSeat = 0;
    if (!ReadGameRef(id, k, &gameIndex, &gameSeat))
        return false;
    // The seat is given out before the game is read, so it can be set although the call returns
    // false.
    if (seat)
        *seat = gameSeat;
    return m_games->ReadGame(gameIndex, game);
}

// Later GetPlayerGame calls use this pointer, so it must stay valid until replaced; null makes
// them fail.
void CPlayerDatabase::SetGameDatabase(CGameDatabase* games)
{
    CLock lock(m_lock);
    m_games = games;
}
