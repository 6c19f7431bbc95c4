#pragma once

#include "wordgame/WordInfoIndex.h"

#include <cstdint>
#include <vector>

// Builds the tree of "Index.ifl": a radix tree in which every record is both a branch, testing one
// key bit, and an entry. The root tests bit 71 and holds the all-zero key; below it the tested bits
// fall, and a link that goes to a record whose bit is not lower ends the walk at that record.
class CWordInfoIndexBuilder
{
public:
    CWordInfoIndexBuilder();

    // Adds the word's key with its text offset; false (nothing added) when the key is there
    // already, as for two words that agree in their first 14 letters and two bits, or for the empty
    // word.
    bool Insert(const char* word, uint32_t textOffset);

    uint32_t RecordCount() const { return static_cast<uint32_t>(m_records.size()); }
    // The file's bytes: every record in order, the root first.
    std::vector<uint8_t> FileBytes() const;

private:
    uint32_t Find(const uint8_t* key) const;
    uint32_t Follow(uint32_t index, const uint8_t* key) const;

    std::vector<WordInfoRecord> m_records;
};
