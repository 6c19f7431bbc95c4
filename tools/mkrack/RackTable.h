#pragma once

#include <string>
#include <utility>
#include <vector>

// Every number of a rack table ("LxvNA.rck") in one record, with its text form. The text the
// tool writes always holds every section and every index, so that a table read over another
// leaves nothing of the one before; lines starting with "#" say how the table was made and
// are dropped when the table is installed.
struct CRackTableValues
{
    static constexpr int kTimingTables = 7;
    static constexpr int kPreEndgameTables = 3;

    // Sorted patterns of one to four tiles and their values.
    std::vector<std::pair<std::string, double>> m_patterns;
    double m_ulessq[7][5] = {};
    double m_first[8] = {};
    double m_vcb[8][8] = {};
    // In the order of kTimingNames and kPreEndgameNames.
    double m_timing[kTimingTables][8][8] = {};
    double m_preEndgame[kPreEndgameTables][10] = {};
    double m_turnover = 0;
    double m_emptyBagResults = 0;
    double m_notEmptyBagResults = 0;
};

extern const char* const kTimingNames[CRackTableValues::kTimingTables];
extern const char* const kPreEndgameNames[CRackTableValues::kPreEndgameTables];

// Indexes into m_timing and m_preEndgame.
enum ERackTiming
{
    TIMING_MOVING_BLANK,
    TIMING_NOT_MOVING_BLANK,
    TIMING_NO_Q,
    TIMING_MOVING_Q,
    TIMING_NOT_MOVING_Q,
    TIMING_MOVING_QU,
    TIMING_NOT_MOVING_QU,
};

enum ERackPreEndgame
{
    PRE_ENDGAME_NO_Q,
    PRE_ENDGAME_MOVING_Q,
    PRE_ENDGAME_NOT_MOVING_Q,
};

// The table's text, each value with three decimals, after the header lines given.
std::string WriteRackTable(const CRackTableValues& table, const std::vector<std::string>& header);

// Reads a table the way this tool writes it and checks that it is sound: every keyword known,
// every index in range and given exactly once, every section complete, every value finite and
// of at most 1e6, as many patterns as declared, each sorted, of one to four tiles and listed
// once. Throws std::runtime_error naming the first fault.
CRackTableValues ReadSoundRackTable(const std::string& text);

// The text without its "#" lines, as the game reads it.
std::string WithoutHeader(const std::string& text);
