/*
 * Grows a bitwise search tree one record at a time in a vector whose links are record numbers, so
 * they can be written out unchanged. Insert walks to the nearest entry with Find, compares keys to
 * find the bit where they part, and splices the new record in at that bit's place on the path.
 * Existing records keep their numbers.
 */
#include "tools/mkwordinfo/WordInfoIndexBuilder.h"

#include <cstring>

CWordInfoIndexBuilder::CWordInfoIndexBuilder()
{
    WordInfoRecord root{};
    // Both links are zero and so lead back to the root itself, which ends the first walk at once.
    root.m_bit = kWordInfoRootBit;
    m_records.push_back(root);
}

uint32_t CWordInfoIndexBuilder::Follow(uint32_t index, const uint8_t* key) const
{
    const WordInfoRecord& record = m_records[index];
    return record.m_links[GetWordInfoKeyBit(key, record.m_bit)];
}

// Returns an entry even when the key is absent, so the caller has to compare keys. The tested bit
// falls at each step, which ends the loop.
uint32_t CWordInfoIndexBuilder::Find(const uint8_t* key) const
{
    uint32_t bit = m_records[0].m_bit;
    uint32_t index = Follow(0, key);
    while (m_records[index].m_bit < bit)
    {
        bit = m_records[index].m_bit;
        index = Follow(index, key);
    }
    return index;
}

bool CWordInfoIndexBuilder::Insert(const char* word, uint32_t textOffset)
{
    uint8_t key[kWordInfoKeySize];
    MakeWordInfoKey(word, key);
    const WordInfoRecord& nearest = m_records[Find(key)];
    // Refusing equal keys also guarantees that the search for a differing bit below finds one.
    if (std::memcmp(nearest.m_key, key, kWordInfoKeySize) == 0)
        return false;
    // The new record tests the first bit, in the walk's order from the top, where the key parts
    // from the entry that the walk reaches; it goes in where the walk passes that bit.
    uint32_t differing = kWordInfoRootBit;
    while (GetWordInfoKeyBit(key, differing) == GetWordInfoKeyBit(nearest.m_key, differing))
        --differing;
    uint32_t parent = 0;
    uint32_t child = Follow(0, key);
    while (m_records[child].m_bit < m_records[parent].m_bit && m_records[child].m_bit > differing)
    {
        parent = child;
        child = Follow(child, key);
    }
    const uint32_t added = RecordCount();
    WordInfoRecord record{};
    record.m_bit = static_cast<uint16_t>(differing);
    std::memcpy(record.m_key, key, kWordInfoKeySize);
    record.m_textOffset = textOffset;
    const uint32_t side = GetWordInfoKeyBit(key, differing);
    // On its own key's side the record links to itself, which ends a walk there; the other side
    // takes over what the parent pointed to.
    record.m_links[side] = added;
    record.m_links[1 - side] = child;
    // Done before the push, which gives the record exactly this number and may move the vector's
    // storage, ending the use of earlier references.
    m_records[parent].m_links[GetWordInfoKeyBit(key, m_records[parent].m_bit)] = added;
    m_records.push_back(record);
    return true;
}

std::vector<uint8_t> CWordInfoIndexBuilder::FileBytes() const
{
    std::vector<uint8_t> bytes(m_records.size() * kWordInfoRecordSize);
    for (size_t i = 0; i < m_records.size(); ++i)
        EncodeWordInfoRecord(m_records[i], bytes.data() + i * kWordInfoRecordSize);
    return bytes;
}
