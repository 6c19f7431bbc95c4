#pragma once

#include "core/CoreFile.h"
#include "core/CoreResource.h"

#include <cstdint>
#include <string>
#include <vector>

// A ".gra" file: a u32 entry count, a table of {u32 type, u32 offset} and the entries' data; an
// entry's data starts at 4 + count x 8 + its offset. Types are asked for by class: every graphic
// type stands for the graphic class (GRA2), PAL1 for the palette class, anything else for none.
// A writer appends resources and writes the table when it is closed.
class CCoreResourceFile : public CCoreFile
{
public:
    CCoreResourceFile() = default;
    ~CCoreResourceFile() override;

    using CCoreFile::Open;
    bool Open(const char* name);
    // Starts a new file with room for capacity entries.
    bool Create(const char* name, int32_t capacity);
    bool AllocTable(int32_t n);
    uint32_t CountResources(int32_t type) const;
    // The indices of the entries of type's class, in table order; freed with CoreFree.
    uint32_t* GetResourceIndices(int32_t type, uint32_t* outCount) const;
    CCoreResource* LoadResource(int32_t index, CCoreResource* object);
    bool LoadResources(CCoreResource** out, int32_t first, int32_t count, int32_t type,
                       bool useObjectLoad);
    bool SaveResource(CCoreResource* resource);
    // Appends an entry that shares the data of the earlier entry: readers seek to an entry's
    // offset, so one stored picture can stand at several places of the table.
    bool RepeatResource(int32_t earlier);
    void Close() override;

    int32_t GetEntryCount() const { return m_entryCount; }
    // The type of entry index as the table holds it.
    uint32_t GetEntryType(int32_t index) const;

    // The class a type belongs to: GRA2 for graphics, PAL1 for palettes, -1 for none.
    static int32_t ResourceClass(int32_t type);

private:
    struct CEntry
    {
        uint32_t type;
        uint32_t offset;
    };

    void Fail(const std::string& text) const;

    int32_t m_entryCount = -1;
    int32_t m_capacity = -1;
    std::vector<CEntry> m_table;
    bool m_read = false;
    bool m_open = false;
    uint64_t m_fileSize = 0;
};
