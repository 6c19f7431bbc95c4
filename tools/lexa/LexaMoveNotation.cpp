/*
 * Turns the text of racks and moves into the game's own values. ParseMove tells passes, exchanges
 * and placements apart and leaves a placement to ParsePlacement, which reads the board and the
 * rack on turn to count the tiles laid. The game must therefore stand at the position just before
 * the move, and a list of moves has to be parsed and played one by one. Whether the game accepts a
 * move shows only when the caller plays it.
 */
#include "tools/lexa/LexaMoveNotation.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace
{
std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The cast keeps negative char values out of std::tolower, whose behaviour is undefined for
    // them.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// "8H": across from row 8, column H; "H8": down. Rows and columns count from 1 and A.
bool ParseSquare(std::string_view square, int32_t* row, int32_t* column, bool* across)
{
    if (square.size() < 2)
        return false;
    *across = std::isdigit(static_cast<unsigned char>(square[0])) != 0;
    // The letter stands last in an across square and first in a down square, and the rest must be
    // digits. "8H" gives row 7 and column 7, across; "B8" gives row 7 and column 1, down.
    const char letter = static_cast<char>(
        std::toupper(static_cast<unsigned char>(*across ? square.back() : square.front())));
    const std::string_view digits =
        *across ? square.substr(0, square.size() - 1) : square.substr(1);
    int32_t number = 0;
    const auto [stop, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || stop != digits.data() + digits.size())
        return false;
    *row = number - 1;
    *column = letter - 'A';
    // Row "0" becomes -1, and a sign in place of the letter may give a negative column, so both
    // ends of each range are tested.
    return *row >= 0 && *row < kMaxBoardSize && *column >= 0 && *column < kMaxBoardSize;
}

bool ParsePlacement(const CGameState& game, std::string_view word, std::string_view square,
                    CMove* move)
{
    int32_t row, column;
    bool across;
    if (word.empty() || word.size() >= kMoveWordSize ||
        !ParseSquare(square, &row, &column, &across))
        return false;
    std::vector<int32_t> blanks;
    std::string letters;
    uint8_t laid = 0;
    for (size_t index = 0; index < word.size(); ++index)
    {
        const unsigned char c = static_cast<unsigned char>(word[index]);
        if (!std::isalpha(c))
            return false;
        if (std::islower(c))
            blanks.push_back(static_cast<int32_t>(index));
        letters += static_cast<char>(std::tolower(c));
        const int32_t offset = static_cast<int32_t>(index);
        // A letter already on the board is played through and takes no tile: QUIZ over a U that
        // lies there lays 3.
        if (game.GetLetter(across ? row : row + offset, across ? column + offset : column) == 0)
            ++laid;
    }
    if (blanks.size() > 2)
        return false;
    // Fills the places of unused blanks with -1: "QuIZ" gives 1 and -1, and "QUIZ" gives -1 twice.
    blanks.resize(2, -1);
    const bool emptiesRack = laid == std::strlen(game.GetRack(game.GetSeatOnTurn()));
    // Set takes the line of the word first and then the start along that line, so row and column
    // change places for a down word: "B8" passes 1 and then 7.
    move->Set(letters.c_str(), across ? row : column, across ? column : row, across, blanks[0],
              blanks[1], emptiesRack, laid);
    return true;
}
} // namespace

bool ParseRacks(std::string_view text, std::vector<std::string>* racks)
{
    size_t begin = 0;
    // The loop also runs when begin equals the size, so "ab," gives two racks, the second empty,
    // and an empty text gives one empty rack.
    while (begin <= text.size())
    {
        const size_t end = std::min(text.find(',', begin), text.size());
        const std::string rack = Lower(text.substr(begin, end - begin));
        if (rack.size() >= kRackSize)
            return false;
        for (char tile : rack)
        {
            if (!(tile >= 'a' && tile <= 'z') && tile != kBlankTile)
                return false;
        }
        racks->push_back(rack);
        begin = end + 1;
    }
    // Racks are appended, so those already in the list count towards the limit, and a failure may
    // leave some of them behind.
    return !racks->empty() && static_cast<int32_t>(racks->size()) <= kMaxPlayers;
}

// Counts the tiles of all racks together, since they come from one bag: two racks that each fit
// alone can still fail as a pair.
bool RacksFitTheBag(const CGameRules& rules, const std::vector<std::string>& racks)
{
    TileCounts held{};
    for (const std::string& rack : racks)
        AddLetters(held, rack.c_str(), false);
    for (int32_t code = 0; code < kTileCodes; ++code)
    {
        if (held[code] > rules.m_tileCounts[code])
            return false;
    }
    return true;
}

// One move written in the notation; a placement may also come as the word and then its square.
bool ParseMove(const CGameState& game, LexaArguments moves, size_t* index, CMove* move)
{
    const std::string_view text = moves[*index];
    if (Lower(text) == "pass")
    {
        move->InitTiles("");
        return true;
    }
    // An exchange without letters is not taken here, as its empty tile string would be the same
    // record as a pass.
    if (Lower(text.substr(0, 5)) == "exch-" && text.size() > 5)
    {
        move->InitTiles(Lower(text.substr(5)).c_str());
        return true;
    }
    const size_t space = text.find(' ');
    if (space != std::string_view::npos)
        return ParsePlacement(game, text.substr(0, space), text.substr(space + 1), move);
    if (*index + 1 >= moves.size())
        return false;
    // Leaves the index on the square, so the caller's own increment goes on to the next move.
    return ParsePlacement(game, text, moves[++*index], move);
}
