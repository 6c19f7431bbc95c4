/*
 * Keeps the player records in memory and writes the whole file again after a change. Open judges
 * the file and then either takes its records, moves it aside and starts empty, or fails with a
 * report; calls that need records work only after it succeeds. The first m_activeCount of the
 * m_slotCount records are the active players in id order and the deleted ones follow, which
 * adding, deleting, sorting and iterating all rely on. Public calls hold m_lock and call one
 * another, as Open does Close and SetFlagA does Save, so the lock must let its own thread enter
 * again.
 */
#include "game/PlayerDatabase.h"

#include "game/DataFilesAside.h"
#include "game/PlayerDatabaseFile.h"

#include "core/CoreDebug.h"

#include "plat/PlatFile.h"
#include "plat/PlatMessageBox.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace
{
using CLock = std::lock_guard<CPlatCriticalSection>;

char LowerAscii(char c)
{
    // Only A to Z change; bytes outside ASCII stay as they are, independent of the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void Tell(const std::string& text)
{
    CoreDebugPrint(text.c_str());
    PlatMessageBox(text.c_str(), "Player database", PLAT_MB_OK);
}

// Equal over the first count characters, ASCII letter case ignored, as strnicmp compares.
bool EqualIgnoringCase(const char* a, const char* b, size_t count)
{
    for (size_t index = 0; index < count; ++index)
    {
        if (LowerAscii(a[index]) != LowerAscii(b[index]))
            return false;
        // Both characters are equal here, so both strings end together; going on would read past
        // their terminators.
        if (a[index] == 0)
            return true;
    }
    return true;
}
} // namespace

bool CPlayerDatabase::Open(const char* path)
{
    CLock lock(m_lock);
    // From here until CreateEmpty or OpenContents succeeds the database is closed, so each early
    // return leaves it empty.
    Close();
    m_openReport.clear();
    if (!path)
        return false;
    m_path = PlatNativePath(path);
    const size_t slash = m_path.rfind('/');
    // The folder keeps its trailing slash: "data/x.dat" gives "data/", and a bare "x.dat" gives
    // ".".
    m_folder = slash == std::string::npos ? "." : m_path.substr(0, slash + 1);
    // The left-over players' files must be out of the way before an empty database exists, so a
    // failed move stops the creation.
    if (!PlatFileExists(m_path))
        return SetAsideUnownedFiles() && CreateEmpty();

    std::vector<uint8_t> bytes;
    // A file that exists but cannot be read may still hold good records, so it is neither moved
    // nor replaced.
    if (!PlatReadWholeFile(m_path, bytes))
    {
        Report("The player database \"" + m_path +
                   "\" cannot be read: " + PlatDescribeFileProblem(m_path) +
                   ". It is left as it is, and the game cannot start without it.",
               false);
        return false;
    }
    SPlayerDatabaseContents contents;
    std::string fault;
    const EPlayerFileVerdict verdict = ReadPlayerDatabase(bytes, &contents, &fault);
    if (verdict == PLAYER_FILE_SOUND)
        return OpenContents(bytes, std::move(contents));

    std::string keptIn;
    const bool damaged = verdict == PLAYER_FILE_DAMAGED;
    const std::string what = "The player database \"" + m_path + "\" " +
                             (damaged ? "is damaged: " + fault
                                      : "is of version " + std::to_string(contents.m_version) +
                                            ", not " + std::to_string(PLAYER_DATABASE_VERSION));
    // Nothing new is written unless the old file has moved, since CreateEmpty writes to the same
    // path.
    if (!SetAside(damaged ? "Damaged" : "Replaced", &keptIn))
    {
        Report(what + ". It could not be moved to \"" + keptIn + "\" and is left as it is.", false);
        return false;
    }
    // Reported before CreateEmpty, which puts this text in front of its own when it fails too.
    Report(what +
               ". It was moved unchanged, with the players' game lists and vocabularies "
               "and the game records, to \"" +
               keptIn + "\"; the game starts with an empty player database.",
           true);
    return CreateEmpty();
}

// A sound file is used; what of it the game would not write back as it was read is kept first
// as a copy, and a file that may not be written is used as it is.
bool CPlayerDatabase::OpenContents(const std::vector<uint8_t>& bytes,
                                   SPlayerDatabaseContents contents)
{
    // Compares the file with what a save would produce; the first later write would lose the
    // differing bytes, so the copy has to exist before the records are taken over.
    const std::string unkept = FindUnkeptBytes(bytes, contents);
    if (!unkept.empty())
    {
        const std::string what = "The player database \"" + m_path +
                                 "\" holds what the game cannot write back as it is: " + unkept;
        std::string keptIn;
        if (!KeepDataFileCopy(m_folder, m_path.substr(m_path.rfind('/') + 1), bytes, "Original",
                              &keptIn))
        {
            Report(what + ". A copy of it could not be made in \"" + keptIn +
                       "\", so it is left as it is, and the game cannot start without it.",
                   false);
            return false;
        }
        Report(what + ". A copy of it as it was is kept in \"" + keptIn + "\".", true);
    }
    else if (const std::string problem = PlatDescribeWriteProblem(m_path); !problem.empty())
        Report("The player database \"" + m_path + "\" cannot be written: " + problem +
                   ". The game uses it as it is and saves no change to it.",
               true);
    // The members are set only after the last check that can fail, so a false return leaves the
    // state that Close made.
    m_slotCount = contents.m_slotCount;
    m_activeCount = contents.m_activeCount;
    m_records = std::move(contents.m_records);
    m_open = true;
    return true;
}

void CPlayerDatabase::Report(const std::string& text, bool inABox)
{
    // Only the latest text is kept. Tell prints to the debug output itself, so either branch
    // prints it once.
    m_openReport = text;
    if (inABox)
        Tell(text);
    else
        CoreDebugPrint(text.c_str());
}

// A game list or vocabulary already under a new player's id was left by an earlier database:
// it is some other player's, and moves aside rather than being emptied or inherited.
bool CPlayerDatabase::SetAsideFilesOfNewId(int32_t id)
{
    char vocabulary[32];
    // The list's name has the id in decimal and the vocabulary's in hexadecimal: id 26 gives
    // "Key26.dat" and "Voc1a.dat".
    std::snprintf(vocabulary, sizeof vocabulary, "Voc%x.dat", static_cast<uint32_t>(id));
    std::vector<std::string> names;
    for (const std::string& name : {"Key" + std::to_string(id) + ".dat", std::string(vocabulary)})
    {
        std::vector<uint8_t> bytes;
        const std::string path = PlatJoinPath(m_folder, name);
        // An empty file holds nothing to keep and stays where it is; one that cannot be read
        // counts as filled and is moved.
        if (PlatFileExists(path) && !(PlatReadWholeFile(path, bytes) && bytes.empty()))
            names.push_back(name);
    }
    if (names.empty())
        return true;
    std::string keptIn;
    const bool moved = MoveDataFilesAside(m_folder, names, "Unowned", &keptIn);
    Tell("The game list or vocabulary found under the new player's id " + std::to_string(id) +
         " in \"" + m_folder + "\" belongs to no player of the database. " +
         (moved ? "It was moved unchanged to \"" + keptIn + "\"."
                : "It could not be moved to \"" + keptIn +
                      "\", so it is left as it is and the player is not added."));
    return moved;
}

// Without its database, the players' files left in the folder belong to nobody: the new
// database's players, numbered from 0 again, would take them over (and empty the game lists).
bool CPlayerDatabase::SetAsideUnownedFiles()
{
    const std::string name = m_path.substr(m_path.rfind('/') + 1);
    const std::vector<std::string> files = FindPlayerDataFiles(m_folder, name);
    // One file owned by a player is enough to move everything found, the game records included;
    // with none, the folder is left alone.
    if (std::none_of(files.begin(), files.end(), IsPlayerOwnedFileName))
        return true;
    std::string keptIn;
    if (!MoveDataFilesAside(m_folder, files, "Unowned", &keptIn))
    {
        Report("The players' files in \"" + m_folder +
                   "\" have no player database and could not be moved to \"" + keptIn +
                   "\"; they are left as they are.",
               false);
        return false;
    }
    Report("The player database \"" + m_path +
               "\" is missing. The players' game lists and vocabularies and the game records "
               "were moved unchanged to \"" +
               keptIn + "\"; the game starts with an empty player database.",
           true);
    return true;
}

bool CPlayerDatabase::CreateEmpty()
{
    if (!WriteRecords(0, 0, {}))
    {
        // Taken first, before building the message can change errno.
        const std::string reason = std::strerror(errno);
        const std::string what = "The player database \"" + m_path +
                                 "\" cannot be made: " + reason +
                                 ", and the game cannot start without it.";
        Report(m_openReport.empty() ? what : m_openReport + " " + what, false);
        return false;
    }
    m_slotCount = 0;
    m_activeCount = 0;
    m_records.clear();
    m_open = true;
    return true;
}

bool CPlayerDatabase::SetAside(const char* kind, std::string* keptIn)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string name = m_path.substr(m_path.rfind('/') + 1);
    return MoveDataFilesAside(m_folder, FindPlayerDataFiles(m_folder, name), kind, keptIn);
}

// Takes the counts and records as arguments so that CreateEmpty can write an empty file before it
// touches the members.
bool CPlayerDatabase::WriteRecords(int32_t slotCount, int32_t activeCount,
                                   const std::vector<PlayerRecord>& records)
{
    const std::vector<uint8_t> bytes = WritePlayerDatabase(slotCount, activeCount, records);
    return PlatWriteFileAtomically(m_path, bytes.data(), bytes.size());
}

std::string CPlayerDatabase::GetOpenReport()
{
    CLock lock(m_lock);
    return m_openReport;
}

bool CPlayerDatabase::Save()
{
    CLock lock(m_lock);
    return m_open && WriteRecords(m_slotCount, m_activeCount, m_records);
}

bool CPlayerDatabase::SaveDatabase()
{
    return Save();
}

// Writes nothing: a change still only in memory is dropped. The path and the report stay, so
// GetOpenReport can still explain a failed Open.
void CPlayerDatabase::Close()
{
    CLock lock(m_lock);
    m_records.clear();
    m_slotCount = 0;
    m_activeCount = 0;
    m_cursor = 0;
    m_open = false;
    m_statsMode = STATS_OTHER_GAMES;
}

int32_t CPlayerDatabase::AddPlayer(const char* name)
{
    CLock lock(m_lock);
    // The new id is the slot count, which must still be able to grow by one. SetAsideFilesOfNewId
    // comes last because it may move files, which a call refused for another reason must not do.
    if (!m_open || !name || m_slotCount == INT32_MAX || !SetAsideFilesOfNewId(m_slotCount))
        return -1;
    PlayerRecord record;
    record.m_id = m_slotCount;
    // strncpy adds no terminator to a name that fills the length, so the next line does:
    // "Maximiliano" is kept as "Maximilian".
    std::strncpy(record.m_name, name, PLAYER_NAME_LENGTH);
    record.m_name[PLAYER_NAME_LENGTH] = 0;

    // The new record goes first and then sorts in behind the older active ones.
    std::vector<PlayerRecord> records;
    records.reserve(m_records.size() + 1);
    // In front, the record lies within the active range once the count grows. With active ids 0
    // and 2 and 1 deleted, the list becomes 3, 0, 2, 1 and sorts to 0, 2, 3, 1.
    records.push_back(record);
    records.insert(records.end(), m_records.begin(), m_records.end());
    // From here on the local vector holds the old list, which is swapped back if the write fails.
    std::swap(records, m_records);
    ++m_slotCount;
    ++m_activeCount;
    SortActiveRecords();
    if (!WriteRecords(m_slotCount, m_activeCount, m_records))
    {
        std::swap(records, m_records);
        --m_slotCount;
        --m_activeCount;
        return -1;
    }
    // The player starts with an empty game list, made only after the record is in the file.
    PlatWriteFileAtomically(GameListPath(record.m_id), "", 0);
    return record.m_id;
}

bool CPlayerDatabase::DeletePlayer(int32_t id)
{
    CLock lock(m_lock);
    const int32_t index = IndexOf(id);
    // IndexOf also finds deleted players, whose places start at m_activeCount; they cannot be
    // deleted again.
    if (index < 0 || index >= m_activeCount)
        return false;
    m_records[index].m_inUse = 0;
    // Trading places with the last active record puts the deleted one just behind the shortened
    // active range. Deleting 1 from 0, 1, 2, 3 gives 0, 3, 2, 1, sorted to 0, 2, 3, 1. The slot
    // count stays, so id 1 is not given out again.
    std::swap(m_records[index], m_records[m_activeCount - 1]);
    --m_activeCount;
    // Written at once, even with fewer than two active players left to sort.
    SortActiveRecords();
    return WriteRecords(m_slotCount, m_activeCount, m_records);
}

void CPlayerDatabase::SortActiveRecords()
{
    // Each pass carries the highest remaining id to the end of its range. Records from
    // m_activeCount on are not touched, and with fewer than two active ones nothing runs.
    for (int32_t end = m_activeCount; end > 1; --end)
    {
        for (int32_t index = 0; index + 1 < end; ++index)
        {
            if (m_records[index].m_id > m_records[index + 1].m_id)
                std::swap(m_records[index], m_records[index + 1]);
        }
    }
}

bool CPlayerDatabase::SortById()
{
    CLock lock(m_lock);
    // With nothing to sort this is a success without a write; otherwise the file is written even
    // if the order was right.
    if (!m_open || m_activeCount < 2)
        return true;
    SortActiveRecords();
    return WriteRecords(m_slotCount, m_activeCount, m_records);
}

int32_t CPlayerDatabase::GetActiveCount()
{
    CLock lock(m_lock);
    return m_activeCount;
}

int32_t CPlayerDatabase::GetFirstId()
{
    CLock lock(m_lock);
    // The cursor is a place in the active range shared by all callers, so a walk starts here and
    // is restarted after players are added or deleted.
    m_cursor = 0;
    return m_activeCount > 0 ? m_records[0].m_id : -1;
}

int32_t CPlayerDatabase::GetNextId()
{
    CLock lock(m_lock);
    // At the end the cursor stops moving, so further calls keep giving -1.
    if (m_cursor >= m_activeCount)
        return -1;
    ++m_cursor;
    return m_cursor < m_activeCount ? m_records[m_cursor].m_id : -1;
}

bool CPlayerDatabase::GetName(int32_t id, char* out, size_t size)
{
    CLock lock(m_lock);
    const PlayerRecord* record = Find(id);
    if (!record || !out || size == 0)
        return false;
    // One byte is reserved for the terminator: "Maria" into a buffer of 4 becomes "Mar".
    const size_t length = std::min(std::strlen(record->m_name), size - 1);
    std::memcpy(out, record->m_name, length);
    out[length] = 0;
    return true;
}

bool CPlayerDatabase::NameExists(const char* name)
{
    CLock lock(m_lock);
    if (!name)
        return false;
    // Only active names count, so a deleted player's name can be used again.
    for (int32_t index = 0; index < m_activeCount; ++index)
    {
        if (EqualIgnoringCase(m_records[index].m_name, name, PLAYER_NAME_SIZE))
            return true;
    }
    return false;
}

int32_t CPlayerDatabase::FindByName(const char* name)
{
    CLock lock(m_lock);
    if (!name)
        return -1;
    for (int32_t index = 0; index < m_activeCount; ++index)
    {
        // Stricter than NameExists: for a player "Anna", "ANNA" exists there but is not found
        // here.
        if (std::strcmp(m_records[index].m_name, name) == 0)
            return m_records[index].m_id;
    }
    return -1;
}

int32_t CPlayerDatabase::IndexOf(int32_t id)
{
    CLock lock(m_lock);
    // Goes through the deleted slots too, so a result of m_activeCount or more means a deleted
    // player.
    for (int32_t index = 0; index < m_slotCount; ++index)
    {
        if (m_records[index].m_id == id)
            return index;
    }
    return -1;
}

// The pointer leads into m_records, so the caller holds the lock while using it and drops it
// before records are added or sorted.
PlayerRecord* CPlayerDatabase::Find(int32_t id)
{
    const int32_t index = IndexOf(id);
    return index < 0 ? nullptr : &m_records[index];
}

bool CPlayerDatabase::GetFlagA(int32_t id)
{
    CLock lock(m_lock);
    const PlayerRecord* record = Find(id);
    // A missing id reads as false here but as true in GetFlagB.
    return record ? record->m_flagA != 0 : false;
}

bool CPlayerDatabase::GetFlagB(int32_t id)
{
    CLock lock(m_lock);
    const PlayerRecord* record = Find(id);
    return record ? record->m_flagB != 0 : true;
}

bool CPlayerDatabase::SetFlagA(int32_t id, bool value)
{
    CLock lock(m_lock);
    PlayerRecord* record = Find(id);
    if (!record)
        return false;
    // Set in memory before the write; a failed Save returns false but does not undo it.
    record->m_flagA = value ? 1 : 0;
    return Save();
}

bool CPlayerDatabase::SetFlagB(int32_t id, bool value)
{
    CLock lock(m_lock);
    PlayerRecord* record = Find(id);
    if (!record)
        return false;
    record->m_flagB = value ? 1 : 0;
    return Save();
}
