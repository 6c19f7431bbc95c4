// Writes the rack table "LxvNA.rck" of the standard game from first estimates:
//  - one tile kept: the tutor's tile values (half points), halved;
//  - every further copy of a letter: the tutor's duplicate values, as the patterns "xx", "xxx"
//    and "xxxx", so that a leave of c copies is worth first + further x (c - 1);
//  - q with u: the tutor's "qu" bonus;
//  - vowel/consonant balance: a quadratic cost of the consonants' distance from four sevenths of
//    the rack, steeper on the vowel-heavy side;
//  - q without u: the chance of drawing no u with the tiles drawn, times a fixed cost.
// Self-play calibrates these later; until then every other table stays at zero.
//
// usage: mkrack OUTPUT            writes the table
//        mkrack --check FILE      exit 1 unless FILE is what this recipe writes

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{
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

std::string Format(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string result = text;
    return result == "-0.000" ? "0.000" : result;
}

double BalanceValue(int tiles, int consonants)
{
    const double distance = consonants - kConsonantShare * tiles;
    const double cost = distance > 0 ? kConsonantHeavyCost : kVowelHeavyCost;
    return -cost * distance * distance;
}

// The chance that t tiles drawn from kTypicalUnseen hold none of the u unseen copies of "u".
double NoUChance(int drawn, int unseenU)
{
    double chance = 1.0;
    for (int tile = 0; tile < drawn; ++tile)
        chance *= static_cast<double>(kTypicalUnseen - unseenU - tile) / (kTypicalUnseen - tile);
    return chance;
}

std::string MakeTable()
{
    std::ostringstream patterns;
    int count = 0;
    for (int letter = 0; letter < 27; ++letter)
    {
        const std::string tile(1, kLetters[letter]);
        patterns << "tile " << tile << ' ' << Format(kFirstCopy[letter] / 2.0) << '\n';
        ++count;
        if (kFurtherCopy[letter] == 0)
            continue;
        for (int copies = 2; copies <= kBagCopies[letter] && copies <= kLongestPattern; ++copies)
        {
            patterns << "tile " << std::string(static_cast<size_t>(copies), kLetters[letter]) << ' '
                     << Format(kFurtherCopy[letter] / 2.0) << '\n';
            ++count;
        }
    }
    patterns << "tile qu " << Format(kQuHalfPoints / 2.0) << '\n';
    ++count;

    std::ostringstream table;
    table << "tilepatterncount " << count << '\n' << patterns.str();
    for (int drawn = 0; drawn <= 6; ++drawn)
    {
        for (int unseenU = 0; unseenU <= 4; ++unseenU)
            table << "ulessq " << drawn << ' ' << unseenU << ' '
                  << Format(-kStuckQCost * NoUChance(drawn, unseenU)) << '\n';
    }
    for (int tiles = 0; tiles <= 7; ++tiles)
    {
        for (int consonants = 0; consonants <= tiles; ++consonants)
            table << "vcb " << tiles << ' ' << consonants << ' '
                  << Format(BalanceValue(tiles, consonants)) << '\n';
    }
    table << "Turnover " << Format(0.0) << '\n';
    table << "EmptyBagResults " << Format(0.0) << '\n';
    table << "NotEmptyBagResults " << Format(0.0) << '\n';
    return table.str();
}
} // namespace

int main(int argc, char** argv)
{
    const std::string table = MakeTable();
    if (argc == 3 && std::string(argv[1]) == "--check")
    {
        std::ifstream in(argv[2], std::ios::binary);
        const std::string committed((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
        if (committed == table)
            return 0;
        std::fprintf(stderr, "mkrack: %s is not what the recipe makes; run mkrack %s\n", argv[2],
                     argv[2]);
        return 1;
    }
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: mkrack OUTPUT | mkrack --check FILE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << table;
    return out.good() ? 0 : 1;
}
