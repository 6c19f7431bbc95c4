#pragma once

#include "wordgame/Player.h"

#include <cstdint>
#include <memory>

class IGameServices;

// A seat played at another machine. On the host it receives that client's answers and relays
// every record, and the whole game at each start, to the client; on a client it receives the
// host's relays.
class CRemotePlayer : public CPlayer
{
public:
    CRemotePlayer(IGameServices* window, uint32_t hostNode, uint32_t node, bool hostSide);

    int32_t GetMove(CMove* answer, CEvent* endOfMove, CEvent* endOfGame) override;
    bool GetChallenge(CEvent* endOfMove, CEvent* endOfGame) override;
    void SetState(bool rulesChanged) override;
    void SetNetworkInfo(uint32_t hostNode, bool becomeHost, uint32_t node) override;
    bool NotifyMove(const CMove* record, CEvent* wake) override;
    void GetTimePenalty(CMove* answer, CEvent* endOfMove, CEvent* endOfGame) override;

    bool IsHostSide() const { return m_hostSide; }
    uint32_t GetNode() const { return m_node; }

private:
    // 0 when a record came, -1 when the wait was cut short.
    int32_t WaitForSeatRecord(CMove* record, CEvent* endOfMove, CEvent* endOfGame,
                              bool penaltyRound);

    IGameServices* m_window;
    uint32_t m_hostNode;
    uint32_t m_node;
    bool m_hostSide;
};

std::unique_ptr<CRemotePlayer> CreateRemotePlayer(IGameServices* window, uint32_t hostNode,
                                                  uint32_t node, bool hostSide);
