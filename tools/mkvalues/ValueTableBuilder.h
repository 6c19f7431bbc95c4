#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The weights of "WordValue.dat" and "HookValue.dat". Every word of the full list gets a weight of
// at least 1; beyond that a word weighs more the likelier its letters are drawn from the standard
// bag and the more obscure it is (words outside the common list count three times):
// - word values: 1 + 10000 x (ways to draw the word's letters / most ways of any word of its
//   length) x obscurity, where the ways are the product over its letters of C(tiles, uses);
// - hook values: 1 + 1000 x (tiles of the likeliest hook letter / tiles of the likeliest letter)
//   x obscurity, where a hook letter is a first or last letter whose removal leaves a word of the
//   list; a word that hooks nothing weighs 1.
// Words whose keys collide share one entry with the sum of their weights.
struct CValueTableEntry
{
    uint32_t m_key;
    uint32_t m_weight;
};

// Entries sorted by key, each key once. Throws std::invalid_argument when a word is not a-z, and
// std::overflow_error when the total would not fit 32 bits.
std::vector<CValueTableEntry> BuildWordValues(const std::vector<std::string>& words,
                                              const std::set<std::string>& common);
std::vector<CValueTableEntry> BuildHookValues(const std::vector<std::string>& words,
                                              const std::set<std::string>& common);

// The file: entry count, total, then each key and weight (as f32), little-endian.
std::vector<uint8_t> ValueTableFileBytes(const std::vector<CValueTableEntry>& entries);
