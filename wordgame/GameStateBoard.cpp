/*
 * Answers the move generator's questions about the board: where a play can attach, which tiles
 * adjoin a square and what they are worth. Queries work in line, position and direction, so one
 * piece of code serves across and down plays. Squares off the board read as empty, which is what
 * ends the walks along a run at the edge. The game itself is not changed here; ToAcrossForm
 * rewrites only the caller's record.
 */
#include "wordgame/GameState.h"

#include <algorithm>
#include <cstring>

bool CGameState::HasTileBeside(int32_t line, int32_t position, bool across) const
{
    return IsOccupied(line - 1, position, across) || IsOccupied(line + 1, position, across);
}

bool CGameState::IsAnchor(int32_t line, int32_t position, bool across) const
{
    const int32_t size = GetBoardSize();
    // Needed because the square just past the edge would otherwise count as an anchor whenever the
    // last square of the line holds a tile.
    if (line < 0 || line >= size || position < 0 || position >= size)
        return false;
    if (IsOccupied(line, position, across))
    {
        // Stacking plays may cover the last tile of a run.
        return m_rules && m_rules->m_gameType == GAME_STACKING &&
               (position == size - 1 || !IsOccupied(line, position + 1, across));
    }
    return HasTileBeside(line, position, across) || IsOccupied(line, position - 1, across) ||
           IsOccupied(line, position + 1, across);
}

int32_t CGameState::FindAnchorFrom(const CMove& move) const
{
    // Searches to the edge of the board, not just to the end of the move's word.
    for (int32_t position = std::max<int32_t>(move.m_start, 0); position < GetBoardSize();
         ++position)
    {
        if (IsAnchor(move.m_line, position, move.m_across != 0))
            return position;
    }
    return -1;
}

// The given square itself is not examined: with tiles at 3, 4 and 5, position 6 gives 3, and so
// does position 5.
int32_t CGameState::FindWordStart(int32_t line, int32_t position, bool across) const
{
    while (IsOccupied(line, position - 1, across))
        --position;
    return position;
}

bool CGameState::ToAcrossForm(CMove* move) const
{
    if (!move->IsPlacement() || move->m_across)
        return false;
    const int32_t length = move->GetWordLength();
    int32_t laidAt = -1;
    for (int32_t index = 0; index < length; ++index)
    {
        if (IsOccupied(move->m_line, move->m_start + index, false))
            continue;
        // A second empty square means two laid tiles, which no single across word could hold.
        if (laidAt >= 0)
            return false;
        laidAt = index;
    }
    if (laidAt < 0 || !HasTileBeside(move->m_line, move->m_start + laidAt, false))
        return false;
    const int32_t row = move->m_start + laidAt;
    const int32_t column = move->m_line;
    const int32_t first = FindWordStart(row, column, true);
    char word[kMoveWordSize] = {};
    int32_t size = 0;
    // The laid square is let through by its column, as the board still shows it empty. The word is
    // built in a local buffer because the laid letter is read from the old word meanwhile; one
    // byte stays free for the terminator.
    for (int32_t position = first; size + 1 < static_cast<int32_t>(kMoveWordSize) &&
                                   (position == column || IsOccupied(row, position, true));
         ++position)
        word[size++] = position == column ? move->m_word[laidAt]
                                          : static_cast<char>(LetterAt(row, position, true));
    std::memcpy(move->m_word, word, sizeof word);
    // Compared before the fields are overwritten, as laidAt counts from the old start. In the
    // example a blank at index 2 of the down word gets index 7 - 5 = 2 in the across word.
    const bool blank = move->m_blank1 == laidAt || move->m_blank2 == laidAt;
    move->m_blank1 = static_cast<int8_t>(blank ? column - first : -1);
    move->m_blank2 = -1;
    move->m_line = static_cast<int8_t>(row);
    move->m_start = static_cast<int8_t>(first);
    move->m_across = 1;
    return true;
}

void CGameState::GetLine(char* out, int32_t line, bool across) const
{
    const int32_t size = GetBoardSize();
    // An empty square is written as 0, the same as the terminator, so readers must go by the board
    // size rather than the text length.
    for (int32_t position = 0; position < size; ++position)
        out[position] = static_cast<char>(LetterAt(line, position, across));
    out[size] = 0;
}

void CGameState::GetCrossPattern(char* out, int32_t line, int32_t position, bool across) const
{
    const int32_t crossLine = position;
    const bool crossAcross = !across;
    int32_t first = line;
    while (IsOccupied(crossLine, first - 1, crossAcross))
        --first;
    size_t length = 0;
    for (int32_t square = first; square < line; ++square)
        out[length++] = static_cast<char>(LetterAt(crossLine, square, crossAcross));
    out[length++] = 0;
    for (int32_t square = line + 1; IsOccupied(crossLine, square, crossAcross); ++square)
        out[length++] = static_cast<char>(LetterAt(crossLine, square, crossAcross));
    out[length] = 0;
}

// Adds the plain letter values of the tiles that would form the cross word, leaving out the square
// itself and its multipliers. Blanks count nothing: values 3 and 1 above and a blank below give 4.
int32_t CGameState::GetCrossLetterSum(int32_t line, int32_t position, bool across) const
{
    if (m_rules == nullptr)
        return 0;
    int32_t sum = 0;
    auto add = [&](int32_t square)
    {
        const int32_t row = across ? square : position;
        const int32_t column = across ? position : square;
        if (!IsBlank(row, column))
            sum += m_rules->m_letterValue[GetLetter(row, column) & 127];
    };
    for (int32_t square = line - 1; IsOccupied(position, square, !across); --square)
        add(square);
    for (int32_t square = line + 1; IsOccupied(position, square, !across); ++square)
        add(square);
    return sum;
}

// The word multiplier matters only where a cross word would form. With letter multiplier 1, word
// multiplier 3 and weight 5 the result is 5, or 5 + 3 = 8 with a tile beside.
int32_t CGameState::GetSquareHeuristic(int32_t line, int32_t position, bool across,
                                       int32_t weight) const
{
    const int32_t row = across ? line : position;
    const int32_t column = across ? position : line;
    if (m_rules == nullptr || !IsOnBoard(row, column))
        return 0;
    const int32_t letterMultiplier = m_rules->m_letterMultiplier[row][column];
    int32_t heuristic = letterMultiplier * weight;
    if (HasTileBeside(line, position, across))
        heuristic += std::max(letterMultiplier, m_rules->m_wordMultiplier[row][column]);
    return heuristic;
}

bool CGameState::IsBoardEmpty() const
{
    // Scans the full storage rather than the size in play, so it needs no rules.
    for (const auto& row : m_letters)
    {
        if (std::any_of(std::begin(row), std::end(row), [](uint8_t letter) { return letter; }))
            return false;
    }
    return true;
}
