#pragma once

#include "wordgame/TileCounts.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CGameRules;

// One pattern of a rack table: up to four tiles, sorted, with its value.
struct CRackPattern
{
    char m_text[5];
    float m_value;
};

// The value tables of a rack table file.
struct CRackValueTables
{
    float m_ulessq[7][5] = {};
    float m_first[8] = {};
    float m_vcb[8][8] = {};
    float m_emptyBagDifference = 0;
    float m_emptyBagResults = 0;
    float m_notEmptyBagResults = 0;
    float m_turnover = 0;
    float m_movingBlankTiming[8][8] = {};
    float m_notMovingBlankTiming[8][8] = {};
    float m_noQTiming[8][8] = {};
    float m_movingQTiming[8][8] = {};
    float m_notMovingQTiming[8][8] = {};
    float m_movingQuTiming[8][8] = {};
    float m_notMovingQuTiming[8][8] = {};
    float m_noQPreEndgameTiming[10] = {};
    float m_movingQPreEndgameTiming[10] = {};
    float m_notMovingQPreEndgameTiming[10] = {};
};

// A parsed rack table: never changed once read, so that every evaluator of the same file shares
// one (parsing the file is a good part of what a new player costs).
struct CParsedRackTable : CRackValueTables
{
    std::vector<CRackPattern> m_patterns; // sorted by text
    std::vector<uint32_t> m_keys;         // the patterns' keys, in the same order
    size_t m_declaredPatterns = 0;
    // The values of each single letter, of each pair of one letter and of "qu", which every
    // valuation reads: looked up once when the patterns are sorted.
    float m_singleValue[kTileCodes] = {};
    float m_pairValue[kTileCodes] = {};
    float m_quValue = 0;
};

// A pattern's text as a number that orders as the text does; false for text longer than any
// pattern.
bool RackPatternKey(const char* text, uint32_t* key);

// The table's pattern of that text, null when it has none.
const CRackPattern* FindRackPattern(const CParsedRackTable& table, const char* text);

// Fills the single, pair and "qu" values from the sorted patterns.
void CacheLetterValues(CParsedRackTable* table);

// The parsed table of a file, read again when the file's size or time changes. Null when the
// file cannot be read. Evaluators hold what they were given while a newer table replaces it.
std::shared_ptr<const CParsedRackTable> SharedRackTable(const std::string& file);

// Values what a player keeps after a move. For a rack of up to seven tiles it values every
// subset of the rack slots at once against the unseen tiles, so that the move generator only
// looks up the subset a move leaves. Subsets are 7-bit masks over the rack string (blanks
// first, then letters ascending); of the copies of a letter a subset always holds the highest
// slots (canonical form), which the slot masks reach by removing the lowest copy first.
//
// The same object keeps the endgame subset tables: the best scores per played set of both
// sides' racks and what up to eight turns of them make.
//
// The table's values are copied into the evaluator, where the computer player's searches read
// them directly; the patterns stay in the shared table.
class CRackEvaluator : public CRackValueTables
{
public:
    static constexpr int kSubsets = 128;
    static constexpr int kTurns = 9;
    static constexpr int kMostOccurrences = 8;

    // Loads the table file below the installation folder unless the path is null.
    CRackEvaluator(const char* tableFile, const CGameRules* rules);
    virtual ~CRackEvaluator() = default;
    CRackEvaluator(const CRackEvaluator&) = delete;
    CRackEvaluator& operator=(const CRackEvaluator&) = delete;

    // A missing or unreadable file loads nothing; false then.
    bool LoadRackFile(const char* path);
    // Reads the table's tokens; what the text breaks (bad indexes, more patterns than declared,
    // patterns over four tiles, unknown keywords, numbers that are not finite or out of range)
    // is reported on the error stream with the source and line and skipped; a token that is no
    // number where one must be ends the table.
    void ReadRackTable(std::istream& in, const std::string& source = "rack table");
    // Clears every table, then reads the text: for tools that compare tables in one process.
    void ReplaceTables(std::istream& in, const std::string& source);

    float PatternValue(const char* pattern, const CRackPattern** entry = nullptr) const;
    float SumOfSingleValues(const char* letters) const;
    int32_t PatternCount() const { return static_cast<int32_t>(m_table->m_patterns.size()); }
    const std::shared_ptr<const CParsedRackTable>& Table() const { return m_table; }

    void SetRack(const uint16_t* rackCounts);
    void SetSlotMask(int code, int occurrence, uint16_t mask);
    void SubsetLetters(char* out, uint32_t subset) const;

    void EvaluateLeaves(const uint16_t* rackCounts, const uint16_t* unseenCounts);
    void EvaluateLeavesForLookAhead(const uint16_t* rackCounts, const uint16_t* unseenCounts);

    // Writes the letters to throw back (in rack order) and returns the subset kept.
    uint16_t ChooseExchange(const char* rackLetters, char* thrown);

    // Endgame subset tables.
    void InitSubsets(const uint16_t* rackCounts);
    void ClearSubsetScores();
    void RecordSubsetScore(int32_t score);
    void BuildSubsetTables(int side, bool limitMargins);
    uint16_t CanonicalDifference(uint16_t from, uint16_t without) const;
    uint16_t MultisetSum(uint16_t first, uint16_t second) const;
    uint16_t CombineLeaves(uint16_t leaveA, uint16_t leaveB) const;
    int32_t PairSpread(uint16_t own, uint16_t opponent, int32_t* a, int32_t* b) const;
    int32_t PairSpreadReversed(uint16_t opponent, uint16_t own, int32_t* a, int32_t* b) const;
    int32_t SpreadAgainstCurrent(uint16_t opponent, int32_t* a, int32_t* b) const;
    int32_t SpreadFromCurrent(uint16_t own, int32_t* a, int32_t* b) const;
    int32_t CurrentSubsetSpread(int32_t* a, int32_t* b) const;
    int32_t SpreadWithOutBonus(uint16_t opponent, char letter, int32_t* a, int32_t* b) const;
    void BestSpreadOverSubsets(int32_t offset, uint16_t subset, int turns1, int turns2, int32_t* r1,
                               int32_t* r2, uint16_t* bestUnion) const;
    // The slots a rack shorter than seven tiles does not have; every subset taking part holds them.
    uint16_t AbsentSlots() const { return m_absentSlots; }

    // The rack being valued.
    char m_rackString[20];
    uint16_t m_slotMask[kTileCodes][kMostOccurrences];
    uint16_t m_currentSubset;
    uint32_t m_fullSubset;
    int32_t m_leavePoints[kSubsets];
    uint16_t m_subsets[kSubsets];
    int32_t m_subsetCount;
    float m_leaveValue[kSubsets];

    // Endgame subset tables: scores per subset, then per side and turn count.
    int16_t m_bestScore[kSubsets];
    int16_t m_secondScore[kSubsets];
    int16_t m_ownTurnScore[kSubsets][kTurns];
    int16_t m_ownTurnLeft[kSubsets][kTurns];
    int16_t m_ownTurnMargin[kSubsets][kTurns];
    int16_t m_oppTurnScore[kSubsets][kTurns];
    int16_t m_oppTurnLeft[kSubsets][kTurns];
    int16_t m_oppTurnMargin[kSubsets][kTurns];
    uint8_t m_onlyMove[kSubsets];

private:
    struct Unseen
    {
        const uint16_t* counts;
        int32_t total;
        float patternSum;
        float pointSum;
        int32_t vowels;
        int32_t consonants;
    };

    void ClearTables();
    void UseTable(std::shared_ptr<const CParsedRackTable> table);
    Unseen Prepare(const uint16_t* rackCounts, const uint16_t* unseenCounts);
    bool IsCanonical(uint32_t subset) const;
    int32_t SubsetPoints(uint32_t subset) const;
    void AddPatternValue(uint32_t subset, float value, const CRackPattern* entry,
                         char singleLetter);
    float DuplicateAdjustment(char letter, const Unseen& unseen) const;
    float BalanceValue(int vowels, int consonants, int blanks, const Unseen& unseen, int drawn);
    float Balance(int vowels, int consonants, const Unseen& unseen, int drawn);
    float ExpectedBalance(int vowels, int consonants, int tiles, const Unseen& unseen) const;
    int32_t LetterValue(char letter) const;
    bool HoldsBase(uint32_t subset) const { return (subset & m_absentSlots) == m_absentSlots; }
    void FinishSubsetScores();
    void CreditBlankSubstitutes();

    const CGameRules* m_rules;
    std::shared_ptr<const CParsedRackTable> m_table;
    // The valuation each pattern of the table was last added in, by its index there.
    std::vector<uint32_t> m_patternMarks;
    uint32_t m_startGeneration = 0;
    uint32_t m_generation = 0;
    uint32_t m_singleMarks[kTileCodes];
    int32_t m_rackLength = 0;
    // The slots holding the same letter as the next slot.
    uint32_t m_sameAsNext = 0;
    uint16_t m_absentSlots = 0;

    // Balance values by (tiles after drawing, consonants, vowels) for one unseen split.
    float m_balanceCache[8][8][8];
    float m_balanceBase[8]; // the expected value of drawing a whole rack of that many tiles
    int32_t m_balanceVowels = -1;
    int32_t m_balanceConsonants = -1;
};

// The table file of a game type ("\OrvexNA\LxvNA.rck" for the standard game), null for none.
const char* RackTableFileFor(int32_t gameType, int32_t boardSize);
