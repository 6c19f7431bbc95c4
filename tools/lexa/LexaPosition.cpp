#include "tools/lexa/LexaPosition.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> SplitRacks(std::string_view text)
{
    std::vector<std::string> racks;
    size_t begin = 0;
    for (size_t comma = text.find(',');; comma = text.find(',', begin))
    {
        racks.emplace_back(text.substr(begin, comma - begin));
        if (comma == std::string_view::npos)
            break;
        begin = comma + 1;
    }
    return racks;
}

bool IsRack(const std::string& rack)
{
    if (rack.empty() || rack.size() > 7)
        return false;
    for (char tile : rack)
    {
        if ((tile < 'a' || tile > 'z') && tile != '?')
            return false;
    }
    return true;
}

// "8H": across, row 8 and column H; "H8": down.
bool ReadSquare(std::string_view text, int32_t* line, int32_t* start, bool* across)
{
    if (text.size() < 2 || text.size() > 3)
        return false;
    const bool columnFirst = std::isalpha(static_cast<unsigned char>(text[0])) != 0;
    const char column = static_cast<char>(
        std::toupper(static_cast<unsigned char>(columnFirst ? text[0] : text.back())));
    const std::string_view digits = columnFirst ? text.substr(1) : text.substr(0, text.size() - 1);
    int32_t row = 0;
    for (char digit : digits)
    {
        if (!std::isdigit(static_cast<unsigned char>(digit)))
            return false;
        row = row * 10 + (digit - '0');
    }
    if (column < 'A' || column > 'O' || row < 1 || row > 15)
        return false;
    *across = !columnFirst;
    *line = *across ? row - 1 : column - 'A';
    *start = *across ? column - 'A' : row - 1;
    return true;
}

bool ReadPlacement(const CGameState& game, std::string_view word, std::string_view square,
                   CMove* move)
{
    int32_t line = 0, start = 0;
    bool across = true;
    if (word.empty() || word.size() > 15 || !ReadSquare(square, &line, &start, &across))
        return false;
    std::string letters;
    int32_t blanks[2] = {-1, -1};
    int32_t blankCount = 0;
    int32_t laid = 0;
    for (size_t index = 0; index < word.size(); ++index)
    {
        const char letter = word[index];
        if (!std::isalpha(static_cast<unsigned char>(letter)))
            return false;
        const int32_t position = start + static_cast<int32_t>(index);
        const int32_t row = across ? line : position;
        const int32_t column = across ? position : line;
        const bool onBoard = game.GetLetter(row, column) != 0;
        if (std::islower(static_cast<unsigned char>(letter)) && !onBoard)
        {
            if (blankCount == 2)
                return false;
            blanks[blankCount++] = static_cast<int32_t>(index);
        }
        laid += onBoard ? 0 : 1;
        letters += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    const int32_t seat = game.GetSeatOnTurn();
    const bool emptiesRack = laid == static_cast<int32_t>(std::string(game.GetRack(seat)).size());
    move->Set(letters.c_str(), line, start, across, blanks[0], blanks[1], emptiesRack,
              static_cast<uint8_t>(laid));
    return true;
}
} // namespace

bool ReadLexaPosition(LexaArguments arguments, CGameRules* rules, CGameState* game,
                      std::string* error)
{
    if (arguments.empty())
    {
        *error = "no position given";
        return false;
    }
    if (arguments[0] != "--racks")
    {
        if (arguments.size() != 1)
        {
            *error = "a game file and nothing after it";
            return false;
        }
        std::ifstream stream{std::string(arguments[0])};
        game->Init(rules, 2);
        if (!stream || !game->Load(stream))
        {
            *error = "cannot read a game from " + std::string(arguments[0]);
            return false;
        }
        return true;
    }
    if (arguments.size() < 2)
    {
        *error = "--racks needs the racks";
        return false;
    }
    const std::vector<std::string> racks = SplitRacks(arguments[1]);
    if (racks.size() < 2 || racks.size() > 4)
    {
        *error = "two to four racks";
        return false;
    }
    game->Init(rules, static_cast<int32_t>(racks.size()));
    for (size_t seat = 0; seat < racks.size(); ++seat)
    {
        if (!IsRack(racks[seat]))
        {
            *error = "not a rack of 1 to 7 tiles a-z or ?: " + racks[seat];
            return false;
        }
        game->SetInitialRack(static_cast<int32_t>(seat), racks[seat].c_str());
    }
    game->ReplayTo(0);
    for (size_t index = 2; index < arguments.size();)
    {
        const std::string_view first = arguments[index];
        CMove move("");
        size_t used = 1;
        if (first == "exchange" && index + 1 < arguments.size())
        {
            move.InitTiles(std::string(arguments[index + 1]).c_str());
            used = 2;
        }
        else if (first != "pass")
        {
            if (index + 1 >= arguments.size() ||
                !ReadPlacement(*game, first, arguments[index + 1], &move))
            {
                *error = "not a play: " + std::string(first);
                return false;
            }
            used = 2;
        }
        const int32_t result = game->PlayMove(&move);
        if (result != MOVE_APPLIED)
        {
            *error = "the game refuses " + std::string(first) + " (" + std::to_string(result) + ")";
            return false;
        }
        index += used;
    }
    return true;
}
