#pragma once

#include "tools/mkrack/RackTable.h"
#include "wordgame/GameRules.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The leave fit of a calibration round: the parameters it moves, how a leave's value depends on
// each, and the ridge-regularised least-squares solution that moves them.

// The parameters the leave fit moves: the pattern candidates, "vcb", "ulessq", "Turnover", the
// empty-bag difference and, not written, the mean outcome per unseen count, apart for the two
// kinds of outcome (the next turn, or the rest of the game).
class CLeaveModel
{
public:
    CLeaveModel(const CRackTableValues& table, const CGameRules& rules);

    int Dimension() const { return m_dimension; }
    int PatternCount() const { return m_vcb; }
    bool IsMean(int index) const { return index >= m_mean; }
    const std::string& Pattern(int index) const { return m_patterns[static_cast<size_t>(index)]; }

    int PatternIndex(const std::string& pattern) const
    {
        const auto found = m_index.find(pattern);
        return found == m_index.end() ? -1 : found->second;
    }

    double Current(const std::string& pattern) const
    {
        const auto found = m_current.find(pattern);
        return found == m_current.end() ? 0.0 : found->second;
    }

    // How the value the evaluator gives this leave changes with each parameter.
    void Features(const std::string& leave, const uint16_t* unseen, const CGameRules& rules,
                  bool toTheEnd, std::map<int, double>* x) const;

    // The current table moved by the fitted changes; patterns seen too rarely stay out.
    CRackTableValues Apply(const std::vector<double>& change,
                           const std::vector<int64_t>& support) const;

private:
    void AddIfInBag(const std::string& pattern, const CGameRules& rules);

    void Add(const std::string& pattern);

    const CRackTableValues& m_table;
    std::vector<std::string> m_patterns;
    std::map<std::string, int> m_index;
    std::map<std::string, double> m_current;
    int m_vcb = 0;
    int m_ulessq = 0;
    int m_turnover = 0;
    int m_emptyBag = 0;
    int m_mean = 0;
    int m_dimension = 0;
};

// Solves (A + ridge) x = b by Cholesky; A is symmetric, only its upper triangle is filled.
std::vector<double> SolveRidge(std::vector<double> a, std::vector<double> b, int n,
                               const CLeaveModel& model);
