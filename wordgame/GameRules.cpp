/*
 * Answers the questions that depend on the kind of game: whether a word counts, what leftover
 * tiles are worth, whether tiles may be exchanged. NewGameRules checks the parameters, and the
 * constructor relies on that when it opens the lexicons and counts the common bag. In the
 * territory variant the constructor leaves that bag empty, and SetLetterSet adds letters to two
 * seat bags instead.
 */
#include "wordgame/GameRules.h"

#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{
constexpr size_t kSeatLetters = 4;
constexpr size_t kBagLimit = kDistributionSize - 1;

std::atomic<uint64_t> g_nextRulesInstance{1};

// Zeroes the whole field first, so the text ends in 0 and nothing of a longer old value remains;
// null empties the field. A 16-byte field keeps 15 characters. The text must not lie in the field
// itself, which is wiped before the copy.
void CopyBounded(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    if (text != nullptr)
        std::memcpy(field, text, ::strnlen(text, size - 1));
}

bool IsBagTile(char c)
{
    return (c >= 'a' && c <= 'z') || c == kBlankTile;
}

bool IsUsableDistribution(const char* distribution)
{
    if (distribution == nullptr)
        return true;
    // Counting stops at 128, so a longer text is refused without being read to its end.
    const size_t length = ::strnlen(distribution, kDistributionSize);
    if (length > kBagLimit)
        return false;
    for (size_t index = 0; index < length; ++index)
    {
        if (!IsBagTile(distribution[index]))
            return false;
    }
    return true;
}

// The cursor of a lexicon whose graph could not be loaded is no lexicon at all.
std::unique_ptr<CLexiconCursor> LoadedOrNull(CLexiconCursor* cursor)
{
    std::unique_ptr<CLexiconCursor> owned(cursor);
    if (owned && owned->Graph() == nullptr)
        owned.reset();
    return owned;
}
} // namespace

CGameRules::CGameRules(int32_t boardSize, int32_t lexiconId, int32_t bingoBonus,
                       bool loseTurnOnFailedChallenge, int32_t startLine, int32_t startColumn,
                       int32_t passLimit, int32_t scorelessLimit, bool pluralsAllowed,
                       int32_t stackLimit, int32_t gameType, const char* distribution,
                       bool autoChallenge, const char* bonusLetters)
    : m_lexiconId(static_cast<uint8_t>(lexiconId)), m_lexicon(OpenFullLexicon(lexiconId)),
      m_commonLexicon(LoadedOrNull(OpenCommonLexicon(lexiconId))), m_customWords(nullptr),
      m_boardSize(boardSize), m_loseTurnOnFailedChallenge(loseTurnOnFailedChallenge ? 1 : 0),
      m_bingoBonus(bingoBonus), m_letterValue{}, m_startLine(startLine),
      m_startColumn(startColumn), m_tileCounts{},
      m_tileTotal(0), m_tileLetters{}, m_letterSet{}, m_distribution{}, m_bonusLetters{},
      m_passLimit(passLimit), m_scorelessLimit(scorelessLimit),
      m_pluralsAllowed(pluralsAllowed ? 1 : 0), m_stackLimit(stackLimit), m_gameType(gameType),
      m_minWordLength(0), m_maxWordLength(0),
      m_tilesDealt(7), m_prefix{}, m_suffix{}, m_requiredWord{}, m_bingosOnly(0),
      m_timePerPlayer(1500000), m_timePenalties(0), m_autoChallenge(autoChallenge ? 1 : 0),
      m_targetWords(0), m_instance(g_nextRulesInstance.fetch_add(1))
{
    // Covers all 15 by 15 squares whatever the board size; a multiplier of 1 leaves a score
    // unchanged.
    for (int32_t row = 0; row < kMaxBoardSize; ++row)
    {
        for (int32_t column = 0; column < kMaxBoardSize; ++column)
        {
            m_wordMultiplier[row][column] = 1;
            m_letterMultiplier[row][column] = 1;
        }
    }
    CopyBounded(m_bonusLetters, sizeof m_bonusLetters, bonusLetters);
    // The territory variant's bags are the seats' own, set with the letter set.
    if (m_gameType == GAME_TERRITORY)
        return;
    CopyBounded(m_distribution, sizeof m_distribution, distribution);
    CountLetters(m_tileCounts, m_distribution);
    m_tileTotal = CountTiles(m_tileCounts);
    CountsToLetterSet(m_tileCounts, m_tileLetters, sizeof m_tileLetters);
}

// Defined here because the header only forward-declares CLexiconCursor, and unique_ptr needs the
// complete type to delete it.
CGameRules::~CGameRules() = default;

bool CGameRules::IsWordAccepted(const char* word) const
{
    if (m_lexicon && m_lexicon->IsWord(word))
        return true;
    // Entries hold at most 15 letters; one that fills all 16 bytes has no terminator.
    if (m_customWords == nullptr || word[0] == 0 ||
        ::strnlen(word, kCustomWordSize) == kCustomWordSize)
        return false;
    // The entry that starts with 0 is the only stop; a list without it would be read past its end.
    for (const char* entry = m_customWords; entry[0] != 0; entry += kCustomWordSize)
    {
        if (std::strncmp(entry, word, kCustomWordSize) == 0)
            return true;
    }
    return false;
}

// Three tiles are worth 15 in the stacking game, 3 in the territory game and the sum of their
// letter values in the standard game; in the other types they are worth 0.
int32_t CGameRules::GetTilesValue(const char* tiles) const
{
    const int32_t count = static_cast<int32_t>(std::strlen(tiles));
    switch (m_gameType)
    {
    case GAME_STANDARD:
        break;
    case GAME_STACKING:
        return 5 * count;
    case GAME_TERRITORY:
        return count;
    default:
        return 0;
    }
    int32_t value = 0;
    for (const char* tile = tiles; *tile; ++tile)
    {
        // Plain char may be signed, so the code is made unsigned before it serves as an index.
        if (static_cast<unsigned char>(*tile) < kTileCodes)
            value += m_letterValue[static_cast<unsigned char>(*tile)];
    }
    return value;
}

// With two players the standard game needs 14 unseen tiles. Stacking and territory need 8, one
// more than a full rack of the opponent can hold. Types from 3 up, the move-limit game included,
// allow no exchange.
bool CGameRules::CanExchange(int32_t unseen, int32_t players) const
{
    if (m_gameType >= GAME_SCHOOL_ANAGRAM)
        return false;
    if (unseen >= 7 * players)
        return true;
    return m_gameType != GAME_STANDARD && unseen > 7 * players - 7;
}

bool CGameRules::IsInLetterSet(char code) const
{
    return code != 0 && std::memchr(m_letterSet, code, ::strnlen(m_letterSet, kLetterSetSize));
}

void CGameRules::GetTileCounts(uint16_t* out) const
{
    std::memcpy(out, m_tileCounts, sizeof m_tileCounts);
}

// The cut is made on a copy: a bag of 130 tiles keeps them all, but its last three are not
// counted.
void CGameRules::GetSeatTileCounts(uint16_t* out, int32_t seat) const
{
    CountLetters(out, "");
    if (seat < 0 || seat > 1)
        return;
    // Bags are counted like the standard one: at most 127 tiles.
    const std::string bag = m_seatTiles[seat].substr(0, kBagLimit);
    AddLetters(out, bag.c_str(), false);
}

CLexiconCursor* CGameRules::NewLexiconCursor() const
{
    return m_lexicon ? new CLexiconCursor(*m_lexicon) : new CLexiconCursor();
}

CLexiconCursor* CGameRules::NewSecondLexiconCursor() const
{
    return m_commonLexicon ? new CLexiconCursor(*m_commonLexicon) : nullptr;
}

void CGameRules::SetPattern1(const char* prefix)
{
    CopyBounded(m_prefix, sizeof m_prefix, prefix);
}

void CGameRules::SetPattern2(const char* suffix)
{
    CopyBounded(m_suffix, sizeof m_suffix, suffix);
}

// Going from "abcdefgh" to "ijklmnop", a seat 0 bag that ends in "abcd" loses those four and gains
// "ijkl", while seat 1 swaps "efgh" for "mnop". Other game types just store the letters.
void CGameRules::SetLetterSet(const char* letters)
{
    // Saved before the new set overwrites it, because the loop below recognises the tiles to take
    // off by the old letters.
    char previous[kLetterSetSize];
    std::memcpy(previous, m_letterSet, sizeof previous);
    CopyBounded(m_letterSet, sizeof m_letterSet, letters);
    if (m_gameType != GAME_TERRITORY)
        return;
    const size_t length = ::strnlen(m_letterSet, kLetterSetSize);
    for (size_t seat = 0; seat < 2; ++seat)
    {
        std::string& bag = m_seatTiles[seat];
        for (size_t taken = 0;
             taken < kSeatLetters && !bag.empty() &&
             std::memchr(previous, bag.back(), ::strnlen(previous, sizeof previous));
             ++taken)
            bag.pop_back();
        const size_t first = seat * kSeatLetters;
        // Six letters give seat 0 four and seat 1 two. Without the test, a set of three would make
        // the unsigned length - first wrap around for seat 1.
        if (first < length)
            bag.append(m_letterSet + first, std::min(kSeatLetters, length - first));
    }
}

CGameRules* NewGameRules(int32_t boardSize, int32_t lexiconId, int32_t bingoBonus,
                         bool loseTurnOnFailedChallenge, int32_t startLine, int32_t startColumn,
                         int32_t passLimit, int32_t scorelessLimit, bool pluralsAllowed,
                         int32_t stackLimit, int32_t gameType, const char* distribution,
                         bool autoChallenge, const char* bonusLetters)
{
    // The constructor does not repeat these checks: a larger board would outgrow the premium
    // tables, and a longer distribution would be cut short.
    if (boardSize < 1 || boardSize > kMaxBoardSize || !IsUsableDistribution(distribution))
        return nullptr;
    return new CGameRules(boardSize, lexiconId, bingoBonus, loseTurnOnFailedChallenge, startLine,
                          startColumn, passLimit, scorelessLimit, pluralsAllowed, stackLimit,
                          gameType, distribution, autoChallenge, bonusLetters);
}

void DeleteGameRules(CGameRules* rules)
{
    delete rules;
}
