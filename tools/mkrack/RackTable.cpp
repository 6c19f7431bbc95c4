/*
 * Turns a CRackTableValues record into line-based text and back. WriteRackTable puts out one line
 * per number, made of a keyword, its indexes and the value, in a fixed order of sections.
 * ReadSoundRackTable is freer about order: it picks the target by keyword and lets a CLineReader
 * consume the rest of the line, so a bad token raises an error that carries its line number.
 * Completeness can be judged only after the last line, from the set of entries seen and the number
 * of patterns. Both directions find the timing sections through the same two name arrays.
 */
#include "tools/mkrack/RackTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <stdexcept>

// A name's position is the first index into m_timing for writer and reader alike, so the order has
// to match ERackTiming.
const char* const kTimingNames[CRackTableValues::kTimingTables] = {
    "moving_BLANK_timing", "not_moving_BLANK_timing", "no_q_timing",         "moving_q_timing",
    "not_moving_q_timing", "moving_qu_timing",        "not_moving_qu_timing"};
// Has to stay in the order of ERackPreEndgame, as the position becomes the first index into
// m_preEndgame.
const char* const kPreEndgameNames[CRackTableValues::kPreEndgameTables] = {
    "no_q_pre_endgame_timing", "moving_q_pre_endgame_timing", "not_moving_q_pre_endgame_timing"};

namespace
{
// The game's reader refuses larger magnitudes.
constexpr double kLargestValue = 1e6;

// Rounds to three decimals, so 0.12345 comes back from the text as 0.123. A small negative such as
// -0.0004 would print as "-0.000"; it is rewritten so that zero has one spelling.
std::string Format(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    const std::string result = text;
    return result == "-0.000" ? "0.000" : result;
}

// The question mark precedes the letters in ASCII, so a sorted pattern has it in front: "?as"
// passes the reader's order check and "as?" does not.
bool IsPatternTile(char c)
{
    return c == '?' || (c >= 'a' && c <= 'z');
}

// Does not return, so callers carry on below the call as if their check had passed.
[[noreturn]] void Refuse(int line, const std::string& problem)
{
    throw std::runtime_error("line " + std::to_string(line) + ": " + problem);
}

// The tokens of one line after its keyword.
class CLineReader
{
public:
    CLineReader(const std::string& text, int line) : m_in(text), m_line(line) {}

    // Extraction skips any white space between tokens. A word returned from here has at least one
    // character, which Index and Value rely on.
    std::string Word()
    {
        std::string word;
        if (!(m_in >> word))
            Refuse(m_line, "a number or pattern is missing");
        return word;
    }

    // The limit itself is excluded: Index(8) takes 0 to 7.
    int Index(int limit)
    {
        // Read outside the try block, so that the error for a missing word is not swallowed by the
        // catch below.
        const std::string word = Word();
        size_t used = 0;
        int value = -1;
        try
        {
            value = std::stoi(word, &used);
        }
        catch (const std::exception&)
        {
            // Zero can't equal the length of a word, so a failed conversion is refused by the same
            // test as trailing characters: "3x" converts to 3 but uses one character of two.
            used = 0;
        }
        if (used != word.size() || value < 0 || value >= limit)
            Refuse(m_line,
                   "index \"" + word + "\" is not between 0 and " + std::to_string(limit - 1));
        return value;
    }

    double Value()
    {
        const std::string word = Word();
        size_t used = 0;
        double value = 0;
        try
        {
            value = std::stod(word, &used);
        }
        catch (const std::exception&)
        {
            used = 0;
        }
        // std::stod accepts "nan" and "inf". The finite test is needed for the first, since a
        // comparison of NaN with the limit is false.
        if (used != word.size() || !std::isfinite(value) || std::fabs(value) > kLargestValue)
            Refuse(m_line, "\"" + word + "\" is not a finite value of at most 1e6");
        return value;
    }

    // To be called once the expected tokens are taken; it refuses a line such as "first 3 1.5 2",
    // whose last number has no place.
    void End()
    {
        std::string extra;
        if (m_in >> extra)
            Refuse(m_line, "\"" + extra + "\" after the last number");
    }

private:
    std::istringstream m_in;
    int m_line;
};
} // namespace

// The count goes out ahead of the patterns because the reader refuses a pattern before it. A
// header string must be a single line, as the "#" is put only at its start.
std::string WriteRackTable(const CRackTableValues& table, const std::vector<std::string>& header)
{
    std::ostringstream out;
    for (const std::string& line : header)
        out << "# " << line << '\n';
    out << "tilepatterncount " << table.m_patterns.size() << '\n';
    for (const auto& [pattern, value] : table.m_patterns)
        out << "tile " << pattern << ' ' << Format(value) << '\n';
    for (int a = 0; a < 7; ++a)
    {
        for (int b = 0; b < 5; ++b)
            out << "ulessq " << a << ' ' << b << ' ' << Format(table.m_ulessq[a][b]) << '\n';
    }
    for (int a = 0; a < 8; ++a)
    {
        for (int b = 0; b < 8; ++b)
            out << "vcb " << a << ' ' << b << ' ' << Format(table.m_vcb[a][b]) << '\n';
    }
    for (int i = 0; i < 8; ++i)
        out << "first " << i << ' ' << Format(table.m_first[i]) << '\n';
    for (int t = 0; t < CRackTableValues::kTimingTables; ++t)
    {
        for (int a = 0; a < 8; ++a)
        {
            for (int b = 0; b < 8; ++b)
                out << kTimingNames[t] << ' ' << a << ' ' << b << ' '
                    << Format(table.m_timing[t][a][b]) << '\n';
        }
    }
    for (int t = 0; t < CRackTableValues::kPreEndgameTables; ++t)
    {
        for (int i = 0; i < 10; ++i)
            out << kPreEndgameNames[t] << ' ' << i << ' ' << Format(table.m_preEndgame[t][i])
                << '\n';
    }
    out << "Turnover " << Format(table.m_turnover) << '\n';
    out << "EmptyBagResults " << Format(table.m_emptyBagResults) << '\n';
    out << "NotEmptyBagResults " << Format(table.m_notEmptyBagResults) << '\n';
    return out.str();
}

CRackTableValues ReadSoundRackTable(const std::string& text)
{
    CRackTableValues table;
    std::istringstream in(text);
    std::string lineText;
    int line = 0;
    long declared = -1;
    std::set<std::string> seen;
    std::set<std::string> patterns;
    // Keys are rebuilt from the parsed numbers, so "vcb 03 4" and "vcb 3 4" collide. The line
    // number is captured by reference and is the current one when an error is raised.
    auto once = [&](const std::string& key)
    {
        if (!seen.insert(key).second)
            Refuse(line, key + " is given twice");
    };
    while (std::getline(in, lineText))
    {
        // Counted before comments and empty lines are skipped, so that reported numbers match the
        // file.
        ++line;
        if (lineText.empty() || lineText[0] == '#')
            continue;
        CLineReader reader(lineText, line);
        const std::string keyword = reader.Word();
        if (keyword == "tilepatterncount")
        {
            once(keyword);
            // Admits 0 to 65536 patterns. Until this line is met the count stays at -1, which
            // tells a missing count from a declared zero.
            declared = reader.Index(65537);
        }
        else if (keyword == "tile")
        {
            if (declared < 0)
                Refuse(line, "a pattern before tilepatterncount");
            std::string pattern = reader.Word();
            const double value = reader.Value();
            if (pattern.size() > 4 || !std::all_of(pattern.begin(), pattern.end(), IsPatternTile))
                Refuse(line, "\"" + pattern + "\" is not a pattern of one to four tiles");
            // Equal neighbours are allowed: "aab" passes, "aba" does not. With one order per set
            // of tiles, the duplicate check below also catches the same tiles spelled differently.
            if (!std::is_sorted(pattern.begin(), pattern.end()))
                Refuse(line, "\"" + pattern + "\" is not sorted");
            // Patterns have a set of their own, because the size of the other set is compared with
            // a fixed number at the end.
            if (!patterns.insert(pattern).second)
                Refuse(line, "pattern \"" + pattern + "\" is given twice");
            table.m_patterns.emplace_back(pattern, value);
        }
        else if (keyword == "ulessq" || keyword == "vcb")
        {
            const bool ulessq = keyword == "ulessq";
            // Two separate statements fix the order in which the tokens are consumed; the limits
            // are the dimensions of the chosen array.
            const int a = reader.Index(ulessq ? 7 : 8);
            const int b = reader.Index(ulessq ? 5 : 8);
            once(keyword + ' ' + std::to_string(a) + ' ' + std::to_string(b));
            (ulessq ? table.m_ulessq[a][b] : table.m_vcb[a][b]) = reader.Value();
        }
        else if (keyword == "first")
        {
            const int i = reader.Index(8);
            once(keyword + ' ' + std::to_string(i));
            table.m_first[i] = reader.Value();
        }
        else if (keyword == "Turnover" || keyword == "EmptyBagResults" ||
                 keyword == "NotEmptyBagResults")
        {
            // The conditional chain below yields the member itself, not a copy, so the value is
            // assigned straight into the record.
            once(keyword);
            (keyword == "Turnover"          ? table.m_turnover
             : keyword == "EmptyBagResults" ? table.m_emptyBagResults
                                            : table.m_notEmptyBagResults) = reader.Value();
        }
        else
        {
            // The comparison with a std::string is by text, not by pointer. The distance from the
            // start of the array is then the table's index.
            const auto* timing =
                std::find(std::begin(kTimingNames), std::end(kTimingNames), keyword);
            const auto* preEndgame =
                std::find(std::begin(kPreEndgameNames), std::end(kPreEndgameNames), keyword);
            if (timing != std::end(kTimingNames))
            {
                const int a = reader.Index(8);
                const int b = reader.Index(8);
                once(keyword + ' ' + std::to_string(a) + ' ' + std::to_string(b));
                table.m_timing[timing - std::begin(kTimingNames)][a][b] = reader.Value();
            }
            else if (preEndgame != std::end(kPreEndgameNames))
            {
                const int i = reader.Index(10);
                once(keyword + ' ' + std::to_string(i));
                table.m_preEndgame[preEndgame - std::begin(kPreEndgameNames)][i] = reader.Value();
            }
            else
                Refuse(line, "\"" + keyword + "\" is not a keyword");
        }
        // Reached by every accepted kind of line, so no branch has to check for surplus tokens
        // itself.
        reader.End();
    }
    if (declared < 0)
        throw std::runtime_error("tilepatterncount is missing");
    // The cast cannot wrap, since a negative count was refused just above.
    if (static_cast<size_t>(declared) != table.m_patterns.size())
        throw std::runtime_error("tilepatterncount declares " + std::to_string(declared) +
                                 " patterns, the table lists " +
                                 std::to_string(table.m_patterns.size()));
    // Every index of every section: 35 + 64 + 8 + 7 x 64 + 3 x 10 + 3 single values + the count.
    const size_t expected = 1 + 35 + 64 + 8 + 7 * 64 + 3 * 10 + 3;
    // The set holds distinct keys with indexes already checked against their ranges, so reaching
    // the full number, 589, means that none is absent.
    if (seen.size() != expected)
        throw std::runtime_error("the table holds " + std::to_string(seen.size()) + " of the " +
                                 std::to_string(expected) + " entries of its sections");
    return table;
}

// Drops "#" lines wherever they stand, keeps empty ones, and ends the last line with a line break
// even if the input had none.
std::string WithoutHeader(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::string result;
    while (std::getline(in, line))
    {
        if (!line.empty() && line[0] == '#')
            continue;
        result += line;
        result += '\n';
    }
    return result;
}
