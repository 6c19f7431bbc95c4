/*
 * Builds practice rounds for a word game by bounded random search: candidates are drawn and
 * judged, and the most suitable one is kept. Anagram and hook rounds score a candidate by its
 * answers, weighing each word's value by how well the first seat knows it, while prefix and suffix
 * rounds look only at the number of answers. Best-play rounds let the analysis player play both
 * sides of a game and judge each position before its move is played. The set-up functions take one
 * shared mutex on entry and work through helpers that do not lock it again.
 */
#include "wordgame/TrainingRounds.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameSetup.h"
#include "wordgame/GameState.h"
#include "wordgame/LexiconCursor.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/SubtractiveRng.h"
#include "wordgame/TrainingRoundTables.h"
#include "wordgame/Vocabulary.h"
#include "wordgame/WordFinder.h"
#include "wordgame/WordValueTable.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace
{
// A search by value makes at least this many tries even after it has found a choice with a value,
// so that a better one can still replace it.
constexpr int32_t kMinimumTries = 100;
// One place more than the 20 answers a preferred anagram rack may have, so a count that reaches it
// means too many.
constexpr int32_t kAnagramAnswerRoom = 21;
// One added letter can make at most 26 words at one end of a word, so this is room for a whole
// search of that end.
constexpr int32_t kHookAnswerRoom = 26;
constexpr int32_t kFewestPatternAnswers = 3;
constexpr int32_t kMostPatternAnswers = 15;
constexpr int32_t kRecentHookWords = 20;
constexpr int32_t kBestPlayListSize = 15;
constexpr int32_t kMovesPerGameCap = 400;
constexpr uint32_t kLessonBestPlay = 15;
constexpr uint32_t kLessonBingo = 16;
constexpr uint32_t kLessonPlaceWord = 17;

// The set-ups share the tables' running totals, the recent hook words and the analysis player.
std::mutex g_setUpMutex;

// A ring of the last 20 hook words, which keeps a round from asking a recent word again. The words
// are copied in, so the caller's buffer may change afterwards.
struct CRecentHookWords
{
    char m_words[kRecentHookWords][kFinderAnswerSize] = {};
    uint32_t m_count = 0;

    bool Contains(const char* word) const
    {
        // Until 20 words have been added only the first m_count slots are filled; from then on all
        // of them are compared.
        const uint32_t stored = m_count < kRecentHookWords ? m_count : kRecentHookWords;
        for (uint32_t slot = 0; slot < stored; ++slot)
        {
            if (std::strncmp(m_words[slot], word, kFinderAnswerSize) == 0)
                return true;
        }
        return false;
    }
    void Add(const char* word)
    {
        // m_count counts the words ever added, not the slots in use, so its remainder finds the
        // oldest slot: after 23 words the next goes into slot 3, over the fourth word added.
        char* slot = m_words[m_count % kRecentHookWords];
        const size_t length = std::min(std::strlen(word), kFinderAnswerSize - 1);
        std::memcpy(slot, word, length);
        slot[length] = 0;
        ++m_count;
    }
};

CRecentHookWords g_recentHookWords;
int32_t g_bestPlayGameCap = kBestPlayGameCap;
// Made by the first best-play round and kept for later ones. After a release the next such round
// makes a new one.
std::unique_ptr<COrvexPlayer> g_bestPlayPlayer;

// Total i belongs to entry i. The entries are pointed to and not copied, so they must live as long
// as the static tables built from them.
struct CRunningTotals
{
    const CWeightedPattern* m_entries;
    std::vector<uint32_t> m_totals;
};

// Weights 5, 3 and 2 give the totals 5, 8 and 10. Callers read the sum of the weights with back(),
// so a table needs at least one entry.
CRunningTotals MakeRunningTotals(const CWeightedPattern* entries, size_t count)
{
    CRunningTotals table{entries, {}};
    uint32_t sum = 0;
    for (size_t index = 0; index < count; ++index)
    {
        sum += entries[index].m_weight;
        table.m_totals.push_back(sum);
    }
    return table;
}

const CRunningTotals& PrefixTotals()
{
    // The static is built once, on first use, and the language makes that safe between threads,
    // which matters because ChoosePrefix and PrefixWeightTotal take no lock.
    static const CRunningTotals totals = []
    {
        size_t count;
        const CWeightedPattern* entries = PrefixPatterns(&count);
        return MakeRunningTotals(entries, count);
    }();
    return totals;
}

const CRunningTotals& SuffixTotals()
{
    static const CRunningTotals totals = []
    {
        size_t count;
        const CWeightedPattern* entries = SuffixPatterns(&count);
        return MakeRunningTotals(entries, count);
    }();
    return totals;
}

// With the totals 5, 8 and 10 the number 7 passes over 5 and stops at 8, the second entry. A
// number above the last total falls through to the last entry.
const char* Choose(const CRunningTotals& table, uint32_t r)
{
    for (size_t index = 0; index < table.m_totals.size(); ++index)
    {
        if (table.m_totals[index] >= r)
            return table.m_entries[index].m_text;
    }
    return table.m_entries[table.m_totals.size() - 1].m_text;
}

const char* SeatName(const CGameSetup& setup)
{
    return setup.m_seats[0].m_name;
}

// Takes back the moves and empties the racks an earlier round left. The set-ups then give their
// own racks and call ReplayTo(0) again.
void ResetToStart(CGameState* game)
{
    game->ReplayTo(0);
    for (int32_t seat = 0; seat < game->GetPlayerCount(); ++seat)
        game->SetInitialRack(seat, "");
    game->SetMoveLimit(0);
}

// A rack for seat 0 without a blank. The redraws are bounded: a bag of blanks alone gives up.
void DrawBlankFreeRack(const CGameRules* rules, CGameState* game, CSubtractiveRng* rng, char* rack)
{
    for (int32_t attempt = 0; attempt < kTrainingRoundTryCap; ++attempt)
    {
        game->DrawTiles(rack, kRackSize, rules->m_tilesDealt, rules->m_tilesDealt, *rng, 0);
        if (std::strchr(rack, '?') == nullptr)
            return;
    }
}

// The result is a sum, so several modest words can outweigh one good one, and no answers give 0,
// which the searches treat as having no value.
double WeighAnswers(const char* name, const FinderAnswer* answers, int32_t count,
                    double (*value)(const char*))
{
    double sum = 0;
    for (int32_t index = 0; index < count; ++index)
        sum += GetWordTrainingWeight(name, answers[index]) * value(answers[index]);
    return sum;
}

// Besides counting, this writes the length range into the rules, so the range there belongs to the
// rack counted last. The minimum is one above the pattern's length, which keeps the bare pattern
// from being an answer: a rack of 7 and a pattern of 2 letters give lengths 3 to 9.
int32_t CountPatternAnswers(CGameRules* rules, const char* rack, const char* pattern, bool atStart)
{
    const std::string letters = std::string(rack) + pattern;
    rules->m_minWordLength = static_cast<int32_t>(std::strlen(pattern)) + 1;
    rules->m_maxWordLength = static_cast<int32_t>(letters.size());
    return FindWords(letters.c_str(), "", atStart ? pattern : "", atStart ? "" : pattern,
                     rules->m_minWordLength, rules->m_maxWordLength, nullptr, 0);
}

// The number of answers missing or in excess: 1 answer gives 2, 20 answers give 5, and 3 to 15
// give 0.
int32_t DistanceFromRange(int32_t count)
{
    if (count < kFewestPatternAnswers)
        return kFewestPatternAnswers - count;
    if (count > kMostPatternAnswers)
        return count - kMostPatternAnswers;
    return 0;
}

void SetUpPatternRound(CGameRules* rules, CGameState* game, CSubtractiveRng* rng, bool prefix)
{
    ResetToStart(game);
    const CRunningTotals& table = prefix ? PrefixTotals() : SuffixTotals();
    const uint32_t total = table.m_totals.back();
    // The remainder keeps the number below the weight total, as Choose expects.
    const char* pattern = Choose(table, rng->Next() % total);
    if (prefix)
        rules->SetPattern1(pattern);
    else
        rules->SetPattern2(pattern);

    // Racks are drawn until one gives a fair number of answers; past the cap the rack that came
    // closest is kept.
    char best[kRackSize] = {};
    // Negative while no rack is kept, so the first one drawn is taken however far off it is.
    int32_t bestDistance = -1;
    for (int32_t tries = 0; tries < kTrainingRoundTryCap; ++tries)
    {
        char rack[kRackSize] = {};
        DrawBlankFreeRack(rules, game, rng, rack);
        const int32_t distance =
            DistanceFromRange(CountPatternAnswers(rules, rack, pattern, prefix));
        if (bestDistance < 0 || distance < bestDistance)
        {
            std::memcpy(best, rack, sizeof best);
            bestDistance = distance;
        }
        if (distance == 0)
            break;
    }
    game->SetInitialRack(0, best);
    game->ReplayTo(0);
    // Counted again for the kept rack, because a later try may have left another rack's length
    // range in the rules.
    rules->m_targetWords = CountPatternAnswers(rules, best, pattern, prefix);
    game->SetMoveLimit(0);
}

COrvexPlayer& BestPlayPlayer()
{
    if (!g_bestPlayPlayer)
        g_bestPlayPlayer = std::make_unique<COrvexPlayer>(0);
    return *g_bestPlayPlayer;
}

// Each letter of the word uses up one tile: the rack "aab" fails for "abb" at the second b, when
// the count drops below 0. Blanks are not counted, so they cannot stand for a letter, and a word
// with a character outside a to z fails.
bool RackHoldsWord(const char* rack, const char* word)
{
    int32_t counts[26] = {};
    for (const char* tile = rack; *tile; ++tile)
    {
        if (*tile >= 'a' && *tile <= 'z')
            ++counts[*tile - 'a'];
    }
    for (const char* letter = word; *letter; ++letter)
    {
        if (*letter < 'a' || *letter > 'z' || --counts[*letter - 'a'] < 0)
            return false;
    }
    return true;
}

// How far a position goes towards the lesson's test: each level needs the ones before it. The
// positions of level kAccepted are the lesson's; a lower level is only a stand-in past the cap.
// Lesson 17 stands in only with a position whose staging works (levels from kStageable up).
constexpr int32_t kRejected = 0;
// Level 2, between these two, is used by lessons 15 and 16 for a position that meets the task but
// whose best move forms an unfamiliar word.
constexpr int32_t kStageable = 1;
constexpr int32_t kAccepted = 3;

// Judges the position by the moves the analysis player listed for it, with list[0] as its choice.
// AreMoveWordsFamiliar tries that move on the game, but takes it back, so the position is the same
// afterwards.
int32_t JudgePosition(uint32_t lesson, const char* name, CGameState* game, const CMove* list,
                      int32_t count)
{
    const CMove& best = list[0];
    // The count is tested first because list[1] exists only with two moves or more. A top move
    // that does not outscore the second is refused, so that the answer is clear.
    if (count < 2 || best.IsPassOrExchange() || game->IsBoardEmpty() ||
        best.m_score <= list[1].m_score)
        return kRejected;
    const int32_t seat = game->GetSeatOnTurn();
    switch (lesson)
    {
    case kLessonBestPlay:
    case kLessonBingo:
    {
        if (seat != 0)
            return kRejected;
        bool taskMet = true;
        if (lesson == kLessonBestPlay)
        {
            // The whole list is checked, as the player's order need not be the order of scores: a
            // later move with a higher score would make list[0] the wrong answer.
            for (int32_t index = 1; index < count; ++index)
                taskMet = taskMet && list[index].m_score <= best.m_score;
        }
        else
        {
            taskMet = best.m_tileCount == 7;
        }
        if (!taskMet)
            return kStageable;
        return AreMoveWordsFamiliar(name, game, &best) ? kAccepted : kStageable + 1;
    }
    case kLessonPlaceWord:
    {
        // Seat 1 must be on turn because the staging takes three moves and has to end with seat 0
        // on turn. It starts with exchanges, and seat 0 must get the whole word on its rack, hence
        // the tests for exchanging and for at most 7 letters.
        if (seat != 1 || !game->CanExchangeNow() || best.GetWordLength() > 7 ||
            !RackHoldsWord(game->GetRack(seat), best.m_word))
            return kRejected;
        // The count includes list[0] itself, so acceptance needs the word in at least two further
        // listed moves, which gives the player several places to choose from.
        int32_t withWord = 0;
        for (int32_t index = 0; index < count; ++index)
            withWord += std::strncmp(list[index].m_word, best.m_word, kMoveWordSize) == 0 ? 1 : 0;
        return withWord >= 3 ? kAccepted : kStageable;
    }
    default:
        return kRejected;
    }
}

// Starts a fresh game with 7 random tiles for each of the first two seats. The closing replay
// comes after both racks are set, so play begins with them.
void NewBestPlayGame(CGameState* game, CSubtractiveRng* rng)
{
    ResetToStart(game);
    for (int32_t seat = 0; seat < 2 && seat < game->GetPlayerCount(); ++seat)
    {
        char rack[kRackSize];
        game->DrawTiles(rack, sizeof rack, 7, 0, *rng, seat);
        game->SetInitialRack(seat, rack);
    }
    game->ReplayTo(0);
}

// Lesson 17: the seat on turn (seat 1) gives back its rack, seat 0 gives back its own and draws
// exactly the word's letters, and seat 1 passes, so seat 0 is on turn holding the word.
void StagePlaceWord(CGameRules* rules, CGameState* game, CSubtractiveRng* rng, const CMove& best)
{
    std::memcpy(rules->m_requiredWord, best.m_word, sizeof rules->m_requiredWord);
    rules->m_requiredWord[sizeof rules->m_requiredWord - 1] = 0;
    CMove exchange;
    exchange.InitTiles(game->GetRack(1));
    game->PlayMove(&exchange);
    // This exchange names no tiles to draw, so the rack is refilled at random; the next one sets
    // its drawn tiles itself and needs no refill.
    game->RefillRack(*rng);
    CMove giveBack;
    giveBack.InitTiles(game->GetRack(0));
    giveBack.SetDrawnTiles(best.m_word);
    game->PlayMove(&giveBack);
    CMove pass;
    pass.InitTiles("");
    game->PlayMove(&pass);
}
} // namespace

const char* ChoosePrefix(uint32_t r)
{
    return Choose(PrefixTotals(), r);
}

const char* ChooseSuffix(uint32_t r)
{
    return Choose(SuffixTotals(), r);
}

uint32_t PrefixWeightTotal()
{
    return PrefixTotals().m_totals.back();
}

uint32_t SuffixWeightTotal()
{
    return SuffixTotals().m_totals.back();
}

// A cap below 1 becomes 1, so a two-seat round still plays at least one game.
void SetBestPlayGameCap(int32_t games)
{
    std::lock_guard<std::mutex> lock(g_setUpMutex);
    g_bestPlayGameCap = games < 1 ? 1 : games;
}

void ReleaseTrainingRoundPlayer()
{
    std::lock_guard<std::mutex> lock(g_setUpMutex);
    g_bestPlayPlayer.reset();
}

// Takes no lock, because SetUpBestPlayRound calls it through JudgePosition while holding the
// mutex, which the same thread cannot lock twice. A move the game does not apply counts as
// unfamiliar.
bool AreMoveWordsFamiliar(const char* name, CGameState* game, const CMove* move)
{
    const int32_t moves = game->GetMoveCount();
    // PlayMove takes a pointer it may write through, so it gets a copy and the caller's move stays
    // as it was.
    CMove trial = *move;
    if (game->PlayMove(&trial) != MOVE_APPLIED)
        return false;
    bool familiar = true;
    for (int32_t index = 0; familiar && index < game->GetLastWordCount(); ++index)
        familiar = LookupWordStats(name, game->GetLastWord(index), nullptr, nullptr) != 0;
    // The words have to be read before this, as the replay to the earlier move count removes the
    // trial move they come from.
    game->ReplayTo(moves);
    return familiar;
}

void SetUpAnagramRound(CGameRules* rules, CGameState* game, const CGameSetup& setup,
                       CSubtractiveRng* rng)
{
    std::lock_guard<std::mutex> lock(g_setUpMutex);
    ResetToStart(game);
    const char* name = SeatName(setup);
    // The kept rack: the most valuable one with fewer than 21 answers; while none has a value, the
    // one of those with the most answers, and while there is none of those, the rack with the
    // fewest answers.
    char kept[kRackSize] = {};
    double bestValue = 0;
    bool keptFew = false;
    int32_t keptCount = -1;
    FinderAnswer answers[kAnagramAnswerRoom];
    // Runs 100 tries in any case, then goes on only while no rack has a value, up to 1000.
    for (int32_t tries = 0;
         tries < kTrainingRoundTryCap && (tries < kMinimumTries || bestValue == 0); ++tries)
    {
        char rack[kRackSize] = {};
        DrawBlankFreeRack(rules, game, rng, rack);
        const int32_t count = FindWords(rack, "", "", "", rules->m_minWordLength,
                                        rules->m_maxWordLength, answers, kAnagramAnswerRoom);
        if (count < kAnagramAnswerRoom)
        {
            const double value = WeighAnswers(name, answers, count, CWordValueTable::WordValue);
            // The first rack with few answers replaces one with too many even if its value is 0.
            // After that a higher value wins, and the number of answers decides only while the
            // best value is still 0.
            if (value > bestValue || !keptFew || (bestValue == 0 && count > keptCount))
            {
                std::memcpy(kept, rack, sizeof kept);
                bestValue = value > bestValue ? value : bestValue;
                keptCount = count;
                keptFew = true;
            }
        }
        else if (!keptFew && (keptCount < 0 || count < keptCount))
        {
            // Reached only while every rack so far had 21 answers or more, so the kept one moves
            // towards fewer answers.
            std::memcpy(kept, rack, sizeof kept);
            keptCount = count;
        }
    }
    game->SetInitialRack(0, kept);
    game->ReplayTo(0);
    game->SetMoveLimit(0);
    rules->m_targetWords =
        FindWords(kept, "", "", "", rules->m_minWordLength, rules->m_maxWordLength, nullptr, 0);
}

void SetUpPrefixRound(CGameRules* rules, CGameState* game, const CGameSetup&, CSubtractiveRng* rng)
{
    std::lock_guard<std::mutex> lock(g_setUpMutex);
    SetUpPatternRound(rules, game, rng, true);
}

void SetUpSuffixRound(CGameRules* rules, CGameState* game, const CGameSetup&, CSubtractiveRng* rng)
{
    std::lock_guard<std::mutex> lock(g_setUpMutex);
    SetUpPatternRound(rules, game, rng, false);
}

// The player's rack is a single blank, and the answers are the words made by adding one letter
// before or after the chosen word.
void SetUpHookRound(CGameRules* rules, CGameState* game, const CGameSetup& setup,
                    CSubtractiveRng* rng)
{
    std::lock_guard<std::mutex> lock(g_setUpMutex);
    ResetToStart(game);
    game->SetInitialRack(0, "?");
    game->ReplayTo(0);
    const char* name = SeatName(setup);
    std::unique_ptr<CLexiconCursor> cursor(rules->NewLexiconCursor());
    // The kept word: the most valuable; while none has a value, the first word with a hook.
    char kept[kFinderAnswerSize] = {};
    double bestValue = 0;
    int32_t keptAnswers = 0;
    FinderAnswer answers[2 * kHookAnswerRoom];
    for (int32_t tries = 0;
         cursor && tries < kTrainingRoundTryCap && (tries < kMinimumTries || bestValue == 0);
         ++tries)
    {
        char word[kFinderAnswerSize * 2] = {};
        cursor->PickWord(word, *rng);
        const int32_t length = static_cast<int32_t>(std::strlen(word));
        // The hooked word is one letter longer and needs its terminator, so words that would not
        // fit an answer are skipped along with empty and recent ones. A skipped word still uses up
        // a try.
        if (length == 0 || length + 1 >= static_cast<int32_t>(kFinderAnswerSize) ||
            g_recentHookWords.Contains(word))
            continue;
        int32_t count =
            FindWords("?", "", word, "", length + 1, length + 1, answers, kHookAnswerRoom);
        // The second search adds the words that end with the chosen one behind those that start
        // with it; the buffer has room for both.
        count +=
            FindWords("?", "", "", word, length + 1, length + 1, answers + count, kHookAnswerRoom);
        const double value = WeighAnswers(name, answers, count, CWordValueTable::HookValue);
        // The last test keeps the first usable word even without a hook, so that there is
        // something to ask if no better word turns up.
        if (value > bestValue || (keptAnswers == 0 && count > 0) || kept[0] == 0)
        {
            std::memcpy(kept, word, sizeof kept);
            bestValue = value > bestValue ? value : bestValue;
            keptAnswers = count;
        }
    }
    g_recentHookWords.Add(kept);
    // The same word becomes both the ending and the beginning, since an answer may extend it at
    // either end.
    rules->SetPattern2(kept);
    rules->SetPattern1(kept);
    const int32_t length = static_cast<int32_t>(std::strlen(kept));
    rules->m_minWordLength = rules->m_maxWordLength = length + 1;
    rules->m_targetWords = keptAnswers;
    game->SetMoveLimit(0);
}

// Searches position by position: think, judge, then play the top move and refill the rack. A
// position is judged before its move is played, so the accepted game is left with the lesson's
// seat on turn.
void SetUpBestPlayRound(CGameRules* rules, CGameState* game, const CGameSetup& setup,
                        CSubtractiveRng* rng)
{
    std::lock_guard<std::mutex> lock(g_setUpMutex);
    rules->m_targetWords = 0;
    COrvexPlayer& player = BestPlayPlayer();
    player.SetStrength(false, 1024, -1, true, false, false);
    const int32_t gameType = rules->m_gameType;
    // The analysis runs under standard rules, without the word or bingo demand of an earlier
    // round. The game type is put back once the search ends, before either way out.
    rules->m_gameType = GAME_STANDARD;
    rules->m_requiredWord[0] = 0;
    rules->m_bingosOnly = 0;
    const uint32_t lesson = setup.m_lesson;
    const char* name = SeatName(setup);

    // Past the cap the position that went furthest towards the lesson's test stands in.
    std::optional<CGameState> standIn;
    CMove standInBest;
    int32_t standInLevel = kRejected;
    bool accepted = false;
    CMove best;
    CMove list[kBestPlayListSize];
    for (int32_t games = 0; !accepted && games < g_bestPlayGameCap && game->GetPlayerCount() >= 2;
         ++games)
    {
        NewBestPlayGame(game, rng);
        for (int32_t moves = 0; !accepted && !game->IsGameOver() && moves < kMovesPerGameCap;
             ++moves)
        {
            player.SetGameState(*game, rules, game->GetSeatOnTurn());
            const int32_t count = player.Think(list, nullptr, nullptr, kBestPlayListSize);
            if (count <= 0)
                break;
            const int32_t level = JudgePosition(lesson, name, game, list, count);
            if (level == kAccepted)
            {
                accepted = true;
                best = list[0];
                break;
            }
            if (level > standInLevel)
            {
                standIn = *game;
                standInBest = list[0];
                standInLevel = level;
            }
            CMove played = list[0];
            if (game->PlayMove(&played) != MOVE_APPLIED)
                break;
            game->RefillRack(*rng);
        }
    }
    if (!accepted && standIn)
    {
        *game = *standIn;
        best = standInBest;
        accepted = true;
    }
    rules->m_gameType = gameType;
    if (!accepted)
    {
        // Without any usable position, or with fewer than two seats, the game stays where the
        // search left it and no lesson demand is set.
        game->SetMoveLimit(game->GetMoveCount());
        return;
    }
    rules->m_bingosOnly = lesson == kLessonBingo ? 1 : 0;
    if (lesson == kLessonPlaceWord)
        StagePlaceWord(rules, game, rng, best);
    // Taken after the staging, so that the limit also covers the three moves lesson 17 adds.
    game->SetMoveLimit(game->GetMoveCount());
}
