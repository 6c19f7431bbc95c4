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
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace
{
// Each position is timed this often and counts with its middle time, so that one disturbed run
// does not move the figures.
constexpr int kRunsPerPosition = 3;

double StaticBestMoveSeconds(COrvexPlayer& player, const char* rack)
{
    CMove best;
    player.SetCandidateList(&best, 1);
    const auto begin = std::chrono::steady_clock::now();
    player.PrepareSearch(rack, 1);
    player.FindStaticBestMove();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}
} // namespace

int RunCgp(LexaArguments arguments)
{
    CGameRulesPtr rules(CreateStandardRulesB());
    CGameState game;
    std::string error;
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
    std::vector<double> seconds;
    std::string line;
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
        player->SetGameState(game, rules.get(), seat);
        player->ApplyRating();
        double runs[kRunsPerPosition];
        for (double& run : runs)
            run = StaticBestMoveSeconds(*player, game.GetRack(seat));
        std::sort(runs, runs + kRunsPerPosition);
        seconds.push_back(runs[kRunsPerPosition / 2]);
    }
    if (seconds.empty())
    {
        std::fprintf(stderr, "lexa bench-positions: no positions\n");
        return 1;
    }
    const double mean =
        std::accumulate(seconds.begin(), seconds.end(), 0.0) / static_cast<double>(seconds.size());
    std::sort(seconds.begin(), seconds.end());
    std::printf("positions %zu\nmedian %.1f us\nmean %.1f us\np90 %.1f us\n", seconds.size(),
                1e6 * seconds[seconds.size() / 2], 1e6 * mean,
                1e6 * seconds[seconds.size() * 9 / 10]);
    return 0;
}
