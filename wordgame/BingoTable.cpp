#include "wordgame/BingoTable.h"

#include "wordgame/CriticalSection.h"
#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace
{
constexpr int32_t kShortest = 7;
constexpr int32_t kLongest = 8;

// The letters in ascending order, five bits each: one key per set of letters.
uint64_t KeyOfCounts(const uint16_t* counts)
{
    uint64_t key = 0;
    for (int32_t letter = 'a'; letter <= 'z'; ++letter)
        for (uint16_t copy = 0; copy < counts[letter]; ++copy)
            key = key << 5 | static_cast<uint64_t>(letter - 'a' + 1);
    return key;
}

uint64_t SlotOf(uint64_t key)
{
    return (key * 0x9E3779B97F4A7C15ull) >> 20;
}

int32_t OnWord(const char* word, void* argument)
{
    uint16_t counts[128] = {};
    int32_t length = 0;
    for (const char* c = word; *c; ++c, ++length)
        ++counts[static_cast<unsigned char>(*c) & 127];
    if (length >= kShortest && length <= kLongest)
        static_cast<std::vector<uint64_t>*>(argument)->push_back(KeyOfCounts(counts));
    return 0;
}

struct CBingoTables
{
    CCriticalSection m_lock;
    std::map<const uint32_t*, std::unique_ptr<CBingoTable>> m_byGraph;
};

void ForgetBingoTable(const uint32_t* graph);

// Never destroyed: the word graphs, freed at exit, drop their tables on the way.
CBingoTables& Tables()
{
    static auto* tables = []
    {
        SetLexiconFreeHook(ForgetBingoTable);
        return new CBingoTables;
    }();
    return *tables;
}

void ForgetBingoTable(const uint32_t* graph)
{
    CBingoTables& tables = Tables();
    std::lock_guard hold(tables.m_lock);
    tables.m_byGraph.erase(graph);
}
} // namespace

CBingoTable::CBingoTable(const CLexiconCursor& cursor)
{
    // Blanks stand in for any letter: every word of up to eight letters is reported once.
    CLexiconCursor walk(cursor);
    uint16_t counts[128] = {};
    counts[static_cast<unsigned char>('?')] = kLongest;
    std::vector<uint64_t> keys;
    walk.EnumerateAnagrams(counts, OnWord, &keys);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    m_keyCount = keys.size();
    size_t slots = 16;
    while (slots < 2 * keys.size())
        slots *= 2;
    m_slots.assign(slots, 0);
    m_slotMask = slots - 1;
    for (const uint64_t key : keys)
    {
        uint64_t slot = SlotOf(key) & m_slotMask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & m_slotMask;
        m_slots[slot] = key;
    }
}

bool CBingoTable::Holds(const uint16_t* counts) const
{
    const uint64_t key = KeyOfCounts(counts);
    for (uint64_t slot = SlotOf(key) & m_slotMask; m_slots[slot] != 0;
         slot = (slot + 1) & m_slotMask)
    {
        if (m_slots[slot] == key)
            return true;
    }
    return false;
}

const CBingoTable* BingoTableOf(const CLexiconCursor& cursor)
{
    const uint32_t* graph = cursor.Graph();
    if (!graph)
        return nullptr;
    CBingoTables& tables = Tables();
    std::lock_guard hold(tables.m_lock);
    std::unique_ptr<CBingoTable>& table = tables.m_byGraph[graph];
    if (!table)
        table = std::make_unique<CBingoTable>(cursor);
    return table.get();
}
