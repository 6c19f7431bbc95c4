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
    // One row or column as last read, square by square.
    struct CLine
    {
        static constexpr int32_t kSquares = 16;
        // 0 on an empty square.
        char m_letters[kSquares];
        bool m_blank[kSquares];
        int16_t m_heights[kSquares];
        // What the tiles before and after each square across the line score, blanks nothing;
        // bit p of the mask: square p's is current.
        int32_t m_crossSums[kSquares];
        uint32_t m_crossSumsKnown;
        // The letters tried against the word list on each square, and of them those that fit.
        uint32_t m_tried[kSquares];
        uint32_t m_fits[kSquares];
    };

    // Brings the copy up to the game's squares; the cursor decides which words fit.
    void Update(const CGameState& game, CLexiconCursor* cursor);

    // A line of the board; off the board, an empty one.
    const CLine& Line(int32_t line, bool across) const;
    // Bit p: square p of the line holds a tile; nothing off the board.
    uint32_t Tiles(int32_t line, bool across) const;
    // Bit p: a square beside square p of the line holds a tile.
    uint32_t Beside(int32_t line, bool across) const;
    // Bit p: square p of the line is an anchor, an empty square next to a tile.
    uint32_t Anchors(int32_t line, bool across) const;

    // Of the letters held (bit k for the k-th letter, a = 0), those that make a word with the
    // tiles before and after the square across the line; as the word list walk finds them.
    uint32_t CrossLetters(int32_t line, int32_t position, bool across, uint32_t held);
    // The line's cross sums (CLine::m_crossSums), current on the squares asked for (bit p).
    const int32_t* CrossLetterSums(int32_t line, bool across, uint32_t squares);

private:
    static constexpr uint32_t kAlphabet = (1u << 26) - 1;

    void Reset(int32_t size);
    void Forget(int32_t line, int32_t position, bool across);
    // A changed square: its own entries, and those along its row and column up to the first
    // empty square each way, inclusive.
    void ForgetAround(int32_t row, int32_t column);
    void LearnCrossLetters(CLine* read, int32_t line, int32_t position, bool across,
                           uint32_t untried);
    void LearnCrossLetterSums(CLine* read, int32_t line, bool across, uint32_t squares) const;
    bool IsOnLine(int32_t line, int32_t position) const;
    bool IsOccupied(int32_t row, int32_t column) const;
    // Two zero-terminated strings: the tiles before the square across the line and after it.
    void CrossPattern(char* out, int32_t line, int32_t position, bool across) const;

    int32_t m_size = 0;
    CLexiconCursor* m_cursor = nullptr;
    const uint32_t* m_graph = nullptr;
    uint32_t m_graphNodes = 0;
    int32_t m_letterValue[kTileCodes] = {};
    // The squares as the game stores them, to compare with.
    uint8_t m_letters[kMaxBoardSize][kMaxBoardSize] = {};
    uint8_t m_blank[kMaxBoardSize][kMaxBoardSize] = {};
    int16_t m_height[kMaxBoardSize][kMaxBoardSize] = {};
    // Bit p of each row (index 1) and column (index 0).
    uint32_t m_tiles[2][kMaxBoardSize] = {};
    // The rows (index 1) and columns (index 0).
    CLine m_lines[2][kMaxBoardSize] = {};
    static const CLine kNoLine;
};

// The generator reads these for every square of every line it walks: inline.
inline bool COrvexBoardCache::IsOnLine(int32_t line, int32_t position) const
{
    return line >= 0 && position >= 0 && line < m_size && position < m_size;
}

inline const COrvexBoardCache::CLine& COrvexBoardCache::Line(int32_t line, bool across) const
{
    return line >= 0 && line < m_size ? m_lines[across ? 1 : 0][line] : kNoLine;
}

inline bool COrvexBoardCache::IsOccupied(int32_t row, int32_t column) const
{
    return IsOnLine(row, column) && m_letters[row][column] != 0;
}

inline uint32_t COrvexBoardCache::Tiles(int32_t line, bool across) const
{
    return line >= 0 && line < m_size ? m_tiles[across ? 1 : 0][line] : 0u;
}

inline uint32_t COrvexBoardCache::Beside(int32_t line, bool across) const
{
    return Tiles(line - 1, across) | Tiles(line + 1, across);
}

inline uint32_t COrvexBoardCache::CrossLetters(int32_t line, int32_t position, bool across,
                                               uint32_t held)
{
    if (!IsOnLine(line, position))
        return 0;
    CLine& read = m_lines[across ? 1 : 0][line];
    // A square asked for a second time is likely to be asked again: it learns every letter.
    const uint32_t tried = read.m_tried[position];
    if (held & kAlphabet & ~tried)
        LearnCrossLetters(&read, line, position, across,
                          (tried ? kAlphabet : held & kAlphabet) & ~tried);
    return read.m_fits[position] & held;
}

inline const int32_t* COrvexBoardCache::CrossLetterSums(int32_t line, bool across, uint32_t squares)
{
    if (line < 0 || line >= m_size)
        return kNoLine.m_crossSums;
    CLine& read = m_lines[across ? 1 : 0][line];
    if (const uint32_t unknown = squares & ~read.m_crossSumsKnown)
        LearnCrossLetterSums(&read, line, across, unknown);
    return read.m_crossSums;
}
