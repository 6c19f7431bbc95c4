#pragma once

#include "wordgame/TileCounts.h"

#include <cstdint>
#include <memory>
#include <string>

class CLexiconCursor;

constexpr int32_t kMaxBoardSize = 15;

// Game types.
constexpr int32_t GAME_STANDARD = 0;
constexpr int32_t GAME_STACKING = 1;
constexpr int32_t GAME_TERRITORY = 2;
constexpr int32_t GAME_SCHOOL_ANAGRAM = 3;
constexpr int32_t GAME_SCHOOL_PREFIX = 4;
constexpr int32_t GAME_SCHOOL_SUFFIX = 5;
constexpr int32_t GAME_SCHOOL_HOOK = 6;
constexpr int32_t GAME_MOVE_LIMIT = 7;

// The standard bag: 100 tiles, two of them blanks.
inline constexpr const char* kStandardDistribution =
    "??aaaaaaaaabbccddddeeeeeeeeeeeeffggghhiiiiiiiiijkllllmmnnnnnnooooooooppqrrrrrrssssttttttuuuuvv"
    "wwxyyz";

constexpr size_t kLetterSetSize = 12;
constexpr size_t kDistributionSize = 128;
constexpr size_t kRoundPatternSize = 16;
// A custom word list is an array of entries of this size, ended by an entry that starts with 0.
constexpr size_t kCustomWordSize = 16;

// Everything one kind of game fixes in advance. The game controller copies each new game's
// options into it and the training-round writer sets the round fields directly; games read the
// changed values from then on.
class CGameRules
{
public:
    CGameRules(int32_t boardSize, int32_t lexiconId, int32_t bingoBonus,
               bool loseTurnOnFailedChallenge, int32_t startLine, int32_t startColumn,
               int32_t passLimit, int32_t scorelessLimit, bool pluralsAllowed, int32_t stackLimit,
               int32_t gameType, const char* distribution, bool autoChallenge,
               const char* bonusLetters);
    ~CGameRules();
    CGameRules(const CGameRules&) = delete;
    CGameRules& operator=(const CGameRules&) = delete;

    // The main lexicon holds the word, or failing that the custom word list does.
    bool IsWordAccepted(const char* word) const;
    // The end-of-game value of the tiles.
    int32_t GetTilesValue(const char* tiles) const;
    // unseen: the tiles that the seat on turn cannot see.
    bool CanExchange(int32_t unseen, int32_t players) const;
    bool IsInLetterSet(char code) const;
    void GetTileCounts(uint16_t* out) const;
    void GetSeatTileCounts(uint16_t* out, int32_t seat) const;
    // New cursors, owned by the caller; the second is null without a common-words list.
    CLexiconCursor* NewLexiconCursor() const;
    CLexiconCursor* NewSecondLexiconCursor() const;

    void SetWordPremium(int32_t row, int32_t column, int32_t multiplier, bool mirror);
    void SetLetterPremium(int32_t row, int32_t column, int32_t multiplier, bool mirror);
    void SetStandardLayout();
    void SetPattern1(const char* prefix);
    void SetPattern2(const char* suffix);
    // Territory variant: each seat bag ends with its four letters of the set (seat 0 letters 1 to
    // 4, seat 1 letters 5 to 8); the letters of the previous set are taken off first.
    void SetLetterSet(const char* letters);

    bool IsSchoolRound() const
    {
        return m_gameType >= GAME_SCHOOL_ANAGRAM && m_gameType <= GAME_SCHOOL_HOOK;
    }

    uint8_t m_lexiconId;
    std::unique_ptr<CLexiconCursor> m_lexicon;
    std::unique_ptr<CLexiconCursor> m_commonLexicon;
    // Owned by the game application, which stops the game before it frees the list.
    const char* m_customWords;
    int32_t m_boardSize;
    uint8_t m_loseTurnOnFailedChallenge;
    int32_t m_bingoBonus;
    int32_t m_wordMultiplier[kMaxBoardSize][kMaxBoardSize];
    int32_t m_letterMultiplier[kMaxBoardSize][kMaxBoardSize];
    int32_t m_letterValue[kTileCodes];
    int32_t m_startLine;
    int32_t m_startColumn;
    uint16_t m_tileCounts[kTileCodes];
    int32_t m_tileTotal;
    char m_tileLetters[32];
    // Territory variant: the tile bags of seats 0 and 1; empty in every other game.
    std::string m_seatTiles[2];
    char m_letterSet[kLetterSetSize];
    char m_distribution[kDistributionSize];
    char m_bonusLetters[32];
    int32_t m_passLimit;
    int32_t m_scorelessLimit;
    uint8_t m_pluralsAllowed;
    int32_t m_stackLimit;
    int32_t m_gameType;
    int32_t m_minWordLength;
    int32_t m_maxWordLength;
    int32_t m_tilesDealt;
    char m_prefix[kRoundPatternSize];
    char m_suffix[kRoundPatternSize];
    char m_requiredWord[kRoundPatternSize];
    uint8_t m_bingosOnly;
    uint32_t m_timePerPlayer;
    uint8_t m_timePenalties;
    uint8_t m_autoChallenge;
    int32_t m_targetWords;
    // Never the same for two rule sets of one run, even two that one address held in turn: a
    // player that outlives a rule set must not take the next one for it.
    const uint64_t m_instance;
};

// Null when the parameters cannot make a rule set: a board size outside 1 to 15, a distribution
// of more than 127 tiles or with a character that is no tile (a to z, "?").
CGameRules* NewGameRules(int32_t boardSize, int32_t lexiconId, int32_t bingoBonus,
                         bool loseTurnOnFailedChallenge, int32_t startLine, int32_t startColumn,
                         int32_t passLimit, int32_t scorelessLimit, bool pluralsAllowed,
                         int32_t stackLimit, int32_t gameType, const char* distribution,
                         bool autoChallenge, const char* bonusLetters);
void DeleteGameRules(CGameRules* rules);

struct CGameRulesDeleter
{
    void operator()(CGameRules* rules) const { DeleteGameRules(rules); }
};
// Rules made by a factory, freed with DeleteGameRules.
using CGameRulesPtr = std::unique_ptr<CGameRules, CGameRulesDeleter>;

// The standard game with one player (automatic challenges), and with two to four (the game's
// option decides); the training rounds of types 3 to 7.
CGameRules* CreateStandardRules();
CGameRules* CreateStandardRulesB();
CGameRules* CreateSchoolRules3();
CGameRules* CreateSchoolRules4();
CGameRules* CreateSchoolRules5();
CGameRules* CreateSchoolRules6();
CGameRules* CreateSchoolRules7();
