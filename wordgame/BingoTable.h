#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CLexiconCursor;

// The letter sets of the seven- and eight-letter words of a word graph, made once per graph:
// whether a whole rack can be played alone, or through one letter on the board.
class CBingoTable
{
public:
    explicit CBingoTable(const CLexiconCursor& cursor);

    // Whether the letters counted (letter codes, no blanks) are those of such a word.
    bool Holds(const uint16_t* counts) const;
    size_t KeyCount() const { return m_keyCount; }

private:
    // Open addressing, at most half full, 0 for an empty slot: a lookup reads one or two slots.
    std::vector<uint64_t> m_slots;
    uint64_t m_slotMask = 0;
    size_t m_keyCount = 0;
};

// The table of the cursor's graph, made at its first request and kept until the graph is freed;
// null for a cursor without a graph. Requests may come from any thread.
const CBingoTable* BingoTableOf(const CLexiconCursor& cursor);
