/*
 * Connects the word-game engine to the application's parts. Network, player and setup calls look
 * up the object that serves them on each call, and where that lookup can give null, a neutral
 * answer such as 2, 0, -1 or false stands in. A posted request travels in two steps:
 * PostGameMessage files it under a ticket and posts the ticket, and TakeRequest later trades the
 * ticket for the request. The ticket map and its counter are shared between those steps and are
 * touched only under m_lock.
 */
#include "game/ApplicationGameServices.h"

#include "game/GameDatabase.h"
#include "game/Lexavant2Application.h"
#include "game/NetworkEngine.h"
#include "game/NetworkMailbox.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "plat/PlatMessageQueue.h"

CApplicationGameServices::CApplicationGameServices(CLexavant2_Application* application)
    : m_application(application)
{
}

CPlayerRequestPtr CApplicationGameServices::TakeRequest(uintptr_t ticket)
{
    // Finding and erasing happen under one lock, so a ticket yields its request once; a second
    // call with the same ticket gets null.
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_posted.find(ticket);
    if (found == m_posted.end())
        return nullptr;
    CPlayerRequestPtr request = std::move(found->second);
    m_posted.erase(found);
    return request;
}

void CApplicationGameServices::DropRequests()
{
    // The swap empties the map under the lock, but the requests are released only when this local
    // goes out of scope, after the unlock. A destructor that called back into this class would
    // otherwise lock the same non-recursive mutex twice. The ticket counter keeps running, so a
    // message still queued for a dropped ticket finds nothing instead of a newer request.
    std::map<uintptr_t, CPlayerRequestPtr> dropped;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        dropped.swap(m_posted);
    }
}

int32_t CApplicationGameServices::RemoteMessageSend(uint32_t fromNode, uint32_t toNode,
                                                    uint32_t kind, const void* payload,
                                                    uint32_t length, int32_t channel)
{
    CNetworkEngine* network = m_application->GetNetworkEngine();
    return network ? network->RemoteMessageSend(fromNode, toNode, kind, payload, length, channel)
                   : 2;
}

void CApplicationGameServices::NetworkLog(const char* function, const char* text)
{
    NetworkLogLine(function, text);
}

bool CApplicationGameServices::TakeNetMessage(CNetMessagePtr& message, int32_t channel)
{
    return m_application->GetNetworkMailbox().TakeNetMessage(message, channel);
}

bool CApplicationGameServices::DeliverNetMessage(int32_t channel, CNetMessagePtr message)
{
    return m_application->GetNetworkMailbox().DeliverNetMessage(channel, std::move(message));
}

void CApplicationGameServices::PostGameMessage(uint32_t message,
                                               std::shared_ptr<CPlayerRequest> request)
{
    uintptr_t ticket = 0;
    {
        // The request must be in the map before the message is posted, because the window's thread
        // may handle the message before PlatPostMessage returns.
        std::lock_guard<std::mutex> guard(m_lock);
        ticket = m_nextTicket++;
        m_posted[ticket] = std::move(request);
    }
    // Without a window, or when posting fails, no message will ever name this ticket, so the entry
    // is taken back and discarded. This must stay outside the block above, since TakeRequest locks
    // the same mutex.
    if (!m_window || !PlatPostMessage(m_window, message, ticket, 0))
        TakeRequest(ticket);
}

void CApplicationGameServices::SendGameMessage(uint32_t message)
{
    m_application->DispatchRequest(message, CHandlerRequest());
}

void CApplicationGameServices::CopySetupFromActiveHandler(CGameSetup& setup)
{
    // The school handler wins over the game handler when both exist; with neither, the caller's
    // setup stays as it was.
    CAbstractOrvexEventHandler* active = m_application->GetSchoolHandler();
    if (!active)
        active = m_application->GetGameHandler();
    if (active)
        setup = active->GetNextGameSetup();
}

void CApplicationGameServices::WriteGameSetup(const CGameSetup& setup, std::ostream& stream)
{
    if (COrvexGameEventHandler* handler = m_application->GetGameHandler())
        handler->WriteGameSetup(setup, stream);
}

bool CApplicationGameServices::ReadGameSetup(CGameSetup& setup, std::istream& stream)
{
    COrvexGameEventHandler* handler = m_application->GetGameHandler();
    return handler && handler->ReadGameSetup(setup, stream);
}

int32_t CApplicationGameServices::FindPlayerProfile(const char* name)
{
    CPlayerDatabase* players = m_application->GetPlayerDatabase();
    return players ? players->FindByName(name) : -1;
}

int32_t CApplicationGameServices::GetPlayerGameCount(int32_t playerId)
{
    CPlayerDatabase* players = m_application->GetPlayerDatabase();
    if (!players)
        return 0;
    int32_t count = 0;
    int32_t gameIndex = 0;
    int32_t seat = 0;
    // Only the first call passes restart as true; later calls continue from the position kept in
    // gameIndex and seat. A player with three games causes four calls, the last one failing, and
    // the count ends at 3.
    for (bool restart = true; players->ReadNextGameRef(playerId, &gameIndex, &seat, restart);
         restart = false)
        ++count;
    return count;
}

bool CApplicationGameServices::LoadProfileGame(int32_t playerId, int32_t k, CGameState* game,
                                               int32_t* seat)
{
    CPlayerDatabase* players = m_application->GetPlayerDatabase();
    return players && players->GetPlayerGame(playerId, k, game, seat);
}
