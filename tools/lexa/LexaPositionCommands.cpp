/*
 * Prints a position in the one-line notation, or times the static best move over a file of such
 * positions. The timing run keeps one player throughout: each line becomes a new game, the player
 * is set to it, and one search is timed on the rack of the seat on turn. The times go into a list
 * of all positions and into one of two more, by whether the rack holds a blank. The figures are
 * printed after the last line, so a line that cannot be read ends the run without them.
 */
#include "tools/lexa/LexaCommands.h"
#include "tools/lexa/LexaPosition.h"

#include "tools/selfplay/CgpPosition.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace
{
// The static best move of a position just set, as a player waits for it: one generation, timed.
double StaticBestMoveSeconds(COrvexPlayer& player, const char* rack)
{
    // The generator gets this local as its whole candidate list, so each call must set the list
    // again, and the pointer is of no use after the return.
    CMove best;
    COrvexMoveGenerator& generator = player.Generator();
    generator.SetCandidateList(&best, 1);
    // Started after the list is set, so the time covers the preparation and the search alone. A
    // steady clock does not jump when the system time is changed.
    const auto begin = std::chrono::steady_clock::now();
    generator.PrepareSearch(rack, 1);
    generator.FindStaticBestMove();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Takes the times by value because it sorts them; the caller's list keeps its order.
void PrintTimes(const char* name, std::vector<double> seconds)
{
    // An empty list would divide by zero for the mean and be read out of range for the median.
    if (seconds.empty())
    {
        std::printf("%-10s positions 0\n", name);
        return;
    }
    const double mean =
        std::accumulate(seconds.begin(), seconds.end(), 0.0) / static_cast<double>(seconds.size());
    std::sort(seconds.begin(), seconds.end());
    // Both indexes round down and stay below the size. Of 10 sorted times the median is the sixth
    // and p90 the tenth; of 1 time both are that one. The factor 1e6 turns seconds into
    // microseconds.
    std::printf("%-10s positions %3zu  median %7.1f us  mean %7.1f us  p90 %7.1f us\n", name,
                seconds.size(), 1e6 * seconds[seconds.size() / 2], 1e6 * mean,
                1e6 * seconds[seconds.size() * 9 / 10]);
}
} // namespace

int RunCgp(LexaArguments arguments)
{
    CGameRulesPtr rules(CreateStandardRulesB());
    CGameState game;
    std::string error;
    // Each failure returns 2, an unreadable game file included, since only a text comes back to
    // tell them apart.
    if (!ReadLexaPosition(arguments, rules.get(), &game, &error))
    {
        std::fprintf(stderr, "lexa cgp: %s\nusage: lexa cgp %s\n", error.c_str(),
                     kLexaPositionUsage);
        return 2;
    }
    std::printf("%s\n", WriteCgpPosition(game).c_str());
    return 0;
}

int RunBenchPositions(LexaArguments arguments)
{
    if (arguments.size() != 1)
    {
        std::fprintf(stderr, "usage: lexa bench-positions FILE (one position a line)\n");
        return 2;
    }
    std::ifstream file{std::string(arguments[0])};
    if (!file)
    {
        std::fprintf(stderr, "lexa bench-positions: cannot read %s\n",
                     std::string(arguments[0]).c_str());
        return 1;
    }
    CGameRulesPtr rules(CreateStandardRulesB());
    std::unique_ptr<COrvexPlayer> player(CreateOrvexPlayer(2140, 0));
    player->SetStrength(false, 1024, -1, false, false, false);
    std::vector<double> all;
    std::vector<double> blankFree;
    std::vector<double> blank;
    std::string line;
    // Counts skipped lines too, so the number in a message is the line's place in the file.
    for (int32_t number = 1; std::getline(file, line); ++number)
    {
        if (line.empty() || line[0] == '#')
            continue;
        CGameState game;
        std::string error;
        if (!ReadCgpPosition(line, rules.get(), &game, &error))
        {
            std::fprintf(stderr, "lexa bench-positions: line %d: %s\n", number, error.c_str());
            return 1;
        }
        const int32_t seat = game.GetSeatOnTurn();
        // The player needs the new state before each search; setting it and applying the rating
        // stay outside the timed part.
        player->SetGameState(game, rules.get(), seat);
        player->ApplyRating();
        const char* rack = game.GetRack(seat);
        // What a run makes once (the word tables) is made before the first position is timed, on
        // a rack of its own so that the position's own walk finds nothing of it.
        if (all.empty())
            StaticBestMoveSeconds(*player, "aeinrst");
        const double seconds = StaticBestMoveSeconds(*player, rack);
        // This list must grow with each position, as its being empty is what marks the first one
        // for the untimed search above.
        all.push_back(seconds);
        (std::strchr(rack, kBlankTile) ? blank : blankFree).push_back(seconds);
    }
    // Reached with an empty list when the file holds nothing but empty lines and lines that start
    // with '#'.
    if (all.empty())
    {
        std::fprintf(stderr, "lexa bench-positions: no positions\n");
        return 1;
    }
    PrintTimes("all", all);
    PrintTimes("blank-free", blankFree);
    PrintTimes("blank", blank);
    return 0;
}
