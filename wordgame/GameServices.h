#pragma once

#include "wordgame/NetMessage.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

class CGameState;
class CPlayerRequest;
struct CGameSetup;

// What the engine needs of the game application: its network mailbox, its game window, the
// setup of the next game and a few player-database look-ups. The game application implements
// it; one instance stands for one machine, so several can share a process in tests.
class IGameServices
{
public:
    virtual ~IGameServices() = default;

    // Sends a channel message, guaranteed and unencrypted: 0 sent, 2 failed.
    virtual int32_t RemoteMessageSend(uint32_t fromNode, uint32_t toNode, uint32_t kind,
                                      const void* payload, uint32_t length, int32_t channel) = 0;
    // Hands over the oldest queued message of the channel; false when none is queued.
    virtual bool TakeNetMessage(CNetMessagePtr& message, int32_t channel) = 0;
    // Queues a message for its channel again (or hands it to whoever listens on it).
    virtual bool DeliverNetMessage(int32_t channel, CNetMessagePtr message) = 0;
    // A diagnostic line of the network code for the debug log.
    virtual void NetworkLog(const char* function, const char* text) = 0;

    // Posts a request to the game window; any thread may post. The window's handler answers
    // it on the user-interface thread through the request.
    virtual void PostGameMessage(uint32_t message, std::shared_ptr<CPlayerRequest> request) = 0;
    // Calls the game window's handler at once; only the user-interface thread sends.
    virtual void SendGameMessage(uint32_t message) = 0;

    // The next game's setup of the active event handler.
    virtual void CopySetupFromActiveHandler(CGameSetup& setup) = 0;
    // The setup part of a saved game; reading also applies its options to the game.
    virtual void WriteGameSetup(const CGameSetup& setup, std::ostream& stream) = 0;
    virtual bool ReadGameSetup(CGameSetup& setup, std::istream& stream) = 0;

    // Player database: -1 when no profile has the name.
    virtual int32_t FindPlayerProfile(const char* name) = 0;
    virtual int32_t GetPlayerGameCount(int32_t playerId) = 0;
    // The player's k-th recorded game (0 the first) and the player's seat in it.
    virtual bool LoadProfileGame(int32_t playerId, int32_t k, CGameState* game, int32_t* seat) = 0;
};
