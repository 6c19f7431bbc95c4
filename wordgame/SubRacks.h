#pragma once

#include <cstdint>

// C(n, k) for the pools the searches count racks of: n up to 16 tiles, k up to 7.
constexpr int32_t kBinomialRows = 17;
constexpr int32_t kBinomialColumns = 8;
extern const int16_t kBinomial[kBinomialRows][kBinomialColumns];

// C(n, k): the table where it reaches, 0 outside 0 <= k <= n; a value past 32 bits is clamped.
int32_t Binomial(int32_t n, int32_t k);

// Called for each rack; true stops the enumeration.
using SubRackCallback = bool (*)(const char* rack, int32_t multiplicity, void* context);

// Every multiset of exactly seven tiles that the counts allow, its letters grouped in the order
// of the letter string, with the number of ways to pick it from the counted tiles.
void EnumerateSubRacks(const uint16_t* counts, const char* letters, SubRackCallback callback,
                       void* context);
