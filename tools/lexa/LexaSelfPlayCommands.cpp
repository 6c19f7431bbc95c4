/*
 * Runs computer players against each other: RunSelfPlay plays one game and lists its moves,
 * RunMatch plays many and prints statistics. Both fill the same Options through ParseOptions,
 * which checks each value's form and, for the counts and the seed, its range. Each command then
 * refuses what does not suit it, so an option valid for a match can still be a usage error for a
 * single game. Successful parsing also sets the default search limits of COrvexPlayer, so it must
 * come before any play.
 */
#include "tools/lexa/LexaCommands.h"

#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/OrvexPlayer.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Parses into 64 bits so that a range check can see a value before it is narrowed. A seed of
// 4294967296 is read in full and refused, where a 32-bit cast would have made it 0.
bool ParseNumber(std::string_view text, int64_t* value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseLevels(std::string_view text, int32_t* ratings)
{
    // Splits at the first comma only. In "900,1400,1800" the second part is "1400,1800", which
    // does not convert to its end, so exactly two ratings are accepted. The ratings are written
    // only when both parts are good.
    const size_t comma = text.find(',');
    int64_t first = 0;
    int64_t second = 0;
    if (comma == std::string_view::npos || !ParseNumber(text.substr(0, comma), &first) ||
        !ParseNumber(text.substr(comma + 1), &second))
        return false;
    ratings[0] = static_cast<int32_t>(first);
    ratings[1] = static_cast<int32_t>(second);
    return true;
}

struct Options
{
    int32_t ratings[2] = {};
    bool levels = false;
    int64_t seed = 1;
    // Zero means that --games was not given, since ParseOptions refuses 0 as a value. RunSelfPlay
    // requires this state and RunMatch rejects it.
    int64_t games = 0;
    int64_t jobs = 1;
    // Caps on the top rows' simulation and tree search; 0 leaves them as they are.
    int64_t simulationIterations = 0;
    int64_t treeExpansions = 0;
    // A search the second player does without, playing its static move there instead.
    bool secondWithoutLookAhead = false;
    bool secondWithoutSimulation = false;
    // Rack table files in place of the installed table, for the first and the second player.
    std::string tableFiles[2];
};

bool ReadWholeFile(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    // The iterators read the stream buffer directly. A file that cannot be opened has already set
    // the fail bit, so the test below returns false; an empty file counts as read and leaves the
    // text empty.
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

// Reads "--name value" options; false on anything else.
bool ParseOptions(LexaArguments arguments, Options* options)
{
    // With an even count, each name at index has a value at index + 1.
    if (arguments.size() % 2 != 0)
        return false;
    for (size_t index = 0; index < arguments.size(); index += 2)
    {
        const std::string_view name = arguments[index];
        const std::string_view value = arguments[index + 1];
        // Stays false for an unknown name, which the test at the end of the loop then refuses.
        bool parsed = false;
        if (name == "--levels")
            parsed = options->levels = ParseLevels(value, options->ratings);
        else if (name == "--seed")
            parsed = ParseNumber(value, &options->seed) && options->seed >= 0 &&
                     options->seed <= UINT32_MAX;
        else if (name == "--games")
            parsed = ParseNumber(value, &options->games) && options->games > 0 &&
                     options->games <= 1000000;
        else if (name == "--jobs")
            parsed =
                ParseNumber(value, &options->jobs) && options->jobs > 0 && options->jobs <= 256;
        else if (name == "--sim-iterations")
            parsed = ParseNumber(value, &options->simulationIterations) &&
                     options->simulationIterations >= 0 && options->simulationIterations <= 1000;
        else if (name == "--tree-expansions")
            parsed = ParseNumber(value, &options->treeExpansions) && options->treeExpansions >= 0 &&
                     options->treeExpansions <= 1000000;
        else if (name == "--second-without")
        {
            // The flags add up over repeated options: "--second-without look-ahead
            // --second-without simulation" switches both off. Any other word sets neither and
            // fails.
            options->secondWithoutLookAhead |= value == "look-ahead";
            options->secondWithoutSimulation |= value == "simulation";
            parsed = value == "look-ahead" || value == "simulation";
        }
        else if (name == "--first-table" || name == "--second-table")
        {
            options->tableFiles[name == "--first-table" ? 0 : 1] = std::string(value);
            parsed = !value.empty();
        }
        if (!parsed)
            return false;
    }
    // Reached only when all options were accepted, so a usage error leaves the defaults as they
    // were.
    COrvexPlayer::SetDefaultSearchLimits({static_cast<int32_t>(options->simulationIterations),
                                          static_cast<int32_t>(options->treeExpansions)});
    return true;
}
} // namespace

int RunSelfPlay(LexaArguments arguments)
{
    Options options;
    // Options that only a match can use are recognized by having left their default. Giving --jobs
    // 1 therefore passes, while --jobs 2 is refused.
    if (!ParseOptions(arguments, &options) || !options.levels || options.games != 0 ||
        options.jobs != 1 || options.secondWithoutLookAhead || options.secondWithoutSimulation ||
        !options.tableFiles[0].empty() || !options.tableFiles[1].empty())
    {
        std::fprintf(stderr, "usage: lexa selfplay --levels R1,R2 --seed N [--sim-iterations K] "
                             "[--tree-expansions E]\n");
        return 2;
    }
    CSelfPlayGame game;
    const bool played =
        PlaySelfPlayGame(options.ratings, static_cast<uint32_t>(options.seed), &game);
    // Moves are printed before the result is tested, so a game that breaks off still shows the
    // moves recorded in it ahead of the error.
    for (const std::string& move : game.m_moves)
        std::printf("%s\n", move.c_str());
    if (!played)
    {
        std::fprintf(stderr, "lexa selfplay: %s\n", game.m_error.c_str());
        return 1;
    }
    std::printf("final: %d %d\n", game.m_scores[0], game.m_scores[1]);
    return 0;
}

int RunMatch(LexaArguments arguments)
{
    Options options;
    if (!ParseOptions(arguments, &options) || !options.levels || options.games == 0)
    {
        std::fprintf(stderr, "usage: lexa match --levels R1,R2 --games N --seed S [--jobs J] "
                             "[--sim-iterations K] [--tree-expansions E] "
                             "[--second-without look-ahead|simulation] [--first-table FILE] "
                             "[--second-table FILE]\n");
        return 2;
    }
    CSelfPlaySeat seats[2];
    for (int seat = 0; seat < 2; ++seat)
    {
        // Both seats get the same caps here; the differences for the second player follow after
        // the loop.
        seats[seat].m_limits =
            COrvexSearchLimits{static_cast<int32_t>(options.simulationIterations),
                               static_cast<int32_t>(options.treeExpansions)};
        const std::string& path = options.tableFiles[seat];
        // An empty path means that no table was asked for and leaves m_rackTable alone. An empty
        // file is treated like an unreadable one, because an empty table could not be told from
        // none given.
        if (!path.empty() &&
            (!ReadWholeFile(path, &seats[seat].m_rackTable) || seats[seat].m_rackTable.empty()))
        {
            std::fprintf(stderr, "lexa match: cannot read the rack table %s\n", path.c_str());
            return 1;
        }
    }
    // Index 1 is the second player. The arrow needs m_limits to hold a value, which the loop above
    // has given it.
    seats[1].m_limits->m_lookAhead = !options.secondWithoutLookAhead;
    seats[1].m_limits->m_simulation = !options.secondWithoutSimulation;
    CMatchResult match;
    const bool played = PlayMatch(options.ratings, static_cast<int32_t>(options.games),
                                  static_cast<uint32_t>(options.seed),
                                  static_cast<int32_t>(options.jobs), &match, seats);
    if (!played)
    {
        std::fprintf(stderr, "lexa match: %s\n", match.m_error.c_str());
        return 1;
    }
    std::printf("match: games %d wins %g %g spread %.1f se %.1f score %.1f %.1f bingos %.2f %.2f "
                "passes-exchanges %.1f%% %.1f%%\n",
                match.m_games, match.m_wins[0], match.m_wins[1], match.m_meanSpread,
                match.m_spreadError, match.m_meanScore[0], match.m_meanScore[1],
                match.m_bingosPerGame[0], match.m_bingosPerGame[1],
                100.0 * match.m_passExchangeShare[0], 100.0 * match.m_passExchangeShare[1]);
    return 0;
}
