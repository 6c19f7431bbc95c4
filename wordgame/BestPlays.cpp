/*
 * Lists the plays of a position, choosing by game type between two sources. For ordinary games the
 * shared analysis player is given its strength and the position, thinks, and its moves are
 * completed on a copy of the game. For training rounds the word finder supplies answers, which are
 * stripped of played words, sorted, cut to max and turned into moves that share one square. Both
 * work on copies when they apply moves, so trying a move out leaves the caller's position as it
 * was.
 */
#include "wordgame/BestPlays.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/OrvexPlayer.h"
#include "wordgame/WordFinder.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The analysis player of this service alone: it lives from its first use to program exit.
std::unique_ptr<COrvexPlayer>& AnalysisPlayer()
{
    static std::unique_ptr<COrvexPlayer> player;
    // Tested at each call and not just at the first, since ReleaseBestPlaysPlayer empties the
    // pointer and a later request needs a new player.
    if (!player)
        player = std::make_unique<COrvexPlayer>(0);
    return player;
}

int32_t SeatOnTurn(const CGameState& game)
{
    const int32_t players = game.GetPlayerCount();
    // Seats take turns in order: after 5 moves in a game of 2, seat 5 % 2 = 1 is next. Without
    // players the answer is 0, which avoids dividing by zero.
    return players > 0 ? game.GetMoveCount() % players : 0;
}

bool WasPlayed(const CGameState& game, const char* word)
{
    // Looks through the moves of all seats, so a word counts as played whoever played it.
    for (int32_t index = 0; index < game.GetMoveCount(); ++index)
    {
        if (std::strncmp(game.GetMove(index)->m_word, word, kMoveWordSize) == 0)
            return true;
    }
    return false;
}

// The square the round gives its next word: the square that applying an answer gives it.
void FindRoundSquare(const CGameState& game, const std::vector<CMove>& moves, int32_t* line,
                     int32_t* start)
{
    *line = 0;
    *start = 0;
    // The first move the game accepts decides the square. Each trial gets a fresh copy of game and
    // move, so a refused move leaves nothing behind; if none is accepted, the square stays 0, 0.
    for (const CMove& move : moves)
    {
        CGameState trial(game);
        CMove applied = move;
        if (trial.DoMove(&applied, nullptr) == MOVE_APPLIED)
        {
            *line = applied.m_line;
            *start = applied.m_start;
            return;
        }
    }
}
} // namespace

void ReleaseBestPlaysPlayer()
{
    AnalysisPlayer().reset();
}

int32_t FindAllPlays(CGameState* game, CMove* out, int32_t max)
{
    if (!game || !game->GetRules() || !out || max <= 0)
        return 0;
    // A new game type has to be added to one of these groups, or it yields no plays.
    switch (game->GetRules()->m_gameType)
    {
    case GAME_STANDARD:
    case GAME_STACKING:
    case GAME_TERRITORY:
    case GAME_MOVE_LIMIT:
        return FindBestPlays(game, out, max);
    case GAME_SCHOOL_ANAGRAM:
    case GAME_SCHOOL_PREFIX:
    case GAME_SCHOOL_SUFFIX:
    case GAME_SCHOOL_HOOK:
        return FindRoundAnswers(game, out, max);
    default:
        return 0;
    }
}

int32_t FindBestPlays(CGameState* game, CMove* out, int32_t max)
{
    const CGameRules* rules = game ? game->GetRules() : nullptr;
    if (!rules || !out || max <= 0 || game->GetPlayerCount() <= 0)
        return 0;
    COrvexPlayer& player = *AnalysisPlayer();
    player.SetStrength(false, 1024, -1, false, true, false);
    player.SetGameState(*game, rules, SeatOnTurn(*game));
    int32_t count = player.Think(out, nullptr, nullptr, max);

    const bool wordsOnly = rules->m_requiredWord[0] != 0 || rules->m_bingosOnly != 0;
    CGameState copy(*game);
    const int32_t moves = copy.GetMoveCount();
    // The index moves on only when an entry is kept, because removing one brings the next into its
    // place.
    for (int32_t index = 0; index < count;)
    {
        if (out[index].IsPassOrExchange() && wordsOnly)
        {
            // Closes the gap by shifting instead of swapping in the last move, which keeps the
            // list best first.
            for (int32_t later = index + 1; later < count; ++later)
                out[later - 1] = out[later];
            --count;
            continue;
        }
        // DoMove fills in the record in out; ReplayTo then takes the copy back to the earlier move
        // count, so that each candidate is applied to the same position.
        copy.DoMove(&out[index], nullptr);
        copy.ReplayTo(moves);
        ++index;
    }
    return count;
}

int32_t FindRoundAnswers(const CGameState* game, CMove* out, int32_t max)
{
    const CGameRules* rules = game ? game->GetRules() : nullptr;
    if (!rules || !out || max <= 0 || rules->m_targetWords <= 0)
        return 0;
    // Limits the search before played words are removed, so those use up room too: with 10 target
    // words found and 3 of them played, 7 remain.
    const int32_t room = rules->m_targetWords;
    std::vector<FinderAnswer> answers(static_cast<size_t>(room));
    const std::string letters = game->GetRack(0);
    int32_t count;
    if (rules->m_gameType == GAME_SCHOOL_HOOK)
    {
        // A hook round is searched twice, for words that begin with the prefix and for words that
        // end with the suffix; the second search appends after the first and gets the room that is
        // left.
        count = FindWords(letters.c_str(), "", rules->m_prefix, "", rules->m_minWordLength,
                          rules->m_maxWordLength, answers.data(), room);
        count += FindWords(letters.c_str(), "", "", rules->m_suffix, rules->m_minWordLength,
                           rules->m_maxWordLength, answers.data() + count, room - count);
    }
    else
    {
        // The fixed letters join the rack's: rack "ate" with prefix "re" gives the pool "atere".
        const std::string pool = letters + rules->m_prefix + rules->m_suffix;
        count = FindWords(pool.c_str(), "", rules->m_prefix, rules->m_suffix,
                          rules->m_minWordLength, rules->m_maxWordLength, answers.data(), room);
    }

    // The last answer fills the gap and is tested next, as the index stays put. This disturbs the
    // order, so the sort has to come after it.
    for (int32_t index = 0; index < count;)
    {
        if (WasPlayed(*game, answers[static_cast<size_t>(index)]))
        {
            --count;
            std::memcpy(answers[static_cast<size_t>(index)], answers[static_cast<size_t>(count)],
                        kFinderAnswerSize);
        }
        else
            ++index;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        for (int32_t j = i + 1; j < count; ++j)
        {
            if (std::strcmp(answers[static_cast<size_t>(j)], answers[static_cast<size_t>(i)]) < 0)
                std::swap(answers[static_cast<size_t>(i)], answers[static_cast<size_t>(j)]);
        }
    }
    // Cut only after sorting, so a small max keeps the alphabetically first answers.
    if (count > max)
        count = max;

    const int32_t prefixLength = static_cast<int32_t>(std::strlen(rules->m_prefix));
    const int32_t fixedLength =
        prefixLength > 0 ? prefixLength : static_cast<int32_t>(std::strlen(rules->m_suffix));
    std::vector<CMove> moves(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index)
    {
        const char* word = answers[static_cast<size_t>(index)];
        int32_t blank = -1;
        // Position of the added letter: with suffix "at", "cat" matches from its second letter,
        // giving 0; with prefix "cat", "cats" gives 3.
        if (rules->m_gameType == GAME_SCHOOL_HOOK)
            blank = std::strcmp(word + 1, rules->m_suffix) == 0 ? 0 : prefixLength;
        // Letters besides the fixed ones: "remake" with prefix "re" counts 6 - 2 = 4. A negative
        // result is stored as 0 because the field is unsigned.
        const int32_t tiles = static_cast<int32_t>(std::strlen(word)) - fixedLength;
        moves[static_cast<size_t>(index)].Set(word, 0, 0, true, blank, -1, false,
                                              static_cast<uint8_t>(tiles < 0 ? 0 : tiles));
    }
    int32_t line = 0;
    int32_t start = 0;
    FindRoundSquare(*game, moves, &line, &start);
    for (int32_t index = 0; index < count; ++index)
    {
        out[index] = moves[static_cast<size_t>(index)];
        out[index].m_line = static_cast<int8_t>(line);
        out[index].m_start = static_cast<int8_t>(start);
    }
    return count;
}
