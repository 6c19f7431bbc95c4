// Measures what the two-ply look-ahead gains over its static fallback on a fixed set of
// positions, without the noise of whole games: the positions with 8 to 16 unseen tiles of
// seeded static games; in each the move the look-ahead chooses and the move the static search
// chooses, each played out from the same sampled opponent racks and draws to the end of the
// game (both sides then static, the pre-endgame search once the bag is empty). The mean
// difference of the play-outs' spreads, and its standard error over the positions, is what the
// look-ahead's choices are worth per decision. Run offline.
//
//   lookahead_probe [--seeds FIRST LAST] [--samples K] [--jobs J] [--table FILE] [--list]
//
// --table seats both deciding players (not the play-outs) with a rack table in the installed
// form; --list prints every position where the two choices differ.

#include "tests/wordgame/SearchTestSupport.h"
#include "wordgame/RackEvaluator.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

namespace
{
constexpr int32_t kRackTiles = 7;
constexpr int32_t kFewestUnseen = 8;
constexpr int32_t kMostUnseen = 16;
constexpr int32_t kMostPlies = 400;

struct COptions
{
    uint32_t firstSeed = 1;
    uint32_t lastSeed = 200;
    int32_t samples = 32;
    int32_t jobs = 4;
    std::string table;
    bool list = false;
};

bool ParseOptions(int argc, char** argv, COptions* options)
{
    for (int index = 1; index < argc; ++index)
    {
        const std::string word = argv[index];
        if (word == "--seeds" && index + 2 < argc)
        {
            options->firstSeed = static_cast<uint32_t>(std::atoi(argv[++index]));
            options->lastSeed = static_cast<uint32_t>(std::atoi(argv[++index]));
        }
        else if (word == "--samples" && index + 1 < argc)
            options->samples = std::max(1, std::atoi(argv[++index]));
        else if (word == "--jobs" && index + 1 < argc)
            options->jobs = std::max(1, std::atoi(argv[++index]));
        else if (word == "--table" && index + 1 < argc)
            options->table = argv[++index];
        else if (word == "--list")
            options->list = true;
        else
            return false;
    }
    return true;
}

struct CPosition
{
    uint32_t seed = 0;
    CGameState game;
};

struct COutcome
{
    bool differ = false;
    double lookAhead = 0;
    double fallback = 0;
    std::string text;
};

CMove Choose(const CGameState& game, CGameRules* rules, bool lookAhead, const std::string& table)
{
    auto player = SearchingPlayer(game, rules, false, true, false);
    if (!table.empty())
    {
        std::istringstream text(table);
        player->Generator().GetEvaluator()->ReplaceTables(text, "probe table");
    }
    COrvexSearchLimits limits;
    limits.m_lookAhead = lookAhead;
    player->SetSearchLimits(limits);
    CMove move;
    player->Think(&move, nullptr, nullptr, 1);
    return move;
}

// The spread for the side to move at the end of a play-out of the move: the opponent holds
// the first seven of the shuffled unseen tiles, the own draw comes next, and the later draws
// follow from the same generator.
double PlayOut(const CGameState& position, CGameRules* rules, const CMove& move, uint32_t sample,
               COrvexPlayer* policy)
{
    const int32_t own = position.GetSeatOnTurn();
    uint16_t counts[kTileCodes];
    position.GetUnseenTiles(own, counts);
    std::string unseen;
    for (int32_t code = 0; code < kTileCodes; ++code)
        unseen.append(counts[code], static_cast<char>(code));
    CSubtractiveRng rng(sample);
    for (size_t index = unseen.size(); index > 1; --index)
        std::swap(unseen[index - 1], unseen[rng.Next() % index]);
    CGameState game = position;
    game.SetRack(1 - own, unseen.substr(0, kRackTiles).c_str());
    CMove played = move;
    char drawn[kMoveTilesSize + 1] = {};
    const std::string draw = unseen.substr(kRackTiles);
    std::memcpy(drawn, draw.c_str(),
                std::min({static_cast<size_t>(played.m_tileCount), kMoveTilesSize, draw.size()}));
    played.SetDrawnTiles(drawn);
    game.PlayMove(&played);
    while (!game.IsGameOver() && game.GetMoveCount() < kMostPlies)
    {
        const int32_t seat = game.GetSeatOnTurn();
        policy->SetGameState(game, rules, seat);
        CMove next;
        policy->Think(&next, nullptr, nullptr, 1);
        game.DoMove(&next, nullptr);
        game.RefillRack(rng);
    }
    return game.GetPlayerScore(own) - game.GetPlayerScore(1 - own);
}

COutcome Probe(const CPosition& position, uint32_t index, CGameRules* rules,
               const COptions& options, const std::string& table)
{
    COutcome outcome;
    const CMove ahead = Choose(position.game, rules, true, table);
    const CMove fallback = Choose(position.game, rules, false, table);
    if (ahead.IsSameMove(fallback))
        return outcome;
    outcome.differ = true;
    std::unique_ptr<COrvexPlayer> policy(CreateOrvexPlayer(2140, 0));
    policy->SetStrength(false, 1024, -1, true, false, false);
    for (int32_t sample = 0; sample < options.samples; ++sample)
    {
        const uint32_t seed = index * 1000u + static_cast<uint32_t>(sample) + 1;
        outcome.lookAhead += PlayOut(position.game, rules, ahead, seed, policy.get());
        outcome.fallback += PlayOut(position.game, rules, fallback, seed, policy.get());
    }
    outcome.lookAhead /= options.samples;
    outcome.fallback /= options.samples;
    char a[kMoveTextSize];
    char f[kMoveTextSize];
    char line[512];
    std::snprintf(line, sizeof line,
                  "seed %u move %d unseen %d rack %s: look-ahead %s %+.1f, fallback %s %+.1f",
                  position.seed, position.game.GetMoveCount(),
                  UnseenBy(position.game, position.game.GetSeatOnTurn()),
                  position.game.GetRack(position.game.GetSeatOnTurn()), FormatMove(a, ahead, false),
                  outcome.lookAhead, FormatMove(f, fallback, false), outcome.fallback);
    outcome.text = line;
    return outcome;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

int main(int argc, char** argv)
{
    COptions options;
    if (!ParseOptions(argc, argv, &options))
    {
        std::fprintf(stderr, "usage: lookahead_probe [--seeds FIRST LAST] [--samples K] "
                             "[--jobs J] [--table FILE] [--list]\n");
        return 2;
    }
    CSearchInstallation installation;
    const std::string table = options.table.empty() ? "" : ReadText(options.table);
    if (!options.table.empty() && table.empty())
    {
        std::fprintf(stderr, "lookahead_probe: cannot read %s\n", options.table.c_str());
        return 1;
    }
    std::vector<CPosition> positions;
    for (uint32_t seed = options.firstSeed; seed <= options.lastSeed; ++seed)
    {
        for (CGameState& game :
             StaticGamePositions(installation.Rules(), seed,
                                 [](const CGameState& game)
                                 {
                                     const int32_t unseen = UnseenBy(game, game.GetSeatOnTurn());
                                     return unseen >= kFewestUnseen && unseen <= kMostUnseen;
                                 }))
            positions.push_back({seed, std::move(game)});
    }
    std::vector<COutcome> outcomes(positions.size());
    std::atomic<size_t> next{0};
    auto work = [&]
    {
        CGameRulesPtr rules(CreateStandardRulesB());
        for (size_t index = next++; index < positions.size(); index = next++)
            outcomes[index] =
                Probe(positions[index], static_cast<uint32_t>(index), rules.get(), options, table);
    };
    std::vector<std::thread> threads;
    for (int32_t job = 1; job < options.jobs; ++job)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();

    double sum = 0;
    double squares = 0;
    int32_t differ = 0;
    int32_t better = 0;
    int32_t worse = 0;
    for (const COutcome& outcome : outcomes)
    {
        if (!outcome.differ)
            continue;
        if (options.list)
            std::printf("%s\n", outcome.text.c_str());
        const double gain = outcome.lookAhead - outcome.fallback;
        ++differ;
        better += gain > 0;
        worse += gain < 0;
        sum += gain;
        squares += gain * gain;
    }
    const double n = static_cast<double>(positions.size());
    const double mean = n > 0 ? sum / n : 0;
    const double spread = n > 1 ? std::sqrt(std::max(squares / n - mean * mean, 0.0) / (n - 1)) : 0;
    const double games = options.lastSeed - options.firstSeed + 1;
    std::printf("positions %zu, choices differ %d (look-ahead better %d, worse %d), gain per "
                "position %+.3f se %.3f, per game and player %+.2f se %.2f\n",
                positions.size(), differ, better, worse, mean, spread, sum / (2 * games),
                spread * n / (2 * games));
    return 0;
}
