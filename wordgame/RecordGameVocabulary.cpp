/*
 * Records the words of a game in a player's vocabulary. A copy of the game is taken back to its
 * move limit and each later move is played again, so that the words it formed can be read right
 * after it. In a standard game they are marked as played by the given seat or by an opponent; in
 * other game types they are counted as encounters, and so are answers found at the final position.
 * Words outside the full lexicon are passed over, so without that lexicon nothing is recorded.
 */
#include "wordgame/Vocabulary.h"

#include "wordgame/BestPlays.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Lexicon.h"
#include "wordgame/LexiconCursor.h"

#include <cstring>
#include <memory>

namespace
{
// The answers a training round lists for its final position.
constexpr int32_t kMissedAnswers = 20;
} // namespace

void RecordGameVocabulary(const char* name, const CGameState* game, int32_t seat, int32_t playerId)
{
    if (!game || !game->GetRules() || game->GetPlayerCount() <= 0)
        return;
    CVocabulary& vocabulary = CVocabulary::Instance();
    vocabulary.SelectPlayer(name, playerId);
    const std::unique_ptr<CLexiconCursor> fullList(OpenFullLexicon(kLexiconPlain));
    auto listed = [&fullList](const char* word) { return fullList && fullList->IsWord(word); };

    const bool training = game->GetRules()->m_gameType != GAME_STANDARD;
    CGameState replay(*game);
    const int32_t first = replay.GetMoveLimit();
    replay.ReplayTo(first);
    for (int32_t index = first; index < game->GetMoveCount(); ++index)
    {
        // Taken before PlayMove adds its record: with two players and three records so far, the
        // mover is seat 1.
        const int32_t mover = replay.GetMoveCount() % replay.GetPlayerCount();
        CMove move = *game->GetMove(index);
        replay.PlayMove(&move);
        if (replay.LastMoveFormedInvalidWord())
            continue;
        for (int32_t word = replay.GetLastWordCount() - 1; word >= 0; --word)
        {
            const char* formed = replay.GetLastWord(word);
            if (!listed(formed) || !vocabulary.IsLoaded())
                continue;
            if (training)
                vocabulary.CountEncounter(vocabulary.FindOrAddWord(formed, true), false);
            else
                vocabulary.MarkLoadedWordAndPlural(
                    formed, mover == seat ? VOCABULARY_PLAYED : VOCABULARY_OPPONENT_PLAYED);
        }
    }
    if (!training || !vocabulary.IsLoaded())
        return;

    CMove answers[kMissedAnswers];
    const int32_t count = FindAllPlays(&replay, answers, kMissedAnswers);
    // This game type has a single answer, the first that FindAllPlays lists; it is counted only
    // when the last move did not play the same word.
    if (game->GetRules()->m_gameType == GAME_MOVE_LIMIT)
    {
        const CMove* last =
            game->GetMoveCount() > 0 ? game->GetMove(game->GetMoveCount() - 1) : nullptr;
        const bool found =
            last && std::strncmp(last->m_word, answers[0].m_word, kMoveWordSize) == 0;
        if (count > 0 && !found && listed(answers[0].m_word))
            vocabulary.CountEncounter(vocabulary.FindOrAddWord(answers[0].m_word, true), true);
        return;
    }
    for (int32_t index = 0; index < count; ++index)
    {
        if (listed(answers[index].m_word))
            vocabulary.CountEncounter(vocabulary.FindOrAddWord(answers[index].m_word, true), true);
    }
}
