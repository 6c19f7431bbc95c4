// Makes the fixed set of endgames: positions with an empty bag and two to seven tiles on each
// rack from seeded games of the static computer player, each solved by the exact solver. The
// positions the solver cannot finish within its budget are left out. Run offline; the output is
// committed (tests/fixtures/endgames.txt) with the command line that made it.
//
//   endgame_corpus --seeds FIRST LAST --budget NODES --window POINTS --per-game N --jobs J

#include "tests/wordgame/EndgameCorpus.h"
#include "tests/wordgame/ExactEndgameSolver.h"
#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/RegistryValue.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Static rows of the ladder only: the positions must not depend on the deeper searches.
constexpr int32_t kCorpusRating = 2063;

struct COptions
{
    uint32_t firstSeed = 1;
    uint32_t lastSeed = 100;
    uint64_t budget = 1000000;
    int32_t window = 100;
    int32_t perGame = 2;
    int32_t jobs = 1;
};

int32_t UnseenBy(const CGameState& game, int32_t seat)
{
    uint16_t counts[kTileCodes];
    return game.GetUnseenTiles(seat, counts);
}

bool IsCorpusPosition(const CGameState& game, int32_t seat)
{
    const size_t own = std::strlen(game.GetRack(seat));
    const size_t other = std::strlen(game.GetRack(1 - seat));
    // An empty bag: every unseen tile is on the other rack.
    return own >= 2 && own <= 7 && other >= 2 && other <= 7 &&
           UnseenBy(game, seat) == static_cast<int32_t>(other) && !game.IsGameOver();
}

bool SolveCase(const CGameState& game, CGameRules* rules, const COptions& options,
               CEndgameCase* endgame)
{
    CExactEndgameSolver solver(game, rules);
    int32_t value = 0;
    if (!solver.Solve(options.budget, &value))
        return false;
    const std::vector<CMove> legal = solver.LegalMoves();
    endgame->m_game = game;
    endgame->m_value = value;
    endgame->m_window = options.window;
    endgame->m_legalMoves = static_cast<int32_t>(legal.size());
    endgame->m_fingerprint = FingerprintMoves(legal);
    std::vector<CMove> moves = legal;
    moves.emplace_back("");
    for (const CMove& move : moves)
    {
        int32_t moveValue = 0;
        if (!solver.ValueOfMove(move, 4 * options.budget, &moveValue, value - options.window))
            return false;
        if (moveValue >= value - options.window)
            endgame->m_moves.emplace_back(move, moveValue);
    }
    return true;
}

bool ParseOptions(int argc, char** argv, COptions* options)
{
    for (int index = 1; index < argc; ++index)
    {
        const std::string word = argv[index];
        auto next = [&](int more) { return index + more < argc; };
        if (word == "--seeds" && next(2))
        {
            options->firstSeed = static_cast<uint32_t>(std::atoi(argv[++index]));
            options->lastSeed = static_cast<uint32_t>(std::atoi(argv[++index]));
        }
        else if (word == "--budget" && next(1))
            options->budget = std::strtoull(argv[++index], nullptr, 10);
        else if (word == "--window" && next(1))
            options->window = std::atoi(argv[++index]);
        else if (word == "--per-game" && next(1))
            options->perGame = std::atoi(argv[++index]);
        else if (word == "--jobs" && next(1))
            options->jobs = std::atoi(argv[++index]);
        else
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    COptions options;
    if (!ParseOptions(argc, argv, &options))
    {
        std::fprintf(stderr, "usage: endgame_corpus --seeds FIRST LAST --budget NODES "
                             "--window POINTS --per-game N --jobs J\n");
        return 2;
    }
    SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
    std::unique_ptr<CGameRules, void (*)(CGameRules*)> rules(CreateStandardRulesB(),
                                                             DeleteGameRules);
    // Loads the word list once, before the threads share it.
    delete rules->NewLexiconCursor();

    std::map<uint32_t, std::vector<CEndgameCase>> found;
    std::mutex lock;
    std::atomic<uint32_t> nextSeed{options.firstSeed};
    auto work = [&]
    {
        for (uint32_t seed = nextSeed++; seed <= options.lastSeed; seed = nextSeed++)
        {
            std::vector<CGameState> positions;
            const int32_t ratings[2] = {kCorpusRating, kCorpusRating};
            CSelfPlayGame played;
            PlaySelfPlayGame(
                ratings, seed, &played,
                [&](const CGameState& game, int32_t seat)
                {
                    if (IsCorpusPosition(game, seat))
                        positions.push_back(game);
                },
                rules.get());
            std::vector<CEndgameCase> cases;
            for (const CGameState& game : positions)
            {
                if (static_cast<int32_t>(cases.size()) >= options.perGame)
                    break;
                CEndgameCase endgame;
                char name[32];
                std::snprintf(name, sizeof name, "s%um%d", seed, game.GetMoveCount());
                endgame.m_name = name;
                if (SolveCase(game, rules.get(), options, &endgame))
                    cases.push_back(std::move(endgame));
            }
            const std::lock_guard<std::mutex> guard(lock);
            std::fprintf(stderr, "seed %u: %zu of %zu positions solved\n", seed, cases.size(),
                         positions.size());
            found[seed] = std::move(cases);
        }
    };
    std::vector<std::thread> threads;
    for (int32_t job = 1; job < options.jobs; ++job)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();

    std::printf("# endgame_corpus --seeds %u %u --budget %llu --window %d --per-game %d\n",
                options.firstSeed, options.lastSeed,
                static_cast<unsigned long long>(options.budget), options.window, options.perGame);
    std::ostringstream out;
    for (const auto& [seed, cases] : found)
    {
        for (const CEndgameCase& endgame : cases)
            WriteEndgameCase(out, endgame);
    }
    std::fputs(out.str().c_str(), stdout);
    return 0;
}
