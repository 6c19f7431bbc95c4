/*
 * Keeps a copy of the board, laid out as lines in both directions, with what has been learnt about
 * the words crossing each square: which letters fit and what the crossing tiles are worth. Update
 * must run before the cached lines are used for a position. It compares the game with the copy and
 * drops the learnt facts that a changed square, lexicon or letter value touches. The Learn methods
 * fill in facts for the squares asked about and mark them as known, and Forget takes those marks
 * away.
 */
#include "wordgame/OrvexBoardCache.h"

#include "wordgame/GameState.h"
#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"

#include <algorithm>
#include <bit>
#include <cstring>

const COrvexBoardCache::CLine COrvexBoardCache::kNoLine = {};

// With the copies zeroed, the comparison in Update then finds each square that holds something as
// changed. The graph and letter values are left alone, as Update compares them separately.
void COrvexBoardCache::Reset(int32_t size)
{
    m_size = size;
    std::memset(m_letters, 0, sizeof m_letters);
    std::memset(m_blank, 0, sizeof m_blank);
    std::memset(m_height, 0, sizeof m_height);
    std::memset(m_tiles, 0, sizeof m_tiles);
    std::fill(&m_lines[0][0], &m_lines[0][0] + 2 * kMaxBoardSize, CLine{});
}

void COrvexBoardCache::Update(const CGameState& game, CLexiconCursor* cursor)
{
    const int32_t size = std::min(game.GetBoardSize(), kMaxBoardSize);
    if (size != m_size)
        Reset(size);
    CLine* const first = &m_lines[0][0];
    CLine* const last = first + 2 * kMaxBoardSize;
    // Stored on every call, ahead of the early return for an unchanged board, because
    // LearnCrossLetters uses it later.
    m_cursor = cursor;
    const uint32_t* graph = cursor ? cursor->Graph() : nullptr;
    const uint32_t nodes = graph ? LexiconNodeCount(graph) : 0;
    // The node count is compared as well, so a graph of another size at the same address is
    // noticed.
    if (graph != m_graph || nodes != m_graphNodes)
    {
        m_graph = graph;
        m_graphNodes = nodes;
        // Only the fitting letters depend on the lexicon; the cross sums stay valid.
        std::for_each(first, last,
                      [](CLine& read)
                      {
                          std::fill(std::begin(read.m_tried), std::end(read.m_tried), 0u);
                          std::fill(std::begin(read.m_fits), std::end(read.m_fits), 0u);
                      });
    }
    // Without rules the values stay zero, and so do the sums made from them.
    int32_t values[kTileCodes] = {};
    if (const CGameRules* rules = game.GetRules())
        std::memcpy(values, rules->m_letterValue, sizeof values);
    if (std::memcmp(values, m_letterValue, sizeof values) != 0)
    {
        std::memcpy(m_letterValue, values, sizeof values);
        std::for_each(first, last, [](CLine& read) { read.m_crossSumsKnown = 0; });
    }

    // The changed squares are copied first: what they drop is found on the board as it is now.
    const uint8_t* letters = game.GetLetterSquares();
    const uint8_t* blanks = game.GetBlankSquares();
    const int16_t* heights = game.GetHeightSquares();
    // Most generations find the board as the last one left it.
    if (size == kMaxBoardSize && std::memcmp(letters, m_letters, sizeof m_letters) == 0 &&
        std::memcmp(blanks, m_blank, sizeof m_blank) == 0 &&
        std::memcmp(heights, m_height, sizeof m_height) == 0)
        return;
    // Each square is visited once, so one entry per square is enough room.
    int32_t changed[kMaxBoardSize * kMaxBoardSize];
    int32_t changes = 0;
    for (int32_t row = 0; row < size; ++row)
    {
        // The game's squares are kMaxBoardSize apart from row to row, even on a smaller board.
        const int32_t at = row * kMaxBoardSize;
        if (std::memcmp(letters + at, m_letters[row], static_cast<size_t>(size)) == 0 &&
            std::memcmp(blanks + at, m_blank[row], static_cast<size_t>(size)) == 0 &&
            std::memcmp(heights + at, m_height[row], sizeof(int16_t) * static_cast<size_t>(size)) ==
                0)
            continue;
        for (int32_t column = 0; column < size; ++column)
        {
            const int32_t square = at + column;
            // The same letter with another blank flag or height still counts as a change: a blank,
            // for one, alters the cross sums.
            if (letters[square] == m_letters[row][column] &&
                blanks[square] == m_blank[row][column] && heights[square] == m_height[row][column])
                continue;
            m_letters[row][column] = letters[square];
            m_blank[row][column] = blanks[square];
            m_height[row][column] = heights[square];
            for (const bool across : {true, false})
            {
                // Each square lives in two lines. Row 3, column 5 is position 5 of m_lines[1][3]
                // and position 3 of m_lines[0][5]; both must change together.
                CLine& read = across ? m_lines[1][row] : m_lines[0][column];
                const int32_t position = across ? column : row;
                read.m_letters[position] = static_cast<char>(letters[square]);
                read.m_blank[position] = blanks[square] != 0;
                read.m_heights[position] = heights[square];
            }
            const uint32_t inRow = 1u << column;
            const uint32_t inColumn = 1u << row;
            // Bit n stands for position n of the line, so a removed tile has to clear its bit
            // here.
            m_tiles[1][row] = letters[square] ? m_tiles[1][row] | inRow : m_tiles[1][row] & ~inRow;
            m_tiles[0][column] =
                letters[square] ? m_tiles[0][column] | inColumn : m_tiles[0][column] & ~inColumn;
            changed[changes++] = square;
        }
    }
    // Runs once every square is copied. When neighbouring tiles vanish together, the walk from one
    // stops at the other's empty square, but that square is in the list too and its own walk
    // carries on from there.
    for (int32_t index = 0; index < changes; ++index)
        ForgetAround(changed[index] / kMaxBoardSize, changed[index] % kMaxBoardSize);
}

void COrvexBoardCache::Forget(int32_t line, int32_t position, bool across)
{
    CLine& read = m_lines[across ? 1 : 0][line];
    read.m_tried[position] = read.m_fits[position] = 0;
    // The old sum stays in m_crossSums; without its bit it counts as unknown until it is learnt
    // again.
    read.m_crossSumsKnown &= ~(1u << position);
}

// The words across a row through a square run along its column, and the other way round.
void COrvexBoardCache::ForgetAround(int32_t row, int32_t column)
{
    Forget(row, column, true);
    Forget(column, row, false);
    for (const int32_t step : {-1, 1})
    {
        // Goes through the adjoining tiles up to and including the first empty square, whose
        // crossing word would take in the changed one. With tiles in rows 5 and 6, a change in row
        // 7 forgets rows 6, 5 and 4; past the gap nothing is affected.
        for (int32_t other = row + step; other >= 0 && other < m_size; other += step)
        {
            Forget(other, column, true);
            if (!IsOccupied(other, column))
                break;
        }
        // The same walk along the row, for the facts held by the column lines.
        for (int32_t other = column + step; other >= 0 && other < m_size; other += step)
        {
            Forget(other, row, false);
            if (!IsOccupied(row, other))
                break;
        }
    }
}

uint32_t COrvexBoardCache::Anchors(int32_t line, bool across) const
{
    const uint32_t tiles = Tiles(line, across);
    const uint32_t squares = (1u << m_size) - 1;
    // Empty squares next to a tile. A tile at position 7 offers 6 and 8; the last mask cuts off
    // the bit that a tile on the final square shifts past the edge.
    return ~tiles & (Beside(line, across) | tiles << 1 | tiles >> 1) & squares;
}

// The word across a square of the line lies along the crossing line, from the square's place on it.
void COrvexBoardCache::CrossPattern(char* out, int32_t line, int32_t position, bool across) const
{
    const char* letters = m_lines[across ? 0 : 1][position].m_letters;
    int32_t first = line;
    while (first > 0 && letters[first - 1])
        --first;
    size_t length = 0;
    for (int32_t square = first; square < line; ++square)
        out[length++] = letters[square];
    // A zero byte stands for the square itself: C before it and T after it give C, 0, T, 0. With
    // nothing before it the pattern starts with the zero, so strlen cannot measure it.
    out[length++] = 0;
    for (int32_t square = line + 1; square < m_size && letters[square]; ++square)
        out[length++] = letters[square];
    out[length] = 0;
}

void COrvexBoardCache::LearnCrossLetters(CLine* read, int32_t line, int32_t position, bool across,
                                         uint32_t untried)
{
    // Nothing is marked as tried without a cursor, so the letters can be asked about again later.
    if (!m_cursor)
        return;
    char pattern[2 * kMaxBoardSize + 2];
    CrossPattern(pattern, line, position, across);
    // Adds to the earlier answers, so letters can be learnt a few at a time.
    read->m_fits[position] |= m_cursor->FittingLetters(pattern, untried);
    read->m_tried[position] |= untried;
}

void COrvexBoardCache::LearnCrossLetterSums(CLine* read, int32_t line, bool across,
                                            uint32_t squares) const
{
    // Takes the set bits from the lowest up, clearing one each round: 10100 in binary gives
    // positions 2 and 4.
    for (uint32_t left = squares; left != 0; left &= left - 1)
    {
        const int32_t position = std::countr_zero(left);
        const CLine& crossing = m_lines[across ? 0 : 1][position];
        auto value = [&](int32_t square)
        {
            return crossing.m_blank[square]
                       ? 0
                       : m_letterValue[static_cast<unsigned char>(crossing.m_letters[square]) &
                                       127];
        };
        // Adds up the tiles on both sides of the square, without the square itself or any
        // multiplier. Tiles worth 3 and 1 and a blank make 4; no neighbours make 0, which is still
        // recorded as known.
        int32_t sum = 0;
        for (int32_t square = line - 1; square >= 0 && crossing.m_letters[square]; --square)
            sum += value(square);
        for (int32_t square = line + 1; square < m_size && crossing.m_letters[square]; ++square)
            sum += value(square);
        read->m_crossSums[position] = sum;
    }
    read->m_crossSumsKnown |= squares;
}
