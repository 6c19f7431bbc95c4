/*
 * Reads and writes a container of graphics and palettes: a 32-bit entry count, a table of type and
 * offset pairs, then the data. Open checks and loads the whole table, after which LoadResource
 * seeks to an entry and lets the object read itself. Create reserves room for a table of fixed
 * capacity, SaveResource appends data and fills entries in memory, and Close writes the table. An
 * entry count of -1 means that no table is usable.
 */
#include "core/CoreResourceFile.h"

#include "core/CoreGraphic.h"
#include "core/CorePalette.h"
#include "plat/PlatMessageBox.h"

#include <new>

namespace
{
uint32_t ReadU32(const uint8_t* p)
{
    // Assembled byte by byte, so the file's low-byte-first order holds on any host and p needs no
    // alignment.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

CCoreResource* NewOfClass(int32_t resourceClass)
{
    if (resourceClass == int32_t(CORE_RESOURCE_GRA2))
        return new CCoreGraphic;
    if (resourceClass == int32_t(CORE_RESOURCE_PAL1))
        return new CCorePalette;
    return nullptr;
}
} // namespace

CCoreResourceFile::~CCoreResourceFile()
{
    // Does not write the table; a created file must be finished with Close before the object is
    // destroyed.
    CCoreFile::Close();
}

void CCoreResourceFile::Fail(const std::string& text) const
{
    PlatMessageBox(text.c_str(), "CoreResourceFile Error", PLAT_MB_OK);
}

// Folds stored type codes into the classes that NewOfClass can build: 0 to 4, GRA1 and GRA2 are
// all graphics. Other codes except PAL1 give -1.
int32_t CCoreResourceFile::ResourceClass(int32_t type)
{
    if ((type >= 0 && type <= 4) || type == int32_t(CORE_RESOURCE_GRA1) ||
        type == int32_t(CORE_RESOURCE_GRA2))
        return int32_t(CORE_RESOURCE_GRA2);
    if (type == int32_t(CORE_RESOURCE_PAL1))
        return int32_t(CORE_RESOURCE_PAL1);
    return -1;
}

bool CCoreResourceFile::AllocTable(int32_t n)
{
    if (n < 0)
        return false;
    try
    {
        // All bits set marks a slot that has not been filled; GetEntryType gives the same value
        // for an index out of range.
        m_table.assign(size_t(n), CEntry{0xFFFFFFFF, 0xFFFFFFFF});
    }
    catch (const std::bad_alloc&)
    {
        m_table.clear();
        return false;
    }
    return true;
}

bool CCoreResourceFile::Open(const char* name)
{
    // Finishes whatever was open before, which writes the table of a file being created.
    Close();
    const std::string shown = name ? name : "";
    m_read = true;
    if (!CCoreFile::Open(name, 0))
    {
        Fail("CCoreResourceFile: Failed to open " + shown);
        return false;
    }
    m_open = true;
    uint8_t word[4];
    if (Read(word, 1, 4) != 4)
    {
        Fail("CCoreResourceFile: Failed to read number of table entries for " + shown);
        return false;
    }
    const uint32_t count = ReadU32(word);
    // The table must fit in the file before anything is allocated for it.
    const uint32_t end = Seek(0, 2);
    m_fileSize = end == 0xFFFFFFFF ? 0 : end;
    // Kept in 64 bits because a large count times 8 would wrap. Three entries end at 4 + 24 = 28,
    // so a shorter file is rejected.
    const uint64_t tableEnd = 4 + uint64_t(count) * 8;
    if (end == 0xFFFFFFFF || count > uint32_t(INT32_MAX) || tableEnd > m_fileSize ||
        Seek(4, 0) != 4 || !AllocTable(int32_t(count)))
    {
        Fail("CCoreResourceFile: Failed to read Resource file table for " + shown);
        return false;
    }
    std::vector<uint8_t> bytes(size_t(count) * 8);
    if (count && Read(bytes.data(), 8, count) != bytes.size())
    {
        m_table.clear();
        Fail("CCoreResourceFile: Failed to read Resource file table for " + shown);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
        m_table[i] = {ReadU32(&bytes[8 * size_t(i)]), ReadU32(&bytes[8 * size_t(i) + 4])};
    // Set only after the whole table is in memory; after an earlier failure it is still -1, and
    // LoadResource refuses to run.
    m_entryCount = int32_t(count);
    return true;
}

bool CCoreResourceFile::Create(const char* name, int32_t capacity)
{
    Close();
    if (!CCoreFile::Open(name, 1))
    {
        Fail(std::string("CCoreResourceFile: Failed to open ") + (name ? name : ""));
        return false;
    }
    m_open = true;
    m_read = false;
    // The table's end must fit the signed 32-bit offset that Seek takes. On failure m_capacity
    // stays -1, so Close writes no table.
    if (capacity < 0 || uint64_t(capacity) * 8 + 4 > uint64_t(INT32_MAX) || !AllocTable(capacity))
        return false;
    m_capacity = capacity;
    m_entryCount = 0;
    // Leaves a gap for the count and table; resource data starts right behind it.
    return Seek(4 + capacity * 8, 0) == uint32_t(4 + capacity * 8);
}

uint32_t CCoreResourceFile::GetEntryType(int32_t index) const
{
    return index >= 0 && size_t(index) < m_table.size() ? m_table[size_t(index)].type : 0xFFFFFFFF;
}

uint32_t CCoreResourceFile::CountResources(int32_t type) const
{
    if (m_entryCount < 0)
        return 0;
    // Matching is by class, so asking for type 0 also counts GRA1 and GRA2 entries.
    const int32_t wanted = ResourceClass(type);
    uint32_t n = 0;
    for (int32_t i = 0; i < m_entryCount; ++i)
        if (ResourceClass(int32_t(m_table[size_t(i)].type)) == wanted)
            ++n;
    return n;
}

uint32_t* CCoreResourceFile::GetResourceIndices(int32_t type, uint32_t* outCount) const
{
    if (outCount)
        *outCount = 0;
    if (m_entryCount < 0)
        return nullptr;
    const uint32_t n = CountResources(type);
    // The caller owns this block. At least one slot is allocated, so no matches gives a non-null
    // pointer with a count of 0, while null means failure.
    auto* indices = static_cast<uint32_t*>(CoreAlloc(4 * (n ? n : 1)));
    if (!indices)
        return nullptr;
    const int32_t wanted = ResourceClass(type);
    uint32_t k = 0;
    for (int32_t i = 0; i < m_entryCount; ++i)
        if (ResourceClass(int32_t(m_table[size_t(i)].type)) == wanted)
            indices[k++] = uint32_t(i);
    if (outCount)
        *outCount = n;
    return indices;
}

// Loads into the given object, or into a new one that the caller then owns. On failure only an
// object created here is deleted; the caller's own is left to the caller.
CCoreResource* CCoreResourceFile::LoadResource(int32_t index, CCoreResource* object)
{
    if (m_entryCount < 0 || !m_open)
    {
        Fail("CCoreResourceFile::LoadResource: Failed to load a resource, no open file");
        return nullptr;
    }
    // The index comes from callers, the offset from the file: both are checked before use.
    if (index < 0 || index >= m_entryCount)
    {
        Fail("CCoreResourceFile::LoadResource: Failed to seek within resource file");
        return nullptr;
    }
    const CEntry& entry = m_table[size_t(index)];
    CCoreResource* created = nullptr;
    if (!object)
    {
        object = created = NewOfClass(ResourceClass(int32_t(entry.type)));
        if (!object)
        {
            Fail("CCoreResourceFile::LoadResource: Out of memory or unknown resource type");
            return nullptr;
        }
    }
    // Offsets count from the end of the table: with 3 entries, offset 100 is file position 128.
    // Create leaves m_fileSize at 0, so only a file opened for reading passes the next check.
    const uint64_t at = 4 + uint64_t(m_entryCount) * 8 + entry.offset;
    if (at > m_fileSize || at > uint64_t(INT32_MAX) || Seek(int32_t(at), 0) != at)
    {
        Fail("CCoreResourceFile::LoadResource: Failed to seek within resource file");
        delete created;
        return nullptr;
    }
    if (object->Load(this))
        return object;
    delete created;
    return nullptr;
}

bool CCoreResourceFile::LoadResources(CCoreResource** out, int32_t first, int32_t count,
                                      int32_t type, bool useObjectLoad)
{
    if (m_entryCount < 0 || !m_open)
    {
        Fail("CCoreResourceFile::LoadResources: Failed to read, there is no file open");
        return false;
    }
    if (first < 0 || first >= m_entryCount)
    {
        Fail("CCoreResourceFile::LoadResources: Invalid Start Entry specified");
        return false;
    }
    // Added in 64 bits so that a large count cannot overflow. The limit applies to table entries,
    // before filtering by type.
    if (int64_t(first) + count > m_entryCount)
    {
        Fail("CCoreResourceFile::LoadResources: Invalid Num Resources out of Range");
        return false;
    }
    const int32_t wanted = ResourceClass(type);
    int32_t left = count;
    for (int32_t i = first; left > 0 && i < m_entryCount; ++i)
    {
        // An unrecognised type gives -1, which turns the filter off. Skipped entries use up
        // neither count nor a slot in out.
        if (wanted != -1 && ResourceClass(int32_t(m_table[size_t(i)].type)) != wanted)
            continue;
        if (useObjectLoad)
        {
            // A failed load leaves the object in its place: callers address entries by position.
            CCoreResource* object = NewOfClass(wanted);
            *out++ = object;
            if (object)
                object->LoadFromResource(this, i);
        }
        else
            *out++ = LoadResource(i, nullptr);
        --left;
    }
    // True means the range was accepted, not that each load worked. With fewer matches than count,
    // the last slots of out are not written.
    return true;
}

bool CCoreResourceFile::SaveResource(CCoreResource* resource)
{
    // Also stops a file that is closed or open for reading, where the capacity is -1.
    if (m_entryCount >= m_capacity)
    {
        Fail("CCoreResourceFile::SaveResource: Cannot add more resources.  Table overflow");
        return false;
    }
    if (!resource || !resource->IsValid())
    {
        Fail("CCoreResourceFile::SaveResource: Graphic specified is not valid");
        return false;
    }
    const uint32_t position = Seek(0, 1);
    // Stored relative to the end of the table: with capacity 10 the table ends at 84, so data at
    // position 1108 gets offset 1024.
    m_table[size_t(m_entryCount)] = {resource->GetType(), position - uint32_t(4 + m_capacity * 8)};
    ++m_entryCount;
    return resource->Save(this);
}

bool CCoreResourceFile::RepeatResource(int32_t earlier)
{
    if (m_entryCount >= m_capacity)
    {
        Fail("CCoreResourceFile::SaveResource: Cannot add more resources.  Table overflow");
        return false;
    }
    if (m_read || earlier < 0 || earlier >= m_entryCount)
        return false;
    // Both entries now name the same data; nothing is written to the file and its position does
    // not move.
    m_table[size_t(m_entryCount)] = m_table[size_t(earlier)];
    ++m_entryCount;
    return true;
}

void CCoreResourceFile::Close()
{
    // Only a successfully created file gets its table written; one opened for reading is left
    // unchanged.
    if (m_open && !m_read && m_capacity >= 0)
    {
        // The count written is the capacity, which the stored offsets are relative to.
        uint8_t word[4];
        PutU32(word, uint32_t(m_capacity));
        Seek(0, 0);
        if (Write(word, 1, 4) == 4)
        {
            // Writes all reserved slots, the unfilled ones too, so that the table's size agrees
            // with the count before it.
            std::vector<uint8_t> bytes(size_t(m_capacity) * 8);
            for (size_t i = 0; i < size_t(m_capacity); ++i)
            {
                PutU32(&bytes[8 * i], m_table[i].type);
                PutU32(&bytes[8 * i + 4], m_table[i].offset);
            }
            if (!bytes.empty())
                Write(bytes.data(), 1, uint32_t(bytes.size()));
        }
    }
    CCoreFile::Close();
    m_open = false;
    m_table.clear();
    // Back to -1 so that the loading, counting and saving methods refuse to work until the next
    // Open or Create.
    m_entryCount = -1;
    m_capacity = -1;
    m_fileSize = 0;
}
