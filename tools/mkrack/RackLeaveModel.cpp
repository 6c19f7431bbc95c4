/*
 * Sets up and solves the linear model behind the leave fit. The constructor gives every parameter
 * a fixed index, Features expresses one leave as weights over those indices, SolveRidge finds the
 * changes from the accumulated normal equations, and Apply adds them to the current table. All
 * four share one index layout: patterns first, then "vcb", "ulessq", "Turnover", the empty-bag
 * difference and the means. A term whose weight in Features disagrees with the evaluator would
 * push its error into the other parameters.
 */
#include "tools/mkrack/RackLeaveModel.h"

#include "tools/mkrack/RackLeaveTerms.h"
#include "wordgame/TileCounts.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace
{
// Pseudo-turns that pull each change of a leave value towards none.
constexpr double kRidge = 300;
// A pattern seen in fewer turns stays out of the table.
constexpr int64_t kLeastPatternTurns = 2000;
} // namespace

// Gathers the candidate patterns, then lays the other blocks out behind them. The table is held by
// reference and must outlive the model.
CLeaveModel::CLeaveModel(const CRackTableValues& table, const CGameRules& rules) : m_table(table)
{
    // Runs of one tile, as "e", "ee", "eee", up to what the bag holds and four at most. kTiles is
    // in character order, so the patterns here and below are sorted and match the spelling
    // SubPatterns gives for a sorted leave.
    for (int tile = 0; tile < kTileKinds; ++tile)
    {
        const int bagCopies = rules.m_tileCounts[static_cast<unsigned char>(kTiles[tile])];
        for (int copies = 1; copies <= std::min(bagCopies, kLongestPattern); ++copies)
            Add(std::string(static_cast<size_t>(copies), kTiles[tile]));
    }
    // Pairs and triples of tiles the bag holds, every one sorted.
    for (int first = 0; first < kTileKinds; ++first)
    {
        for (int second = first + 1; second < kTileKinds; ++second)
            Add(std::string{kTiles[first], kTiles[second]});
    }
    for (int first = 0; first < kTileKinds; ++first)
    {
        for (int second = first; second < kTileKinds; ++second)
        {
            for (int third = second; third < kTileKinds; ++third)
            {
                const std::string triple{kTiles[first], kTiles[second], kTiles[third]};
                if (first != second || second != third)
                    AddIfInBag(triple, rules);
            }
        }
    }
    // Patterns the table already has stay candidates even if the loops above did not form them;
    // Add ignores those already listed.
    for (const auto& [pattern, value] : table.m_patterns)
    {
        Add(pattern);
        m_current[pattern] = value;
    }
    // The offsets depend on the pattern count, so no pattern may be added after this. The blocks
    // hold 8 x 8 "vcb" cells, 7 x 5 "ulessq" cells, one turnover, one empty-bag value and two sets
    // of means for 0 to 100 unseen tiles.
    m_vcb = static_cast<int>(m_patterns.size());
    m_ulessq = m_vcb + 64;
    m_turnover = m_ulessq + 35;
    m_emptyBag = m_turnover + 1;
    m_mean = m_emptyBag + 1;
    m_dimension = m_mean + 2 * (kMostUnseen + 1);
}

void CLeaveModel::Features(const std::string& leave, const uint16_t* unseen,
                           const CGameRules& rules, bool toTheEnd, std::map<int, double>* x) const
{
    int total = 0;
    for (int tile = 0; tile < kTileKinds; ++tile)
        total += TileCount(unseen, kTiles[tile]);
    const int length = static_cast<int>(leave.size());
    int drawn = kRackTiles - length;
    // Seven of the unseen tiles are taken as the opponent's rack and the rest as the bag. A leave
    // of 3 with 10 unseen wants 4 tiles but finds 3, so the bag empties and `drawn` becomes 3.
    if (drawn >= total - kRackTiles)
    {
        (*x)[m_emptyBag] += 1;
        drawn = total - kRackTiles;
    }
    std::set<std::string> patterns;
    SubPatterns(leave, &patterns);
    for (const std::string& pattern : patterns)
    {
        const int index = PatternIndex(pattern);
        if (index >= 0)
            (*x)[index] += 1;
    }
    // A single kept tile also moves its pair pattern, by how much denser its letter is among the
    // unseen tiles than in a full bag without it. With 12 of 100 tiles in the bag and 8 of 50
    // unseen, that is 0.16 - 0.11 = 0.05, times 2.5 with more than 10 unseen.
    if (length == 1 && rules.m_tileTotal > 0)
    {
        const int index = PatternIndex(leave + leave);
        const char letter = leave[0];
        const double share =
            static_cast<double>(TileCount(unseen, letter)) / total -
            static_cast<double>(rules.m_tileCounts[static_cast<unsigned char>(letter)] - 1) /
                rules.m_tileTotal;
        const double weight = total == 8 ? 1.0 : total == 9 ? 1.5 : total == 10 ? 2.0 : 2.5;
        if (index >= 0)
            (*x)[index] += share * weight;
    }
    // The expected value of the tiles drawn.
    for (int tile = 0; tile < kTileKinds; ++tile)
    {
        // Each tile's one-tile value counts by the expected number drawn: 3 draws with 2 copies
        // among 30 unseen give 0.2. A tile with unseen copies is in the bag's counts, so its index
        // exists.
        const int copies = TileCount(unseen, kTiles[tile]);
        if (copies > 0)
            (*x)[PatternIndex(std::string(1, kTiles[tile]))] +=
                static_cast<double>(drawn) * copies / total;
    }
    // "ulessq" has columns for 0 to 4 unseen "u", so more count as 4.
    const int unseenU = std::min(TileCount(unseen, 'u'), 4);
    (*x)[m_ulessq + 4 * 5 + unseenU] += static_cast<double>(drawn) / total;
    double weights[8];
    int row = 0;
    TilesBalanceWeights(leave, drawn, unseen, total, m_table, weights, &row);
    for (int k = 0; k < 8; ++k)
    {
        if (weights[k] != 0)
            (*x)[m_vcb + 8 * row + k] += weights[k];
    }
    (*x)[m_turnover] += kRackTiles - length;
    const bool q = leave.find('q') != std::string::npos;
    const bool u = leave.find('u') != std::string::npos;
    // The row is the number of tiles drawn, after the cap for a short bag.
    if (q && !u)
        (*x)[m_ulessq + 5 * std::clamp(drawn, 0, 6) + unseenU] += 1;
    // A "u" in the leave would meet a drawn "q", so the share goes to "qu" and the same amount
    // comes off the "ulessq" cell added above, which ends at zero.
    if (u && TileCount(unseen, 'q') > 0)
    {
        (*x)[PatternIndex("qu")] += static_cast<double>(drawn) / total;
        (*x)[m_ulessq + 4 * 5 + unseenU] -= static_cast<double>(drawn) / total;
    }
    (*x)[m_mean + (toTheEnd ? kMostUnseen + 1 : 0) + std::min(total, kMostUnseen)] += 1;
}

// Starts from a copy, so values outside the leave fit carry over unchanged. `change` is indexed by
// the model's layout, `support` by pattern.
CRackTableValues CLeaveModel::Apply(const std::vector<double>& change,
                                    const std::vector<int64_t>& support) const
{
    CRackTableValues next = m_table;
    next.m_patterns.clear();
    for (int index = 0; index < m_vcb; ++index)
    {
        const std::string& pattern = Pattern(index);
        const bool known = m_current.count(pattern) != 0;
        // Only new patterns need the support; those in the current table are moved however rarely
        // they were seen.
        if (!known && support[static_cast<size_t>(index)] < kLeastPatternTurns)
            continue;
        const double value = ClampTableValue(Current(pattern) + change[static_cast<size_t>(index)]);
        // A missing pattern reads as 0, so values that small can be dropped, but one-tile patterns
        // are written even at 0.
        if (std::fabs(value) >= 0.0005 || pattern.size() == 1)
            next.m_patterns.emplace_back(pattern, value);
    }
    std::sort(next.m_patterns.begin(), next.m_patterns.end());
    for (int n = 0; n < 8; ++n)
    {
        for (int j = 0; j < 8; ++j)
            next.m_vcb[n][j] = j <= n
                                   ? ClampTableValue(m_table.m_vcb[n][j] +
                                                     change[static_cast<size_t>(m_vcb + 8 * n + j)])
                                   : 0.0;
    }
    for (int t = 0; t < 7; ++t)
    {
        for (int u = 0; u < 5; ++u)
            next.m_ulessq[t][u] = ClampTableValue(
                m_table.m_ulessq[t][u] + change[static_cast<size_t>(m_ulessq + 5 * t + u)]);
    }
    next.m_turnover = ClampTableValue(m_table.m_turnover + change[static_cast<size_t>(m_turnover)]);
    // Only the difference between the two results is fitted. Values of 5 and 2 with a change of
    // 0.5 become 3.5 and 0.
    next.m_emptyBagResults =
        ClampTableValue(m_table.m_emptyBagResults - m_table.m_notEmptyBagResults +
                        change[static_cast<size_t>(m_emptyBag)]);
    next.m_notEmptyBagResults = 0;
    return next;
}

void CLeaveModel::AddIfInBag(const std::string& pattern, const CGameRules& rules)
{
    for (char tile : pattern)
    {
        if (std::count(pattern.begin(), pattern.end(), tile) >
            rules.m_tileCounts[static_cast<unsigned char>(tile)])
            return;
    }
    Add(pattern);
}

void CLeaveModel::Add(const std::string& pattern)
{
    // The index is the size before the push, so it equals the pattern's position, and a duplicate
    // changes nothing.
    if (m_index.emplace(pattern, static_cast<int>(m_patterns.size())).second)
        m_patterns.push_back(pattern);
}

// Both arguments are copies and are overwritten: the lower triangle of `a` becomes the Cholesky
// factor, and `b` turns into the solution.
std::vector<double> SolveRidge(std::vector<double> a, std::vector<double> b, int n,
                               const CLeaveModel& model)
{
    auto at = [&](int row, int column) -> double&
    { return a[static_cast<size_t>(row) * n + column]; };
    for (int i = 0; i < n; ++i)
    {
        // The ridge shrinks changes with little data: a sum of squares of 900 against a right side
        // of 600 gives 600 / 1200 = 0.5, not 0.67. The means get just enough to keep the pivot of
        // an unseen count without samples above zero.
        at(i, i) += model.IsMean(i) ? 1e-3 : kRidge;
        for (int j = 0; j < i; ++j)
            at(i, j) = at(j, i);
    }
    for (int j = 0; j < n; ++j)
    {
        double diagonal = at(j, j);
        for (int k = 0; k < j; ++k)
            diagonal -= at(j, k) * at(j, k);
        if (diagonal <= 0)
            throw std::runtime_error("the leave fit is singular");
        at(j, j) = std::sqrt(diagonal);
        for (int i = j + 1; i < n; ++i)
        {
            double sum = at(i, j);
            for (int k = 0; k < j; ++k)
                sum -= at(i, k) * at(j, k);
            at(i, j) = sum / at(j, j);
        }
    }
    // Forward substitution with the factor, then backward with its transpose, which is why the
    // second loop reads at(k, i).
    for (int i = 0; i < n; ++i)
    {
        for (int k = 0; k < i; ++k)
            b[static_cast<size_t>(i)] -= at(i, k) * b[static_cast<size_t>(k)];
        b[static_cast<size_t>(i)] /= at(i, i);
    }
    for (int i = n - 1; i >= 0; --i)
    {
        for (int k = i + 1; k < n; ++k)
            b[static_cast<size_t>(i)] -= at(k, i) * b[static_cast<size_t>(k)];
        b[static_cast<size_t>(i)] /= at(i, i);
    }
    return b;
}
