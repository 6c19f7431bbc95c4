// Makes the rack table "LxvNA.rck" of the standard game.
//
// usage: mkrack recipe OUTPUT         writes the first estimates (the starting point)
//        mkrack calibrate [--games N] [--seed S] [--rounds K] [--match-games M] [--rating R]
//                         [--jobs J] [--install DIR] OUTPUT
//                                     calibrates by self-play from the first estimates: the games
//                                     of round k, played with table k, measure table k + 1; a
//                                     paired match of k + 1 against k (M games, the same seeds
//                                     every round) keeps it when it gains more than its
//                                     standard error, else the rounds end with table k; the
//                                     word lists come from DIR (the build's program folder)
//        mkrack check FILE            exit 1 unless FILE is a sound, complete table
//        mkrack install SOURCE OUTPUT the table as the game reads it, without its "#" lines

#include "tools/mkrack/RackCalibration.h"
#include "tools/mkrack/RackRecipe.h"
#include "tools/mkrack/RackTable.h"
#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/RegistryValue.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// The values used for options that are not given. The command recorded in a table's header names
// only the options given, so changing a default here changes what an already recorded command
// would produce.
struct CCalibrateOptions
{
    int32_t games = 10000;
    uint32_t seed = 1;
    int32_t rounds = 6;
    int32_t matchGames = 2000;
    int32_t rating = 2064;
    int32_t jobs = 4;
    std::string install = LEXAVANT_PROGRAM_DIR;
};

// Match games take seeds far from the calibration games.
constexpr uint32_t kMatchSeed = 1000000000;

std::string ReadFile(const std::string& path)
{
    // Binary mode hands over the bytes as they are, with no conversion of line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.good())
        throw std::runtime_error("cannot write " + path);
}

// Parses the whole text as a decimal number within the given bounds, which must themselves fit
// int32_t because the result is narrowed to it. Text that does not start with a number makes stoll
// throw its own exception.
int32_t Number(const std::string& text, int64_t least, int64_t most)
{
    size_t used = 0;
    const long long value = std::stoll(text, &used);
    // used is the count of characters read: for "12x" it is 2 against a size of 3, so trailing
    // characters are refused.
    if (used != text.size() || value < least || value > most)
        throw std::runtime_error("\"" + text + "\" is not a number from " + std::to_string(least) +
                                 " to " + std::to_string(most));
    return static_cast<int32_t>(value);
}

// The attribute lets the compiler check the arguments against the format as it does for printf. It
// sits on a declaration of its own because GCC does not accept it in this place on a definition.
std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 511 characters is cut off, not written past the buffer.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// How far the leave values moved from one table to the next: the root mean square and the
// largest change over every pattern either lists (an unlisted pattern is worth 0).
std::string Movement(const CRackTableValues& from, const CRackTableValues& to)
{
    std::map<std::string, double> change;
    // Adding the new values and subtracting the old ones in one map covers patterns that only one
    // table lists: one worth 1.5 before and unlisted now ends as -1.5.
    for (const auto& [pattern, value] : to.m_patterns)
        change[pattern] += value;
    for (const auto& [pattern, value] : from.m_patterns)
        change[pattern] -= value;
    double squares = 0;
    std::pair<std::string, double> largest;
    for (const auto& [pattern, delta] : change)
    {
        squares += delta * delta;
        if (std::fabs(delta) > std::fabs(largest.second))
            largest = {pattern, delta};
    }
    // The divisor is at least 1, so two tables without patterns give 0 and not a division by zero.
    // The largest change keeps its sign.
    return Line("leave values moved rms %.2f, most %s %+.2f",
                std::sqrt(squares / static_cast<double>(std::max<size_t>(change.size(), 1))),
                largest.first.c_str(), largest.second);
}

// Reads the options, then improves the table round by round: CalibrateRound derives a candidate
// from games played with the current table, and a match between the two decides whether the
// candidate replaces it. The first round that brings no gain ends the loop, and the table held by
// then is the result; if that is round 0, the output is the recipe table.
int Calibrate(const std::vector<std::string>& arguments)
{
    CCalibrateOptions options;
    std::string command = "mkrack calibrate";
    std::string output;
    for (size_t index = 0; index < arguments.size(); ++index)
    {
        const std::string& name = arguments[index];
        // rfind from position 0 can match only at the start, so this is a prefix test; an argument
        // without "--" is the output file.
        if (name.rfind("--", 0) != 0)
        {
            if (!output.empty())
                throw std::runtime_error("more than one output file");
            output = name;
            continue;
        }
        if (index + 1 >= arguments.size())
            throw std::runtime_error(name + " needs a value");
        // Advancing the index consumes the value, so the loop does not take it for an option or
        // the output file.
        const std::string& value = arguments[++index];
        if (name == "--games")
            options.games = Number(value, 1, 10000000);
        else if (name == "--seed")
            options.seed = static_cast<uint32_t>(Number(value, 0, 100000000));
        else if (name == "--rounds")
            options.rounds = Number(value, 1, 100);
        else if (name == "--match-games")
            options.matchGames = Number(value, 2, 1000000);
        else if (name == "--rating")
            options.rating = Number(value, 132, 2140);
        else if (name == "--jobs")
            options.jobs = Number(value, 1, 64);
        else if (name == "--install")
            options.install = value;
        else
            throw std::runtime_error("unknown option " + name);
        // The job count and the folder depend on the machine, so they are left out of the command
        // written into the table's header.
        if (name != "--jobs" && name != "--install")
            command += " " + name + " " + value;
    }
    if (output.empty())
        throw std::runtime_error("no output file");
    // Has to come before the first round, since the games take their word lists from this folder.
    SetInstallPathOverride(options.install);

    std::vector<std::string> header = {
        "Calibrated by self-play (the rack table's text, made by tools/mkrack):",
        "  " + command + " OUTPUT",
        "Round k plays its games with table k (table 0: mkrack recipe) and measures table k + 1;",
        "a paired match of k + 1 against k keeps it while it gains more than its standard error."};
    CRackTableValues table = MakeRecipeTable();
    int64_t gamesUsed = 0;
    for (int32_t round = 0; round < options.rounds; ++round)
    {
        CCalibrationRound settings;
        settings.m_games = options.games;
        // Each round gets its own stretch of seeds, one a game: with the defaults round 0 uses 1
        // to 10000 and round 1 uses 10001 to 20000, so no round measures the games of an earlier
        // one again.
        settings.m_seed =
            options.seed + static_cast<uint32_t>(round) * static_cast<uint32_t>(options.games);
        settings.m_rating = options.rating;
        settings.m_jobs = options.jobs;
        CCalibrationReport report;
        const CRackTableValues next = CalibrateRound(table, settings, &report);
        gamesUsed += options.games;
        // The candidate sits in seat 0 and the current table in seat 1, so a positive mean spread
        // is read as a gain for the candidate. Both seats play at the same rating, which leaves
        // the table as the difference between them.
        CSelfPlaySeat seats[2];
        seats[0].m_rackTable = WriteRackTable(next, {});
        seats[1].m_rackTable = WriteRackTable(table, {});
        const int32_t ratings[2] = {options.rating, options.rating};
        CMatchResult match;
        if (!PlayMatch(ratings, options.matchGames, kMatchSeed, options.jobs, &match, seats))
            throw std::runtime_error("match: " + match.m_error);
        // A gain has to exceed its standard error: +1.20 with an error of 0.80 is kept, while
        // +0.50 with the same error ends the rounds.
        const bool gained = match.m_meanSpread > match.m_spreadError;
        // Has to be built before table is replaced, because Movement compares the old table with
        // the new one. A rejected round gets its line too, so the header shows why the rounds
        // ended.
        header.push_back(Line(
            "round %d: %d games, %lld leave turns, %lld timing positions, passes and exchanges "
            "%.1f %%, outcome less leave value rms %.1f, %s; table %d against %d: %+.2f se "
            "%.2f over %d games: %s",
            round, options.games, static_cast<long long>(report.m_leaveTurns),
            static_cast<long long>(report.m_timingPositions),
            100.0 * static_cast<double>(report.m_passesAndExchanges) /
                static_cast<double>(std::max<int64_t>(report.m_turns, 1)),
            report.m_residual, Movement(table, next).c_str(), round + 1, round, match.m_meanSpread,
            match.m_spreadError, match.m_games, gained ? "kept" : "no gain, the rounds end"));
        std::fprintf(stderr, "%s\n", header.back().c_str());
        if (!gained)
            break;
        table = next;
        // Writing after every kept round means that a run stopped later still leaves the last kept
        // table behind.
        WriteFile(output, WriteRackTable(table, header));
    }
    // Counts the games that measured tables, including those of a rejected round, but not the
    // match games: three rounds at the default give 30000.
    header.push_back(Line("self-play games used: %lld", static_cast<long long>(gamesUsed)));
    // Written once more even when no round was kept, to add the closing lines to the header.
    WriteFile(output, WriteRackTable(table, header));
    return 0;
}

// Picks the command by name and argument count. Success returns 0 and an unknown or incomplete
// command 2; other failures are thrown and become 1 in main, among them bad options of calibrate,
// which checks its own arguments.
int Run(const std::vector<std::string>& arguments)
{
    const std::string command = arguments.empty() ? "" : arguments[0];
    if (command == "recipe" && arguments.size() == 2)
    {
        WriteFile(arguments[1],
                  WriteRackTable(MakeRecipeTable(),
                                 {"First estimates, the starting point of calibration:",
                                  "  mkrack recipe OUTPUT"}));
        return 0;
    }
    if (command == "calibrate")
        return Calibrate({arguments.begin() + 1, arguments.end()});
    if (command == "check" && arguments.size() == 2)
    {
        // The table read is dropped: an unsound one shows itself by an exception, which main turns
        // into exit code 1.
        ReadSoundRackTable(ReadFile(arguments[1]));
        return 0;
    }
    if (command == "install" && arguments.size() == 3)
    {
        const std::string text = ReadFile(arguments[1]);
        // Checked before writing, so a table that fails leaves the existing output untouched.
        ReadSoundRackTable(text);
        WriteFile(arguments[2], WithoutHeader(text));
        return 0;
    }
    std::fprintf(stderr,
                 "usage: mkrack recipe OUTPUT | mkrack calibrate [--games N] [--seed S] "
                 "[--rounds K] [--match-games M] [--rating R] [--jobs J] [--install DIR] OUTPUT | "
                 "mkrack check FILE | mkrack install SOURCE OUTPUT\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    try
    {
        return Run({argv + 1, argv + argc});
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "mkrack: %s\n", error.what());
        return 1;
    }
}
