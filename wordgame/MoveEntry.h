#pragma once

#include "wordgame/Move.h"

#include <cstdint>

// A move of a search's candidate or reply table, linked into lists by the search. The index is
// the move's bit in the square move map.
struct CMoveEntry : CMove
{
    CMoveEntry() = default;
    CMoveEntry(const CMoveEntry&) = default;
    CMoveEntry& operator=(const CMoveEntry&) = default;
    virtual ~CMoveEntry() = default;

    CMoveEntry* m_next = nullptr;
    int32_t m_index = 0;
};

// Appends the move to an array of entries linked in order: it is numbered by its place and
// linked after the entry before it. Nothing is added once count reaches capacity.
inline void AppendMoveEntry(CMoveEntry* entries, int32_t capacity, int32_t& count,
                            const CMove& move)
{
    if (count >= capacity)
        return;
    CMoveEntry& entry = entries[count];
    static_cast<CMove&>(entry) = move;
    entry.m_index = count;
    entry.m_next = nullptr;
    if (count > 0)
        entries[count - 1].m_next = &entry;
    ++count;
}
