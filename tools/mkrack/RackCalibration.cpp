#include "tools/mkrack/RackCalibration.h"

#include "tools/selfplay/SelfPlayGame.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/RackEvaluator.h"
#include "wordgame/TileCounts.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
constexpr const char* kTiles = "?abcdefghijklmnopqrstuvwxyz";
constexpr int kTileKinds = 27;
constexpr int kRackTiles = 7;
constexpr int kLongestPattern = 4;
constexpr int kMostUnseen = 100;
// The look-ahead runs with 8 to 16 unseen tiles, so the timing tables are read from positions
// where the side to move sees at most 16.
constexpr int kLookAheadUnseen = 16;
// Pseudo-turns that pull each change of a leave value towards none.
constexpr double kRidge = 300;
// Pseudo-positions that pull a sparse cell of a timing table towards its table's mean, and a
// sparse opening length towards the average opening.
constexpr double kCellPrior = 30;
constexpr double kFirstPrior = 200;
// A pattern seen in fewer turns stays out of the table.
constexpr int64_t kLeastPatternTurns = 2000;
constexpr double kLargestValue = 60;
// Games are measured in blocks, in game order, so that the sums do not depend on the threads.
constexpr int32_t kBlockGames = 500;

int Count(const uint16_t* counts, char tile)
{
    return counts[static_cast<unsigned char>(tile)];
}

double Clamp(double value)
{
    return std::clamp(value, -kLargestValue, kLargestValue);
}

// Every distinct sorted sub-multiset of one to four tiles of a sorted text.
void SubPatterns(const std::string& letters, std::set<std::string>* out)
{
    const int n = static_cast<int>(letters.size());
    for (int mask = 1; mask < (1 << n); ++mask)
    {
        if (__builtin_popcount(static_cast<unsigned>(mask)) > kLongestPattern)
            continue;
        std::string pattern;
        for (int i = 0; i < n; ++i)
        {
            if (mask & (1 << i))
                pattern += letters[static_cast<size_t>(i)];
        }
        out->insert(pattern);
    }
}

// The unseen split the rack evaluator works with: blanks count as vowels when vowels are
// scarce.
void UnseenSplit(const uint16_t* unseen, int total, int* vowels, int* consonants)
{
    *vowels = Count(unseen, 'a') + Count(unseen, 'e') + Count(unseen, 'i') + Count(unseen, 'o') +
              Count(unseen, 'u');
    *consonants = total - *vowels;
    if (10 * *vowels < 4 * total)
    {
        *vowels += Count(unseen, '?');
        *consonants -= Count(unseen, '?');
    }
}

// The weights over "vcb"[n][j] of the expected balance after drawing to n tiles from (v, c).
void ExpectedWeights(int v, int c, int n, int unseenVowels, int unseenConsonants, double* out)
{
    double weights[9][9][8] = {};
    for (int j = c; j <= n - v; ++j)
        weights[n][j][j] = 1;
    for (int size = n - 1; size >= v + c; --size)
    {
        for (int j = c; j <= size - v; ++j)
        {
            int wv = std::max(0, unseenVowels - ((size - j) - v));
            int wc = std::max(0, unseenConsonants - (j - c));
            if (wv == 0 && wc == 0)
                wv = wc = 1;
            for (int k = 0; k < 8; ++k)
                weights[size][j][k] =
                    (wv * weights[size + 1][j][k] + wc * weights[size + 1][j + 1][k]) / (wv + wc);
        }
    }
    std::memcpy(out, weights[v + c][c], sizeof(double) * 8);
}

// B(v, c) as weights over one row of "vcb": the expected balance less that of drawing the
// whole rack.
int BalanceWeights(int v, int c, int drawn, int unseenVowels, int unseenConsonants, double* out)
{
    std::fill(out, out + 8, 0.0);
    if (v == 0 && c == 0)
        return 0;
    const int n = std::min(v + c + drawn, kRackTiles);
    double base[8];
    ExpectedWeights(v, c, n, unseenVowels, unseenConsonants, out);
    ExpectedWeights(0, 0, n, unseenVowels, unseenConsonants, base);
    for (int k = 0; k < 8; ++k)
        out[k] -= base[k];
    return n;
}

double Dot(const double* weights, const double* row)
{
    double sum = 0;
    for (int k = 0; k < 8; ++k)
        sum += weights[k] * row[k];
    return sum;
}

// The balance term of a leave with v vowels, c consonants and b blanks, as weights over "vcb"
// row *n (blanks as the evaluator takes them: the mean of both ways, or the best of three).
void LeaveBalanceWeights(int v, int c, int b, int drawn, int unseenVowels, int unseenConsonants,
                         const CRackTableValues& table, double* out, int* row)
{
    double first[8];
    double second[8];
    if (b == 1)
    {
        *row = BalanceWeights(v, c + 1, drawn, unseenVowels, unseenConsonants, first);
        BalanceWeights(v + 1, c, drawn, unseenVowels, unseenConsonants, second);
        for (int k = 0; k < 8; ++k)
            out[k] = (first[k] + second[k]) / 2;
        return;
    }
    if (b == 2)
    {
        double best = -1e300;
        for (int vowelsAdded = 0; vowelsAdded <= 2; ++vowelsAdded)
        {
            const int n = BalanceWeights(v + vowelsAdded, c + 2 - vowelsAdded, drawn, unseenVowels,
                                         unseenConsonants, first);
            const double value = Dot(first, table.m_vcb[n]);
            if (value > best)
            {
                best = value;
                *row = n;
                std::memcpy(out, first, sizeof first);
            }
        }
        return;
    }
    *row = BalanceWeights(v, c, drawn, unseenVowels, unseenConsonants, out);
}

// The parameters the leave fit moves: the pattern candidates, "vcb", "ulessq", "Turnover", the
// empty-bag difference and, not written, the mean outcome per unseen count, apart for the two
// kinds of outcome (the next turn, or the rest of the game).
class CLeaveModel
{
public:
    CLeaveModel(const CRackTableValues& table, const CGameRules& rules) : m_table(table)
    {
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
        for (const auto& [pattern, value] : table.m_patterns)
        {
            Add(pattern);
            m_current[pattern] = value;
        }
        m_vcb = static_cast<int>(m_patterns.size());
        m_ulessq = m_vcb + 64;
        m_turnover = m_ulessq + 35;
        m_emptyBag = m_turnover + 1;
        m_mean = m_emptyBag + 1;
        m_dimension = m_mean + 2 * (kMostUnseen + 1);
    }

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
                  bool toTheEnd, std::map<int, double>* x) const
    {
        int total = 0;
        for (int tile = 0; tile < kTileKinds; ++tile)
            total += Count(unseen, kTiles[tile]);
        const int length = static_cast<int>(leave.size());
        int drawn = kRackTiles - length;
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
        if (length == 1 && rules.m_tileTotal > 0)
        {
            const int index = PatternIndex(leave + leave);
            const char letter = leave[0];
            const double share =
                static_cast<double>(Count(unseen, letter)) / total -
                static_cast<double>(rules.m_tileCounts[static_cast<unsigned char>(letter)] - 1) /
                    rules.m_tileTotal;
            const double weight = total == 8 ? 1.0 : total == 9 ? 1.5 : total == 10 ? 2.0 : 2.5;
            if (index >= 0)
                (*x)[index] += share * weight;
        }
        // The expected value of the tiles drawn.
        for (int tile = 0; tile < kTileKinds; ++tile)
        {
            const int copies = Count(unseen, kTiles[tile]);
            if (copies > 0)
                (*x)[PatternIndex(std::string(1, kTiles[tile]))] +=
                    static_cast<double>(drawn) * copies / total;
        }
        const int unseenU = std::min(Count(unseen, 'u'), 4);
        (*x)[m_ulessq + 4 * 5 + unseenU] += static_cast<double>(drawn) / total;
        int vowels = 0;
        int consonants = 0;
        int blanks = 0;
        for (char c : leave)
            (c == '?' ? blanks : IsVowel(c) ? vowels : consonants) += 1;
        int unseenVowels = 0;
        int unseenConsonants = 0;
        UnseenSplit(unseen, total, &unseenVowels, &unseenConsonants);
        double weights[8];
        int row = 0;
        LeaveBalanceWeights(vowels, consonants, blanks, drawn, unseenVowels, unseenConsonants,
                            m_table, weights, &row);
        for (int k = 0; k < 8; ++k)
        {
            if (weights[k] != 0)
                (*x)[m_vcb + 8 * row + k] += weights[k];
        }
        (*x)[m_turnover] += kRackTiles - length;
        const bool q = leave.find('q') != std::string::npos;
        const bool u = leave.find('u') != std::string::npos;
        if (q && !u)
            (*x)[m_ulessq + 5 * std::clamp(drawn, 0, 6) + unseenU] += 1;
        if (u && Count(unseen, 'q') > 0)
        {
            (*x)[PatternIndex("qu")] += static_cast<double>(drawn) / total;
            (*x)[m_ulessq + 4 * 5 + unseenU] -= static_cast<double>(drawn) / total;
        }
        (*x)[m_mean + (toTheEnd ? kMostUnseen + 1 : 0) + std::min(total, kMostUnseen)] += 1;
    }

    // The current table moved by the fitted changes; patterns seen too rarely stay out.
    CRackTableValues Apply(const std::vector<double>& change,
                           const std::vector<int64_t>& support) const
    {
        CRackTableValues next = m_table;
        next.m_patterns.clear();
        for (int index = 0; index < m_vcb; ++index)
        {
            const std::string& pattern = Pattern(index);
            const bool known = m_current.count(pattern) != 0;
            if (!known && support[static_cast<size_t>(index)] < kLeastPatternTurns)
                continue;
            const double value = Clamp(Current(pattern) + change[static_cast<size_t>(index)]);
            if (std::fabs(value) >= 0.0005 || pattern.size() == 1)
                next.m_patterns.emplace_back(pattern, value);
        }
        std::sort(next.m_patterns.begin(), next.m_patterns.end());
        for (int n = 0; n < 8; ++n)
        {
            for (int j = 0; j < 8; ++j)
                next.m_vcb[n][j] = j <= n ? Clamp(m_table.m_vcb[n][j] +
                                                  change[static_cast<size_t>(m_vcb + 8 * n + j)])
                                          : 0.0;
        }
        for (int t = 0; t < 7; ++t)
        {
            for (int u = 0; u < 5; ++u)
                next.m_ulessq[t][u] = Clamp(m_table.m_ulessq[t][u] +
                                            change[static_cast<size_t>(m_ulessq + 5 * t + u)]);
        }
        next.m_turnover = Clamp(m_table.m_turnover + change[static_cast<size_t>(m_turnover)]);
        next.m_emptyBagResults = Clamp(m_table.m_emptyBagResults - m_table.m_notEmptyBagResults +
                                       change[static_cast<size_t>(m_emptyBag)]);
        next.m_notEmptyBagResults = 0;
        return next;
    }

private:
    void AddIfInBag(const std::string& pattern, const CGameRules& rules)
    {
        for (char tile : pattern)
        {
            if (std::count(pattern.begin(), pattern.end(), tile) >
                rules.m_tileCounts[static_cast<unsigned char>(tile)])
                return;
        }
        Add(pattern);
    }

    void Add(const std::string& pattern)
    {
        if (m_index.emplace(pattern, static_cast<int>(m_patterns.size())).second)
            m_patterns.push_back(pattern);
    }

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

// What one position before a move shows.
struct CSnapshot
{
    int32_t m_seat = 0;
    std::string m_rack[2];
    uint16_t m_unseen[kTileCodes] = {};
    int32_t m_unseenCount = 0;
    int32_t m_scores[2] = {};
    bool m_boardEmpty = false;
};

struct CLeaveTurn
{
    std::vector<std::pair<int, double>> m_x;
    // The outcome less the current table's value of the leave.
    double m_residual = 0;
    // Tiles of an opening (0 for a pass or exchange on the empty board), else -1.
    int m_openingTiles = -1;
};

enum EQPlace
{
    Q_PLAYED,
    Q_MOVER,
    Q_WAITER,
    Q_BAG,
};

struct CTimingPosition
{
    int m_bag = 0;
    int m_moverTiles = 0;
    int m_waiterTiles = 0;
    EQPlace m_q = Q_PLAYED;
    bool m_moverU = false;
    bool m_waiterU = false;
    bool m_moverBlank = false;
    bool m_waiterBlank = false;
    // The outcome for the side to move less the pattern values of both racks.
    double m_residual = 0;
    double m_blankValue = 0;
};

struct CGameMeasure
{
    std::vector<CLeaveTurn> m_leaves;
    std::vector<CTimingPosition> m_timing;
    int64_t m_turns = 0;
    int64_t m_passesAndExchanges = 0;
};

// The values of the table being played, as the evaluator and the look-ahead see them.
class CTableView
{
public:
    CTableView(const CRackTableValues& table, const std::string& text, const CGameRules* rules)
        : m_table(table), m_evaluator(nullptr, rules)
    {
        std::istringstream in(text);
        m_evaluator.ReplaceTables(in, "calibration table");
        for (const auto& [pattern, value] : table.m_patterns)
            m_values[pattern] = value;
    }

    double Pattern(const std::string& pattern) const
    {
        const auto found = m_values.find(pattern);
        return found == m_values.end() ? 0.0 : found->second;
    }

    // The evaluator's value of the leave kept from the rack.
    double LeaveValue(const std::string& rack, const std::string& leave, const uint16_t* unseen)
    {
        uint16_t rackCounts[kTileCodes];
        CountLetters(rackCounts, rack.c_str());
        m_evaluator.EvaluateLeaves(rackCounts, unseen);
        uint16_t left[kTileCodes];
        CountLetters(left, leave.c_str());
        uint16_t taken[kTileCodes] = {};
        uint32_t subset = m_evaluator.m_fullSubset;
        for (int code = 0; code < kTileCodes; ++code)
        {
            while (rackCounts[code] > left[code] + taken[code])
                subset &= m_evaluator.m_slotMask[code][taken[code]++];
        }
        return subset < CRackEvaluator::kSubsets ? m_evaluator.m_leaveValue[subset] : 0.0;
    }

    // A rack as the look-ahead values what is kept: its listed patterns (of the "q" only the
    // lone "q", at most -1) and its balance without a draw; the opponent's "q" not at all.
    double RackValue(const std::string& rack, const uint16_t* unseen, int total, bool countQ) const
    {
        if (total <= 0)
            return 0;
        double patternSum = 0;
        for (int tile = 0; tile < kTileKinds; ++tile)
        {
            if (kTiles[tile] != 'q')
                patternSum += Count(unseen, kTiles[tile]) * Pattern(std::string(1, kTiles[tile]));
        }
        std::set<std::string> patterns;
        SubPatterns(rack, &patterns);
        double value = 0;
        for (const std::string& pattern : patterns)
        {
            if (pattern.find('q') == std::string::npos)
                value += Pattern(pattern);
            else if (pattern == "q" && countQ)
                value += std::min((patternSum - total) / total, -1.0);
        }
        int vowels = 0;
        int consonants = 0;
        int blanks = 0;
        for (char c : rack)
            (c == '?' ? blanks : IsVowel(c) ? vowels : consonants) += 1;
        int unseenVowels = 0;
        int unseenConsonants = 0;
        UnseenSplit(unseen, total, &unseenVowels, &unseenConsonants);
        double weights[8];
        int row = 0;
        LeaveBalanceWeights(vowels, consonants, blanks, 0, unseenVowels, unseenConsonants, m_table,
                            weights, &row);
        return value + Dot(weights, m_table.m_vcb[row]);
    }

private:
    const CRackTableValues& m_table;
    CRackEvaluator m_evaluator;
    std::map<std::string, double> m_values;
};

void MeasureGame(const CCalibrationRound& round, uint32_t seed, const CLeaveModel& model,
                 const CSelfPlaySeat* seats, const CGameRules& rules, CTableView* view,
                 CGameMeasure* measure)
{
    std::vector<CSnapshot> snapshots;
    std::vector<CMove> moves;
    auto observe = [&](const CGameState& game, int32_t seat)
    {
        if (game.GetMoveCount() > 0)
            moves.push_back(*game.GetMove(game.GetMoveCount() - 1));
        CSnapshot snapshot;
        snapshot.m_seat = seat;
        snapshot.m_rack[0] = game.GetRack(seat);
        snapshot.m_rack[1] = game.GetRack(1 - seat);
        snapshot.m_unseenCount = game.GetUnseenTiles(seat, snapshot.m_unseen);
        snapshot.m_scores[0] = game.GetPlayerScore(seat);
        snapshot.m_scores[1] = game.GetPlayerScore(1 - seat);
        snapshot.m_boardEmpty = game.IsBoardEmpty();
        snapshots.push_back(snapshot);
    };
    const int32_t ratings[2] = {round.m_rating, round.m_rating};
    CSelfPlayGame game;
    if (!PlaySelfPlayGame(ratings, seed, &game, observe, nullptr, seats))
        throw std::runtime_error("game " + std::to_string(seed) + ": " + game.m_error);
    for (size_t turn = 0; turn < snapshots.size(); ++turn)
    {
        const CSnapshot& now = snapshots[turn];
        const int32_t seat = now.m_seat;
        const int32_t finalSpread = game.m_scores[seat] - game.m_scores[1 - seat];
        const int32_t total = now.m_unseenCount;
        if (total <= kLookAheadUnseen)
        {
            CTimingPosition position;
            position.m_moverTiles = static_cast<int>(now.m_rack[0].size());
            position.m_waiterTiles = static_cast<int>(now.m_rack[1].size());
            position.m_bag = total - position.m_waiterTiles;
            const bool moverQ = now.m_rack[0].find('q') != std::string::npos;
            const bool waiterQ = now.m_rack[1].find('q') != std::string::npos;
            position.m_q = moverQ                     ? Q_MOVER
                           : waiterQ                  ? Q_WAITER
                           : Count(now.m_unseen, 'q') ? Q_BAG
                                                      : Q_PLAYED;
            position.m_moverU = now.m_rack[0].find('u') != std::string::npos;
            position.m_waiterU = now.m_rack[1].find('u') != std::string::npos;
            position.m_moverBlank = now.m_rack[0].find('?') != std::string::npos;
            position.m_waiterBlank = now.m_rack[1].find('?') != std::string::npos;
            position.m_blankValue = view->Pattern("?");
            const double offset = view->RackValue(now.m_rack[0], now.m_unseen, total, true) -
                                  view->RackValue(now.m_rack[1], now.m_unseen, total, false);
            position.m_residual = finalSpread - (now.m_scores[0] - now.m_scores[1]) - offset;
            measure->m_timing.push_back(position);
        }
        if (turn >= moves.size())
            continue;
        const CMove& move = moves[turn];
        ++measure->m_turns;
        if (move.IsPassOrExchange())
            ++measure->m_passesAndExchanges;
        if (total <= kRackTiles || !(move.IsPlacement() || move.IsPassOrExchange()))
            continue;
        const CSnapshot& next = snapshots[turn + 1];
        const int32_t spreadAfter = next.m_scores[1] - next.m_scores[0];
        std::string leave(move.m_leave, strnlen(move.m_leave, kMoveTilesSize));
        // What the leave is worth: the own next turn, its score and the value of what it keeps,
        // while the bag lasts that long; else the rest of the game.
        double outcome = finalSpread - spreadAfter;
        bool toTheEnd = true;
        if (turn + 2 < moves.size() && snapshots[turn + 2].m_unseenCount > kRackTiles &&
            (moves[turn + 2].IsPlacement() || moves[turn + 2].IsPassOrExchange()))
        {
            const CSnapshot& own = snapshots[turn + 2];
            const CMove& ownMove = moves[turn + 2];
            const std::string ownLeave(ownMove.m_leave, strnlen(ownMove.m_leave, kMoveTilesSize));
            outcome = ownMove.m_score + view->LeaveValue(own.m_rack[0], ownLeave, own.m_unseen);
            toTheEnd = false;
        }
        CLeaveTurn sample;
        std::map<int, double> x;
        model.Features(leave, now.m_unseen, rules, toTheEnd, &x);
        sample.m_x.assign(x.begin(), x.end());
        sample.m_residual = outcome - view->LeaveValue(now.m_rack[0], leave, now.m_unseen);
        if (now.m_boardEmpty)
            sample.m_openingTiles = move.IsPlacement() ? move.m_tileCount : 0;
        measure->m_leaves.push_back(std::move(sample));
    }
}

// Solves (A + ridge) x = b by Cholesky; A is symmetric, only its upper triangle is filled.
std::vector<double> SolveRidge(std::vector<double> a, std::vector<double> b, int n,
                               const CLeaveModel& model)
{
    auto at = [&](int row, int column) -> double&
    { return a[static_cast<size_t>(row) * n + column]; };
    for (int i = 0; i < n; ++i)
    {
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

struct CCell
{
    double m_sum = 0;
    int64_t m_count = 0;

    void Add(double value)
    {
        m_sum += value;
        ++m_count;
    }
    double Mean() const { return m_count ? m_sum / m_count : 0.0; }
    // The cell's mean pulled towards the prior by kCellPrior pseudo-positions.
    double Shrunk(double prior) const
    {
        return (m_sum + kCellPrior * prior) / (m_count + kCellPrior);
    }
};

void FillTimingTables(const std::vector<CTimingPosition>& positions, CRackTableValues* next)
{
    CCell preEndgame[3][10];
    CCell preEndgameAll[3];
    CCell timing[7][8][8];
    CCell timingAll[7];
    for (const CTimingPosition& p : positions)
    {
        if (p.m_bag >= 0 && p.m_bag < 10 && p.m_q != Q_BAG)
        {
            const int table = p.m_q == Q_PLAYED  ? PRE_ENDGAME_NO_Q
                              : p.m_q == Q_MOVER ? PRE_ENDGAME_MOVING_Q
                                                 : PRE_ENDGAME_NOT_MOVING_Q;
            preEndgame[table][p.m_bag].Add(p.m_residual);
            preEndgameAll[table].Add(p.m_residual);
        }
        if (p.m_bag != 0 || p.m_moverTiles > 7 || p.m_waiterTiles > 7)
            continue;
        int table = -1;
        double value = p.m_residual;
        if (p.m_q == Q_MOVER)
            table = p.m_moverU ? TIMING_MOVING_QU : TIMING_MOVING_Q;
        else if (p.m_q == Q_WAITER)
            table = p.m_waiterU ? TIMING_NOT_MOVING_QU : TIMING_NOT_MOVING_Q;
        else if (p.m_q == Q_PLAYED && !p.m_moverBlank)
            table = TIMING_NO_Q;
        if (table >= 0)
        {
            timing[table][p.m_moverTiles][p.m_waiterTiles].Add(value);
            timingAll[table].Add(value);
        }
    }
    for (int table = 0; table < CRackTableValues::kPreEndgameTables; ++table)
    {
        for (int bag = 0; bag < 10; ++bag)
            next->m_preEndgame[table][bag] =
                Clamp(preEndgame[table][bag].Shrunk(preEndgameAll[table].Mean()));
    }
    for (int table : {TIMING_NO_Q, TIMING_MOVING_Q, TIMING_NOT_MOVING_Q, TIMING_MOVING_QU,
                      TIMING_NOT_MOVING_QU})
    {
        for (int a = 0; a < 8; ++a)
        {
            for (int b = 0; b < 8; ++b)
                next->m_timing[table][a][b] =
                    Clamp(timing[table][a][b].Shrunk(timingAll[table].Mean()));
        }
    }
    // A blank held once the bag is empty, beyond what the racks without the "q" are worth.
    CCell blank[2][8][8];
    for (const CTimingPosition& p : positions)
    {
        if (p.m_bag != 0 || p.m_q != Q_PLAYED || p.m_moverTiles > 7 || p.m_waiterTiles > 7)
            continue;
        const double base = next->m_timing[TIMING_NO_Q][p.m_moverTiles][p.m_waiterTiles];
        if (p.m_moverBlank)
            blank[0][p.m_moverTiles][p.m_waiterTiles].Add(p.m_residual + p.m_blankValue - base);
        else if (p.m_waiterBlank)
            blank[1][p.m_moverTiles][p.m_waiterTiles].Add(p.m_residual - p.m_blankValue - base);
    }
    for (int a = 0; a < 8; ++a)
    {
        for (int b = 0; b < 8; ++b)
        {
            next->m_timing[TIMING_MOVING_BLANK][a][b] = Clamp(blank[0][a][b].Shrunk(0));
            next->m_timing[TIMING_NOT_MOVING_BLANK][a][b] = Clamp(blank[1][a][b].Shrunk(0));
        }
    }
}
} // namespace

CRackTableValues CalibrateRound(const CRackTableValues& table, const CCalibrationRound& round,
                                CCalibrationReport* report)
{
    *report = CCalibrationReport();
    CGameRulesPtr rules(CreateStandardRulesB());
    const CLeaveModel model(table, *rules);
    const int n = model.Dimension();
    std::vector<double> normal(static_cast<size_t>(n) * n);
    std::vector<double> right(static_cast<size_t>(n));
    std::vector<int64_t> support(static_cast<size_t>(n));
    std::vector<CLeaveTurn> openings;
    std::vector<CTimingPosition> timing;
    double squares = 0;
    CSelfPlaySeat seats[2];
    seats[0].m_rackTable = seats[1].m_rackTable = WriteRackTable(table, {});

    for (int32_t first = 0; first < round.m_games; first += kBlockGames)
    {
        const int32_t count = std::min(kBlockGames, round.m_games - first);
        std::vector<CGameMeasure> measures(static_cast<size_t>(count));
        std::atomic<int32_t> nextGame{0};
        std::string failure;
        std::atomic<bool> failed{false};
        auto work = [&]
        {
            CGameRulesPtr ownRules(CreateStandardRulesB());
            CTableView view(table, seats[0].m_rackTable, ownRules.get());
            for (int32_t game = nextGame++; game < count && !failed; game = nextGame++)
            {
                try
                {
                    MeasureGame(round, round.m_seed + static_cast<uint32_t>(first + game), model,
                                seats, *ownRules, &view, &measures[static_cast<size_t>(game)]);
                }
                catch (const std::exception& error)
                {
                    if (!failed.exchange(true))
                        failure = error.what();
                }
            }
        };
        std::vector<std::thread> threads;
        for (int32_t job = 1; job < std::max(round.m_jobs, 1); ++job)
            threads.emplace_back(work);
        work();
        for (std::thread& thread : threads)
            thread.join();
        if (failed)
            throw std::runtime_error(failure);
        for (const CGameMeasure& measure : measures)
        {
            report->m_turns += measure.m_turns;
            report->m_passesAndExchanges += measure.m_passesAndExchanges;
            for (const CLeaveTurn& turn : measure.m_leaves)
            {
                squares += turn.m_residual * turn.m_residual;
                for (const auto& [i, xi] : turn.m_x)
                {
                    right[static_cast<size_t>(i)] += xi * turn.m_residual;
                    if (i < model.PatternCount() && xi >= 1)
                        ++support[static_cast<size_t>(i)];
                    for (const auto& [j, xj] : turn.m_x)
                    {
                        if (j >= i)
                            normal[static_cast<size_t>(i) * n + j] += xi * xj;
                    }
                }
                if (turn.m_openingTiles >= 0)
                    openings.push_back(turn);
            }
            report->m_leaveTurns += static_cast<int64_t>(measure.m_leaves.size());
            timing.insert(timing.end(), measure.m_timing.begin(), measure.m_timing.end());
        }
    }
    const std::vector<double> change = SolveRidge(normal, right, n, model);
    CRackTableValues next = model.Apply(change, support);

    // Openings: what is left of their outcome once the fitted leave values are taken off.
    CCell lengths[8];
    for (const CLeaveTurn& turn : openings)
    {
        double left = turn.m_residual;
        for (const auto& [i, xi] : turn.m_x)
            left -= xi * change[static_cast<size_t>(i)];
        lengths[std::min(turn.m_openingTiles, 7)].Add(left);
    }
    for (int tiles = 0; tiles < 8; ++tiles)
        next.m_first[tiles] = Clamp(lengths[tiles].m_sum /
                                    (static_cast<double>(lengths[tiles].m_count) + kFirstPrior));

    FillTimingTables(timing, &next);
    report->m_timingPositions = static_cast<int64_t>(timing.size());
    if (report->m_leaveTurns > 0)
        report->m_residual = std::sqrt(squares / static_cast<double>(report->m_leaveTurns));
    return next;
}
