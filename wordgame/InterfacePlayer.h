#pragma once

#include "wordgame/Player.h"

#include <cstdint>
#include <memory>

class IGameServices;

// A human at this machine. Each request becomes a window message carrying a CPlayerRequest;
// the game's event handler answers it on the user-interface thread. On a network client the
// answer also goes to the host, and the host's relay of it is what the referee gets.
class CInterfacePlayer : public CPlayer
{
public:
    CInterfacePlayer(IGameServices* window, uint32_t hostNode, uint32_t localNode);

    int32_t GetMove(CMove* answer, CEvent* endOfMove, CEvent* endOfGame) override;
    bool GetChallenge(CEvent* endOfMove, CEvent* endOfGame) override;
    void SetState(bool rulesChanged) override;
    void SetNetworkInfo(uint32_t hostNode, bool becomeHost, uint32_t node) override;
    void EndOfGame() override;
    bool NotifyMove(const CMove* record, CEvent* wake) override;
    uint32_t GetTimeUsed(CEvent* event) override;
    void GetTimePenalty(CMove* answer, CEvent* endOfMove, CEvent* endOfGame) override;

    bool IsNetworkClient() const { return m_localNode != m_hostNode; }

private:
    void PostGameCopy(uint32_t message);
    // Client only: sends the answer to the host and waits for the host's version of it.
    bool RelayThroughHost(CMove* answer, CEvent* endOfMove, CEvent* endOfGame);

    IGameServices* m_window;
    uint32_t m_localNode;
    uint32_t m_hostNode;
};

std::unique_ptr<CInterfacePlayer> CreateInterfacePlayer(IGameServices* window, uint32_t hostNode,
                                                        uint32_t localNode);

// -10 points per started minute beyond the limit.
int16_t ComputeTimePenalty(uint32_t usedMs, uint32_t limitMs);
