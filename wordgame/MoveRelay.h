#pragma once

#include "wordgame/NetMessage.h"

#include <cstdint>

class CEvent;
class CGameState;
class IGameServices;
struct CMove;

inline int32_t MoveChannel(int32_t seat)
{
    return CHANNEL_MOVE + seat;
}

// What the host accepts from a client seat: nothing else reaches its referee.
struct CClientRecordCheck
{
    int32_t m_seat = 0;
    bool m_penaltyRound = false; // only a time penalty is due
};

// Stamps the record with the checksum of the game's first n records (masked for a challenge)
// and sends its 68 bytes on the channel. The result is that of RemoteMessageSend.
int32_t SendMoveToPeers(IGameServices& services, uint32_t fromNode, uint32_t toNode, CMove& record,
                        const CGameState& game, int32_t channel, int32_t n);

// Waits for a record from the sender on the channel that belongs to the game's first n
// records. Records of another position, or of another sender, go back to the mailbox. With a
// check (on the host, for a client's seat) a record that fails it, or comes from anybody but
// the seat's machine, is dropped. 0 when a record was accepted into *record, -1 on time-out or
// an event.
int32_t WaitForPeerMove(IGameServices& services, CMove* record, const CGameState& game,
                        int32_t channel, uint32_t timeLimitMs, CEvent* const* events,
                        int eventCount, int32_t n, uint32_t sender,
                        const CClientRecordCheck* check = nullptr);

// A challenge that withdrew the play checks out when applying it to a copy gives the
// position the sender stamped.
bool CheckPeerChallenge(const CMove& record, const CGameState& game, int32_t n);

// The host's check of a record from a client's seat: fields in range, the word terminated,
// tile codes below 128, no draw of its own, counts that fit the play.
bool IsAcceptableClientRecord(const CMove& record, const CGameState& game,
                              const CClientRecordCheck& check);
