/*
 * Builds a complete set of leave values from a few small tables and formulas, without any games.
 * MakeRecipeTable fills the patterns first, then the "q" without "u" costs and the vowel and
 * consonant balance, each from its own helper or array.
 */
#include "tools/mkrack/RackRecipe.h"

#include <string>

namespace
{
// The three arrays below follow this order, with the blank last, and must be changed together with
// it. Their values are in half points.
constexpr const char* kLetters = "abcdefghijklmnopqrstuvwxyz?";
constexpr int kFirstCopy[27] = {1,  -7, -1,  -1, 8,  -6, -7,  1,   -2, -5, -4, -2, -1, 0,
                                -5, -3, -23, 2,  16, -1, -11, -13, -8, 7,  -4, 5,  56};
constexpr int kFurtherCopy[27] = {-12, -14, -18, -13, -7, -9,  -17, -12, -20, 0,   0, -12, -13, -16,
                                  -14, -9,  0,   -15, -1, -13, -24, -24, -16, -16, 0, 17,  0};
constexpr int kBagCopies[27] = {9, 2, 2, 4, 12, 2, 3, 2, 9, 1, 1, 4, 2, 6,
                                8, 2, 1, 6, 4,  6, 4, 2, 2, 1, 2, 1, 2};
constexpr int kQuHalfPoints = 32;

// Patterns hold at most four tiles.
constexpr int kLongestPattern = 4;

constexpr double kConsonantShare = 4.0 / 7.0;
constexpr double kConsonantHeavyCost = 1.2;
constexpr double kVowelHeavyCost = 1.6;

constexpr double kStuckQCost = 7.0;
constexpr int kTypicalUnseen = 50;

double BalanceValue(int tiles, int consonants)
{
    // The best share costs nothing and the cost grows with the square of the distance: of 7 tiles,
    // 4 consonants give 0, 5 give -1.2 and 3 give -1.6.
    const double distance = consonants - kConsonantShare * tiles;
    const double cost = distance > 0 ? kConsonantHeavyCost : kVowelHeavyCost;
    return -cost * distance * distance;
}

// The chance that t tiles drawn from kTypicalUnseen hold none of the u unseen copies of "u".
double NoUChance(int drawn, int unseenU)
{
    // No draws give a chance of 1, hence the full cost. Two draws with 4 "u" unseen give 46/50 *
    // 45/49, about 0.845, and a table value near -5.9.
    double chance = 1.0;
    for (int tile = 0; tile < drawn; ++tile)
        chance *= static_cast<double>(kTypicalUnseen - unseenU - tile) / (kTypicalUnseen - tile);
    return chance;
}
} // namespace

CRackTableValues MakeRecipeTable()
{
    CRackTableValues table;
    for (int letter = 0; letter < 27; ++letter)
    {
        table.m_patterns.emplace_back(std::string(1, kLetters[letter]), kFirstCopy[letter] / 2.0);
        if (kFurtherCopy[letter] == 0)
            continue;
        // Every length adds its own pattern, so where the patterns are summed, "aaa" comes to 0.5
        // - 6 - 6 = -11.5.
        for (int copies = 2; copies <= kBagCopies[letter] && copies <= kLongestPattern; ++copies)
            table.m_patterns.emplace_back(
                std::string(static_cast<size_t>(copies), kLetters[letter]),
                kFurtherCopy[letter] / 2.0);
    }
    table.m_patterns.emplace_back("qu", kQuHalfPoints / 2.0);
    for (int drawn = 0; drawn <= 6; ++drawn)
    {
        for (int unseenU = 0; unseenU <= 4; ++unseenU)
            table.m_ulessq[drawn][unseenU] = -kStuckQCost * NoUChance(drawn, unseenU);
    }
    for (int tiles = 0; tiles <= 7; ++tiles)
    {
        for (int consonants = 0; consonants <= tiles; ++consonants)
            table.m_vcb[tiles][consonants] = BalanceValue(tiles, consonants);
    }
    return table;
}
