/*
 * Loads one saved game text and prints it for reading: board, numbered moves, racks, scores,
 * whether the game is over, and a checksum over all moves. The rules object is created first
 * because the game is initialized with a pointer to it, and Init comes before Load. Exit code 2
 * means wrong usage and 1 a file that cannot be opened or understood.
 */
#include "tools/lexa/LexaCommands.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace
{
std::string Upper(const char* text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Tiles in capitals, blanks in small letters, "." for an empty square.
void PrintBoard(const CGameState& game)
{
    const int32_t size = game.GetBoardSize();
    // Three spaces match the "%3d" row numbers below, which keeps the column letters over their
    // squares.
    std::printf("   ");
    for (int32_t column = 0; column < size; ++column)
        std::printf(" %c", 'A' + column);
    std::printf("\n");
    for (int32_t row = 0; row < size; ++row)
    {
        std::printf("%3d", row + 1);
        for (int32_t column = 0; column < size; ++column)
        {
            const char letter = static_cast<char>(game.GetLetter(row, column));
            // Zero marks an empty square. A blank keeps its letter as stored, and only ordinary
            // tiles are raised to capitals.
            const char shown = letter == 0 ? '.'
                               : game.IsBlank(row, column)
                                   ? letter
                                   : static_cast<char>(std::toupper(letter));
            std::printf(" %c", shown);
        }
        std::printf("\n");
    }
}

std::string Describe(const CMove& record)
{
    // Records that are not ordinary turns are dealt with first and return early, so FormatMove
    // sees only the rest.
    if (record.IsAdjustment())
        return "time penalty " + std::to_string(record.m_score);
    // m_lostTurnOf counts from 0 and the printed list from 1, so 4 is shown as move 5.
    if (record.IsLostTurn())
        return "lost turn (failed challenge of move " + std::to_string(record.m_lostTurnOf + 1) +
               ")";
    if (record.IsDroppedTurn())
        return "dropped turn";
    char text[kMoveTextSize];
    std::string described = FormatMove(text, record, false);
    if (record.m_withdrawn)
        described += "  withdrawn";
    // A negative value means no challenge; 0 is a real seat, hence the >= test.
    if (record.m_challengedBy >= 0)
        described += "  challenged by seat " + std::to_string(record.m_challengedBy);
    return described;
}
} // namespace

int RunShow(LexaArguments arguments)
{
    if (arguments.size() != 1)
    {
        std::fprintf(stderr, "usage: lexa show FILE\n");
        return 2;
    }
    // A string_view need not end in a zero byte, so the path is copied for the stream and the %s
    // messages.
    const std::string path(arguments[0]);
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "lexa show: cannot read %s\n", path.c_str());
        return 1;
    }
    // The text does not name its rules; every standard game reads alike.
    const CGameRulesPtr rules(CreateStandardRulesB());
    CGameState game;
    game.Init(rules.get(), 1);
    if (!game.Load(in))
    {
        std::fprintf(stderr, "lexa show: %s is no readable game text\n", path.c_str());
        return 1;
    }
    PrintBoard(game);
    std::printf("moves:\n");
    // The seat follows from the place in the list: with two players, index 3 is printed as move 4,
    // seat 1.
    for (int32_t index = 0; index < game.GetMoveCount(); ++index)
        std::printf("%4d. seat %d  %s\n", index + 1, index % game.GetPlayerCount(),
                    Describe(*game.GetMove(index)).c_str());
    std::printf("racks:");
    // An empty rack prints "-", so the racks still line up with the seats.
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        std::printf(" %s", game.GetRack(seat)[0] ? Upper(game.GetRack(seat)).c_str() : "-");
    std::printf("\nscores:");
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        std::printf(" %d", game.GetPlayerScore(seat));
    // Padded to eight digits: 0x1a2b appears as 00001a2b.
    std::printf("\n%s\nchecksum: %08" PRIx32 "\n", game.IsGameOver() ? "game over" : "game on",
                game.ComputeChecksum(game.GetMoveCount(), false));
    return 0;
}
