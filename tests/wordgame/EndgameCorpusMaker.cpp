// Makes the fixed set of endgames: positions with an empty bag and two to seven tiles on each
// rack from seeded games of the static computer player, each solved by the exact solver. The
// positions the solver cannot finish within its budget are left out. Beside the first positions
// of each game the set takes every position where the side to move has a single placement, and
// one made so: the tiles of both racks dealt afresh between the seats until the side to move
// holds two or three tiles that make exactly one placement. Run offline; the output is
// committed (tests/fixtures/wordgame/endgames.txt) with the command line that made it. Each seed's
// cases are also kept in a file of the folder, so that a run that is stopped goes on where it was.
//
//   endgame_corpus --seeds FIRST LAST --budget NODES --window POINTS --per-game N --jobs J
//                  --folder DIR

#include "tests/wordgame/EndgameCorpus.h"
#include "tests/wordgame/ExactEndgameSolver.h"
#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/RegistryValue.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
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
    int32_t window = 20;
    int32_t perGame = 2;
    int32_t jobs = 1;
    std::string folder = ".";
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

size_t LegalPlacements(const CGameState& game, CGameRules* rules)
{
    return CExactEndgameSolver(game, rules).LegalMoves().size();
}

// The racks of both seats dealt afresh: the side to move gets the first of its two- or
// three-tile shares (in letter order) that makes exactly one placement.
bool DealSingleMove(const CGameState& game, CGameRules* rules, CGameState* dealt)
{
    const int32_t seat = game.GetSeatOnTurn();
    const std::string tiles = std::string(game.GetRack(seat)) + game.GetRack(1 - seat);
    if (tiles.size() > 10)
        return false;
    std::string sorted = tiles;
    std::sort(sorted.begin(), sorted.end());
    for (size_t share = 2; share <= 3; ++share)
    {
        std::vector<bool> chosen(sorted.size(), false);
        std::fill(chosen.end() - static_cast<std::ptrdiff_t>(share), chosen.end(), true);
        std::string tried;
        do
        {
            std::string own;
            std::string other;
            for (size_t index = 0; index < sorted.size(); ++index)
                (chosen[index] ? own : other) += sorted[index];
            if (other.size() < 2 || other.size() > 7 ||
                tried.find("|" + own + "|") != std::string::npos)
                continue;
            tried += "|" + own + "|";
            *dealt = game;
            dealt->SetRack(seat, own.c_str());
            dealt->SetRack(1 - seat, other.c_str());
            if (LegalPlacements(*dealt, rules) == 1)
                return true;
        } while (std::next_permutation(chosen.begin(), chosen.end()));
    }
    return false;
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
    // The values of all moves together get four times the budget of the position.
    const uint64_t last = solver.Nodes() + 4 * options.budget;
    for (const CMove& move : moves)
    {
        int32_t moveValue = 0;
        if (solver.Nodes() >= last ||
            !solver.ValueOfMove(move, last - solver.Nodes(), &moveValue, value - options.window))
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
        else if (word == "--folder" && next(1))
            options->folder = argv[++index];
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
                             "--window POINTS --per-game N --jobs J --folder DIR\n");
        return 2;
    }
    SetInstallPathOverride(LEXAVANT_PROGRAM_DIR);
    const CGameRulesPtr rules(CreateStandardRulesB());
    // Loads the word list once, before the threads share it.
    delete rules->NewLexiconCursor();

    std::mutex lock;
    std::atomic<uint32_t> nextSeed{options.firstSeed};
    auto seedFile = [&](uint32_t seed)
    { return options.folder + "/seed-" + std::to_string(seed) + ".txt"; };
    auto work = [&]
    {
        for (uint32_t seed = nextSeed++; seed <= options.lastSeed; seed = nextSeed++)
        {
            if (std::ifstream(seedFile(seed)))
                continue;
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
            std::ostringstream out;
            int32_t solved = 0;
            auto add = [&](const CGameState& game, const char* mark)
            {
                CEndgameCase endgame;
                char name[32];
                std::snprintf(name, sizeof name, "s%um%d%s", seed, game.GetMoveCount(), mark);
                endgame.m_name = name;
                if (!SolveCase(game, rules.get(), options, &endgame))
                    return false;
                WriteEndgameCase(out, endgame);
                return true;
            };
            bool dealtOne = false;
            for (const CGameState& game : positions)
            {
                if (solved < options.perGame)
                    solved += add(game, "");
                else if (LegalPlacements(game, rules.get()) == 1)
                    add(game, "");
                CGameState dealt;
                if (!dealtOne && DealSingleMove(game, rules.get(), &dealt))
                    dealtOne = add(dealt, "d");
            }
            // Written whole under another name first: a stopped run leaves no half file.
            const std::string path = seedFile(seed);
            std::ofstream(path + ".part") << out.str();
            std::rename((path + ".part").c_str(), path.c_str());
            const std::lock_guard<std::mutex> guard(lock);
            std::fprintf(stderr, "seed %u: %d of %zu positions solved\n", seed, solved,
                         positions.size());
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
    for (uint32_t seed = options.firstSeed; seed <= options.lastSeed; ++seed)
    {
        std::ifstream in(seedFile(seed));
        std::ostringstream text;
        text << in.rdbuf();
        std::fputs(text.str().c_str(), stdout);
    }
    return 0;
}
