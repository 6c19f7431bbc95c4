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
