/*
 * Rebuilds the parts of a leave's value in a form the fit can use. The balance term is returned as
 * eight weights over one row of "vcb" instead of a number, so the same result serves to compute a
 * value, through DotRow, and to say how it changes with each cell. TilesBalanceWeights counts the
 * tiles and splits the unseen ones, LeaveBalanceWeights settles the blanks, and the two helpers
 * below work out the draw.
 */
#include "tools/mkrack/RackLeaveTerms.h"

#include "wordgame/TileCounts.h"

#include <algorithm>
#include <cstring>

namespace
{

// The weights over "vcb"[n][j] of the expected balance after drawing to n tiles from (v, c).
void ExpectedWeights(int v, int c, int n, int unseenVowels, int unseenConsonants, double* out)
{
    // Indexed by tiles held, consonants among them, and "vcb" column. Full racks of n tiles put
    // weight 1 on their own column, and smaller ones are averaged from them downwards.
    double weights[9][9][8] = {};
    for (int j = c; j <= n - v; ++j)
        weights[n][j][j] = 1;
    for (int size = n - 1; size >= v + c; --size)
    {
        for (int j = c; j <= size - v; ++j)
        {
            // The unseen counts shrink by what was drawn on the way here. From one vowel and one
            // consonant, one draw with 4 vowels and 6 consonants unseen gives 0.4 on column 1 and
            // 0.6 on column 2.
            int wv = std::max(0, unseenVowels - ((size - j) - v));
            int wc = std::max(0, unseenConsonants - (j - c));
            // With both kinds used up, an even chance avoids dividing by zero.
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
    // An empty leave is the baseline itself, so its weights are zero and the row does not matter.
    if (v == 0 && c == 0)
        return 0;
    const int n = std::min(v + c + drawn, kRackTiles);
    double base[8];
    ExpectedWeights(v, c, n, unseenVowels, unseenConsonants, out);
    ExpectedWeights(0, 0, n, unseenVowels, unseenConsonants, base);
    // Both sets of weights sum to 1, so the difference sums to 0, and adding a constant to a whole
    // row of "vcb" changes no balance.
    for (int k = 0; k < 8; ++k)
        out[k] -= base[k];
    return n;
}

} // namespace

int TileCount(const uint16_t* counts, char tile)
{
    return counts[static_cast<unsigned char>(tile)];
}

double ClampTableValue(double value)
{
    return std::clamp(value, -kLargestValue, kLargestValue);
}

void SubPatterns(const std::string& letters, std::set<std::string>* out)
{
    const int n = static_cast<int>(letters.size());
    // Each mask picks tiles by position, which keeps the order of the text. "aab" has 7 masks but
    // 5 distinct patterns; the set drops the repeats.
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

void UnseenSplit(const uint16_t* unseen, int total, int* vowels, int* consonants)
{
    *vowels = TileCount(unseen, 'a') + TileCount(unseen, 'e') + TileCount(unseen, 'i') +
              TileCount(unseen, 'o') + TileCount(unseen, 'u');
    *consonants = total - *vowels;
    // Blanks start out among the consonants and move over when vowels are under 40%: 10 vowels and
    // 2 blanks in 30 tiles become 12 and 18.
    if (10 * *vowels < 4 * total)
    {
        *vowels += TileCount(unseen, '?');
        *consonants -= TileCount(unseen, '?');
    }
}

double DotRow(const double* weights, const double* row)
{
    double sum = 0;
    for (int k = 0; k < 8; ++k)
        sum += weights[k] * row[k];
    return sum;
}

void LeaveBalanceWeights(int v, int c, int b, int drawn, int unseenVowels, int unseenConsonants,
                         const CRackTableValues& table, double* out, int* row)
{
    double first[8];
    double second[8];
    // The blank stands for a consonant, then for a vowel. Both ways hold the same number of tiles
    // and so share one row.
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
            // The choice depends on the values of the current table, so the weights hold for that
            // choice only. On a tie the way with fewer vowels stays.
            const double value = DotRow(first, table.m_vcb[n]);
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

void TilesBalanceWeights(const std::string& tiles, int drawn, const uint16_t* unseen, int total,
                         const CRackTableValues& table, double* out, int* row)
{
    int vowels = 0;
    int consonants = 0;
    int blanks = 0;
    for (char c : tiles)
        (c == '?' ? blanks : IsVowel(c) ? vowels : consonants) += 1;
    int unseenVowels = 0;
    int unseenConsonants = 0;
    UnseenSplit(unseen, total, &unseenVowels, &unseenConsonants);
    LeaveBalanceWeights(vowels, consonants, blanks, drawn, unseenVowels, unseenConsonants, table,
                        out, row);
}
