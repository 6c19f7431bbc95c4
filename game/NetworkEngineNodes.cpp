/*
 * Turns the library's node events into changes of the next game's seats, the host and local node
 * ids and the notices to a running game. Callbacks on library threads append arrivals to one queue
 * under m_arrivalLock; TakeArrivals hands the whole queue over, and DoArrival works through it on
 * the user-interface thread without that lock around the work. Only the hosting machine adds seats
 * for nodes. Before the game starts a departure changes the seats directly; afterwards it is
 * posted to the game controller instead.
 */
#include "core/CoreFormat.h"
#include "game/GameInterface.h"
#include "game/NetworkEngine.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlayerDatabase.h"
#include "wordgame/GameSetup.h"
#include "wordgame/RequestMessages.h"

#include <algorithm>

namespace
{
constexpr size_t kNodeNameLimit = 10;

// A node's name as the seats keep it: narrowed and cut to 10 characters.
std::string NodeName(const CoreNetNodeRecord& record)
{
    std::string name;
    // The loop also ends at the field's size, so a name without a terminating zero is not read
    // past its end.
    for (size_t unit = 0;
         unit < CORENET_NAME_UNITS && record.name[unit] != 0 && name.size() < kNodeNameLimit;
         ++unit)
    {
        const char16_t character = record.name[unit];
        // Units below 32 or above 255 don't fit the seats' one-byte characters and become '?':
        // 0x00E9 is kept as byte 0xE9, 0x0142 turns into '?'.
        name += character < 256 && character >= 32 ? static_cast<char>(character) : '?';
    }
    return name;
}
} // namespace

// The callbacks run on the library's threads: they copy what they were given and leave the
// work to Process, on the user-interface thread, where the seats and the database live.
void CNetworkEngine::OnConnectCB(uint32_t node, uint32_t status, void* engine)
{
    SArrival arrival;
    arrival.m_kind = SArrival::kConnect;
    arrival.m_node = node;
    arrival.m_status = status;
    static_cast<CNetworkEngine*>(engine)->QueueArrival(std::move(arrival));
}

void CNetworkEngine::OnAddNodeCB(CoreNetNodeRecord* record, void* engine)
{
    if (!record)
        return;
    SArrival arrival;
    arrival.m_kind = SArrival::kAddNode;
    // Copied whole, since the event is done later on another thread, when the library's record may
    // be gone.
    arrival.m_record = *record;
    static_cast<CNetworkEngine*>(engine)->QueueArrival(std::move(arrival));
}

void CNetworkEngine::OnRemoveNodeCB(CoreNetNodeRecord* record, void* engine)
{
    if (!record)
        return;
    SArrival arrival;
    arrival.m_kind = SArrival::kRemoveNode;
    arrival.m_record = *record;
    static_cast<CNetworkEngine*>(engine)->QueueArrival(std::move(arrival));
}

void CNetworkEngine::OnMigrateHostCB(void* engine)
{
    SArrival arrival;
    arrival.m_kind = SArrival::kMigrateHost;
    static_cast<CNetworkEngine*>(engine)->QueueArrival(std::move(arrival));
}

// The library reports a node event once the messages before it are queued, and before its
// node list changes: taking those messages first keeps them ahead of the event.
void CNetworkEngine::QueueArrival(SArrival arrival)
{
    // Held over both the draining and the append, so no other thread can put an arrival between
    // the earlier messages and this event.
    std::lock_guard<std::mutex> guard(m_arrivalLock);
    TakeQueuedMessages();
    // Noted when the removal is queued, not when it is done: messages of the old host that stand
    // before it in the queue can still be recognised as the host's. DoArrival takes the id out
    // again.
    if (arrival.m_kind == SArrival::kRemoveNode && arrival.m_record.host)
        m_departingHosts.push_back(arrival.m_record.id);
    m_arrivals.push_back(std::move(arrival));
}

void CNetworkEngine::TakeQueuedMessages()
{
    uint32_t size = 0;
    while (m_context.m_coreNet->GetMessageSize(&size) == CORENET_OK)
    {
        SArrival arrival;
        arrival.m_kind = SArrival::kMessage;
        // Room for at least one byte, so that even an empty message can be taken off the queue.
        arrival.m_bytes.resize(std::max<uint32_t>(size, 1));
        uint32_t to = 0;
        // A failed receive ends the draining for this call and discards the partly filled arrival;
        // those gathered before it stay queued.
        if (m_context.m_coreNet->Receive(&arrival.m_node, &to,
                                         static_cast<uint32_t>(arrival.m_bytes.size()),
                                         arrival.m_bytes.data()) != CORENET_OK)
            return;
        // Back to the true length, so an empty message arrives with no bytes instead of the one
        // reserved for it.
        arrival.m_bytes.resize(size);
        m_arrivals.push_back(std::move(arrival));
    }
}

std::vector<CNetworkEngine::SArrival> CNetworkEngine::TakeArrivals()
{
    std::lock_guard<std::mutex> guard(m_arrivalLock);
    // Picks up messages that came in after the last node event, which no callback has moved yet.
    TakeQueuedMessages();
    std::vector<SArrival> arrivals;
    // The swap empties the queue at once, so callbacks can queue new arrivals while the caller
    // works on this batch.
    arrivals.swap(m_arrivals);
    return arrivals;
}

void CNetworkEngine::DoArrival(SArrival& arrival)
{
    switch (arrival.m_kind)
    {
    case SArrival::kConnect:
        Connected(arrival.m_node, arrival.m_status);
        break;
    case SArrival::kAddNode:
        NodeAdded(arrival.m_record);
        break;
    case SArrival::kRemoveNode:
        if (arrival.m_record.host)
        {
            // The lock covers only this block and is released before NodeRemoved, which calls into
            // the library. One entry is erased per removal, matching the one QueueArrival added.
            std::lock_guard<std::mutex> guard(m_arrivalLock);
            auto departing =
                std::find(m_departingHosts.begin(), m_departingHosts.end(), arrival.m_record.id);
            if (departing != m_departingHosts.end())
                m_departingHosts.erase(departing);
        }
        NodeRemoved(arrival.m_record);
        // Must follow NodeRemoved, which sets m_hostDeparted: an announced new host is held until
        // the old one is known to be gone.
        TakeHostChange();
        break;
    case SArrival::kMigrateHost:
        HostMigrated();
        break;
    case SArrival::kMessage:
        // After Shutdown has cleared the flag, messages left in a batch are dropped.
        if (m_initialized)
            MessageArrived(arrival);
        break;
    }
}

void CNetworkEngine::FindOrAddOwnPlayer(const CoreNetNodeRecord& record)
{
    CPlayerDatabase* players =
        m_context.m_handlerContext ? m_context.m_handlerContext->m_playerDatabase : nullptr;
    if (!players)
        return;
    const std::string name = NodeName(record);
    // The search uses the cut name, the same form AddPlayer stores, so a long name finds its own
    // entry again next time. If neither call gives an id, the own player index keeps its value.
    int32_t id = players->FindByName(name.c_str());
    if (id < 0)
        id = players->AddPlayer(name.c_str());
    if (id >= 0)
        m_ownPlayerIndex = id;
}

void CNetworkEngine::Connected(uint32_t node, uint32_t status)
{
    if (status != CORENET_OK && status != CORENET_LOBBYSESSION)
    {
        m_inSession = 0;
        m_connectState = kConnectFailed;
        return;
    }
    m_localNodeID = node;
    m_inSession = 1;
    m_connectState = kConnectConnected;
    CoreNetNodeRecord local{};
    // IsHost reads the local id and the session flag, so both are set above. A joining machine
    // sends its statistics to the others; the host's go into its seat in AddNodeAsPlayer.
    if (!IsHost() && m_context.m_coreNet->CopyNodeById(node, &local))
        SendPlayerStats(local);
}

bool CNetworkEngine::IsNodeOfSession(uint32_t node)
{
    CoreNetNodeRecord record{};
    return m_context.m_coreNet->CopyNodeById(node, &record);
}

void CNetworkEngine::NodeAdded(const CoreNetNodeRecord& record)
{
    // The ids are updated before anything else because the test for hosting below depends on them.
    if (record.host)
        m_hostNodeID = record.id;
    if (record.local)
        m_localNodeID = record.id;
    if (record.host && record.local && m_ownPlayerIndex == -1)
        FindOrAddOwnPlayer(record);
    // Unlike IsHost this does not ask for m_inSession, so the host's own node gets its seat even
    // if its event is done before Connected.
    const bool hostHere = m_localNodeID != UINT32_MAX && m_localNodeID == m_hostNodeID;
    if (!hostHere || !m_context.m_handler)
        return;
    AddNodeAsPlayer(record);
    SyncPlayersWithNodes();
    if (record.host && record.local)
        m_seatsChanged = 1;
    // With every seat taken the session stops admitting machines; NodeRemoved and HostMigrated
    // open it again when one becomes free.
    if (OccupiedSeats() >= kGameSetupSeats)
        CloseSession();
}

void CNetworkEngine::AddNodeAsPlayer(const CoreNetNodeRecord& record)
{
    COrvexGameEventHandler& handler = *m_context.m_handler;
    // A node that already has a seat is not added twice. Empty and computer seats are passed over,
    // as their node field says nothing about a machine.
    for (const CGameSetupSeat& seat : handler.GetNextGameSetup().m_seats)
        if (seat.m_kind != PT_EMPTY && seat.m_kind != PT_AI && seat.m_node == record.id)
            return;
    const std::string name = NodeName(record);
    if (record.host)
        handler.SetPlayerListField(record.id);
    const int32_t type = static_cast<int32_t>(record.host ? PT_HUMAN : PT_REMOTE);
    if (!(record.host && record.local))
    {
        // Another machine's player index and scores aren't known here, so they go in as -1.
        handler.AddPlayerToList(name.c_str(), type, -1, -1, record.id, -1, -1, -1, -1);
        return;
    }
    CPlayerDatabase* players =
        m_context.m_handlerContext ? m_context.m_handlerContext->m_playerDatabase : nullptr;
    const int32_t own = m_ownPlayerIndex;
    // Without a database or an own player the host's scores are -1 too.
    const bool known = players && own >= 0;
    handler.AddPlayerToList(
        name.c_str(), type, -1, own, record.id, known ? players->GetBestGameScoreAll(own) : -1,
        known ? players->GetFirstPlaces(own) : -1, known ? players->GetBestMoveScore(own) : -1,
        known ? players->GetRating(own) : -1);
}

// Computer seats have no node: only the seats of machines follow the session's nodes.
void CNetworkEngine::SyncPlayersWithNodes()
{
    if (!m_context.m_handler)
        return;
    COrvexGameEventHandler& handler = *m_context.m_handler;
    const CGameSetup& setup = handler.GetNextGameSetup();
    int32_t machines = 0;
    for (const CGameSetupSeat& seat : setup.m_seats)
        machines += seat.m_kind != PT_EMPTY && seat.m_kind != PT_AI ? 1 : 0;
    // Equal counts end the work here without comparing ids. With three machine seats and two
    // nodes, for example, the loop below looks for the seat whose node is gone.
    if (machines == m_context.m_coreNet->GetNodeCount())
        return;
    // Runs from the last seat down because setup refers to the live list: whatever a removal does
    // to the seats behind it, those still to be checked lie before it.
    for (int32_t seat = kGameSetupSeats - 1; seat >= 0; --seat)
    {
        const CGameSetupSeat& entry = setup.m_seats[seat];
        if (entry.m_kind != PT_EMPTY && entry.m_kind != PT_AI && !IsNodeOfSession(entry.m_node))
            handler.RemovePlayerFromList(seat);
    }
}

void CNetworkEngine::NodeRemoved(const CoreNetNodeRecord& record)
{
    const char* function = "CNetworkEngine::OnRemoveNodeCB";
    if (!m_context.m_handler)
        return;
    COrvexGameEventHandler& handler = *m_context.m_handler;
    NetworkLog(function, "Player being removed is :0x%x", record.id);
    // The name is taken from the seat, so the line has to be shown before the seat is removed
    // below.
    for (const CGameSetupSeat& seat : handler.GetNextGameSetup().m_seats)
    {
        if (seat.m_kind == PT_EMPTY || seat.m_kind == PT_AI || seat.m_node != record.id)
            continue;
        char line[kChatTextLimit];
        CoreFormat(line, sizeof line, "%s has left the game.", seat.m_name);
        NetworkSystemLine(false, line);
        break;
    }
    const bool local = record.id == m_localNodeID;
    // Noted while m_hostNodeID still names the departed host; HostMigrated clears the flag when
    // this machine takes over.
    if (!local && record.id == m_hostNodeID)
        m_hostDeparted = true;
    ForgetRecordsOf(record.id);
    if (!m_gameStarted)
    {
        NetworkLog(function, "Game Game NOT Started");
        if (IsHost())
        {
            handler.RemoveNetworkPlayer(record.id);
            SyncPlayersWithNodes();
            // Reopens only when another machine than the host left, a seat is free and the lobby
            // screen is showing.
            if (!record.host && OccupiedSeats() < kGameSetupSeats &&
                CurrentScreen() == kNetworkLobbyState)
                OpenSession();
            m_seatsChanged = 1;
        }
        else if (local)
        {
            handler.RemoveNetworkPlayer(record.id);
            m_seatsChanged = 1;
        }
    }
    else
    {
        NetworkLog(function, "Game Game Started");
        // In a running game the setup's seats are left alone and the game controller is told.
        if (!local && m_context.m_postNodeChange)
        {
            NetworkLog(function, "pNodeInfo->m_nNodeID != pNetwork->m_localNodeID");
            m_context.m_postNodeChange(KUJM_REMOVE_PLAYER, record.id);
            const CoreNetConnectionEntry* selected = m_context.m_coreNet->GetSelectedConnection();
            // On a modem connection the host's departure posts a migration as well, after the
            // removal and with the departed node's id.
            if (selected && selected->type == CORENET_CONNECTION_MODEM && record.host)
                m_context.m_postNodeChange(KUJM_MIGRATE_HOST, record.id);
        }
    }
    // Comes last because the tests above, IsHost among them, still need the old ids. Host changes
    // and records held for this session mean nothing in the next one.
    if (local)
    {
        m_localNodeID = UINT32_MAX;
        m_hostNodeID = UINT32_MAX;
        m_inSession = 0;
        m_hostDeparted = false;
        m_heldHostChanges.clear();
        m_heldRecords.clear();
    }
}

void CNetworkEngine::HostMigrated()
{
    NetworkLog("CNetworkEngine::OnMigrateHostCB", "The new host is Me:0x%x", m_localNodeID);
    // The event is taken to mean that this machine is the new host. The id has to be set before
    // OpenSession below, which does nothing on a machine that isn't host.
    m_hostNodeID = m_localNodeID;
    m_hostDeparted = false;
    m_heldHostChanges.clear();
    // Records were held until their sender became host; that wait ends for every sender once this
    // machine hosts.
    ReleaseHeldRecords(kEveryNode);
    if (m_gameStarted)
    {
        if (m_context.m_postNodeChange)
            m_context.m_postNodeChange(KUJM_MIGRATE_HOST, m_hostNodeID);
        return;
    }
    if (!m_context.m_handler)
        return;
    COrvexGameEventHandler& handler = *m_context.m_handler;
    // Seats of machines that have gone are cleared first, so the count of occupied seats below is
    // current.
    SyncPlayersWithNodes();
    for (const CGameSetupSeat& seat : handler.GetNextGameSetup().m_seats)
    {
        if (seat.m_kind == PT_EMPTY || seat.m_kind == PT_AI || seat.m_node != m_localNodeID)
            continue;
        char line[kChatTextLimit];
        CoreFormat(line, sizeof line, "%s is the new host.", seat.m_name);
        NetworkSystemLine(true, line);
    }
    // Done after the loop, since it rearranges the seats the loop walks over.
    handler.MovePlayerToFront(m_localNodeID);
    if (OccupiedSeats() < kGameSetupSeats && CurrentScreen() == kNetworkLobbyState)
        OpenSession();
    m_seatsChanged = 1;
}

// Departures are shown on this machine alone, while the new host's line goes out as chat under
// kSystemLinePlayer so that the other machines learn of it.
void CNetworkEngine::NetworkSystemLine(bool broadcast, const char* text)
{
    if (broadcast)
        SendChat(text, kSystemLinePlayer);
    else
        ShowLocalChatLine(kSystemLinePlayer, text);
}
