// Makes the positions where a deeper search changes the computer player's move, from seeded
// games of the static player: for the look-ahead (9 to 16 tiles unseen) a position where its
// move differs from the static best; for the simulation (over 16 unseen, two-ply rollouts) one
// where its move, the same with twice the iterations, is neither the first of its static
// candidates nor the one that scores most (what it plays when every rollout is worth nothing).
// Run offline, and again when the word list or the searches change; the output is committed
// (tests/fixtures/wordgame/search-positions.txt) with the command line that made it.
//
//   search_positions --seeds FIRST LAST --per-search N

#include "tests/wordgame/SearchPositions.h"
#include "tests/wordgame/SearchTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace
{
struct COptions
{
    uint32_t firstSeed = 1;
    uint32_t lastSeed = 40;
    int32_t perSearch = 2;
};

bool ParseOptions(int argc, char** argv, COptions* options)
{
    for (int index = 1; index + 1 < argc; index += 2)
    {
        const std::string name = argv[index];
        const unsigned long value = std::strtoul(argv[index + 1], nullptr, 10);
        if (name == "--seeds" && index + 2 < argc)
        {
            options->firstSeed = static_cast<uint32_t>(value);
            options->lastSeed = static_cast<uint32_t>(std::strtoul(argv[++index + 1], nullptr, 10));
        }
        else if (name == "--per-search")
            options->perSearch = static_cast<int32_t>(value);
        else
            return false;
    }
    return argc % 2 == 0 && options->firstSeed <= options->lastSeed && options->perSearch > 0;
}

bool LookAheadChangesTheMove(const CGameState& game, CGameRules* rules, CSearchPosition* position)
{
    EOrvexStrategy strategy;
    position->m_searchedMove = SearchPositionMove(game, rules, "look-ahead", true, 0, &strategy);
    if (strategy != EOrvexStrategy::LookAhead)
        return false;
    position->m_staticMove = SearchPositionMove(game, rules, "look-ahead", false, 0, &strategy);
    return position->m_staticMove != position->m_searchedMove;
}

bool SimulationChangesTheMove(const CGameState& game, CGameRules* rules, CSearchPosition* position)
{
    const std::vector<CMove> candidates = StaticCandidates(game, rules);
    if (candidates.size() < 2)
        return false;
    const CMove* mostPoints = &candidates[0];
    for (const CMove& candidate : candidates)
        mostPoints = candidate.m_score > mostPoints->m_score ? &candidate : mostPoints;
    EOrvexStrategy strategy;
    position->m_searchedMove =
        SearchPositionMove(game, rules, "simulation", true, kSearchPositionIterations, &strategy);
    position->m_staticMove = MoveText(candidates[0]);
    return strategy == EOrvexStrategy::Simulation &&
           position->m_searchedMove != position->m_staticMove &&
           position->m_searchedMove != MoveText(*mostPoints) &&
           SearchPositionMove(game, rules, "simulation", true, 2 * kSearchPositionIterations,
                              &strategy) == position->m_searchedMove;
}
} // namespace

int main(int argc, char** argv)
{
    COptions options;
    if (!ParseOptions(argc, argv, &options))
    {
        std::fprintf(stderr, "usage: search_positions --seeds FIRST LAST --per-search N\n");
        return 2;
    }
    CSearchInstallation installation;
    std::cout << "# search_positions --seeds " << options.firstSeed << " " << options.lastSeed
              << " --per-search " << options.perSearch << "\n";
    int32_t found[2] = {};
    for (uint32_t seed = options.firstSeed; seed <= options.lastSeed; ++seed)
    {
        if (found[0] >= options.perSearch && found[1] >= options.perSearch)
            break;
        bool tookInGame[2] = {};
        const std::vector<CGameState> positions = StaticGamePositions(
            installation.Rules(), seed,
            [](const CGameState& g)
            { return g.GetMoveCount() >= 4 && UnseenBy(g, g.GetSeatOnTurn()) > 8; });
        for (const CGameState& game : positions)
        {
            const bool late = UnseenBy(game, game.GetSeatOnTurn()) <= 16;
            const int32_t kind = late ? 0 : 1;
            if (tookInGame[kind] || found[kind] >= options.perSearch)
                continue;
            CSearchPosition position;
            position.m_search = late ? "look-ahead" : "simulation";
            char name[32];
            std::snprintf(name, sizeof name, "s%um%d", seed, game.GetMoveCount());
            position.m_name = name;
            position.m_game = game;
            const bool changed =
                late ? LookAheadChangesTheMove(game, installation.Rules(), &position)
                     : SimulationChangesTheMove(game, installation.Rules(), &position);
            if (!changed)
                continue;
            tookInGame[kind] = true;
            ++found[kind];
            WriteSearchPosition(std::cout, position);
            std::cout.flush();
        }
    }
    return found[0] >= options.perSearch && found[1] >= options.perSearch ? 0 : 1;
}
