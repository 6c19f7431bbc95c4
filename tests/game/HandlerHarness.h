#pragma once

#include "game/OrvexGameEventHandler.h"
#include "game/OrvexHandlerContext.h"
#include "game/RecordingGameInterface.h"
#include "wordgame/NullGameServices.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// One machine for the normal-game handler without the application: the referee's posts queue
// up until the test pumps them into the handler on its own thread, which is the user-interface
// thread; sent messages reach the handler at once. No network, no player database.
class CHarnessServices : public CNullGameServices
{
public:
    CAbstractOrvexEventHandler* m_handler = nullptr;

    // Hands every queued request to the handler; the number handed.
    int32_t Pump();
    size_t Queued() const;
    // Forgets what is queued: its game copies may point into rules that are gone.
    void Drop();
    std::vector<uint32_t> m_sent;

    void PostGameMessage(uint32_t message, std::shared_ptr<CPlayerRequest> request) override;
    void SendGameMessage(uint32_t message) override;
    void CopySetupFromActiveHandler(CGameSetup& setup) override;
    void WriteGameSetup(const CGameSetup& setup, std::ostream& stream) override;
    bool ReadGameSetup(CGameSetup& setup, std::istream& stream) override;

private:
    mutable std::mutex m_lock;
    std::deque<std::pair<uint32_t, CPlayerRequestPtr>> m_posted;
};

// A normal-game handler with the recording interface, its options under a registry key of the
// test's own.
class CHandlerHarness
{
public:
    explicit CHandlerHarness(const std::string& registryKey);
    ~CHandlerHarness();

    // Seats "H:name" local humans, "C:name" computers, "R:name" remote seats, and starts.
    void Start(const std::vector<std::string>& seats, const std::vector<int32_t>& databaseIds = {});
    // Pumps until the condition holds, within the bound; true when it held.
    bool PumpUntil(const std::function<bool()>& condition, uint32_t timeoutMs = 10000);
    bool HasRequest(ERequestField field) const
    {
        return static_cast<bool>(m_handler->GetRequest(field));
    }

    CHarnessServices m_services;
    CRecordingGameInterface m_interface;
    COrvexHandlerContext m_context;
    std::unique_ptr<COrvexGameEventHandler> m_handler;
};

// A request as a local human's player posts it, with a copy of the game.
CPlayerRequestPtr MakeRequest(uint32_t message, uint32_t seat, const CGameState* game);
