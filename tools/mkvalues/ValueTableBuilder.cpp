/*
 * Builds weighted key tables from a word list and encodes them. Both builders check the words,
 * work out for each one a share between 0 and 1 from the letter counts of the standard bag, and
 * let Weight scale it by obscurity into a whole number. Merge then adds up the weights of words
 * with the same key and returns the entries in key order, ready for ValueTableFileBytes. The bag
 * is counted once and shared.
 */
#include "tools/mkvalues/ValueTableBuilder.h"

#include "wordgame/GameRules.h"
#include "wordgame/LittleEndian.h"
#include "wordgame/TileCounts.h"
#include "wordgame/WordValueTable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <stdexcept>

namespace
{
// With a share of 1 and the obscurity factor of 3, a word value reaches at most 30001 and a hook
// value 3001.
constexpr double kWordScale = 10000;
constexpr double kHookScale = 1000;
constexpr double kObscureFactor = 3;

struct CBag
{
    CBag() { CountLetters(m_counts, kStandardDistribution); }
    // The counts are indexed by character code; the cast keeps a signed char from becoming a
    // negative index.
    uint32_t Tiles(char letter) const { return m_counts[static_cast<unsigned char>(letter)]; }
    TileCounts m_counts;
};

// Counted on the first call and kept for the rest of the run.
const CBag& Bag()
{
    static const CBag bag;
    return bag;
}

// Has to precede DrawWays, which uses the letter's distance from 'a' as an index into 26 counters.
// The empty word is refused as well.
void CheckWord(const std::string& word)
{
    if (word.empty() || !std::all_of(word.begin(), word.end(),
                                     [](char letter) { return letter >= 'a' && letter <= 'z'; }))
        throw std::invalid_argument("not a word of letters a-z: \"" + word + "\"");
}

// Multiplying before dividing keeps the intermediate results whole: C(9, 2) goes 9 / 1 = 9, then 9
// x 8 / 2 = 36. With k of 0 the result is 1, so letters a word doesn't use leave the product in
// DrawWays alone.
double Choose(uint32_t n, uint32_t k)
{
    if (k > n)
        return 0;
    double result = 1;
    for (uint32_t i = 0; i < k; ++i)
        result = result * (n - i) / (i + 1);
    return result;
}

// One letter needed more often than the bag holds it makes the whole product 0.
double DrawWays(const std::string& word)
{
    uint32_t uses[26] = {};
    for (char letter : word)
        ++uses[letter - 'a'];
    double ways = 1;
    for (int letter = 0; letter < 26; ++letter)
        ways *= Choose(Bag().Tiles(static_cast<char>('a' + letter)), uses[letter]);
    return ways;
}

double Obscurity(const std::string& word, const std::set<std::string>& common)
{
    return common.count(word) ? 1 : kObscureFactor;
}

// Takes two parallel lists. Sums are kept in 64 bits and the total is checked before narrowing; no
// single sum exceeds the total, so the casts below lose nothing. The map's order gives the entries
// sorted by key.
std::vector<CValueTableEntry> Merge(const std::vector<std::string>& words,
                                    const std::vector<uint32_t>& weights)
{
    std::map<uint32_t, uint64_t> merged;
    uint64_t total = 0;
    for (size_t i = 0; i < words.size(); ++i)
    {
        merged[WordValueKey(words[i].c_str())] += weights[i];
        total += weights[i];
    }
    if (total > UINT32_MAX)
        throw std::overflow_error("the weights' total does not fit 32 bits");
    std::vector<CValueTableEntry> entries;
    for (const auto& [key, weight] : merged)
        entries.push_back({key, static_cast<uint32_t>(weight)});
    return entries;
}

// The added 1 keeps a word with a share of 0 in the table. With scale 1000, share 0.5 and
// obscurity 3 the weight is 1501.
uint32_t Weight(double scale, double share, double obscurity)
{
    return 1 + static_cast<uint32_t>(std::lround(scale * share * obscurity));
}
} // namespace

std::vector<CValueTableEntry> BuildWordValues(const std::vector<std::string>& words,
                                              const std::set<std::string>& common)
{
    std::vector<double> ways(words.size());
    // The largest number of ways per word length. It must be complete before any weight is
    // computed, hence the two loops.
    std::map<size_t, double> mostWays;
    for (size_t i = 0; i < words.size(); ++i)
    {
        CheckWord(words[i]);
        ways[i] = DrawWays(words[i]);
        double& most = mostWays[words[i].size()];
        most = std::max(most, ways[i]);
    }
    std::vector<uint32_t> weights(words.size());
    for (size_t i = 0; i < words.size(); ++i)
    {
        const double most = mostWays[words[i].size()];
        // If no word of this length can be drawn from the bag, the share is set to 0 instead of
        // dividing by zero.
        weights[i] = Weight(kWordScale, most > 0 ? ways[i] / most : 0, Obscurity(words[i], common));
    }
    return Merge(words, weights);
}

std::vector<CValueTableEntry> BuildHookValues(const std::vector<std::string>& words,
                                              const std::set<std::string>& common)
{
    const std::set<std::string> list(words.begin(), words.end());
    uint32_t mostTiles = 0;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        mostTiles = std::max(mostTiles, Bag().Tiles(letter));
    std::vector<uint32_t> weights(words.size());
    for (size_t i = 0; i < words.size(); ++i)
    {
        const std::string& word = words[i];
        CheckWord(word);
        uint32_t hookTiles = 0;
        // With "eat" in the list, "heat" hooks by its "h"; with "heat" in it, "heats" hooks by its
        // "s". If both ends hook, the letter with more tiles counts, not the sum.
        if (word.size() >= 2 && list.count(word.substr(1)))
            hookTiles = std::max(hookTiles, Bag().Tiles(word.front()));
        if (word.size() >= 2 && list.count(word.substr(0, word.size() - 1)))
            hookTiles = std::max(hookTiles, Bag().Tiles(word.back()));
        weights[i] =
            Weight(kHookScale, static_cast<double>(hookTiles) / mostTiles, Obscurity(word, common));
    }
    return Merge(words, weights);
}

std::vector<uint8_t> ValueTableFileBytes(const std::vector<CValueTableEntry>& entries)
{
    uint64_t total = 0;
    for (const CValueTableEntry& entry : entries)
        total += entry.m_weight;
    if (total > UINT32_MAX)
        throw std::overflow_error("the weights' total does not fit 32 bits");
    // Eight bytes of header, then eight per entry: the key of entry i lies at 8 + 8i and its
    // weight at 12 + 8i, so three entries take 32 bytes.
    std::vector<uint8_t> bytes(8 + 8 * entries.size());
    PutLe32(bytes.data(), static_cast<uint32_t>(entries.size()));
    PutLe32(bytes.data() + 4, static_cast<uint32_t>(total));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        PutLe32(bytes.data() + 8 + 8 * i, entries[i].m_key);
        // A 32-bit float holds whole numbers up to 2^24 exactly; a larger weight may be rounded
        // here, while the total in the header stays exact.
        PutLe32(bytes.data() + 12 + 8 * i,
                std::bit_cast<uint32_t>(static_cast<float>(entries[i].m_weight)));
    }
    return bytes;
}
