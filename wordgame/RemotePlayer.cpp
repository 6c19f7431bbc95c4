/*
 * Plays a seat whose decisions arrive over the network. Moves, challenges and time penalties all
 * come in through WaitForSeatRecord, which two events can cut short. In the other direction
 * NotifyMove relays records and SetState sends the whole saved game, both only on the host side.
 */
#include "wordgame/RemotePlayer.h"

#include "plat/PlatEvent.h"
#include "wordgame/Event.h"
#include "wordgame/GameServices.h"
#include "wordgame/GameState.h"
#include "wordgame/Move.h"
#include "wordgame/MoveRelay.h"

#include <sstream>
#include <string>

CRemotePlayer::CRemotePlayer(IGameServices* window, uint32_t hostNode, uint32_t node, bool hostSide)
    : m_window(window), m_hostNode(hostNode), m_node(node), m_hostSide(hostSide)
{
}

std::unique_ptr<CRemotePlayer> CreateRemotePlayer(IGameServices* window, uint32_t hostNode,
                                                  uint32_t node, bool hostSide)
{
    return std::make_unique<CRemotePlayer>(window, hostNode, node, hostSide);
}

int32_t CRemotePlayer::WaitForSeatRecord(CMove* record, CEvent* endOfMove, CEvent* endOfGame,
                                         bool penaltyRound)
{
    CEvent* events[] = {endOfMove, endOfGame};
    // The host takes nothing from a client that a peer of ours would not send.
    CClientRecordCheck check;
    // The check is handed over only on the host side; a client passes null, so the penalty flag
    // has no effect there.
    check.m_seat = m_seat;
    check.m_penaltyRound = penaltyRound;
    // On the host the records come from the seat's machine, on a client from the host.
    return WaitForPeerMove(*m_window, record, *m_game, MoveChannel(m_seat), PLAT_INFINITE, events,
                           2, m_game->GetMoveCount(), m_hostSide ? m_node : m_hostNode,
                           m_hostSide ? &check : nullptr);
}

int32_t CRemotePlayer::GetMove(CMove* answer, CEvent* endOfMove, CEvent* endOfGame)
{
    return WaitForSeatRecord(answer, endOfMove, endOfGame, false);
}

bool CRemotePlayer::GetChallenge(CEvent* endOfMove, CEvent* endOfGame)
{
    // Both conditions must hold, so a wait that was cut short counts as no challenge.
    CMove record("");
    record.InitNoChallenge();
    return WaitForSeatRecord(&record, endOfMove, endOfGame, false) == 0 && record.IsChallenge();
}

void CRemotePlayer::SetNetworkInfo(uint32_t hostNode, bool becomeHost, uint32_t node)
{
    m_hostNode = hostNode;
    // The role changes only towards host, and node is ignored unless it does.
    if (becomeHost)
    {
        m_hostSide = true;
        m_node = node;
    }
}

bool CRemotePlayer::NotifyMove(const CMove* record, CEvent*)
{
    if (!m_hostSide)
        return false;
    // Every machine makes lost turns, dropped turns and the referee's own challenge itself.
    if ((record->m_droppedTurn != 0 && record->m_noChallenge == 0) || record->m_lostTurnOf >= 0)
        return false;
    const int32_t players = m_game->GetPlayerCount();
    CMove relayed = *record;
    // A challenge travels on the challenger's channel with the full move count. Any other record
    // uses the last mover's channel and one less than the count: with 5 moves in the game it goes
    // out as 4.
    if (record->IsChallenge())
    {
        if (record->m_challenger >= players)
            return false;
        SendMoveToPeers(*m_window, m_hostNode, m_node, relayed, *m_game,
                        MoveChannel(record->m_challenger), m_game->GetMoveCount());
        return false;
    }
    // A negative seat means there is no last mover and so no channel to send on.
    const int32_t seat = m_game->GetLastMover(false);
    if (seat < 0)
        return false;
    SendMoveToPeers(*m_window, m_hostNode, m_node, relayed, *m_game, MoveChannel(seat),
                    m_game->GetMoveCount() - 1);
    return false;
}

void CRemotePlayer::SetState(bool)
{
    if (!m_hostSide)
        return;
    std::ostringstream text;
    m_game->Save(text);
    const std::string saved = text.str();
    m_window->RemoteMessageSend(m_hostNode, m_node, kNetKindState, saved.data(),
                                static_cast<uint32_t>(saved.size()), CHANNEL_STATE);
}

void CRemotePlayer::GetTimePenalty(CMove* answer, CEvent* endOfMove, CEvent* endOfGame)
{
    CMove record("");
    // Records without an adjustment are dropped and the wait goes on. When an event cuts it short,
    // answer stays as the caller set it, so the caller must initialise it beforehand.
    while (WaitForSeatRecord(&record, endOfMove, endOfGame, m_hostSide) == 0)
    {
        if (record.m_adjustment != 0)
        {
            *answer = record;
            return;
        }
    }
}
