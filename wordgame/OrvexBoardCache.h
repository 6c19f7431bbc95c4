#pragma once

#include "wordgame/GameRules.h"
#include "wordgame/TileCounts.h"

#include <cstdint>

class CGameState;
class CLexiconCursor;

// What the move generator reads of the board, kept from one generation to the next: a copy of
// the squares, the tiles of each line, and for each square and direction the letters that
// complete the word across it and that word's letter sum.
//
// Before each generation Update compares the game's squares with the copy. A changed square
// drops what rested on it: its own entries, and those of the squares of the runs through it and
// of the empty squares ending them. So a move, an undo, a restored position or another game
// altogether leave the cache as a fresh read of the board would be. The letters that fit a
// square are learnt as racks ask for them: each letter is tried against the word list once.
class COrvexBoardCache
{
public:
    // Brings the copy up to the game's squares; the cursor decides which words fit.
    void Update(const CGameState& game, CLexiconCursor* cursor);

    // The squares as last read; nothing off the board.
    uint8_t Letter(int32_t row, int32_t column) const;
    bool IsBlank(int32_t row, int32_t column) const;
    int16_t Height(int32_t row, int32_t column) const;
    // Bit p: square p of the line holds a tile; nothing off the board.
    uint32_t Tiles(int32_t line, bool across) const;
    // Bit p: a square beside square p of the line holds a tile.
    uint32_t Beside(int32_t line, bool across) const;
    // Bit p: square p of the line is an anchor, an empty square next to a tile.
    uint32_t Anchors(int32_t line, bool across) const;

    // Of the letters held (bit k for the k-th letter, a = 0), those that make a word with the
    // tiles before and after the square across the line; as the word list walk finds them.
    uint32_t CrossLetters(int32_t line, int32_t position, bool across, uint32_t held);
    // What the tiles before and after the square across the line score, blanks nothing.
    int32_t CrossLetterSum(int32_t line, int32_t position, bool across);

private:
    struct CCross
    {
        // The letters tried against the word list, and of them those that fit.
        uint32_t m_tried;
        uint32_t m_fits;
        int32_t m_sum;
        bool m_sumKnown;
    };

    void Reset(int32_t size);
    void Forget(int32_t line, int32_t position, bool across);
    // A changed square: its own entries, and those along its row and column up to the first
    // empty square each way, inclusive.
    void ForgetAround(int32_t row, int32_t column);
    bool IsOnLine(int32_t line, int32_t position) const;
    bool IsOccupied(int32_t row, int32_t column) const;
    // Two zero-terminated strings: the tiles before the square across the line and after it.
    void CrossPattern(char* out, int32_t line, int32_t position, bool across) const;

    int32_t m_size = 0;
    CLexiconCursor* m_cursor = nullptr;
    const uint32_t* m_graph = nullptr;
    uint32_t m_graphNodes = 0;
    int32_t m_letterValue[kTileCodes] = {};
    uint8_t m_letters[kMaxBoardSize][kMaxBoardSize] = {};
    uint8_t m_blank[kMaxBoardSize][kMaxBoardSize] = {};
    int16_t m_height[kMaxBoardSize][kMaxBoardSize] = {};
    // Bit p of each row (index 1) and column (index 0).
    uint32_t m_tiles[2][kMaxBoardSize] = {};
    // [across][line][position].
    CCross m_cross[2][kMaxBoardSize][kMaxBoardSize] = {};
};
