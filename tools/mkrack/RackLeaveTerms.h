#pragma once

#include "tools/mkrack/RackTable.h"

#include <cstdint>
#include <set>
#include <string>

// The terms the rack evaluator builds a leave's value from, as the calibration needs them:
// tile counts, sub-patterns, the evaluator's vowel split of the unseen tiles and the balance
// term as weights over one row of "vcb".

constexpr const char* kTiles = "?abcdefghijklmnopqrstuvwxyz";
constexpr int kTileKinds = 27;
constexpr int kRackTiles = 7;
constexpr int kLongestPattern = 4;
constexpr int kMostUnseen = 100;
constexpr double kLargestValue = 60;

// The copies of the tile in a count table indexed by letter.
int TileCount(const uint16_t* counts, char tile);

// A value kept within what a table holds.
double ClampTableValue(double value);

// Every distinct sorted sub-multiset of one to four tiles of a sorted text.
void SubPatterns(const std::string& letters, std::set<std::string>* out);

// The unseen split the rack evaluator works with: blanks count as vowels when vowels are
// scarce.
void UnseenSplit(const uint16_t* unseen, int total, int* vowels, int* consonants);

// The sum of eight weights times one row of "vcb".
double DotRow(const double* weights, const double* row);

// The balance term of a leave with v vowels, c consonants and b blanks, as weights over "vcb"
// row *row (blanks as the evaluator takes them: the mean of both ways, or the best of three).
void LeaveBalanceWeights(int v, int c, int b, int drawn, int unseenVowels, int unseenConsonants,
                         const CRackTableValues& table, double* out, int* row);
// The same for the tiles of a rack or leave, counted, against the unseen tiles' split.
void TilesBalanceWeights(const std::string& tiles, int drawn, const uint16_t* unseen, int total,
                         const CRackTableValues& table, double* out, int* row);
