/*
 * Writes a move as one run of space-separated items, reads such a run back, and formats a move in
 * compact notation such as CAT(8H,24,AE). Write and Read hold to one item order: the word or PASS,
 * eleven numbers, two backslash-led tile strings, five more numbers. The reading helpers check
 * range and form item by item, and Read hands over a move only when every item has passed.
 * FormatMove goes one way: its helpers each append to the same buffer of kMoveTextSize bytes.
 */
#include "wordgame/Move.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

namespace
{
constexpr const char* kPassWord = "PASS";

// A zero inside the token would cut the stored C string short, and codes from 128 up lie outside
// the tile codes.
bool IsTileText(const std::string& text)
{
    for (char c : text)
    {
        if (c == 0 || static_cast<unsigned char>(c) >= 128)
            return false;
    }
    return true;
}

bool ReadInteger(std::istream& stream, int32_t low, int32_t high, int32_t* value)
{
    std::string token;
    if (!(stream >> token))
        return false;
    const char* end = token.data() + token.size();
    // The number must use up the whole token: "12x" stops at the x and is refused, and so is "+5",
    // as from_chars takes no plus sign. *value may already be overwritten when the range check
    // fails, so callers use it only on true.
    const auto [stop, error] = std::from_chars(token.data(), end, *value);
    return error == std::errc() && stop == end && *value >= low && *value <= high;
}

template <typename T> bool ReadField(std::istream& stream, T* field)
{
    int32_t value;
    // This range spans signed and unsigned 16-bit fields; the limits of T then narrow it. For an
    // 8-bit unsigned field, 300 passes here and is refused below.
    if (!ReadInteger(stream, INT16_MIN, UINT16_MAX, &value))
        return false;
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return false;
    *field = static_cast<T>(value);
    return true;
}

bool ReadFlag(std::istream& stream, uint8_t* flag)
{
    // Any integer but 0 counts as set and is stored as 1, so -5 reads as 1.
    int32_t value;
    if (!ReadInteger(stream, INT32_MIN, INT32_MAX, &value))
        return false;
    *flag = value != 0 ? 1 : 0;
    return true;
}

// A tile string item: a backslash, then up to size tiles (the backslash lets "" form an item).
bool ReadTiles(std::istream& stream, char* field, size_t size)
{
    std::string token;
    if (!(stream >> token) || token.empty() || token[0] != '\\' || token.size() - 1 > size ||
        !IsTileText(token))
        return false;
    // A string of exactly size tiles fills the field and leaves no terminator; a shorter one is
    // followed by zeros.
    std::memset(field, 0, size);
    std::memcpy(field, token.data() + 1, token.size() - 1);
    return true;
}

void WriteTiles(std::ostream& stream, const char* field, size_t size)
{
    stream << '\\';
    // strnlen stops at the field's size, since a full field has no terminator.
    stream.write(field, static_cast<std::streamsize>(::strnlen(field, size)));
    stream << ' ';
}

// Appends text to out (kMoveTextSize bytes), upper-cased, never past the end.
void AppendUpper(char* out, const char* text, size_t limit)
{
    size_t length = std::strlen(out);
    // The limit is tested before text[index] is read, so a full tile field without a terminator is
    // not overrun. The cast keeps toupper away from negative values, for which it is undefined.
    for (size_t index = 0; index < limit && text[index] != 0 && length + 1 < kMoveTextSize; ++index)
        out[length++] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[index])));
    out[length] = 0;
}

void Append(char* out, const char* text)
{
    const size_t length = std::strlen(out);
    // out must already be terminated; text that does not fit in the remaining bytes is cut off.
    std::snprintf(out + length, kMoveTextSize - length, "%s", text);
}

// Closes the parenthesis that FormatMove opened, so "(0" becomes "(0)" without a leave and
// "(0,AE)" with one.
void AppendLeave(char* out, const CMove& move)
{
    if (move.GetLeaveCount() > 0)
    {
        Append(out, ",");
        AppendUpper(out, move.m_leave, kMoveTilesSize);
    }
    Append(out, ")");
}

// Across: the row number from 1, then the column letter ("8H"); down: the column letter first.
void AppendSquare(char* out, const CMove& move)
{
    char square[16];
    const char column = static_cast<char>('A' + (move.m_across ? move.m_start : move.m_line));
    const int row = (move.m_across ? move.m_line : move.m_start) + 1;
    if (move.m_across)
        std::snprintf(square, sizeof square, "%d%c", row, column);
    else
        std::snprintf(square, sizeof square, "%c%d", column, row);
    Append(out, square);
}
} // namespace

void CMove::Write(std::ostream& stream) const
{
    if (m_word[0] == 0)
        stream << kPassWord;
    else
        stream.write(m_word, GetWordLength());
    stream << ' ';
    // The casts to int32_t make byte-sized fields print as numbers; a uint8_t flag would otherwise
    // go out as a raw character.
    for (int32_t value :
         {int32_t{m_line}, int32_t{m_start}, int32_t{m_across}, int32_t{m_blank1},
          int32_t{m_blank2}, int32_t{m_challenger}, int32_t{m_withdrawn}, int32_t{m_lostTurnOf},
          int32_t{m_noChallenge}, int32_t{m_tileCount}, int32_t{m_score}})
        stream << value << ' ';
    WriteTiles(stream, m_leave, sizeof m_leave);
    WriteTiles(stream, m_drawn, sizeof m_drawn);
    for (int32_t value : {int32_t{m_drawnValid}, int32_t{m_letterSetDraws}, int32_t{m_emptiesRack},
                          int32_t{m_challengedBy}, int32_t{m_droppedTurn}})
        stream << value << ' ';
}

bool CMove::Read(std::istream& stream)
{
    *this = CMove("");
    // The items go into a separate record, so a failure halfway leaves *this as the empty move set
    // above, not half filled.
    CMove read("");
    std::string word;
    if (!(stream >> word) || word.size() >= kMoveWordSize || !IsTileText(word))
        return false;
    if (word != kPassWord)
        std::memcpy(read.m_word, word.data(), word.size());
    // The order must match Write item for item, since the items carry no names. The chain stops at
    // the first bad one.
    const bool valid =
        ReadField(stream, &read.m_line) && ReadField(stream, &read.m_start) &&
        ReadFlag(stream, &read.m_across) && ReadField(stream, &read.m_blank1) &&
        ReadField(stream, &read.m_blank2) && ReadField(stream, &read.m_challenger) &&
        ReadFlag(stream, &read.m_withdrawn) && ReadField(stream, &read.m_lostTurnOf) &&
        ReadFlag(stream, &read.m_noChallenge) && ReadField(stream, &read.m_tileCount) &&
        ReadField(stream, &read.m_score) && ReadTiles(stream, read.m_leave, kMoveTilesSize) &&
        ReadTiles(stream, read.m_drawn, kMoveTilesSize) && ReadFlag(stream, &read.m_drawnValid) &&
        ReadField(stream, &read.m_letterSetDraws) && ReadFlag(stream, &read.m_emptiesRack) &&
        ReadField(stream, &read.m_challengedBy) && ReadFlag(stream, &read.m_droppedTurn);
    if (!valid)
        return false;
    // The line has no item for the adjustment flag; only an adjustment has no word and a score.
    if (read.m_word[0] == 0 && read.m_score != 0)
        read.m_adjustment = 1;
    *this = read;
    return true;
}

// The short form is "CAT 8H", the long one "CAT(8H,24,AE)". A move that is no placement gives
// "Exch-" with its tiles or "Pass", and its long form adds "(0", the leave and ")". Returns out.
char* FormatMove(char* out, const CMove& move, bool shortForm)
{
    out[0] = 0;
    if (move.IsPlacement())
    {
        AppendUpper(out, move.m_word, kMoveWordSize);
        if (shortForm)
        {
            Append(out, " ");
            AppendSquare(out, move);
            return out;
        }
        Append(out, "(");
        AppendSquare(out, move);
        char score[16];
        std::snprintf(score, sizeof score, ",%d", move.m_score);
        Append(out, score);
        AppendLeave(out, move);
        return out;
    }
    if (move.m_word[0] != 0)
    {
        Append(out, "Exch-");
        AppendUpper(out, move.m_word, kMoveWordSize);
    }
    else
        Append(out, "Pass");
    if (!shortForm)
    {
        Append(out, "(0");
        AppendLeave(out, move);
    }
    return out;
}
