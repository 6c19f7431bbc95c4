/*
 * Turns each question the referee puts to a human seat into a request posted to the window, then
 * blocks until the answer or an interrupting event arrives. Requests for a move, a challenge or a
 * record's display carry what the window needs, with game state passed as a fresh copy. After the
 * wait the request is closed before its result is read. On a network client, moves, challenges and
 * time penalties then take a second trip through the host, and only what comes back is handed on.
 */
#include "wordgame/InterfacePlayer.h"

#include "wordgame/Event.h"
#include "wordgame/GameRules.h"
#include "wordgame/GameServices.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/MoveRelay.h"
#include "wordgame/PlayerRequest.h"
#include "wordgame/RequestMessages.h"

namespace
{
constexpr uint32_t kMinuteMs = 60000;
constexpr int16_t kPenaltyPerMinute = -10;

CPlayerRequestPtr NewRequest(uint32_t message, int32_t seat)
{
    return std::make_shared<CPlayerRequest>(message, static_cast<uint32_t>(seat));
}
} // namespace

// Rounds the excess up to whole minutes: 60001 ms over the limit gives (60001 + 59999) / 60000 = 2
// minutes, so -20, while exactly 60000 ms over gives -10.
int16_t ComputeTimePenalty(uint32_t usedMs, uint32_t limitMs)
{
    if (usedMs <= limitMs)
        return 0;
    // The sum is widened to 64 bits because adding 59999 to a large 32-bit excess could wrap round
    // to a small number.
    const uint64_t minutes = (static_cast<uint64_t>(usedMs - limitMs) + kMinuteMs - 1) / kMinuteMs;
    const int64_t penalty = kPenaltyPerMinute * static_cast<int64_t>(minutes);
    // From 3277 minutes on, the product (-32770) no longer fits 16 bits, so it stops at INT16_MIN
    // instead of turning positive.
    return static_cast<int16_t>(penalty < INT16_MIN ? INT16_MIN : penalty);
}

CInterfacePlayer::CInterfacePlayer(IGameServices* window, uint32_t hostNode, uint32_t localNode)
    : m_window(window), m_localNode(localNode), m_hostNode(hostNode)
{
}

std::unique_ptr<CInterfacePlayer> CreateInterfacePlayer(IGameServices* window, uint32_t hostNode,
                                                        uint32_t localNode)
{
    return std::make_unique<CInterfacePlayer>(window, hostNode, localNode);
}

// Overwrites answer only when the relay arrives; on false the caller's move is as it was.
bool CInterfacePlayer::RelayThroughHost(CMove* answer, CEvent* endOfMove, CEvent* endOfGame)
{
    // The same move count goes out with the answer and into the wait, so both refer to one point
    // in the game.
    const int32_t n = m_game->GetMoveCount();
    CMove sent = *answer;
    SendMoveToPeers(*m_window, m_localNode, m_hostNode, sent, *m_game, MoveChannel(m_seat), n);
    CEvent* events[] = {endOfMove, endOfGame};
    CMove relayed;
    if (WaitForPeerMove(*m_window, &relayed, *m_game, MoveChannel(m_seat), PLAT_INFINITE, events, 2,
                        n, m_hostNode) != 0)
        return false;
    *answer = relayed;
    return true;
}

// Returns 0 on every path. When the wait or the relay is cut short, answer is left unwritten.
int32_t CInterfacePlayer::GetMove(CMove* answer, CEvent* endOfMove, CEvent* endOfGame)
{
    CPlayerRequestPtr request = NewRequest(KUJM_GET_MOVE, m_seat);
    request->m_mayChallenge = m_game->CanChallenge(m_seat);
    request->m_game = std::make_unique<CGameState>(*m_game);
    // The order gives woken its meaning: 0 is the answer, 1 the end of the move, 2 the end of the
    // game.
    CEvent* events[] = {request->AnswerEvent(), endOfMove, endOfGame};
    m_window->PostGameMessage(KUJM_GET_MOVE, request);
    const int woken = WaitForEvents(events, 3, PLAT_INFINITE);
    const bool answered = request->Close();
    if (woken == 0 && answered)
    {
        CMove move = request->Answer();
        if (IsNetworkClient() && !RelayThroughHost(&move, endOfMove, endOfGame))
            return 0;
        *answer = move;
        return 0;
    }
    // Only an ended move tells the window to stop asking; the end of the game posts nothing here.
    if (woken == 1)
        m_window->PostGameMessage(KUJM_END_MOVE_NOW, NewRequest(KUJM_END_MOVE_NOW, m_seat));
    return 0;
}

bool CInterfacePlayer::GetChallenge(CEvent* endOfMove, CEvent* endOfGame)
{
    const int32_t seatOnTurn = m_game->GetSeatOnTurn();
    CPlayerRequestPtr request = NewRequest(KUJM_GET_CHALLENGE, m_seat);
    request->m_seatOnTurn = static_cast<uint32_t>(seatOnTurn);
    CEvent* events[] = {request->AnswerEvent(), endOfMove, endOfGame};
    m_window->PostGameMessage(KUJM_GET_CHALLENGE, request);
    const int woken = WaitForEvents(events, 3, PLAT_INFINITE);
    const bool answered = request->Close();
    if (woken == 0 && answered)
    {
        if (!IsNetworkClient())
            return true;
        CMove challenge("");
        challenge.m_challenger = static_cast<int8_t>(m_seat);
        challenge.m_noChallenge = 0;
        // A request cut short while the host decides is no challenge: another answer won.
        return RelayThroughHost(&challenge, endOfMove, endOfGame) && challenge.IsChallenge();
    }
    if (woken == 1)
        m_window->PostGameMessage(KUJM_END_CHALLENGE_NOW,
                                  NewRequest(KUJM_END_CHALLENGE_NOW, m_seat));
    return false;
}

void CInterfacePlayer::PostGameCopy(uint32_t message)
{
    CPlayerRequestPtr request = NewRequest(message, m_seat);
    request->m_game = std::make_unique<CGameState>(*m_game);
    m_window->PostGameMessage(message, request);
}

void CInterfacePlayer::SetState(bool)
{
    PostGameCopy(KUJM_SET_STATE);
}

void CInterfacePlayer::EndOfGame()
{
    PostGameCopy(KUJM_END_OF_GAME);
}

void CInterfacePlayer::SetNetworkInfo(uint32_t hostNode, bool, uint32_t)
{
    // This also decides IsNetworkClient: once the host is the local node, answers are no longer
    // relayed.
    m_hostNode = hostNode;
}

bool CInterfacePlayer::NotifyMove(const CMove* record, CEvent* wake)
{
    CPlayerRequestPtr request = NewRequest(KUJM_NOTIFY_MOVE, m_seat);
    request->m_record = *record;
    request->m_game = std::make_unique<CGameState>(*m_game);
    CEvent* events[] = {request->AnswerEvent(), wake};
    m_window->PostGameMessage(KUJM_NOTIFY_MOVE, request);
    const int woken = WaitForEvents(events, 2, PLAT_INFINITE);
    request->Close();
    // True means wake ended the wait, not that the window answered.
    return woken == 1;
}

uint32_t CInterfacePlayer::GetTimeUsed(CEvent* event)
{
    CPlayerRequestPtr request = NewRequest(KUJM_GET_TIME_USED, m_seat);
    CEvent* events[] = {request->AnswerEvent(), event};
    m_window->PostGameMessage(KUJM_GET_TIME_USED, request);
    const int woken = WaitForEvents(events, 2, PLAT_INFINITE);
    // An interrupted request counts as 0 ms, which leads to no penalty.
    return request->Close() && woken == 0 ? request->TimeUsed() : 0;
}

void CInterfacePlayer::GetTimePenalty(CMove* answer, CEvent* endOfMove, CEvent* endOfGame)
{
    const uint32_t used = GetTimeUsed(endOfGame);
    CMove penalty;
    // Without rules the limit equals the time used, so the penalty is 0.
    penalty.InitAdjustment(ComputeTimePenalty(used, m_rules ? m_rules->m_timePerPlayer : used));
    if (IsNetworkClient())
    {
        // Whatever still waits on the seat's channel belongs to the game that has ended.
        CNetMessagePtr stale;
        while (m_window->TakeNetMessage(stale, MoveChannel(m_seat)))
            FreeNetMessage(std::move(stale));
        if (!RelayThroughHost(&penalty, endOfMove, endOfGame))
            return;
    }
    *answer = penalty;
}
