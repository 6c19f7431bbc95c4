// Holds the endgame searches' own values against the exact solver: for every endgame of the fixed
// set (tests/fixtures/wordgame/endgames.txt) and for the first endgame of each seeded static
// game, the move the tree search (or, with --pre, the pre-endgame search) chooses, the value it
// gives that move, the move's exact value and the exact value of the position. Lines marked
// "value" are endgames where the search's own value is not the exact value of its move; "move"
// where the move is not an optimal one. Run offline.
//
// With --passes N the position is met after N passes, so that the end of the game by the run
// of scoreless turns comes into the searches. With --explain every tree-search value that is
// not exact is followed by the line of the tree where the bounds part from the exact values.
//
//   endgame_check [--pre] [--seeds FIRST LAST] [--budget NODES] [--passes N] [--fixed-only]
//                 [--only NAME] [--replies] [--explain]

#include "tests/wordgame/EndgameCorpus.h"
#include "tests/wordgame/EndgameTreeExplainer.h"
#include "tests/wordgame/ExactEndgameSolver.h"
#include "tests/wordgame/SearchTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kMostExpansions = 3000;

struct COptions
{
    bool preEndgame = false;
    // Also the exact value of every answer to the chosen move.
    bool replies = false;
    bool explain = false;
    bool fixedOnly = false;
    uint32_t firstSeed = 1;
    uint32_t lastSeed = 0;
    uint64_t budget = 2000000;
    std::string only;
    int32_t passes = 0;
};

bool ParseOptions(int argc, char** argv, COptions* options)
{
    for (int index = 1; index < argc; ++index)
    {
        const std::string word = argv[index];
        if (word == "--pre")
            options->preEndgame = true;
        else if (word == "--replies")
            options->replies = true;
        else if (word == "--explain")
            options->explain = true;
        else if (word == "--fixed-only")
            options->fixedOnly = true;
        else if (word == "--seeds" && index + 2 < argc)
        {
            options->firstSeed = static_cast<uint32_t>(std::atoi(argv[++index]));
            options->lastSeed = static_cast<uint32_t>(std::atoi(argv[++index]));
        }
        else if (word == "--budget" && index + 1 < argc)
            options->budget = std::strtoull(argv[++index], nullptr, 10);
        else if (word == "--passes" && index + 1 < argc)
            options->passes = std::atoi(argv[++index]);
        else if (word == "--only" && index + 1 < argc)
            options->only = argv[++index];
        else
            return false;
    }
    return true;
}

bool IsEndgame(const CGameState& game)
{
    const int32_t seat = game.GetSeatOnTurn();
    const size_t own = std::strlen(game.GetRack(seat));
    const size_t other = std::strlen(game.GetRack(1 - seat));
    return own >= 2 && other >= 2 && UnseenBy(game, seat) == static_cast<int32_t>(other) &&
           !game.IsGameOver();
}

int32_t ScorelessRun(const CGameState& game)
{
    int32_t run = 0;
    for (int32_t index = game.GetMoveCount() - 1; index >= 0 && game.GetMove(index)->m_score <= 0;
         --index)
        ++run;
    return run;
}

struct CTally
{
    int32_t cases = 0;
    int32_t valueRight = 0;
    int32_t moveRight = 0;
    int64_t loss = 0;
};

void Check(const std::string& name, const CGameState& position, CGameRules* rules,
           const COptions& options, const CEndgameCase* known, CTally* tally)
{
    CGameState game = position;
    for (int32_t pass = 0; pass < options.passes; ++pass)
    {
        CMove played("");
        game.DoMove(&played, nullptr);
    }
    if (options.passes > 0)
        known = nullptr;
    auto player = SearchingPlayer(game, rules, options.preEndgame, !options.preEndgame, false);
    player->SetSearchLimits({0, kMostExpansions});
    CSearchTreeCopy tree;
    if (options.explain)
        player->SetTreeInspector(CopySearchTree, &tree);
    CMove move;
    if (player->Think(&move, nullptr, nullptr, 1) != 1)
        return;
    const int32_t claimed = options.preEndgame ? static_cast<int32_t>(move.m_score + move.m_value)
                                               : move.m_score + static_cast<int32_t>(move.m_value);
    int32_t exactMove = 0;
    int32_t exactBest = 0;
    if (known)
    {
        exactBest = known->m_value;
        if (!known->ValueOf(move, &exactMove))
            exactMove = exactBest - known->m_window - 1;
    }
    else
    {
        CExactEndgameSolver solver(game, rules);
        if (!solver.Solve(options.budget, &exactBest) ||
            !solver.ValueOfMove(move, options.budget, &exactMove))
        {
            std::printf("%-12s unsolved within the budget\n", name.c_str());
            return;
        }
    }
    if (options.replies)
    {
        CGameState after = game;
        CMove played = move;
        after.DoMove(&played, nullptr);
        CExactEndgameSolver replies(after, rules);
        std::vector<CMove> all = replies.LegalMoves();
        all.emplace_back("");
        for (const CMove& reply : all)
        {
            int32_t v = 0;
            char t[kMoveTextSize];
            if (replies.ValueOfMove(reply, options.budget, &v, -60))
                std::printf("  reply %-20s exact %d\n", FormatMove(t, reply, false), v);
        }
    }
    ++tally->cases;
    tally->valueRight += claimed == exactMove;
    tally->moveRight += exactMove == exactBest;
    tally->loss += exactBest - exactMove;
    char text[kMoveTextSize];
    const int32_t seat = game.GetSeatOnTurn();
    std::printf("%-12s %-5s %-5s %-24s claimed %4d exact %4d best %4d racks %s / %s scoreless %d "
                "decided %d expansions %d\n",
                name.c_str(), claimed == exactMove ? "" : "value",
                exactMove == exactBest ? "" : "move", FormatMove(text, move, false), claimed,
                exactMove, exactBest, game.GetRack(seat), game.GetRack(1 - seat),
                ScorelessRun(game), player->GetLastSearchStats().m_treeDecided,
                player->GetLastSearchStats().m_treeExpansions);
    if (options.explain && !options.preEndgame && claimed != exactMove)
        ExplainTreeValue(tree, move, game, rules, options.budget);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    COptions options;
    if (!ParseOptions(argc, argv, &options))
    {
        std::fprintf(stderr, "usage: endgame_check [--pre] [--seeds FIRST LAST] [--budget NODES] "
                             "[--passes N] [--fixed-only] [--only NAME] [--replies] "
                             "[--explain]\n");
        return 2;
    }
    CSearchInstallation installation;
    CGameRules* rules = installation.Rules();
    CPlatFakeClock clock;
    CClockOverride frozen(&clock);
    CTally fixed;
    std::ifstream in(LEXAVANT_SOURCE_DIR "/tests/fixtures/wordgame/endgames.txt");
    std::vector<CEndgameCase> cases;
    if (!in || !ReadEndgameCorpus(in, rules, &cases))
    {
        std::fprintf(stderr, "endgame_check: cannot read the fixed set\n");
        return 1;
    }
    for (const CEndgameCase& endgame : cases)
    {
        if (options.only.empty() || options.only == endgame.m_name)
            Check(endgame.m_name, endgame.m_game, rules, options, &endgame, &fixed);
    }
    std::printf("fixed set: %d cases, value right %d, move right %d, total loss %lld\n",
                fixed.cases, fixed.valueRight, fixed.moveRight, static_cast<long long>(fixed.loss));
    if (options.fixedOnly)
        return 0;
    CTally games;
    for (uint32_t seed = options.firstSeed; seed <= options.lastSeed; ++seed)
    {
        const std::string name = "seed" + std::to_string(seed);
        if (!options.only.empty() && options.only != name)
            continue;
        const std::vector<CGameState> positions = StaticGamePositions(rules, seed, IsEndgame);
        if (!positions.empty())
            Check(name, positions.front(), rules, options, nullptr, &games);
    }
    std::printf("game endgames: %d cases, value right %d, move right %d, total loss %lld\n",
                games.cases, games.valueRight, games.moveRight, static_cast<long long>(games.loss));
    return 0;
}
