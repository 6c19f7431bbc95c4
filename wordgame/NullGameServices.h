#pragma once

#include "wordgame/GameServices.h"

// Game services that do nothing: no network (sending fails, nothing is queued), no game window,
// no setup to copy or read, an empty player database. Fakes and command-line tools derive from
// it and override only what they use.
class CNullGameServices : public IGameServices
{
public:
    int32_t RemoteMessageSend(uint32_t, uint32_t, uint32_t, const void*, uint32_t, int32_t) override
    {
        return 2;
    }
    bool TakeNetMessage(CNetMessagePtr&, int32_t) override { return false; }
    bool DeliverNetMessage(int32_t, CNetMessagePtr) override { return false; }
    void NetworkLog(const char*, const char*) override {}
    void PostGameMessage(uint32_t, std::shared_ptr<CPlayerRequest>) override {}
    void SendGameMessage(uint32_t) override {}
    void CopySetupFromActiveHandler(CGameSetup&) override {}
    void WriteGameSetup(const CGameSetup&, std::ostream&) override {}
    bool ReadGameSetup(CGameSetup&, std::istream&) override { return false; }
    int32_t FindPlayerProfile(const char*) override { return -1; }
    int32_t GetPlayerGameCount(int32_t) override { return 0; }
    bool LoadProfileGame(int32_t, int32_t, CGameState*, int32_t*) override { return false; }
};
