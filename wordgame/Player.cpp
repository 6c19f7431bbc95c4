/*
 * Supplies the do-nothing defaults of a player and keeps its private copy of the game in step.
 * Attach makes the copy and has to come first: AskPlayerForMove reads the turn from it and leaves
 * the answer untouched without one. NotifyPlayerOfMove then plays each reported move on the copy
 * before telling the player.
 */
#include "wordgame/Player.h"

#include "wordgame/GameRules.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"

CPlayer::CPlayer() = default;
CPlayer::~CPlayer() = default;

void CPlayer::SetState(bool) {}

void CPlayer::SetNetworkInfo(uint32_t, bool, uint32_t) {}

void CPlayer::EndOfGame() {}

bool CPlayer::NotifyMove(const CMove*, CEvent*)
{
    return false;
}

uint32_t CPlayer::GetTimeUsed(CEvent*)
{
    return 0;
}

void CPlayer::GetTimePenalty(CMove*, CEvent*, CEvent*) {}

void CPlayer::Attach(const CGameState& game, const CGameRules* rules, int32_t seat)
{
    SetGameState(game, rules, seat);
}

void CPlayer::SetGameState(const CGameState& game, const CGameRules* rules, int32_t seat)
{
    if (m_game)
        *m_game = game;
    else
        m_game = std::make_unique<CGameState>(game);
    // The instance number is compared as well as the pointer, so different rules at a reused
    // address still count as changed.
    const uint64_t instance = rules ? rules->m_instance : 0;
    const bool rulesChanged = rules != m_rules || instance != m_rulesInstance;
    m_rules = rules;
    m_rulesInstance = instance;
    m_seat = seat;
    m_otherSeat = 1 - seat;
    SetState(rulesChanged);
}

void AskPlayerForMove(CPlayer& player, CMove* answer, CEvent* endOfMove, CEvent* endOfGame)
{
    const CGameState* game = player.GetPrivateGame();
    if (game == nullptr)
        return;
    const int32_t seat = player.GetSeat();
    if (game->GetSeatOnTurn() == seat)
    {
        player.GetMove(answer, endOfMove, endOfGame);
        return;
    }
    if (game->CanChallenge(seat) && player.GetChallenge(endOfMove, endOfGame))
    {
        *answer = CMove("");
        answer->m_challenger = static_cast<int8_t>(seat);
        answer->m_noChallenge = 0;
    }
}

bool NotifyPlayerOfMove(CPlayer& player, const CMove& record, CEvent* wake)
{
    if (CGameState* game = player.GetPrivateGame())
    {
        // PlayMove may write to its move, so a copy is played and the player is notified with the
        // record as it came.
        CMove applied = record;
        game->PlayMove(&applied);
    }
    return player.NotifyMove(&record, wake);
}
