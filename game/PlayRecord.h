#pragma once

// This turn's play as the board holds it: the record the board fills from the tiles laid and
// lays from a chosen candidate, and the handlers commit.

#include "wordgame/Move.h"

#include <cstdint>

// The letters with the square of the first one, the direction (1 across, 0 down), the blanks'
// positions in the word and the tiles laid.
struct UIPlayRecord
{
    char m_letters[kMoveWordSize] = {};
    int32_t m_row = -1;
    int32_t m_column = -1;
    int32_t m_direction = 1;
    int32_t m_blank1 = -1;
    int32_t m_blank2 = -1;
    int32_t m_newTiles = 0;
    bool m_emptiesRack = false;
};
