/*
 * Runs the normal-game handler on the test's own thread, with a queue in place of the
 * application's message loop. Posted requests wait in m_posted until Pump hands them over in
 * order, while sent messages go straight through. Start fills the seats, fixes the tile order and
 * begins the game; PumpUntil then alternates between pumping and the interface's own processing
 * until a condition holds.
 */
#include "tests/game/HandlerHarness.h"

#include "plat/PlatClock.h"
#include "wordgame/GameController.h"
#include "wordgame/GameState.h"

#include <chrono>
#include <thread>

void CHarnessServices::PostGameMessage(uint32_t message, std::shared_ptr<CPlayerRequest> request)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_posted.emplace_back(message, std::move(request));
}

void CHarnessServices::SendGameMessage(uint32_t message)
{
    m_sent.push_back(message);
    if (m_handler)
        m_handler->HandleMessage(message, CHandlerRequest());
}

int32_t CHarnessServices::Pump()
{
    int32_t handed = 0;
    for (;;)
    {
        std::pair<uint32_t, CPlayerRequestPtr> item;
        {
            // The lock covers only the take from the queue. The handler runs without it, so
            // handling one message may post another without a deadlock, and the loop hands that
            // one over too.
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_posted.empty())
                return handed;
            item = std::move(m_posted.front());
            m_posted.pop_front();
        }
        CHandlerRequest request;
        request.m_player = item.second;
        if (m_handler)
            m_handler->HandleMessage(item.first, request);
        ++handed;
    }
}

void CHarnessServices::Drop()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_posted.clear();
}

size_t CHarnessServices::Queued() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_posted.size();
}

void CHarnessServices::CopySetupFromActiveHandler(CGameSetup& setup)
{
    if (m_handler)
        setup = m_handler->GetNextGameSetup();
}

void CHarnessServices::WriteGameSetup(const CGameSetup& setup, std::ostream& stream)
{
    if (auto* handler = dynamic_cast<COrvexGameEventHandler*>(m_handler))
        handler->WriteGameSetup(setup, stream);
}

bool CHarnessServices::ReadGameSetup(CGameSetup& setup, std::istream& stream)
{
    // The cast gives null both when no handler is set and when it is of another kind, so either
    // case makes the read fail.
    auto* handler = dynamic_cast<COrvexGameEventHandler*>(m_handler);
    return handler && handler->ReadGameSetup(setup, stream);
}

CHandlerHarness::CHandlerHarness(const std::string& registryKey)
{
    m_context.m_services = &m_services;
    m_context.m_interface = &m_interface;
    m_context.m_registryKeyPath = "Software\\Lexavant Tests\\" + registryKey;
    m_handler = std::make_unique<COrvexGameEventHandler>(&m_context);
    // Until this line the services have no handler, so a message sent during construction is
    // recorded in m_sent but handled by nobody.
    m_services.m_handler = m_handler.get();
    m_interface.SetNotifyTarget(m_handler.get());
    m_handler->LoadOptions();
    m_handler->GetGameController()->SetComputerDelay(0);
}

CHandlerHarness::~CHandlerHarness()
{
    // The referee's threads may wait on requests still queued here: they end first.
    if (m_handler)
        m_handler->ReleaseSetupObjects();
    m_services.Drop();
}

void CHandlerHarness::Start(const std::vector<std::string>& seats,
                            const std::vector<int32_t>& databaseIds)
{
    m_handler->ResetPlayerList();
    for (size_t index = 0; index < seats.size(); ++index)
    {
        const std::string& seat = seats[index];
        // Seats past the end of databaseIds get -1, so a test may leave the ids out altogether.
        const int32_t id = index < databaseIds.size() ? databaseIds[index] : -1;
        // The first letter decides, and whatever is neither H nor C becomes a remote seat. The
        // string needs at least two characters, since substr(2) throws on a shorter one.
        const uint32_t kind = seat[0] == 'H' ? PT_HUMAN : seat[0] == 'C' ? PT_AI : PT_REMOTE;
        m_handler->AddPlayerToList(seat.substr(2).c_str(), static_cast<int32_t>(kind),
                                   kind == PT_AI ? 1500 : 0, id,
                                   kind == PT_REMOTE ? 77u : UINT32_MAX, 0, 0, 0, 0);
    }
    // The same tiles every run.
    m_handler->GetGameController()->SeedGenerator(7);
    m_handler->StartGame();
}

bool CHandlerHarness::PumpUntil(const std::function<bool()>& condition, uint32_t timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        m_services.Pump();
        m_interface.Process();
        if (condition())
            return true;
        // Tested after the condition, so even a timeout of 0 pumps and checks at least once.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

CPlayerRequestPtr MakeRequest(uint32_t message, uint32_t seat, const CGameState* game)
{
    auto request = std::make_shared<CPlayerRequest>(message, seat);
    if (game)
        request->m_game = std::make_unique<CGameState>(*game);
    return request;
}
