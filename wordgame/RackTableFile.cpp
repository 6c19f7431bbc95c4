#include "wordgame/RackEvaluator.h"

#include "plat/PlatFile.h"
#include "wordgame/GameRules.h"
#include "wordgame/RegistryValue.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace
{
// More patterns than the tables of four tiles out of 27 codes could ever need.
constexpr size_t kMostPatterns = 65536;
constexpr size_t kLongestPattern = 4;

struct TimingTable
{
    const char* keyword;
    float (CRackEvaluator::*table)[8][8];
};

struct PreEndgameTable
{
    const char* keyword;
    float (CRackEvaluator::*table)[10];
};

constexpr TimingTable kTimingTables[] = {
    {"moving_BLANK_timing", &CRackEvaluator::m_movingBlankTiming},
    {"not_moving_BLANK_timing", &CRackEvaluator::m_notMovingBlankTiming},
    {"no_q_timing", &CRackEvaluator::m_noQTiming},
    {"moving_q_timing", &CRackEvaluator::m_movingQTiming},
    {"not_moving_q_timing", &CRackEvaluator::m_notMovingQTiming},
    {"moving_qu_timing", &CRackEvaluator::m_movingQuTiming},
    {"not_moving_qu_timing", &CRackEvaluator::m_notMovingQuTiming},
};

constexpr PreEndgameTable kPreEndgameTables[] = {
    {"no_q_pre_endgame_timing", &CRackEvaluator::m_noQPreEndgameTiming},
    {"moving_q_pre_endgame_timing", &CRackEvaluator::m_movingQPreEndgameTiming},
    {"not_moving_q_pre_endgame_timing", &CRackEvaluator::m_notMovingQPreEndgameTiming},
};

// Numbers are read in the C locale whatever the user's locale says.
bool ReadInteger(std::istream& in, int64_t* value)
{
    std::string token;
    if (!(in >> token))
        return false;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), *value);
    return error == std::errc() && end == token.data() + token.size();
}

bool ReadFloat(std::istream& in, float* value)
{
    std::string token;
    if (!(in >> token))
        return false;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), *value);
    return error == std::errc() && end == token.data() + token.size();
}

bool ReadIndex(std::istream& in, int64_t limit, int64_t* index, bool* inRange)
{
    if (!ReadInteger(in, index))
        return false;
    *inRange = *inRange && *index >= 0 && *index < limit;
    return true;
}

bool IsPatternTile(char c)
{
    return c == kBlankTile || (c >= 'a' && c <= 'z');
}

void Report(const std::string& keyword, const char* problem)
{
    std::cerr << "rack table: " << keyword << ": " << problem << std::endl;
}
} // namespace

bool CRackEvaluator::LoadRackFile(const char* path)
{
    std::string install;
    if (!path || GetInstallPath(&install) != REGISTRY_SUCCESS)
        return false;
    std::string file = PlatJoinPath(install, path);
    if (!PlatFindPath(file))
        return false;
    std::ifstream in(file);
    if (!in)
        return false;
    ReadRackTable(in);
    return true;
}

void CRackEvaluator::ReadRackTable(std::istream& in)
{
    std::string keyword;
    while (in >> keyword)
    {
        if (!ReadTableEntry(in, keyword))
            break;
    }
    m_emptyBagDifference = m_emptyBagResults - m_notEmptyBagResults;
    std::sort(m_patterns.begin(), m_patterns.end(),
              [](const CRackPattern& a, const CRackPattern& b)
              { return std::strcmp(a.m_text, b.m_text) < 0; });
}

// False on a read error, which ends the table.
bool CRackEvaluator::ReadTableEntry(std::istream& in, const std::string& keyword)
{
    bool inRange = true;
    int64_t a = 0;
    int64_t b = 0;
    float value = 0;
    if (keyword == "tilepatterncount")
    {
        if (!ReadInteger(in, &a))
            return false;
        if (a < 0 || static_cast<size_t>(a) > kMostPatterns)
        {
            Report(keyword, "count out of range");
            return true;
        }
        m_patterns.clear();
        m_patterns.reserve(static_cast<size_t>(a));
        m_declaredPatterns = static_cast<size_t>(a);
        return true;
    }
    if (keyword == "tile")
    {
        std::string pattern;
        if (!(in >> pattern) || !ReadFloat(in, &value))
            return false;
        if (m_patterns.size() >= m_declaredPatterns)
            Report(keyword, "more patterns than declared");
        else if (pattern.empty() || pattern.size() > kLongestPattern ||
                 !std::all_of(pattern.begin(), pattern.end(), IsPatternTile))
            Report(keyword, "not a pattern of one to four tiles");
        else
        {
            std::sort(pattern.begin(), pattern.end());
            CRackPattern entry{};
            std::memcpy(entry.m_text, pattern.c_str(), pattern.size() + 1);
            entry.m_value = value;
            m_patterns.push_back(entry);
        }
        return true;
    }
    if (keyword == "ulessq" || keyword == "vcb")
    {
        const bool ulessq = keyword == "ulessq";
        if (!ReadIndex(in, ulessq ? 7 : 8, &a, &inRange) ||
            !ReadIndex(in, ulessq ? 5 : 8, &b, &inRange) || !ReadFloat(in, &value))
            return false;
        if (!inRange)
            Report(keyword, "index out of range");
        else if (ulessq)
            m_ulessq[a][b] = value;
        else
            m_vcb[a][b] = value;
        return true;
    }
    if (keyword == "first")
    {
        if (!ReadIndex(in, 8, &a, &inRange) || !ReadFloat(in, &value))
            return false;
        if (!inRange)
            Report(keyword, "index out of range");
        else
            m_first[a] = value;
        return true;
    }
    for (const TimingTable& timing : kTimingTables)
    {
        if (keyword != timing.keyword)
            continue;
        if (!ReadIndex(in, 8, &a, &inRange) || !ReadIndex(in, 8, &b, &inRange) ||
            !ReadFloat(in, &value))
            return false;
        if (!inRange)
            Report(keyword, "index out of range");
        else
            (this->*timing.table)[a][b] = value;
        return true;
    }
    for (const PreEndgameTable& preEndgame : kPreEndgameTables)
    {
        if (keyword != preEndgame.keyword)
            continue;
        if (!ReadIndex(in, 10, &a, &inRange) || !ReadFloat(in, &value))
            return false;
        if (!inRange)
            Report(keyword, "index out of range");
        else
            (this->*preEndgame.table)[a] = value;
        return true;
    }
    float* single = keyword == "EmptyBagResults"      ? &m_emptyBagResults
                    : keyword == "NotEmptyBagResults" ? &m_notEmptyBagResults
                    : keyword == "Turnover"           ? &m_turnover
                                                      : nullptr;
    if (single)
        return ReadFloat(in, single);
    // Not a keyword: reported and skipped, and so is each number that follows it.
    std::cerr << keyword << std::endl;
    return true;
}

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
