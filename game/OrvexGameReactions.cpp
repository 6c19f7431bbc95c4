// What the normal game makes heard and what the opponent character makes of it: the turn's
// sound events, and the character's reactions to plays, challenges and the end of a game.

#include "game/OrvexCharacter.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlaySurface.h"
#include "game/PlayerDatabase.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"

#include <algorithm>

namespace
{
constexpr int32_t kBingoTiles = 7;
} // namespace

// Without a play surface the event is silently dropped, so callers need no check of their own.
void COrvexGameEventHandler::PlayEvent(const char* name) const
{
    if (CPlaySurface* surface = Surface())
        surface->PlaySound(name);
}

// Does nothing without a character. A computer's play is passed on with rating and premium 0; the
// premium counts just for other players.
void COrvexGameEventHandler::ReactToPlay(const CMove& record, int32_t mover, int32_t premium) const
{
    CPlaySurface* surface = Surface();
    COrvexCharacter* character = surface ? surface->m_character : nullptr;
    if (!character)
        return;
    const bool sevenTiles = record.m_tileCount == kBingoTiles;
    const bool computer = GetPlayerType(mover, true) == int32_t(PT_AI);
    if (computer)
    {
        character->ReactToMove(false, record.m_score, 0, sevenTiles, 0);
        return;
    }
    // The rating stays 0 when there is no player database or the name is not found in it.
    int32_t rating = 0;
    if (CPlayerDatabase* players = m_context->m_playerDatabase)
    {
        const int32_t id = players->FindByName(SeatName(mover).c_str());
        if (id >= 0)
            rating = players->GetRating(id);
    }
    character->ReactToMove(true, record.m_score, rating, sevenTiles, premium);
}

void COrvexGameEventHandler::ReactToChallengeOutcome(int32_t challenger, bool withdrawn) const
{
    // The sound depends on the withdrawal alone and is played even when there is no character to
    // react.
    if (withdrawn)
        PlayEvent("OrvexWordChallengedSuccessful");
    CPlaySurface* surface = Surface();
    if (surface && surface->m_character)
        surface->m_character->ReactToChallenge(GetPlayerType(challenger, true) != int32_t(PT_AI),
                                               withdrawn);
}

void COrvexGameEventHandler::ReactToEndOfGame(const CGameState& game) const
{
    // Played before the checks below, so the end of the game is heard even without a character or
    // players.
    PlayEvent("OrvexEndOfGame");
    CPlaySurface* surface = Surface();
    const int32_t players = std::min(game.GetPlayerCount(), kGameSetupSeats);
    if (!surface || !surface->m_character || players <= 0)
        return;
    // The later seat wins a tie.
    int32_t winner = 0;
    // Scores of 310 and 310 make seat 1 the winner, because the comparison includes equality.
    for (int32_t seat = 1; seat < players; ++seat)
        if (game.GetPlayerScore(seat) >= game.GetPlayerScore(winner))
            winner = seat;
    // The character sides with the computer: 250 for a human against 310 for the computer gives
    // victory, and a human or remote winner gives defeat.
    surface->m_character->PlayEmotion(GetPlayerType(winner, true) == int32_t(PT_AI)
                                          ? ORVEX_EMOTION_VICTORY
                                          : ORVEX_EMOTION_DEFEAT);
}
