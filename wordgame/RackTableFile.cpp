/*
 * Turns the text of a rack table file into a CParsedRackTable and hands it to evaluators.
 * SharedRackTable keeps one parsed table per path; on a miss ParseRackTable pulls keywords from a
 * CRackTableReader, and ReadTableEntry reads the arguments of each and stores the value. An entry
 * with a bad index or value is reported and passed over, while a missing or malformed number stops
 * the reading, and what was read before it stays. Sorting, pattern keys and cached letter values
 * come after the last token, so a table is complete before UseTable gets it.
 */
#include "wordgame/RackEvaluator.h"

#include "plat/PlatFile.h"
#include "wordgame/GameRules.h"
#include "wordgame/RegistryValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace
{
// More patterns than the tables of four tiles out of 27 codes could ever need.
constexpr size_t kMostPatterns = 65536;
// CRackPattern::m_text has five bytes, so four tiles and the terminating zero fill it; a larger
// limit here needs a larger array there.
constexpr size_t kLongestPattern = 4;

// Ties a keyword to the 8 by 8 table it fills. A pointer to member needs no object, so one
// constant list serves whichever table is being parsed.
struct TimingTable
{
    const char* keyword;
    float (CRackValueTables::*table)[8][8];
};

struct PreEndgameTable
{
    const char* keyword;
    float (CRackValueTables::*table)[10];
};

constexpr TimingTable kTimingTables[] = {
    {"moving_BLANK_timing", &CRackValueTables::m_movingBlankTiming},
    {"not_moving_BLANK_timing", &CRackValueTables::m_notMovingBlankTiming},
    {"no_q_timing", &CRackValueTables::m_noQTiming},
    {"moving_q_timing", &CRackValueTables::m_movingQTiming},
    {"not_moving_q_timing", &CRackValueTables::m_notMovingQTiming},
    {"moving_qu_timing", &CRackValueTables::m_movingQuTiming},
    {"not_moving_qu_timing", &CRackValueTables::m_notMovingQuTiming},
};

constexpr PreEndgameTable kPreEndgameTables[] = {
    {"no_q_pre_endgame_timing", &CRackValueTables::m_noQPreEndgameTiming},
    {"moving_q_pre_endgame_timing", &CRackValueTables::m_movingQPreEndgameTiming},
    {"not_moving_q_pre_endgame_timing", &CRackValueTables::m_notMovingQPreEndgameTiming},
};

// The largest magnitude a table value may have: every value is summed over racks and moves, and
// values near the float range would overflow those sums into infinities and NaNs.
constexpr float kLargestValue = 1e6f;

// The set remembers each text for the life of the process, and insert tells whether it is new. The
// messages carry the file's path, so a second missing file is still reported.
void ReportOnce(const std::string& text)
{
    static std::mutex s_lock;
    static std::set<std::string> s_reported;
    std::lock_guard lock(s_lock);
    if (s_reported.insert(text).second)
        std::cerr << "rack table: " << text << std::endl;
}
} // namespace

// The table's tokens, with the line each comes from, so that what is refused can be found.
class CRackTableReader
{
public:
    CRackTableReader(std::istream& in, const std::string& source) : m_in(in), m_source(source) {}

    // Skips white space, then collects characters up to the next white space or the end; false
    // only when nothing is left. m_tokenLine is fixed before the token is read, so Report names
    // the line on which the token stands.
    bool Token(std::string* token)
    {
        token->clear();
        int c = m_in.get();
        for (; c != EOF && std::isspace(c); c = m_in.get())
            m_line += c == '\n';
        m_tokenLine = m_line;
        for (; c != EOF && !std::isspace(c); c = m_in.get())
            *token += static_cast<char>(c);
        // The newline that ends a token is put back so that the next call counts it; otherwise the
        // line numbers would fall behind.
        if (c == '\n')
            m_in.unget();
        return !token->empty();
    }

    // Numbers are read in the C locale whatever the user's locale says.
    bool Integer(int64_t* value)
    {
        std::string token;
        if (!Token(&token))
            return false;
        // from_chars stops at the first character it cannot use, so the end must be checked as
        // well: "12x" gives 12 but leaves the x, and is refused.
        const auto [end, error] =
            std::from_chars(token.data(), token.data() + token.size(), *value);
        if (error == std::errc() && end == token.data() + token.size())
            return true;
        Report("\"" + token + "\" is not a whole number: the rest of the table is not read");
        return false;
    }

    // False ends the table; a number that is read but cannot be used clears usable.
    bool Float(float* value, bool* usable)
    {
        std::string token;
        if (!Token(&token))
            return false;
        const auto [end, error] =
            std::from_chars(token.data(), token.data() + token.size(), *value);
        // Two kinds of failure part here. After "abc" or "1.5x" the place in the table is no
        // longer known, so reading ends; "1e99" has the shape of a number but does not fit a
        // float, so only that value is dropped below.
        if (end != token.data() + token.size() ||
            (error != std::errc() && error != std::errc::result_out_of_range))
        {
            Report("\"" + token + "\" is not a number: the rest of the table is not read");
            return false;
        }
        if (error == std::errc::result_out_of_range || !std::isfinite(*value) ||
            std::fabs(*value) > kLargestValue)
        {
            Report("\"" + token + "\" is not a finite value of at most 1e6: skipped");
            *usable = false;
        }
        return true;
    }

    // Accepts 0 to limit - 1. inRange is only ever lowered, so in "vcb 9 2 0.5" the valid 2 does
    // not hide the bad 9. A bad index still returns true: the caller reads on through the value,
    // and the next token is a keyword again.
    bool Index(int64_t limit, int64_t* index, bool* inRange)
    {
        if (!Integer(index))
            return false;
        *inRange = *inRange && *index >= 0 && *index < limit;
        return true;
    }

    // The line is that of the last token read; for a bad index that is the line of the value,
    // which has been read by then.
    void Report(const std::string& problem) const
    {
        std::cerr << "rack table: " << m_source << " line " << m_tokenLine << ": " << problem
                  << std::endl;
    }

private:
    std::istream& m_in;
    // Held by reference: the string given to the constructor must outlive the reader.
    const std::string& m_source;
    int32_t m_line = 1;
    int32_t m_tokenLine = 1;
};

namespace
{
bool IsPatternTile(char c)
{
    return c == kBlankTile || (c >= 'a' && c <= 'z');
}

// False on a read error, which ends the table.
bool ReadTableEntry(CRackTableReader& reader, const std::string& keyword, CParsedRackTable* table)
{
    bool inRange = true;
    bool usable = true;
    int64_t a = 0;
    int64_t b = 0;
    float value = 0;
    if (keyword == "tilepatterncount")
    {
        if (!reader.Integer(&a))
            return false;
        if (a < 0 || static_cast<size_t>(a) > kMostPatterns)
        {
            reader.Report(keyword + ": count out of range");
            return true;
        }
        // A count starts the pattern list anew. ReadRackTable begins with a copy that may already
        // hold patterns, and without the clear the new ones would be added to them or refused as
        // too many.
        table->m_patterns.clear();
        table->m_patterns.reserve(static_cast<size_t>(a));
        table->m_declaredPatterns = static_cast<size_t>(a);
        return true;
    }
    if (keyword == "tile")
    {
        std::string pattern;
        if (!reader.Token(&pattern) || !reader.Float(&value, &usable))
            return false;
        if (!usable)
            return true;
        if (table->m_patterns.size() >= table->m_declaredPatterns)
            reader.Report(keyword + ": more patterns than declared");
        else if (pattern.size() > kLongestPattern ||
                 !std::all_of(pattern.begin(), pattern.end(), IsPatternTile))
            reader.Report(keyword + ": not a pattern of one to four tiles");
        else
        {
            // Stored patterns have their tiles in ascending order: "tsa" and "sat" both become
            // "ast", so a lookup needs only the sorted text.
            std::sort(pattern.begin(), pattern.end());
            CRackPattern entry{};
            std::memcpy(entry.m_text, pattern.c_str(), pattern.size() + 1);
            entry.m_value = value;
            table->m_patterns.push_back(entry);
        }
        return true;
    }
    if (keyword == "ulessq" || keyword == "vcb")
    {
        const bool ulessq = keyword == "ulessq";
        if (!reader.Index(ulessq ? 7 : 8, &a, &inRange) ||
            !reader.Index(ulessq ? 5 : 8, &b, &inRange) || !reader.Float(&value, &usable))
            return false;
        if (!inRange)
            reader.Report(keyword + ": index out of range");
        else if (!usable)
            return true;
        else if (ulessq)
            table->m_ulessq[a][b] = value;
        else
            table->m_vcb[a][b] = value;
        return true;
    }
    if (keyword == "first")
    {
        if (!reader.Index(8, &a, &inRange) || !reader.Float(&value, &usable))
            return false;
        if (!inRange)
            reader.Report(keyword + ": index out of range");
        else if (usable)
            table->m_first[a] = value;
        return true;
    }
    // Keywords are compared in full, so the order of the list does not matter. "no_q_timing 3 4
    // 1.5" stores 1.5 in m_noQTiming[3][4].
    for (const TimingTable& timing : kTimingTables)
    {
        if (keyword != timing.keyword)
            continue;
        if (!reader.Index(8, &a, &inRange) || !reader.Index(8, &b, &inRange) ||
            !reader.Float(&value, &usable))
            return false;
        if (!inRange)
            reader.Report(keyword + ": index out of range");
        else if (usable)
            (table->*timing.table)[a][b] = value;
        return true;
    }
    for (const PreEndgameTable& preEndgame : kPreEndgameTables)
    {
        if (keyword != preEndgame.keyword)
            continue;
        if (!reader.Index(10, &a, &inRange) || !reader.Float(&value, &usable))
            return false;
        if (!inRange)
            reader.Report(keyword + ": index out of range");
        else if (usable)
            (table->*preEndgame.table)[a] = value;
        return true;
    }
    float* single = keyword == "EmptyBagResults"      ? &table->m_emptyBagResults
                    : keyword == "NotEmptyBagResults" ? &table->m_notEmptyBagResults
                    : keyword == "Turnover"           ? &table->m_turnover
                                                      : nullptr;
    if (single)
    {
        if (!reader.Float(&value, &usable))
            return false;
        if (usable)
            *single = value;
        return true;
    }
    // Not a keyword: reported and skipped, and so is each number that follows it.
    reader.Report("\"" + keyword + "\" is not a keyword: skipped");
    return true;
}

void ParseRackTable(std::istream& in, const std::string& source, CParsedRackTable* table)
{
    CRackTableReader reader(in, source);
    std::string keyword;
    while (reader.Token(&keyword))
    {
        if (!ReadTableEntry(reader, keyword, table))
            break;
    }
    // Derived after the loop because the two results may come in either order: 12 and 5 give 7.
    table->m_emptyBagDifference = table->m_emptyBagResults - table->m_notEmptyBagResults;
    // The keys are made after this sort, since m_keys and m_patterns share their indexes, and
    // CacheLetterValues expects sorted patterns.
    std::sort(table->m_patterns.begin(), table->m_patterns.end(),
              [](const CRackPattern& a, const CRackPattern& b)
              { return std::strcmp(a.m_text, b.m_text) < 0; });
    table->m_keys.resize(table->m_patterns.size());
    for (size_t index = 0; index < table->m_patterns.size(); ++index)
        RackPatternKey(table->m_patterns[index].m_text, &table->m_keys[index]);
    CacheLetterValues(table);
}
} // namespace

std::shared_ptr<const CParsedRackTable> SharedRackTable(const std::string& file)
{
    struct Parsed
    {
        std::filesystem::file_time_type time;
        uintmax_t size = 0;
        std::shared_ptr<const CParsedRackTable> table;
    };
    static std::mutex s_lock;
    static std::map<std::string, Parsed> s_parsed;
    std::error_code error;
    // Time and size are taken before the file is opened. If it is rewritten during the parse, the
    // entry keeps the older stamp, and the next call sees the difference and reads again.
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(file, error);
    const uintmax_t size = error ? 0 : std::filesystem::file_size(file, error);
    if (error)
        return nullptr;
    // The lock is held through the parse, so two callers that ask for one file together parse it
    // once and share the result.
    std::lock_guard lock(s_lock);
    Parsed& parsed = s_parsed[file];
    if (parsed.table && parsed.time == time && parsed.size == size)
        return parsed.table;
    std::ifstream in(file);
    if (!in)
    {
        s_parsed.erase(file);
        return nullptr;
    }
    auto table = std::make_shared<CParsedRackTable>();
    ParseRackTable(in, file, table.get());
    parsed = {time, size, table};
    return table;
}

// Each failure returns before UseTable, so the evaluator then keeps the table it had.
bool CRackEvaluator::LoadRackFile(const char* path)
{
    std::string install;
    if (!path)
        return false;
    // The computer player goes on without the table's values, as it must; saying so once is
    // enough.
    if (GetInstallPath(&install) != REGISTRY_SUCCESS)
    {
        ReportOnce(std::string(path) + ": no installation folder, so no rack values");
        return false;
    }
    std::string file = PlatJoinPath(install, path);
    if (!PlatFindPath(file))
    {
        ReportOnce(file + " is missing: the computer player has no rack values");
        return false;
    }
    std::shared_ptr<const CParsedRackTable> table = SharedRackTable(file);
    if (!table)
    {
        ReportOnce(file + " cannot be read: the computer player has no rack values");
        return false;
    }
    UseTable(std::move(table));
    return true;
}

// Reads onto a copy of the table in use: what the text does not name keeps its value.
void CRackEvaluator::ReadRackTable(std::istream& in, const std::string& source)
{
    // The copy is changed and not the table in use, which other evaluators may share through
    // SharedRackTable.
    auto table = std::make_shared<CParsedRackTable>(*m_table);
    ParseRackTable(in, source, table.get());
    UseTable(std::move(table));
}

void CRackEvaluator::ReplaceTables(std::istream& in, const std::string& source)
{
    // ReadRackTable starts from the table in use, so without this the values the new text does not
    // name would carry over.
    ClearTables();
    ReadRackTable(in, source);
}

// Any board size other than 8 takes the second file of its pair. A null result suits LoadRackFile,
// which then loads nothing.
const char* RackTableFileFor(int32_t gameType, int32_t boardSize)
{
    switch (gameType)
    {
    case GAME_STANDARD:
    case GAME_MOVE_LIMIT:
        return "\\OrvexNA\\LxvNA.rck";
    case GAME_STACKING:
        return boardSize == 8 ? "\\OrvexNA\\Kuj8NA.rck" : "\\OrvexNA\\Kuj10NA.rck";
    case GAME_TERRITORY:
        return boardSize == 8 ? "\\OrvexNA\\Nolb8NA.rck" : "\\OrvexNA\\Nolb10NA.rck";
    default:
        return nullptr;
    }
}
