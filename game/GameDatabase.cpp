/*
 * Keeps games in two files: the records' text end to end in one, and an index of 4-byte
 * little-endian start positions beside it. Open checks the index and loads it into m_starts;
 * ReadGame takes the bytes from one start to the next, and AppendGame writes the record first and
 * its index entry after. No file handle is held between calls; m_starts and m_dataSize carry what
 * is known, under m_lock. Open must succeed before games can be read or added.
 */
#include "game/GameDatabase.h"

#include "core/CoreDebug.h"

#include "plat/PlatFile.h"
#include "plat/PlatFileHandle.h"

#include "wordgame/GameState.h"
#include "wordgame/LittleEndian.h"

#include <mutex>
#include <sstream>

namespace
{
using CLock = std::lock_guard<CPlatCriticalSection>;

constexpr uint32_t kEntrySize = 4;

// The size of a file the game can address (u32 positions); false when it cannot be read.
bool FileSize(const std::string& path, uint64_t* size)
{
    CPlatFileHandle file;
    if (!file.Open(path, PLAT_FILE_READ, PLAT_OPEN_EXISTING))
        return false;
    const uint32_t end = file.Seek(0, PLAT_SEEK_END);
    *size = end;
    return end != PLAT_INVALID_POSITION;
}

std::string CannotBe(const std::string& path, const char* what, const std::string& why)
{
    return "\"" + path + "\" cannot be " + what + ": " + (why.empty() ? "the write failed" : why);
}

// An existing file is left alone, and two new empty files make a valid database of no records.
bool MakeIfMissing(const std::string& path)
{
    return PlatFileExists(path) || PlatWriteFileAtomically(path, "", 0);
}
} // namespace

std::string GameRecordIndexPath(const std::string& dataPath)
{
    const std::string path = PlatNativePath(dataPath);
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts only after the last slash: "a.b/games" becomes "a.b/games.idx", and
    // "a/games.dat" becomes "a/games.idx".
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".idx";
}

// The first bad entry empties the whole list. fault stays empty exactly on success, and Open goes
// by that instead of the result.
bool ReadGameRecordIndex(const std::vector<uint8_t>& bytes, uint64_t dataSize,
                         std::vector<uint32_t>* starts, std::string* fault)
{
    starts->clear();
    fault->clear();
    if (bytes.size() % kEntrySize != 0)
    {
        *fault = "the index holds " + std::to_string(bytes.size()) +
                 " bytes, not a whole number of 4-byte entries";
        return false;
    }
    for (size_t offset = 0; offset < bytes.size(); offset += kEntrySize)
    {
        const uint32_t start = GetLe32(bytes.data() + offset);
        const std::string entry = "entry " + std::to_string(offset / kEntrySize);
        // Starts must rise strictly and stay below dataSize, so that ReadGame's end - start is at
        // least 1. With 100 bytes of records, the entries 0, 40, 40 fail at entry 2.
        if (start >= dataSize)
            *fault = entry + " names byte " + std::to_string(start) + ", past the " +
                     std::to_string(dataSize) + " bytes of the records";
        else if (!starts->empty() && start <= starts->back())
            *fault = entry + " names byte " + std::to_string(start) +
                     ", not after the record before it at " + std::to_string(starts->back());
        if (!fault->empty())
        {
            starts->clear();
            return false;
        }
        starts->push_back(start);
    }
    return true;
}

CGameDatabase::~CGameDatabase()
{
    Close();
}

bool CGameDatabase::Open(const char* path)
{
    CLock lock(m_lock);
    // Close takes m_lock again on the same thread, so the lock has to allow nesting.
    Close();
    m_openReport.clear();
    if (!path)
        return false;
    m_dataPath = PlatNativePath(path);
    m_indexPath = GameRecordIndexPath(m_dataPath);
    std::vector<uint8_t> index;
    std::string fault;
    if (!MakeIfMissing(m_dataPath))
        fault = CannotBe(m_dataPath, "made", PlatDescribeWriteProblem(m_dataPath));
    else if (!MakeIfMissing(m_indexPath))
        fault = CannotBe(m_indexPath, "made", PlatDescribeWriteProblem(m_indexPath));
    else if (!FileSize(m_dataPath, &m_dataSize))
        fault = CannotBe(m_dataPath, "read", PlatDescribeFileProblem(m_dataPath));
    else if (!PlatReadWholeFile(m_indexPath, index))
        fault = CannotBe(m_indexPath, "read", PlatDescribeFileProblem(m_indexPath));
    else
        ReadGameRecordIndex(index, m_dataSize, &m_starts, &fault);
    if (!fault.empty())
    {
        m_openReport = "The game records \"" + m_dataPath + "\" and \"" + m_indexPath +
                       "\" are not used: " + fault + ". They are left as they are.";
        CoreDebugPrint(m_openReport.c_str());
        return false;
    }
    // Files that can be read but not written still open: the result is true, m_openReport tells
    // the reason, and AppendGame refuses.
    m_writable = true;
    for (const std::string& file : {m_dataPath, m_indexPath})
        if (const std::string problem = PlatDescribeWriteProblem(file); !problem.empty())
        {
            m_openReport = "The game records \"" + file + "\" cannot be written: " + problem +
                           ". They are read, but no finished game is added to them.";
            m_writable = false;
            break;
        }
    m_open = true;
    return true;
}

// m_openReport is kept, so the reason for a failed Open can still be asked for afterwards.
bool CGameDatabase::Close()
{
    CLock lock(m_lock);
    m_starts.clear();
    m_dataSize = 0;
    m_open = false;
    m_writable = false;
    return true;
}

std::string CGameDatabase::GetOpenReport()
{
    CLock lock(m_lock);
    return m_openReport;
}

namespace
{
// Writes the bytes at the end the file is known to have, on to the disk; on failure the file
// is cut back to that end.
bool AppendInPlace(const std::string& path, uint32_t end, const void* bytes, uint32_t size)
{
    CPlatFileHandle file;
    if (!file.Open(path, PLAT_FILE_READ_WRITE, PLAT_OPEN_EXISTING))
        return false;
    // The position is checked before the write, so nothing is written after a failed seek, and
    // success waits for the flush.
    if (file.Seek(static_cast<int32_t>(end), PLAT_SEEK_BEGIN) == end &&
        file.Write(bytes, size) == size && file.Flush())
        return true;
    file.Truncate(end);
    return false;
}
} // namespace

int32_t CGameDatabase::AppendGame(const CGameState& game)
{
    CLock lock(m_lock);
    // The limit keeps the byte positions in the index within the int32_t that Seek is given.
    if (!m_open || !m_writable || m_starts.size() >= INT32_MAX / kEntrySize)
        return -1;
    std::ostringstream text;
    game.Save(text);
    const std::string record = text.str();
    uint64_t size = 0;
    // A file that shrank under us would leave the index naming bytes it no longer holds.
    if (!FileSize(m_dataPath, &size) || size < m_dataSize || size + record.size() > UINT32_MAX)
        return -1;
    // Bytes past the records' known end are an append a crash cut short: the new record
    // follows them, and the record before it reads no further than its own text.
    const uint32_t start = static_cast<uint32_t>(size);
    if (!AppendInPlace(m_dataPath, start, record.data(), static_cast<uint32_t>(record.size())))
        return -1;
    // If the index write below fails, the new text stays in the data file without an entry, and a
    // later append goes in behind it. Starts {0, 40} in 100 bytes and a 30-byte record give start
    // 100, size 130 and an entry at byte 8 of the index.
    m_dataSize = size + record.size();
    uint8_t entry[kEntrySize];
    PutLe32(entry, start);
    if (!AppendInPlace(m_indexPath, static_cast<uint32_t>(m_starts.size() * kEntrySize), entry,
                       kEntrySize))
        return -1;
    // m_starts grows only after both writes, so it matches the index file. The result is the
    // number ReadGame takes for this game.
    m_starts.push_back(start);
    return static_cast<int32_t>(m_starts.size() - 1);
}

bool CGameDatabase::ReadGame(int32_t index, CGameState* game)
{
    CLock lock(m_lock);
    if (!m_open || !game || index < 0 || static_cast<size_t>(index) >= m_starts.size())
        return false;
    const uint32_t start = m_starts[index];
    // The last record has no next start and runs to m_dataSize: starts {0, 40} in 100 bytes give
    // records of 40 and 60 bytes.
    const uint64_t end =
        static_cast<size_t>(index) + 1 < m_starts.size() ? m_starts[index + 1] : m_dataSize;
    CPlatFileHandle file;
    std::string record(static_cast<size_t>(end - start), '\0');
    if (!file.Open(m_dataPath, PLAT_FILE_READ, PLAT_OPEN_EXISTING) ||
        file.Seek(static_cast<int32_t>(start), PLAT_SEEK_BEGIN) != start ||
        file.Read(record.data(), static_cast<uint32_t>(record.size())) != record.size())
        return false;
    std::istringstream stream(record);
    return game->Load(stream);
}

int32_t CGameDatabase::GetRecordCount()
{
    CLock lock(m_lock);
    // This is 0 after Close or a failed Open, as m_starts is empty then.
    return static_cast<int32_t>(m_starts.size());
}
