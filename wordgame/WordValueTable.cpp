/*
 * Loads tables of word weights from binary files and looks words up in them by a hashed key.
 * WordValue and HookValue go through LookUp to two process-wide tables, each loaded on demand
 * under its own lock. LoadFile checks and decodes the whole file before the table takes it over,
 * and Value relies on the key order checked there for its binary search.
 */
#include "wordgame/WordValueTable.h"

#include "wordgame/Hash64.h"
#include "wordgame/LittleEndian.h"
#include "wordgame/RegistryValue.h"

#include "plat/PlatFile.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

namespace
{
constexpr size_t kHeaderSize = 8;
constexpr size_t kEntrySize = 8;

struct CLoadedTable
{
    explicit CLoadedTable(const char* fileName) : m_table(fileName) {}

    std::mutex m_lock;
    CWordValueTable m_table;
    // Set once a load was tried, even if it failed, so a missing file is not looked for again
    // until Release.
    bool m_loaded = false;
};

CLoadedTable& WordTable()
{
    static CLoadedTable table("WordValue.dat");
    return table;
}

CLoadedTable& HookTable()
{
    static CLoadedTable table("HookValue.dat");
    return table;
}

double LookUp(CLoadedTable& loaded, const char* word)
{
    // Held through the search as well, since Release could otherwise free the entries while Value
    // reads them.
    std::lock_guard hold(loaded.m_lock);
    if (!loaded.m_loaded)
    {
        loaded.m_table.Load();
        loaded.m_loaded = true;
    }
    return loaded.m_table.Value(word);
}

void Release(CLoadedTable& loaded)
{
    std::lock_guard hold(loaded.m_lock);
    loaded.m_table.Clear();
    loaded.m_loaded = false;
}

// Returns false so that LoadFile can report the fault and fail in one statement.
bool IsDamaged(const char* path, const char* fault)
{
    std::fprintf(stderr, "CWordValueTable - %s: %s\n", path, fault);
    return false;
}
} // namespace

// Words whose low 32 bits agree get the same value, as a table holds one entry per key.
uint32_t WordValueKey(const char* word)
{
    return static_cast<uint32_t>(Hash64(word, std::strlen(word), 0));
}

CWordValueTable::CWordValueTable(const char* fileName) : m_fileName(fileName) {}

double CWordValueTable::WordValue(const char* word)
{
    return LookUp(WordTable(), word);
}

double CWordValueTable::HookValue(const char* word)
{
    return LookUp(HookTable(), word);
}

void CWordValueTable::ReleaseTables()
{
    Release(WordTable());
    Release(HookTable());
}

void CWordValueTable::Clear()
{
    m_entries.reset();
    m_count = 0;
    m_total = 0;
    m_allocationFailed = false;
}

bool CWordValueTable::Load()
{
    std::string path;
    if (!GetLexiconFilePath(m_fileName.c_str(), &path))
    {
        Clear();
        return false;
    }
    return LoadFile(path);
}

bool CWordValueTable::LoadFile(const std::string& path)
{
    // Clearing first means that every failure below leaves an empty table, not the previous one.
    Clear();
    std::string found = path;
    CPlatMappedFile file;
    if (path.empty() || !PlatFindPath(found) || !file.Open(found))
        return false;
    if (file.Size() < kHeaderSize)
        return false;
    const uint8_t* data = file.Data();
    const uint32_t count = GetLe32(data);
    const uint32_t total = GetLe32(data + 4);
    // The count is checked against the file before anything is allocated for it.
    if ((file.Size() - kHeaderSize) / kEntrySize < count)
        return false;
    std::unique_ptr<Entry[]> entries(new (std::nothrow) Entry[count == 0 ? 1 : count]);
    if (!entries)
    {
        m_allocationFailed = true;
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* in = data + kHeaderSize + static_cast<size_t>(i) * kEntrySize;
        entries[i].m_key = GetLe32(in);
        entries[i].m_weight = std::bit_cast<float>(GetLe32(in + 4));
        // Equal keys are refused too.
        if (i > 0 && entries[i].m_key <= entries[i - 1].m_key)
            return IsDamaged(found.c_str(), "keys out of order");
        // The finite test is needed besides the sign test, because a NaN compares false with 0.
        if (!std::isfinite(entries[i].m_weight) || entries[i].m_weight < 0)
            return IsDamaged(found.c_str(), "a weight that is negative or not a number");
    }
    m_entries = std::move(entries);
    m_count = count;
    m_total = total;
    return true;
}

double CWordValueTable::Value(const char* word) const
{
    // Must come before the count test, since a failed allocation also leaves the count at 0.
    if (m_allocationFailed)
        return 1;
    // Without a total no value can be given; a table that has none holds no values.
    if (m_count == 0 || m_total == 0)
        return 0;
    const uint32_t key = WordValueKey(word);
    uint32_t low = 0;
    uint32_t high = m_count;
    // The key, if present, lies from low up to but not including high. A weight of 30 in a table
    // with total 120 gives 0.25.
    while (low < high)
    {
        const uint32_t middle = low + (high - low) / 2;
        if (m_entries[middle].m_key == key)
            return static_cast<double>(m_entries[middle].m_weight) / static_cast<double>(m_total);
        if (m_entries[middle].m_key < key)
            low = middle + 1;
        else
            high = middle;
    }
    return 0;
}
