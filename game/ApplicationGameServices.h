#pragma once

#include "core/CoreWindow.h"
#include "game/HandlerRequest.h"
#include "wordgame/GameServices.h"

#include <cstdint>
#include <map>
#include <mutex>

class CLexavant2_Application;

// The word-game engine's services for this machine, served by the application: requests go to
// the main window as posted messages whose wParam names the request, kept here until the
// window procedure takes it; a sent message reaches the handlers at once. Channel messages
// wait in the application's mailbox and go out through its network engine (none: refused).
class CApplicationGameServices : public IGameServices
{
public:
    explicit CApplicationGameServices(CLexavant2_Application* application);
    ~CApplicationGameServices() override = default;

    void SetWindow(CoreWindowHandle window) { m_window = window; }
    // The request a posted message names; empty when it was taken already.
    CPlayerRequestPtr TakeRequest(uintptr_t ticket);
    // Drops every request still waiting for the window.
    void DropRequests();

    int32_t RemoteMessageSend(uint32_t fromNode, uint32_t toNode, uint32_t kind,
                              const void* payload, uint32_t length, int32_t channel) override;
    bool TakeNetMessage(CNetMessagePtr& message, int32_t channel) override;
    void NetworkLog(const char* function, const char* text) override;
    bool DeliverNetMessage(int32_t channel, CNetMessagePtr message) override;
    void PostGameMessage(uint32_t message, std::shared_ptr<CPlayerRequest> request) override;
    void SendGameMessage(uint32_t message) override;
    void CopySetupFromActiveHandler(CGameSetup& setup) override;
    void WriteGameSetup(const CGameSetup& setup, std::ostream& stream) override;
    bool ReadGameSetup(CGameSetup& setup, std::istream& stream) override;
    int32_t FindPlayerProfile(const char* name) override;
    int32_t GetPlayerGameCount(int32_t playerId) override;
    bool LoadProfileGame(int32_t playerId, int32_t k, CGameState* game, int32_t* seat) override;

private:
    CLexavant2_Application* m_application;
    CoreWindowHandle m_window = nullptr;
    std::mutex m_lock;
    uintptr_t m_nextTicket = 1;
    std::map<uintptr_t, CPlayerRequestPtr> m_posted;
};
