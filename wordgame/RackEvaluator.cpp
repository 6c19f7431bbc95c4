/*
 * Values the sets of tiles a rack could keep after a move and picks tiles for an exchange. SetRack
 * gives each tile a slot, and a leave is a bit mask of slots. A valuation starts with Prepare,
 * then walks the canonical subsets from the full rack down; outside the endgame it sums table
 * patterns, the vowel and consonant balance and the worth of the tiles to be drawn. ChooseExchange
 * works from the slot masks and leave values this leaves behind, so a valuation has to come first.
 * The parsed table is shared and constant, while marks and caches belong to the evaluator.
 */
#include "wordgame/RackEvaluator.h"

#include "wordgame/GameRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace
{
constexpr int kRackTiles = 7;
// Starting point of the search in ChooseExchange; a leave must be worth more than this to be
// picked.
constexpr float kNoExchangeYet = -100000.0f;

unsigned char Code(char c)
{
    return static_cast<unsigned char>(c);
}

// The counts are stored unsigned but read as signed: one taken below zero, held as 65535, reads as
// -1 and comes out as 0.
int CountOf(const uint16_t* counts, char c)
{
    return std::max(0, static_cast<int>(static_cast<int16_t>(counts[Code(c)])));
}

// strchr also finds the terminating zero, so a zero letter has to be ruled out first.
bool Contains(const char* text, char c)
{
    return c != 0 && std::strchr(text, c) != nullptr;
}

// The caller's buffer must have room for one more letter and the terminator.
void AppendLetter(char* text, char c)
{
    const size_t length = std::strlen(text);
    text[length] = c;
    text[length + 1] = 0;
}
} // namespace

CRackEvaluator::CRackEvaluator(const char* tableFile, const CGameRules* rules) : m_rules(rules)
{
    // Installs an empty table first, so that m_table can be dereferenced even when no file is
    // given.
    ClearTables();
    if (tableFile)
        LoadRackFile(tableFile);
}

// Shares the pattern list but copies the CRackValueTables part into this object. The table must
// not be null. Marks are found by a pattern's position in its table, so they are sized and zeroed
// anew with each table.
void CRackEvaluator::UseTable(std::shared_ptr<const CParsedRackTable> table)
{
    m_table = std::move(table);
    static_cast<CRackValueTables&>(*this) = *m_table;
    m_patternMarks.assign(m_table->m_patterns.size(), 0);
}

void CRackEvaluator::ClearTables()
{
    // One empty table, built on first use, serves every evaluator.
    static const std::shared_ptr<const CParsedRackTable> s_empty =
        std::make_shared<CParsedRackTable>();
    UseTable(s_empty);
    std::memset(m_rackString, 0, sizeof m_rackString);
    std::memset(m_slotMask, 0, sizeof m_slotMask);
    m_currentSubset = 0;
    m_fullSubset = kSubsets - 1;
    std::memset(m_leavePoints, 0, sizeof m_leavePoints);
    std::memset(m_subsets, 0, sizeof m_subsets);
    m_subsetCount = 0;
    std::memset(m_leaveValue, 0, sizeof m_leaveValue);
    std::memset(m_bestScore, 0, sizeof m_bestScore);
    std::memset(m_secondScore, 0, sizeof m_secondScore);
    // The list compiles only if all six members have one type; table points to a whole member, so
    // sizeof *table covers all of it.
    for (auto* table : {&m_ownTurnScore, &m_ownTurnLeft, &m_ownTurnMargin, &m_oppTurnScore,
                        &m_oppTurnLeft, &m_oppTurnMargin})
        std::memset(table, 0, sizeof *table);
    std::memset(m_onlyMove, 0, sizeof m_onlyMove);
    std::memset(m_singleMarks, 0, sizeof m_singleMarks);
    // These balances are worked out from m_vcb, so they must not outlive the table they came from.
    std::memset(m_balanceCache, 0, sizeof m_balanceCache);
    std::memset(m_balanceBase, 0, sizeof m_balanceBase);
}

int32_t CRackEvaluator::LetterValue(char letter) const
{
    // The mask folds codes above 127 back into 0 to 127. Without rules each letter is worth 0.
    return m_rules ? m_rules->m_letterValue[Code(letter) & 127] : 0;
}

// Packs up to four letters, first letter highest and zeros behind, so that comparing keys compares
// texts: "q" gives 0x71000000, "qu" gives 0x71750000, and the shorter text sorts first. Returns
// false when letters are left over.
bool RackPatternKey(const char* text, uint32_t* key)
{
    *key = 0;
    for (int place = 0; place < 4; ++place)
    {
        const uint32_t code = *text ? Code(*text++) : 0;
        *key |= code << (24 - 8 * place);
    }
    return *text == 0;
}

// A binary search over the keys, which order as the texts do: the same entry as a search by text.
const CRackPattern* FindRackPattern(const CParsedRackTable& table, const char* text)
{
    uint32_t key = 0;
    if (!RackPatternKey(text, &key))
        return nullptr;
    // The keys must be in ascending order and run parallel to m_patterns, as the index found in
    // one is used in the other.
    const std::vector<uint32_t>& keys = table.m_keys;
    int64_t low = 0;
    // Signed, so that an empty table gives -1 and the loop does not run.
    int64_t high = static_cast<int64_t>(keys.size()) - 1;
    while (low <= high)
    {
        const int64_t middle = (low + high) / 2;
        const uint32_t candidate = keys[static_cast<size_t>(middle)];
        if (candidate == key)
            return &table.m_patterns[static_cast<size_t>(middle)];
        if (candidate < key)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

// Saves the valuations a search per letter. It searches the table itself, so the patterns and
// their keys must be complete before it runs; a text that is not listed is cached as 0.
void CacheLetterValues(CParsedRackTable* table)
{
    auto valueOf = [table](const char* text)
    {
        const CRackPattern* found = FindRackPattern(*table, text);
        return found ? found->m_value : 0.0f;
    };
    for (int code = 1; code < kTileCodes; ++code)
    {
        const char letter = static_cast<char>(code);
        const char single[2] = {letter, 0};
        const char pair[3] = {letter, letter, 0};
        table->m_singleValue[code] = valueOf(single);
        table->m_pairValue[code] = valueOf(pair);
    }
    table->m_quValue = valueOf("qu");
}

// An unlisted pattern is worth 0; a null entry tells it from a listed pattern whose value is 0.
float CRackEvaluator::PatternValue(const char* pattern, const CRackPattern** entry) const
{
    const CRackPattern* found = FindRackPattern(*m_table, pattern);
    if (entry)
        *entry = found;
    return found ? found->m_value : 0;
}

// Each copy counts: "aab" gives twice the value of "a" plus that of "b".
float CRackEvaluator::SumOfSingleValues(const char* letters) const
{
    float sum = 0;
    for (const char* c = letters; *c; ++c)
    {
        const char single[2] = {*c, 0};
        sum += PatternValue(single);
    }
    return sum;
}

void CRackEvaluator::SetRack(const uint16_t* rackCounts)
{
    LettersToString(rackCounts, m_rackString, sizeof m_rackString);
    // Masks have room for sixteen slots; the computer player never searches more than seven.
    m_rackLength = std::min<int32_t>(static_cast<int32_t>(std::strlen(m_rackString)), 16);
    // Racks of fewer than seven tiles still get the full set of low bits, so a mask may hold bits
    // for slots without a tile. Code that turns a mask into letters has to skip them.
    m_fullSubset = std::max<uint32_t>((1u << m_rackLength) - 1, kSubsets - 1);
    // The slots up to seven that hold no tile: a rack of five gives 127 & ~31 = 96, slots 5 and 6.
    m_absentSlots =
        static_cast<uint16_t>(m_rackLength >= kRackTiles ? 0 : 127 & ~((1u << m_rackLength) - 1));
    std::memset(m_slotMask, 0, sizeof m_slotMask);
    m_sameAsNext = 0;
    for (int slot = 0; slot < m_rackLength; ++slot)
    {
        // Only neighbours are compared, so the canonical form relies on equal letters standing
        // together in m_rackString.
        if (slot + 1 < m_rackLength && m_rackString[slot] == m_rackString[slot + 1])
            m_sameAsNext |= 1u << slot;
        int occurrence = 0;
        for (int earlier = 0; earlier < slot; ++earlier)
            occurrence += m_rackString[earlier] == m_rackString[slot];
        // Each mask is the full rack without one slot. Copies are numbered from the lowest slot,
        // so removing them in that order leaves the higher copies, which is the canonical choice.
        if (occurrence < kMostOccurrences)
            m_slotMask[Code(m_rackString[slot]) & 127][occurrence] =
                static_cast<uint16_t>(m_fullSubset & ~(1u << slot));
    }
}

void CRackEvaluator::SetSlotMask(int code, int occurrence, uint16_t mask)
{
    if (code >= 0 && code < kTileCodes && occurrence >= 0 && occurrence < kMostOccurrences)
        m_slotMask[code][occurrence] = mask;
}

// The buffer needs room for the whole rack and a terminator; bits beyond the rack length are
// skipped.
void CRackEvaluator::SubsetLetters(char* out, uint32_t subset) const
{
    size_t length = 0;
    for (int slot = 0; slot < m_rackLength; ++slot)
    {
        if (subset & (1u << slot))
            out[length++] = m_rackString[slot];
    }
    out[length] = 0;
}

// A subset that takes a slot without the next one holding the same letter is not canonical.
bool CRackEvaluator::IsCanonical(uint32_t subset) const
{
    // With "aab", m_sameAsNext is 1. Keeping one "a" as slot 0 gives 1 & ~0 & 1 = 1 and is
    // refused; as slot 1 it gives 2 & ~1 & 1 = 0 and is accepted. Each choice of letters is thus
    // valued once.
    return (subset & ~(subset >> 1) & m_sameAsNext) == 0;
}

int32_t CRackEvaluator::SubsetPoints(uint32_t subset) const
{
    int32_t points = 0;
    for (int slot = 0; slot < m_rackLength && slot < kRackTiles; ++slot)
    {
        if (subset & (1u << slot))
            points += LetterValue(m_rackString[slot]);
    }
    return points;
}

CRackEvaluator::Unseen CRackEvaluator::Prepare(const uint16_t* rackCounts,
                                               const uint16_t* unseenCounts)
{
    // Raising the generation makes all earlier marks stale at once, so AddPatternValue needs no
    // clearing of its mark arrays between valuations.
    m_startGeneration = ++m_generation;
    std::memset(m_leaveValue, 0, sizeof m_leaveValue);
    m_subsetCount = 0;
    SetRack(rackCounts);
    Unseen unseen{unseenCounts, CountTiles(unseenCounts), 0, 0, 0, 0};
    if (m_rules)
    {
        for (const char* c = m_rules->m_tileLetters; *c; ++c)
        {
            unseen.patternSum += static_cast<float>(CountOf(unseenCounts, *c)) *
                                 m_table->m_singleValue[Code(*c) & 127];
            unseen.pointSum += static_cast<float>(CountOf(unseenCounts, *c) * LetterValue(*c));
        }
    }
    for (char vowel : {'a', 'e', 'i', 'o', 'u'})
        unseen.vowels += CountOf(unseenCounts, vowel);
    unseen.consonants = unseen.total - unseen.vowels;
    // Blanks start out among the consonants and move to the vowels when those are under 40
    // percent. With 38 vowels and 2 blanks in 100 tiles, 380 < 400 gives 40 vowels and 60
    // consonants; with 42 vowels the blanks stay where they are.
    if (10 * unseen.vowels < 4 * unseen.total)
    {
        unseen.vowels += CountOf(unseenCounts, kBlankTile);
        unseen.consonants -= CountOf(unseenCounts, kBlankTile);
    }
    return unseen;
}

// Adds a pattern's value to the subset and every superset of it, once per valuation. A
// one-letter leave that the table does not list can still carry a duplicate adjustment; it is
// marked per letter instead.
void CRackEvaluator::AddPatternValue(uint32_t subset, float value, const CRackPattern* entry,
                                     char singleLetter)
{
    uint32_t* mark = entry
                         ? &m_patternMarks[static_cast<size_t>(entry - m_table->m_patterns.data())]
                     : singleLetter ? &m_singleMarks[Code(singleLetter) & 127]
                                    : nullptr;
    // A mark above the start generation was set during this valuation. On a short rack several
    // subsets spell the same letters; the first one visited, with the empty slots' bits set, takes
    // the value.
    if (value == 0 || !mark || *mark > m_startGeneration)
        return;
    *mark = ++m_generation;
    // Adding one and putting the subset's bits back steps through its supersets in rising order:
    // 5, 7, 13, 15, 21. As a canonical leave holds the highest copies of a letter, each canonical
    // leave containing the pattern is among them.
    for (uint32_t superset = subset; superset < kSubsets; superset = (superset + 1) | subset)
        m_leaveValue[superset] += value;
}

// Scales the value of a pair by how much commoner the letter is among the unseen tiles than in the
// full set less the copy held. With 3 of 60 unseen and 4 of 100 in the set, the share is 0.05 -
// 0.03 = 0.02; a pair value of -8 and weight 2.5 then give -0.4.
float CRackEvaluator::DuplicateAdjustment(char letter, const Unseen& unseen) const
{
    const float pairValue = m_table->m_pairValue[Code(letter) & 127];
    if (pairValue == 0 || !m_rules || unseen.total <= 0 || m_rules->m_tileTotal <= 0)
        return 0;
    const float share =
        static_cast<float>(CountOf(unseen.counts, letter)) / static_cast<float>(unseen.total) -
        static_cast<float>(m_rules->m_tileCounts[Code(letter) & 127] - 1) /
            static_cast<float>(m_rules->m_tileTotal);
    const float weight = unseen.total == 8    ? 1.0f
                         : unseen.total == 9  ? 1.5f
                         : unseen.total == 10 ? 2.0f
                                              : 2.5f;
    return pairValue * share * weight;
}

// The expected "vcb" value of a rack of `tiles` tiles after drawing to it from the unseen
// vowels and consonants, starting from the given ones.
float CRackEvaluator::ExpectedBalance(int vowels, int consonants, int tiles,
                                      const Unseen& unseen) const
{
    // expected[size][j] is the value of holding size tiles, j of them consonants. The full size is
    // read from m_vcb and smaller sizes are averaged backwards over the next draw. From one vowel
    // and one consonant to three tiles, with 40 vowels and 60 consonants unseen, the result is 0.4
    // * m_vcb[3][1] + 0.6 * m_vcb[3][2].
    float expected[9][9] = {};
    for (int j = consonants; j <= tiles - vowels; ++j)
        expected[tiles][j] = m_vcb[tiles][j];
    for (int size = tiles - 1; size >= vowels + consonants; --size)
    {
        for (int j = consonants; j <= size - vowels; ++j)
        {
            int leftVowels = std::max(0, unseen.vowels - ((size - j) - vowels));
            int leftConsonants = std::max(0, unseen.consonants - (j - consonants));
            // When both kinds have run out, even odds avoid a division by zero.
            if (leftVowels == 0 && leftConsonants == 0)
                leftVowels = leftConsonants = 1;
            expected[size][j] = (static_cast<float>(leftVowels) * expected[size + 1][j] +
                                 static_cast<float>(leftConsonants) * expected[size + 1][j + 1]) /
                                static_cast<float>(leftVowels + leftConsonants);
        }
    }
    return expected[vowels + consonants][consonants];
}

// Cached per unseen split and per rack size after drawing: near the end of the bag the same
// leave draws fewer tiles.
float CRackEvaluator::Balance(int vowels, int consonants, const Unseen& unseen, int drawn)
{
    if (vowels == 0 && consonants == 0)
        return 0;
    if (m_balanceVowels != unseen.vowels || m_balanceConsonants != unseen.consonants)
    {
        std::memset(m_balanceCache, 0, sizeof m_balanceCache);
        std::memset(m_balanceBase, 0, sizeof m_balanceBase);
        m_balanceVowels = unseen.vowels;
        m_balanceConsonants = unseen.consonants;
    }
    const int tiles = std::min(vowels + consonants + drawn, kRackTiles);
    float& cached = m_balanceCache[tiles][consonants][vowels];
    // Zero stands for not yet worked out; a balance that really is zero is just computed again.
    if (cached == 0)
    {
        float& base = m_balanceBase[tiles];
        // The base is what an empty leave would expect at the same final size, so the balance is a
        // gain or loss against drawing every tile afresh.
        if (base == 0)
            base = ExpectedBalance(0, 0, tiles, unseen);
        cached = ExpectedBalance(vowels, consonants, tiles, unseen) - base;
    }
    return cached;
}

float CRackEvaluator::BalanceValue(int vowels, int consonants, int blanks, const Unseen& unseen,
                                   int drawn)
{
    // One blank counts as the average of a consonant and a vowel; two take the best of the three
    // ways to split them.
    if (blanks == 1)
        return (Balance(vowels, consonants + 1, unseen, drawn) +
                Balance(vowels + 1, consonants, unseen, drawn)) /
               2;
    if (blanks == 2)
        return std::max({Balance(vowels, consonants + 2, unseen, drawn),
                         Balance(vowels + 1, consonants + 1, unseen, drawn),
                         Balance(vowels + 2, consonants, unseen, drawn)});
    return Balance(vowels, consonants, unseen, drawn);
}

namespace
{
struct LeaveShape
{
    char letters[kRackTiles + 1];
    int length;
    int vowels;
    int consonants;
    int blanks;
    bool q;
    bool u;
};

// The number of slots in each mask of seven slots (a table: the portable build has no
// population count instruction).
constexpr std::array<uint8_t, 128> kSlotCounts = []
{
    std::array<uint8_t, 128> counts{};
    // mask & (mask - 1) drops the lowest set bit and so names an entry already filled: 6 leads to
    // 4, giving 1 + 1 = 2.
    for (uint32_t mask = 1; mask < counts.size(); ++mask)
        counts[mask] = static_cast<uint8_t>(counts[mask & (mask - 1)] + 1);
    return counts;
}();

// The kinds of the rack's first seven slots as slot masks, made once per valuation so that each
// subset's shape is a few mask operations.
struct RackSlots
{
    // Points into the evaluator's rack string, so the slots are valid only until SetRack runs
    // again.
    const char* rack = nullptr;
    uint32_t held = 0;
    uint32_t vowels = 0;
    uint32_t consonants = 0;
    uint32_t blanks = 0;
    uint32_t q = 0;
    uint32_t u = 0;

    RackSlots(const char* rackString, int rackLength) : rack(rackString)
    {
        for (int slot = 0; slot < std::min(rackLength, kRackTiles); ++slot)
        {
            const char c = rack[slot];
            const uint32_t bit = 1u << slot;
            held |= bit;
            (c == kBlankTile ? blanks : IsVowel(c) ? vowels : consonants) |= bit;
            if (c == 'q')
                q |= bit;
            if (c == 'u')
                u |= bit;
        }
    }

    // The letters of the slots in the subset, as SubsetLetters writes them, and their kinds.
    LeaveShape ShapeOf(uint32_t subset) const
    {
        LeaveShape shape{};
        // Drops the bits of slots without a tile, so that length and kinds count real tiles only.
        subset &= held;
        // Takes the lowest slot first, which keeps the letters in rack order for the pattern
        // search; the zeroed shape supplies the terminator.
        for (uint32_t left = subset; left != 0; left &= left - 1)
            shape.letters[shape.length++] = rack[std::countr_zero(left)];
        shape.vowels = kSlotCounts[subset & vowels];
        shape.consonants = kSlotCounts[subset & consonants];
        shape.blanks = kSlotCounts[subset & blanks];
        shape.q = (subset & q) != 0;
        shape.u = (subset & u) != 0;
        return shape;
    }
};
} // namespace

void CRackEvaluator::EvaluateLeaves(const uint16_t* rackCounts, const uint16_t* unseenCounts)
{
    Unseen unseen = Prepare(rackCounts, unseenCounts);
    const int unseenU = std::min(CountOf(unseenCounts, 'u'), 4);
    // Adds a q drawn without a u to the expected worth of the draw; the term for a held u below
    // takes it out again.
    unseen.patternSum += m_ulessq[4][unseenU];
    const float quValue = m_table->m_quValue;
    const bool endgame = unseen.total <= kRackTiles;
    const int gameType = m_rules ? m_rules->m_gameType : 0;
    const RackSlots slots(m_rackString, m_rackLength);
    // The leaves of one shape draw alike: their balance is worked out once.
    float balances[kRackTiles + 1][kRackTiles + 1][kRackTiles + 1];
    // Bit b is set once the balance for b blanks is stored. The balances themselves start
    // uninitialised and must not be read before that.
    uint8_t balancesKnown[kRackTiles + 1][kRackTiles + 1] = {};
    // Going down puts the whole rack first in m_subsets, where ChooseExchange looks for it. A
    // leave's value is complete only after the loop, since its smaller parts come later and add
    // their patterns to it.
    for (int subset = kSubsets - 1; subset >= 0; --subset)
    {
        if (!IsCanonical(static_cast<uint32_t>(subset)))
            continue;
        m_subsets[m_subsetCount++] = static_cast<uint16_t>(subset);
        const LeaveShape leave = slots.ShapeOf(static_cast<uint32_t>(subset));
        // With at most seven tiles unseen there is nothing to draw. Going out gains twice the
        // unseen points; any other leave loses those points and twice its own. With 12 points
        // unseen, going out is worth 24 and keeping 5 points is worth -12 - 10 = -22.
        if (endgame)
        {
            m_leavePoints[subset] = SubsetPoints(static_cast<uint32_t>(subset));
            if (gameType == GAME_STACKING)
            {
                float value = 0;
                for (const char* c = leave.letters; *c; ++c)
                    value += (*c == 'q' || *c == 'z' || *c == 'j') ? -5.0f : 0.9f;
                m_leaveValue[subset] = value;
            }
            else
                m_leaveValue[subset] =
                    leave.length == 0
                        ? 2 * unseen.pointSum
                        : -unseen.pointSum - 2.0f * static_cast<float>(m_leavePoints[subset]);
            continue;
        }
        int drawn = kRackTiles - leave.length;
        float value = 0;
        // Seven of the unseen tiles are the opponent's. With 9 unseen, a leave of four wants three
        // tiles but can draw only two, and the move empties the bag.
        if (drawn >= unseen.total - kRackTiles)
        {
            value += m_emptyBagDifference;
            drawn = unseen.total - kRackTiles;
        }
        if (leave.length > 0)
        {
            const CRackPattern* entry = nullptr;
            float patternValue = PatternValue(leave.letters, &entry);
            // The adjustment goes in with the single letter's value and so reaches each larger
            // leave that holds the letter.
            if (leave.length == 1)
                patternValue += DuplicateAdjustment(leave.letters[0], unseen);
            AddPatternValue(static_cast<uint32_t>(subset), patternValue, entry,
                            leave.length == 1 ? leave.letters[0] : 0);
        }
        // The drawing is the same for every leave of one length.
        float& balance = balances[leave.vowels][leave.consonants][leave.blanks];
        uint8_t& known = balancesKnown[leave.vowels][leave.consonants];
        // Vowels, consonants and blanks add up to the length, so they also fix the number drawn
        // and one stored balance suits all leaves of the shape.
        if (!(known & 1u << leave.blanks))
        {
            balance = BalanceValue(leave.vowels, leave.consonants, leave.blanks, unseen, drawn);
            known |= static_cast<uint8_t>(1u << leave.blanks);
        }
        value += balance;
        value += static_cast<float>(kRackTiles - leave.length) * m_turnover;
        if (leave.q && !leave.u)
            value += m_ulessq[std::clamp(drawn, 0, 6)][unseenU];
        // Cancels the m_ulessq share that patternSum brings to the draw and puts the "qu" value in
        // its place, both scaled by the chance of drawing one given tile.
        if (leave.u && CountOf(unseenCounts, 'q') > 0)
            value += (quValue - m_ulessq[4][unseenU]) * static_cast<float>(drawn) /
                     static_cast<float>(unseen.total);
        value += static_cast<float>(drawn) * unseen.patternSum / static_cast<float>(unseen.total);
        // Added, not assigned, because AddPatternValue has already put this leave's own pattern
        // value here.
        m_leaveValue[subset] += value;
    }
}

// Values the leaves without the turnover, empty bag and m_ulessq terms, and fills m_leavePoints
// for each canonical leave whatever the number of unseen tiles.
void CRackEvaluator::EvaluateLeavesForLookAhead(const uint16_t* rackCounts,
                                                const uint16_t* unseenCounts)
{
    Unseen unseen = Prepare(rackCounts, unseenCounts);
    const char q[2] = {'q', 0};
    // Takes the q out of the expected worth of a draw.
    unseen.patternSum -= PatternValue(q) * static_cast<float>(CountOf(unseenCounts, 'q'));
    const bool qUnseenWithoutU = CountOf(unseenCounts, 'q') > 0 && CountOf(unseenCounts, 'u') == 0;
    const RackSlots slots(m_rackString, m_rackLength);
    for (int subset = kSubsets - 1; subset >= 0; --subset)
    {
        if (!IsCanonical(static_cast<uint32_t>(subset)))
            continue;
        m_subsets[m_subsetCount++] = static_cast<uint16_t>(subset);
        const LeaveShape leave = slots.ShapeOf(static_cast<uint32_t>(subset));
        m_leavePoints[subset] = SubsetPoints(static_cast<uint32_t>(subset));
        const int drawn = std::min(kRackTiles - leave.length, unseen.total - kRackTiles);
        if (leave.length > 0)
        {
            const CRackPattern* entry = nullptr;
            float patternValue = PatternValue(leave.letters, &entry);
            if (leave.length == 1)
                patternValue += DuplicateAdjustment(leave.letters[0], unseen);
            // The table's values for leaves with a q are replaced: a lone "q" gets the average
            // unseen tile less one, but no more than -1, and longer ones get nothing. A patternSum
            // of -30 over 60 tiles gives -1.5, while +30 gives -0.5 and is lowered to -1. Larger
            // leaves inherit the lone value.
            if (patternValue != 0 && leave.q)
                patternValue =
                    std::strcmp(leave.letters, "q") == 0 && unseen.total > 0
                        ? std::min((unseen.patternSum - static_cast<float>(unseen.total)) /
                                       static_cast<float>(unseen.total),
                                   -1.0f)
                        : 0.0f;
            // A blank can stand in for the u when a q is still to come and no u is left.
            if (patternValue != 0 && std::strcmp(leave.letters, "?") == 0 && qUnseenWithoutU)
                patternValue = m_table->m_quValue + 6.0f;
            AddPatternValue(static_cast<uint32_t>(subset), patternValue, entry,
                            leave.length == 1 ? leave.letters[0] : 0);
        }
        float value = BalanceValue(leave.vowels, leave.consonants, leave.blanks, unseen, drawn);
        if (unseen.total > 0)
            value +=
                static_cast<float>(drawn) * unseen.patternSum / static_cast<float>(unseen.total);
        m_leaveValue[subset] += value;
    }
}

// Writes the letters to throw and returns the mask of the slots kept. Expects the letters of the
// rack last given to SetRack; if no letter is chosen, the full mask comes back.
uint16_t CRackEvaluator::ChooseExchange(const char* rackLetters, char* thrown)
{
    thrown[0] = 0;
    const int gameType = m_rules ? m_rules->m_gameType : 0;
    uint16_t kept = kSubsets - 1;
    // These games give up at most one tile: the one whose removal leaves the highest value, the
    // earlier letter winning a tie.
    if (gameType == GAME_STACKING || gameType == GAME_TERRITORY)
    {
        const uint16_t whole =
            m_subsetCount > 0 ? m_subsets[0] : static_cast<uint16_t>(kSubsets - 1);
        float best = kNoExchangeYet;
        char bestLetter = 0;
        for (const char* c = rackLetters; *c; ++c)
        {
            const uint16_t keep = m_slotMask[Code(*c) & 127][0] & whole;
            // Masks can be wider than the value array on racks of more than seven tiles, so the
            // index is checked first.
            if (keep < kSubsets && m_leaveValue[keep] > best)
            {
                best = m_leaveValue[keep];
                bestLetter = *c;
            }
        }
        if (bestLetter)
            AppendLetter(thrown, bestLetter);
    }
    else
    {
        char keepSet[32] = "?sxzrea";
        char keptLetters[20];
        bool grew = true;
        // Each pass splits the rack afresh with the enlarged keep set. Only n, t and i can be
        // added, each once, so the loop ends. "aeintvv" keeps "ae", then "aen", then "aent", and
        // throws "ivv".
        while (grew)
        {
            grew = false;
            thrown[0] = keptLetters[0] = 0;
            int keptVowels = 0;
            int keptConsonants = 0;
            for (const char* c = rackLetters; *c; ++c)
            {
                // Of repeated letters only the last copy is kept; blanks are kept in any number.
                const bool lastCopy = std::strchr(c + 1, *c) == nullptr;
                if (Contains(keepSet, *c) && (*c == kBlankTile || lastCopy))
                {
                    AppendLetter(keptLetters, *c);
                    if (*c != kBlankTile)
                        ++(IsVowel(*c) ? keptVowels : keptConsonants);
                }
                else
                    AppendLetter(thrown, *c);
            }
            // Reports true only for a letter that is on the rack and new to the set, which is what
            // allows falling back from n to t.
            auto grow = [&](char letter)
            {
                if (!Contains(rackLetters, letter) || Contains(keepSet, letter))
                    return false;
                AppendLetter(keepSet, letter);
                return grew = true;
            };
            if (keptVowels >= keptConsonants)
            {
                if (!grow('n'))
                    grow('t');
            }
            else if (keptConsonants > keptVowels + 1 || Contains(rackLetters, 's') ||
                     Contains(rackLetters, 'x') || Contains(rackLetters, 'z'))
                grow('i');
        }
        // Sorted so that the comparisons do not depend on rack order. They need an exact match, so
        // a kept blank or any further letter prevents them.
        std::sort(keptLetters, keptLetters + std::strlen(keptLetters));
        if (std::strcmp(keptLetters, "a") == 0 || std::strcmp(keptLetters, "ae") == 0)
            AppendLetter(thrown, 'a');
        else if (std::strcmp(keptLetters, "rsxz") == 0)
            AppendLetter(thrown, 'r');
    }
    // Copies of one letter must use successive masks, or the same slot would be cleared twice.
    // From "aab", throwing one "a" clears slot 0 and keeps slot 1, a canonical leave whose value
    // can be looked up.
    int thrownCopies[kTileCodes] = {};
    for (const char* c = thrown; *c; ++c)
    {
        const int copy = thrownCopies[Code(*c) & 127]++;
        if (copy < kMostOccurrences)
            kept &= m_slotMask[Code(*c) & 127][copy];
    }
    return kept;
}
