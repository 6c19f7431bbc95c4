/*
 * Builds a turn's hints one at a time, each meant to cut the moves still possible to about half.
 * GenerateHint fixes the best move on the first call, then sends the candidate moves through
 * RecordHintCandidate, which drops those that contradict earlier hints and tallies the rest by
 * feature. CreateNextHint turns the tallies into possible hints and keeps the one nearest to
 * halving, or reveals the answer once nothing is left to narrow. Everything shares one static
 * engine, so the hints of a turn must be requested in order, from count 0 upward, before another
 * game's hints begin.
 */
#include "wordgame/HintEngine.h"

#include "wordgame/BestPlays.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Hint.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The tables that use this have one entry more, for 0 to 8 tiles.
constexpr int32_t kMaxTiles = 8;
// Here the table has no extra entry, so lengths 0 to 15 are counted.
constexpr int32_t kMaxWordLength = 16;
// The last score entry gathers every score of 100 or more, just as CScoreHint treats them as
// equal.
constexpr int32_t kMaxScore = 100;
// One entry for each combination of eight rack slots.
constexpr int32_t kLeaveMasks = 256;
constexpr int32_t kLetters = 26;
// A school round with more answers than this is judged by the first 32 listed.
constexpr int32_t kRoundCandidates = 32;
// On an empty board the move generator lists its openings itself, so the hints take them from a
// list this long.
constexpr int32_t kFirstMoveCandidates = 4096;

// The words of GetSearchStats.
enum ESearchStat
{
    STAT_ACROSS = 0,
    STAT_LINE = 1,
    STAT_SCORE = 2,
    STAT_BLANK1 = 7,
    STAT_BLANK2 = 8,
    STAT_TILES = 9,
    STAT_WHOLE_RACK = 10,
    STAT_WORDS = 11
};

// The state kept between calls. The best move and the tie counter outlive a single hint, while the
// tallies are rebuilt for each one. The game and the hint array belong to the caller and are only
// pointed to.
struct CHintEngine
{
    CMove m_bestMove;
    std::unique_ptr<COrvexPlayer> m_player;
    const CGameState* m_game = nullptr;
    CHint** m_hints = nullptr;
    int32_t m_hintCount = 0;
    // Leading and trailing letters left out of the letter-by-position tally, taken from the
    // round's prefix and suffix.
    uint32_t m_prefixSkip = 0;
    uint32_t m_suffixSkip = 0;

    uint32_t m_total = 0;
    uint32_t m_tileCount[kMaxTiles + 1] = {};
    uint32_t m_direction[2] = {};
    uint32_t m_wordLength[kMaxWordLength] = {};
    uint32_t m_score[kMaxScore + 1] = {};
    uint32_t m_leaveMask[kLeaveMasks] = {};
    uint32_t m_letterAt[kMaxBoardSize][kLetters] = {};
    // Candidates holding the letter anywhere, each counted once.
    uint32_t m_containsLetter[kLetters] = {};
    // Indexed by direction (0 down, 1 across), line and start square.
    uint32_t m_square[2][kMaxBoardSize][kMaxBoardSize] = {};
    uint32_t m_tieCounter = 0;

    // Leaves the best move, the player and the tie counter alone, because later hints of the turn
    // still need them.
    void ClearStatistics()
    {
        m_total = 0;
        std::memset(m_tileCount, 0, sizeof m_tileCount);
        std::memset(m_direction, 0, sizeof m_direction);
        std::memset(m_wordLength, 0, sizeof m_wordLength);
        std::memset(m_score, 0, sizeof m_score);
        std::memset(m_leaveMask, 0, sizeof m_leaveMask);
        std::memset(m_letterAt, 0, sizeof m_letterAt);
        std::memset(m_containsLetter, 0, sizeof m_containsLetter);
        std::memset(m_square, 0, sizeof m_square);
    }

    COrvexPlayer& Player()
    {
        // Created on first use, and again after ReleaseHintEngine has dropped it.
        if (!m_player)
            m_player = std::make_unique<COrvexPlayer>(0);
        return *m_player;
    }
};

CHintEngine& Engine()
{
    static CHintEngine engine;
    return engine;
}

template <size_t N> uint32_t CountAt(const uint32_t (&table)[N], int64_t index)
{
    // An index outside the table counts as zero candidates. The wide signed type lets negative
    // scores and large masks be tested without wrapping.
    return index >= 0 && index < static_cast<int64_t>(N) ? table[index] : 0;
}

int32_t LetterIndex(char letter)
{
    // Only lower-case letters have a tally; anything else gives -1, which callers must check
    // before indexing.
    return letter >= 'a' && letter <= 'z' ? letter - 'a' : -1;
}

// How far a hint that count candidates share leaves from halving them: smaller is better, and at
// the same distance keeping half or more beats keeping fewer.
int64_t Measure(uint32_t count)
{
    // With 10 candidates, 5 gives 0, 6 gives 4 and 4 gives 5, so 6 wins over 4. Results are even
    // from half upward and odd below it, so two equal measures mean equal counts.
    const int64_t distance = 2 * static_cast<int64_t>(count) - Engine().m_total;
    return distance >= 0 ? 2 * distance : 1 - 2 * distance;
}

uint32_t SquareCount(int32_t direction, int32_t line, int32_t start)
{
    if (direction < 0 || direction > 1 || line < 0 || line >= kMaxBoardSize || start < 0 ||
        start >= kMaxBoardSize)
        return 0;
    return Engine().m_square[direction][line][start];
}

CHint* CreateLetterAtHint()
{
    const CHintEngine& engine = Engine();
    const CMove& best = engine.m_bestMove;
    const int32_t length = std::min(best.GetWordLength(), kMaxBoardSize);
    int32_t chosen = 0;
    uint32_t chosenCount = 0;
    for (int32_t position = 0; position < length; ++position)
    {
        const int32_t letter = LetterIndex(best.m_word[position]);
        const uint32_t count = letter < 0 ? 0 : engine.m_letterAt[position][letter];
        // Position 0 is taken unconditionally to give the comparison a start, and ties keep the
        // earlier position. Skipped prefix or suffix positions have a count of 0, the worst
        // measure there is: with 10 candidates it is 21, against 20 for a letter that all of them
        // share.
        if (position == 0 || Measure(count) < Measure(chosenCount))
        {
            chosen = position;
            chosenCount = count;
        }
    }
    auto* hint = new CLetterAtHint(best, best.m_word[chosen], chosen);
    hint->m_count = static_cast<int32_t>(chosenCount);
    hint->m_highlight[HINT_RACK_LETTER] = static_cast<int8_t>(best.m_word[chosen]);
    return hint;
}

// Works like the letter-at hint but over the whole word, so letters of a prefix or suffix can be
// chosen here as well.
CHint* CreateContainsLetterHint()
{
    const CHintEngine& engine = Engine();
    const CMove& best = engine.m_bestMove;
    const int32_t length = best.GetWordLength();
    char chosen = best.m_word[0];
    uint32_t chosenCount = 0;
    for (int32_t index = 0; index < length; ++index)
    {
        // The candidates that hold the letter, as the hint's test counts them: a word with the
        // letter twice is one candidate, not two.
        const int32_t letter = LetterIndex(best.m_word[index]);
        const uint32_t count = letter < 0 ? 0 : engine.m_containsLetter[letter];
        if (index == 0 || Measure(count) < Measure(chosenCount))
        {
            chosen = best.m_word[index];
            chosenCount = count;
        }
    }
    auto* hint = new CContainsLetterHint(best, chosen);
    hint->m_count = static_cast<int32_t>(chosenCount);
    hint->m_highlight[HINT_RACK_LETTER] = static_cast<int8_t>(chosen);
    return hint;
}

// Decides how much of the placement to give away. The line alone is preferred, and the start
// square is added only when that comes strictly nearer to halving: with 10 candidates, 9 on the
// line and 4 on the square, the measures are 16 and 5, so the position is given.
CHint* CreateLineOrPositionHint()
{
    const CHintEngine& engine = Engine();
    const CMove& best = engine.m_bestMove;
    const int32_t direction = best.m_across ? 1 : 0;
    const int32_t last = engine.m_game->GetBoardSize() - 1;
    const uint32_t positionCount = SquareCount(direction, best.m_line, best.m_start);
    uint32_t lineSum = 0;
    // Starts beyond the real board have zero tallies, so summing up to the maximum size is
    // harmless.
    for (int32_t start = 0; start < kMaxBoardSize; ++start)
        lineSum += SquareCount(direction, best.m_line, start);

    CHint* hint;
    if (Measure(lineSum) > Measure(positionCount))
    {
        hint = new CPositionHint(best, static_cast<uint8_t>(direction), best.m_line, best.m_start);
        hint->m_count = static_cast<int32_t>(positionCount);
        // Column and row swap roles with direction: the line is the column for a move down and the
        // row for a move across.
        const int8_t first[2][2] = {{best.m_line, best.m_start}, {best.m_start, best.m_line}};
        hint->m_highlight[HINT_FIRST_COLUMN] = first[direction][0];
        hint->m_highlight[HINT_FIRST_ROW] = first[direction][1];
        hint->m_highlight[HINT_LAST_COLUMN] =
            static_cast<int8_t>(direction == 0 ? best.m_line : last);
        hint->m_highlight[HINT_LAST_ROW] = static_cast<int8_t>(direction == 0 ? last : best.m_line);
    }
    else
    {
        hint = new CLineHint(best, static_cast<uint8_t>(direction), best.m_line);
        hint->m_count = static_cast<int32_t>(lineSum);
        // Without the start square, the whole column or row is marked.
        hint->m_highlight[HINT_FIRST_COLUMN] =
            static_cast<int8_t>(direction == 0 ? best.m_line : 0);
        hint->m_highlight[HINT_FIRST_ROW] = static_cast<int8_t>(direction == 0 ? 0 : best.m_line);
        hint->m_highlight[HINT_LAST_COLUMN] =
            static_cast<int8_t>(direction == 0 ? best.m_line : last);
        hint->m_highlight[HINT_LAST_ROW] = static_cast<int8_t>(direction == 0 ? last : best.m_line);
    }
    hint->m_highlight[HINT_DIRECTION] = static_cast<int8_t>(direction);
    return hint;
}

CHint* WithCount(CHint* hint, uint32_t count)
{
    hint->m_count = static_cast<int32_t>(count);
    return hint;
}

// The tiles a move keeps, as the rack holds them.
void LeaveLetters(uint16_t mask, char* out)
{
    // Reads the player directly instead of through Player(), since a newly created one would have
    // no rack attached. The letters come from the generator, so it must still hold this turn's
    // rack.
    CHintEngine& engine = Engine();
    char letters[32] = {};
    if (engine.m_player)
        engine.m_player->Generator().GetSubsetLetters(letters, mask);
    size_t length = 0;
    for (; length + 1 < kHintLeaveTextSize && letters[length] != 0; ++length)
        out[length] = letters[length];
    out[length] = 0;
}

CHint* CreateLeaveHint()
{
    const CHintEngine& engine = Engine();
    const CMove& best = engine.m_bestMove;
    char letters[kHintLeaveTextSize];
    LeaveLetters(best.m_rackSlots, letters);
    CHint* hint = WithCount(new CLeaveHint(best, best.m_rackSlots, letters),
                            CountAt(engine.m_leaveMask, best.m_rackSlots));
    // The rack marker has room for a single letter, so it is set only when exactly one tile is
    // kept.
    if (std::strlen(letters) == 1)
        hint->m_highlight[HINT_RACK_LETTER] = static_cast<int8_t>(letters[0]);
    return hint;
}

// Builds every hint that suits the game type, each with the number of candidates it would leave.
// The caller owns them all. Their order matters, because ChooseHint settles ties by position in
// the list.
std::vector<CHint*> CandidateHints(const CGameRules& rules)
{
    const CHintEngine& engine = Engine();
    const CMove& best = engine.m_bestMove;
    const int32_t length = best.GetWordLength();
    // When the rules prescribe the word, hints about its length, its letters in general or the
    // tiles kept are not offered.
    const bool freeWord = rules.m_requiredWord[0] == 0;
    auto tileCount = [&]
    {
        return WithCount(new CTileCountHint(best, best.m_tileCount),
                         CountAt(engine.m_tileCount, best.m_tileCount));
    };
    auto direction = [&]
    {
        CHint* hint = WithCount(new CDirectionHint(best, best.m_across ? 1 : 0),
                                CountAt(engine.m_direction, best.m_across ? 1 : 0));
        hint->m_highlight[HINT_DIRECTION] = static_cast<int8_t>(best.m_across ? 1 : 0);
        return hint;
    };
    auto wordLength = [&]
    { return WithCount(new CWordLengthHint(best, length), CountAt(engine.m_wordLength, length)); };
    switch (rules.m_gameType)
    {
    case GAME_STANDARD:
        return {CreateLineOrPositionHint(),
                tileCount(),
                direction(),
                WithCount(new CScoreHint(best, best.m_score),
                          CountAt(engine.m_score, std::min<int32_t>(best.m_score, kMaxScore))),
                wordLength(),
                CreateLetterAtHint(),
                CreateContainsLetterHint(),
                CreateLeaveHint()};
    case GAME_MOVE_LIMIT:
    {
        std::vector<CHint*> hints = {CreateLineOrPositionHint(), tileCount(), direction(),
                                     CreateLetterAtHint()};
        if (freeWord)
            hints.push_back(wordLength());
        if (freeWord && !rules.m_bingosOnly)
        {
            hints.push_back(CreateContainsLetterHint());
            hints.push_back(CreateLeaveHint());
        }
        return hints;
    }
    case GAME_SCHOOL_ANAGRAM:
    case GAME_SCHOOL_PREFIX:
    case GAME_SCHOOL_SUFFIX:
        return {wordLength(), CreateLetterAtHint(), CreateContainsLetterHint()};
    case GAME_SCHOOL_HOOK:
        return {CreateLetterAtHint(), CreateContainsLetterHint()};
    // An empty list makes CreateNextHint reveal the best move at once.
    default:
        return {};
    }
}

// Of the candidate hints the one nearest to halving the candidates; equally near ones are decided
// alternately over the program's run, the first tie keeping the earlier hint.
CHint* ChooseHint(std::vector<CHint*> candidates)
{
    // The list must not be empty. Exactly one hint survives, and it passes to the caller.
    CHint* chosen = candidates.front();
    for (size_t index = 1; index < candidates.size(); ++index)
    {
        CHint* later = candidates[index];
        const int64_t chosenMeasure = Measure(static_cast<uint32_t>(chosen->m_count));
        const int64_t laterMeasure = Measure(static_cast<uint32_t>(later->m_count));
        bool replace = laterMeasure < chosenMeasure;
        // An even counter keeps the earlier hint and an odd one takes the later. The counter
        // advances on ties only.
        if (laterMeasure == chosenMeasure)
            replace = (Engine().m_tieCounter++ & 1) != 0;
        if (replace)
            std::swap(chosen, later);
        // After a swap this variable holds the loser, so the same delete serves both outcomes.
        delete later;
    }
    return chosen;
}

CHint* NewFinalHint(CHint* hint)
{
    hint->m_final = 1;
    return hint;
}

// Adds the hint at index count, which the array must have room for. The entries before it must be
// the turn's earlier hints.
void CreateNextHint(const CGameState& game, CHint** hints, int32_t count)
{
    const CHintEngine& engine = Engine();
    const CGameRules& rules = *game.GetRules();
    const CMove& best = engine.m_bestMove;
    const CHint* previous = count > 0 ? hints[count - 1] : nullptr;
    CHint* hint = nullptr;
    // One candidate left means the player could already work out the move, so the rest of the
    // sequence only reveals it. With counts 5 and 1 so far, the next hint names the word; after
    // that the last two counts are both 1, and the full move follows.
    if (previous && previous->m_count == 1)
    {
        bool positionGiven = false;
        for (int32_t index = 0; index < count; ++index)
            positionGiven = positionGiven || hints[index]->IsPositionHint();
        const bool answerAlready = count > 1 && hints[count - 2]->m_count == 1;
        // The word is skipped when it would add nothing: the rules already give it, or the hint
        // before already did. It is also skipped once the exact square is known.
        if (rules.m_requiredWord[0] == 0 && !answerAlready && !positionGiven)
        {
            hint = new CAnswerWordHint(best, best.m_word);
            // In the standard game and the best-play round the move itself follows.
            hint->m_final =
                rules.m_gameType != GAME_STANDARD && rules.m_gameType != GAME_MOVE_LIMIT;
        }
        else
            hint = NewFinalHint(new CBestMoveHint(best));
        hint->m_count = 1;
    }
    else if (best.IsChallenge())
        hint = NewFinalHint(new CChallengeHint(best));
    else if (best.IsPassOrExchange())
        hint = NewFinalHint(new CExchangeHint(best));
    else
    {
        std::vector<CHint*> candidates = CandidateHints(rules);
        hint = candidates.empty() ? nullptr : ChooseHint(std::move(candidates));
        // A hint that leaves as many candidates as the one before would tell the player nothing
        // new, so the best move is revealed instead.
        if (!hint || (previous && hint->m_count == previous->m_count))
        {
            delete hint;
            hint = NewFinalHint(new CBestMoveHint(best));
            hint->m_count = 1;
        }
    }
    if (previous)
    {
        // Marks from earlier hints stay on the board unless the new hint sets its own. The loop
        // stops before the rack letter, so that mark lasts for one hint only.
        for (int32_t value = HINT_FIRST_COLUMN; value <= HINT_DIRECTION; ++value)
        {
            if (hint->m_highlight[value] == -1 && previous->m_highlight[value] != -1)
                hint->m_highlight[value] = previous->m_highlight[value];
        }
    }
    hints[count] = hint;
}

// The standard game and the best-play round: the computer player's best move, and every move it
// generates for the rack as the candidates.
void CountComputerCandidates(CGameState* game, int32_t count, bool restrictVocabulary)
{
    CHintEngine& engine = Engine();
    COrvexPlayer& player = engine.Player();
    player.SetStrength(restrictVocabulary, 1024, -1, false, false, false);
    const int32_t players = game->GetPlayerCount();
    // The player must be attached to the position before it looks for moves. The move count modulo
    // the players gives the seat on turn.
    player.Attach(*game, game->GetRules(), players > 0 ? game->GetMoveCount() % players : 0);
    // Chosen once per turn and then kept: a different best move later could contradict hints
    // already given.
    if (count == 0)
    {
        engine.m_bestMove = CMove("");
        player.GetMove(&engine.m_bestMove, nullptr, nullptr);
    }
    // A challenge is announced directly, with no candidates to narrow.
    if (engine.m_bestMove.IsChallenge())
        return;
    if (!game->IsBoardEmpty())
    {
        player.FindQuickMove(HintMoveCallback);
        return;
    }
    // Kept on the heap, since thousands of moves could be too much for the stack.
    std::vector<CMove> openings(kFirstMoveCandidates);
    const int32_t listed = player.Think(openings.data(), nullptr, nullptr, kFirstMoveCandidates);
    for (int32_t index = 0; index < listed; ++index)
    {
        const CMove& opening = openings[static_cast<size_t>(index)];
        // Passes and exchanges have no square or word to hint at, so they are not counted.
        if (opening.IsPlacement())
            RecordHintCandidate(opening, opening.m_rackSlots);
    }
}
} // namespace

// Counts a move if it agrees with every hint given so far, so the total is what the player still
// has to choose from. Returns true whether or not the move was counted.
bool RecordHintCandidate(const CMove& candidate, uint16_t leaveMask)
{
    CHintEngine& engine = Engine();
    for (int32_t index = 0; index < engine.m_hintCount; ++index)
    {
        if (engine.m_hints[index] && !engine.m_hints[index]->Matches(candidate))
            return true;
    }
    ++engine.m_total;
    const int32_t tiles = candidate.m_tileCount;
    // A value outside a table is left out of that table only; the move still counts in the total.
    if (tiles <= kMaxTiles)
        ++engine.m_tileCount[tiles];
    if (leaveMask < kLeaveMasks)
        ++engine.m_leaveMask[leaveMask];
    const int32_t direction = candidate.m_across ? 1 : 0;
    ++engine.m_direction[direction];
    if (candidate.m_line >= 0 && candidate.m_line < kMaxBoardSize && candidate.m_start >= 0 &&
        candidate.m_start < kMaxBoardSize)
        ++engine.m_square[direction][candidate.m_line][candidate.m_start];
    ++engine.m_score[std::clamp<int32_t>(candidate.m_score, 0, kMaxScore)];
    const int32_t length = candidate.GetWordLength();
    if (length < kMaxWordLength)
        ++engine.m_wordLength[length];
    // The letters of a fixed prefix or suffix tell the player nothing, so they are not tallied:
    // with the prefix "re", "replay" counts from position 2 on. A suffix "ing" makes "playing"
    // stop after position 3.
    for (int32_t position = static_cast<int32_t>(engine.m_prefixSkip);
         position + static_cast<int32_t>(engine.m_suffixSkip) < length && position < kMaxBoardSize;
         ++position)
    {
        const int32_t letter = LetterIndex(candidate.m_word[position]);
        if (letter >= 0)
            ++engine.m_letterAt[position][letter];
    }
    // Keeps a repeated letter from being counted twice, so the tally equals the number of words
    // that CContainsLetterHint would match.
    bool held[kLetters] = {};
    for (int32_t position = 0; position < length; ++position)
    {
        const int32_t letter = LetterIndex(candidate.m_word[position]);
        if (letter >= 0 && !held[letter])
        {
            held[letter] = true;
            ++engine.m_containsLetter[letter];
        }
    }
    return true;
}

bool HintMoveCallback(COrvexPlayer* player, const char* word, int32_t start)
{
    uint32_t stats[STAT_WORDS];
    // The generator is still at this move during the callback, so its statistics describe the word
    // just passed in.
    player->Generator().GetSearchStats(stats);
    CMove candidate;
    candidate.Set(word, static_cast<int32_t>(stats[STAT_LINE]), start, stats[STAT_ACROSS] != 0,
                  static_cast<int32_t>(stats[STAT_BLANK1]),
                  static_cast<int32_t>(stats[STAT_BLANK2]), stats[STAT_WHOLE_RACK] != 0,
                  static_cast<uint8_t>(stats[STAT_TILES]));
    // Score and rack slots are filled in before recording, because earlier score and leave hints
    // test the candidate against them.
    candidate.m_score = static_cast<int16_t>(static_cast<int32_t>(stats[STAT_SCORE]));
    const uint16_t leaveMask = player->Generator().GetCurrentSubset();
    candidate.m_rackSlots = leaveMask;
    return RecordHintCandidate(candidate, leaveMask);
}

// count is the number of hints already given this turn; 0 starts a new turn and picks its best
// move. With missing arguments or a negative count nothing is written, so the slot at hints[count]
// keeps its old value.
void GenerateHint(CGameState* game, CHint** hints, int32_t count, bool restrictVocabulary)
{
    if (!game || !game->GetRules() || !hints || count < 0)
        return;
    CHintEngine& engine = Engine();
    const CGameRules& rules = *game->GetRules();
    engine.m_game = game;
    engine.m_prefixSkip = static_cast<uint32_t>(std::strlen(rules.m_prefix));
    engine.m_suffixSkip = static_cast<uint32_t>(std::strlen(rules.m_suffix));
    // When the rules have both a prefix and a suffix, neither is skipped and all positions are
    // tallied.
    if (engine.m_prefixSkip > 0 && engine.m_suffixSkip > 0)
        engine.m_prefixSkip = engine.m_suffixSkip = 0;
    // The tallies, hint list and hint count have to be ready before any candidate arrives, since
    // RecordHintCandidate reads them for each move.
    engine.ClearStatistics();
    engine.m_hints = hints;
    engine.m_hintCount = count;

    switch (rules.m_gameType)
    {
    case GAME_MOVE_LIMIT:
        // This round ignores the caller's vocabulary setting and always passes false.
        CountComputerCandidates(game, count, false);
        break;
    case GAME_STANDARD:
        CountComputerCandidates(game, count, restrictVocabulary);
        break;
    case GAME_SCHOOL_ANAGRAM:
    case GAME_SCHOOL_PREFIX:
    case GAME_SCHOOL_SUFFIX:
    case GAME_SCHOOL_HOOK:
    {
        // A round whose answers are all found has no move left: the hint says to pass.
        if (count == 0 && FindAllPlays(game, &engine.m_bestMove, 1) == 0)
            engine.m_bestMove = CMove("");
        CMove answers[kRoundCandidates];
        const int32_t listed = FindAllPlays(game, answers, kRoundCandidates);
        // School rounds offer no leave hint, so the mask of 0 affects a tally that nobody reads
        // here.
        for (int32_t index = 0; index < listed; ++index)
            RecordHintCandidate(answers[index], 0);
        break;
    }
    default:
        // Other game types gather no candidates and need only the best move.
        if (count == 0)
        {
            COrvexPlayer& player = engine.Player();
            player.SetStrength(false, 1024, -1, false, false, false);
            const int32_t players = game->GetPlayerCount();
            player.Attach(*game, &rules, players > 0 ? game->GetMoveCount() % players : 0);
            engine.m_bestMove = CMove("");
            player.GetMove(&engine.m_bestMove, nullptr, nullptr);
        }
        break;
    }
    CreateNextHint(*game, hints, count);
}

const CMove& GetHintBestMove()
{
    // Refers to the engine's own move, which the next turn's first hint overwrites; copy it to
    // keep it longer.
    return Engine().m_bestMove;
}

uint32_t GetHintCandidateTotal()
{
    // Counts the candidates that fit the hints given before the latest one, not those left after
    // it.
    return Engine().m_total;
}

void SetHintTieCounter(uint32_t counter)
{
    // Sets how the next tie falls: an even value keeps the earlier hint, an odd one takes the
    // later.
    Engine().m_tieCounter = counter;
}

void ReleaseHintEngine()
{
    // Frees the player alone; the best move and the tallies stay readable.
    Engine().m_player.reset();
}
