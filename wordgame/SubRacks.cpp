/*
 * Lists the seven-tile racks that can be drawn from a set of tile counts, with the number of ways
 * each can come up. EnumerateSubRacks gathers the usable letters into one walk record, and Walk
 * recurses letter by letter, multiplying in a binomial factor for the copies taken. The record's
 * rack buffer is reused for the whole walk, so a callback must copy any rack it wants to keep.
 */
#include "wordgame/SubRacks.h"

#include "wordgame/TileCounts.h"

#include <climits>
#include <cstring>

const int16_t kBinomial[kBinomialRows][kBinomialColumns] = {
    {1, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 0, 0, 0, 0, 0, 0},
    {1, 2, 1, 0, 0, 0, 0, 0},
    {1, 3, 3, 1, 0, 0, 0, 0},
    {1, 4, 6, 4, 1, 0, 0, 0},
    {1, 5, 10, 10, 5, 1, 0, 0},
    {1, 6, 15, 20, 15, 6, 1, 0},
    {1, 7, 21, 35, 35, 21, 7, 1},
    {1, 8, 28, 56, 70, 56, 28, 8},
    {1, 9, 36, 84, 126, 126, 84, 36},
    {1, 10, 45, 120, 210, 252, 210, 120},
    {1, 11, 55, 165, 330, 462, 462, 330},
    {1, 12, 66, 220, 495, 792, 924, 792},
    {1, 13, 78, 286, 715, 1287, 1716, 1716},
    {1, 14, 91, 364, 1001, 2002, 3003, 3432},
    {1, 15, 105, 455, 1365, 3003, 5005, 6435},
    {1, 16, 120, 560, 1820, 4368, 8008, 11440},
};

int32_t Binomial(int32_t n, int32_t k)
{
    if (k < 0 || n < 0 || k > n)
        return 0;
    if (n < kBinomialRows && k < kBinomialColumns)
        return kBinomial[n][k];
    // Larger pools than the searches count: exact while it fits.
    if (k > n - k)
        k = n - k;
    // Each step turns C(n - k + i - 1, i - 1) into C(n - k + i, i), so the division leaves no
    // remainder. For n = 20 and k = 3 the values are 18, 171, 1140.
    int64_t value = 1;
    for (int32_t i = 1; i <= k; ++i)
    {
        value = value * (n - k + i) / i;
        // The values never shrink as i grows, so one past the limit means the result is too.
        // Stopping here also keeps the next product within 64 bits.
        if (value > INT32_MAX)
            return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

namespace
{
constexpr int32_t kRackTiles = 7;

struct CSubRackWalk
{
    char letters[kTileCodes];
    int32_t counts[kTileCodes];
    int32_t letterCount;
    char rack[kRackTiles + 1];
    SubRackCallback callback;
    void* context;
};

// Takes 0, 1, 2 ... copies of letter `next`, then goes on to the next letter; true once the
// callback asked to stop.
bool Walk(CSubRackWalk& walk, int32_t next, int32_t taken, int64_t multiplicity)
{
    if (taken == kRackTiles)
    {
        walk.rack[taken] = 0;
        const int32_t ways =
            multiplicity > INT32_MAX ? INT32_MAX : static_cast<int32_t>(multiplicity);
        return walk.callback(walk.rack, ways, walk.context);
    }
    // The letters ran out before seven tiles were taken, so a pool of fewer than seven reports no
    // rack at all.
    if (next >= walk.letterCount)
        return false;
    const int32_t count = walk.counts[next];
    for (int32_t copies = 0; copies <= count && taken + copies <= kRackTiles; ++copies)
    {
        // Slots from taken onward are written over on each pass, so nothing has to be undone after
        // the recursion.
        for (int32_t copy = 0; copy < copies; ++copy)
            walk.rack[taken + copy] = walk.letters[next];
        // With 3 a's and 5 b's, the rack of two a's and five b's comes up in C(3, 2) * C(5, 5) = 3
        // ways. Both factors are held to 32 bits, so the product fits in 64.
        const int64_t ways = multiplicity * Binomial(count, copies);
        if (Walk(walk, next + 1, taken + copies, ways > INT32_MAX ? INT32_MAX : ways))
            return true;
    }
    return false;
}
} // namespace

void EnumerateSubRacks(const uint16_t* counts, const char* letters, SubRackCallback callback,
                       void* context)
{
    CSubRackWalk walk{};
    walk.callback = callback;
    walk.context = context;
    for (const char* c = letters; *c && walk.letterCount < kTileCodes; ++c)
    {
        const unsigned char code = static_cast<unsigned char>(*c);
        // A letter repeated in the string is taken once, or its tiles would be offered twice.
        if (code >= kTileCodes || counts[code] == 0 ||
            std::memchr(walk.letters, *c, static_cast<size_t>(walk.letterCount)))
            continue;
        walk.letters[walk.letterCount] = *c;
        walk.counts[walk.letterCount] = counts[code];
        ++walk.letterCount;
    }
    Walk(walk, 0, 0, 1);
}
