/*
 * Turns a move list into one bit per move on each board square, then tells whether a played move
 * hits a candidate's squares by combining the masks under the played move's new tiles. Build must
 * run before Conflicts. The combined mask for a group of 32 candidates is cached by group alone,
 * so ResetCache must be called before asking about a different played move, or the answer for the
 * previous one comes back.
 */
#include "wordgame/SquareMoveMap.h"

#include "wordgame/GameState.h"
#include "wordgame/MoveEntry.h"

#include <cstring>

void CSquareMoveMap::Mark(int32_t group, uint32_t bit, int32_t row, int32_t column)
{
    m_masks[group][row][column] |= bit;
}

// A square that already shows the word's letter is played through, not laid. An empty square reads
// 0 and so differs from any letter.
bool CSquareMoveMap::IsNewTile(const char* word, int32_t index, int32_t line, int32_t start,
                               bool across) const
{
    const int32_t position = start + index;
    const int32_t row = across ? line : position;
    const int32_t column = across ? position : line;
    return m_game->GetLetter(row, column) != static_cast<uint8_t>(word[index]);
}

// A move uses the squares of its new tiles and touches the squares just before and after it and,
// through each new tile, the perpendicular tiles and the first empty square beyond them: a
// reply on any of those squares would change or block what the move forms.
void CSquareMoveMap::Build(const CMoveEntry* first)
{
    std::memset(m_masks, 0, sizeof m_masks);
    ResetCache();
    if (!m_game)
        return;
    const int32_t size = m_game->GetBoardSize();
    for (const CMoveEntry* entry = first; entry; entry = entry->m_next)
    {
        if (!entry->IsPlacement() || entry->m_index < 0 || entry->m_index >= kMostMoves)
            continue;
        const int32_t group = entry->m_index / 32;
        // Index 70, for example, lands in group 2 as bit 6.
        const uint32_t bit = 1u << (entry->m_index % 32);
        const int32_t line = entry->m_line;
        const bool across = entry->m_across != 0;
        const int32_t length = static_cast<int32_t>(::strnlen(entry->m_word, kMoveWordSize));
        // Marks the square if it is on the board and reports whether a tile stands there, which is
        // what keeps the perpendicular walk below going.
        auto markAt = [&](int32_t position, int32_t offset)
        {
            const int32_t row = across ? line + offset : position;
            const int32_t column = across ? position : line + offset;
            if (row >= 0 && row < size && column >= 0 && column < size)
                Mark(group, bit, row, column);
            return row >= 0 && row < size && column >= 0 && column < size &&
                   m_game->GetLetter(row, column) != 0;
        };
        if (entry->m_start > 0)
            markAt(entry->m_start - 1, 0);
        for (int32_t index = 0; index < length && entry->m_start + index < size; ++index)
        {
            if (!IsNewTile(entry->m_word, index, line, entry->m_start, across))
                continue;
            const int32_t position = entry->m_start + index;
            markAt(position, 0);
            for (int32_t step : {-1, 1})
            {
                int32_t offset = step;
                // The board edge or the first empty square ends the walk. That empty square is
                // marked too, because marking comes before the test.
                while (markAt(position, offset))
                    offset += step;
            }
        }
        if (entry->m_start + length < size)
            markAt(entry->m_start + length, 0);
    }
}

void CSquareMoveMap::ResetCache()
{
    std::memset(m_cacheValid, 0, sizeof m_cacheValid);
}

bool CSquareMoveMap::Conflicts(const CMoveEntry& candidate, const char* word, int32_t line,
                               int32_t start, bool across)
{
    if (!m_game || candidate.m_index < 0 || candidate.m_index >= kMostMoves)
        return false;
    const int32_t group = candidate.m_index / 32;
    // Filled once per group for the current played move; further candidates of that group cost
    // only a shift and a mask.
    if (!m_cacheValid[group])
    {
        const int32_t size = m_game->GetBoardSize();
        uint32_t mask = 0;
        for (int32_t index = 0; word[index] && start + index < size; ++index)
        {
            if (!IsNewTile(word, index, line, start, across))
                continue;
            const int32_t position = start + index;
            // Masks are stored by row and column, so a down move swaps line and position.
            mask |= across ? m_masks[group][line][position] : m_masks[group][position][line];
        }
        m_cache[group] = mask;
        m_cacheValid[group] = true;
    }
    return (m_cache[group] >> (candidate.m_index % 32)) & 1u;
}
