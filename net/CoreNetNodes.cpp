/*
 * Keeps the list of nodes and reports through callbacks when one is added or removed or when this
 * machine becomes host. Initialize must open the list before AddNode accepts anything, and
 * SetLocalNode then marks the entry for this machine. Service notices come in through
 * HandleSystemMessage, while messages from peers reach AddNode, RemoveNode and ClaimHost directly.
 * A host claim that arrives too early is held and tried again after later departures. m_lock
 * guards this state and is taken again in nested calls, so it has to be recursive.
 */
#include "net/CoreNetEngine.h"

#include <algorithm>
#include <cstring>

// The node manager: the machines in the session, the local node and the host, and the reports
// of every arrival, departure and host change.

CCoreNetNodeManager::CCoreNetNodeManager(CCoreNetEngine& engine) : m_engine(engine) {}

uint32_t CCoreNetNodeManager::Initialize()
{
    // Clear also closes the list, so m_hasList can be set only after it.
    Clear();
    m_engine.Log("DirectPlay Node Manager initializing.");
    std::lock_guard lock(m_lock);
    m_hasList = true;
    return CORENET_OK;
}

// m_local points into m_nodes and must be dropped with it. Pointers handed out by GetNodeById and
// GetNodeByIndex end here too, since the retired nodes are freed as well.
void CCoreNetNodeManager::Clear()
{
    std::lock_guard lock(m_lock);
    m_nodes.clear();
    m_retired.clear();
    m_local = nullptr;
    m_localReported = false;
    m_heldClaim = 0;
    m_hasList = false;
}

// The caller must hold m_lock. Nodes are allocated one by one, so the pointer stays good when the
// vector grows or shifts.
CCoreNetNodeManager::SNode* CCoreNetNodeManager::Find(uint32_t id)
{
    for (std::unique_ptr<SNode>& node : m_nodes)
        if (node->record.id == id)
            return node.get();
    return nullptr;
}

// The data must hold CORENET_PLAYER_DATA_SIZE bytes. The player is tied to PlayerEvent, the event
// on which the receive thread waits.
uint32_t CCoreNetNodeManager::CreatePlayer(const char16_t* name, const uint8_t* data,
                                           uint32_t* player)
{
    if (name == nullptr || data == nullptr || player == nullptr)
        return CORENET_INVALIDARGUMENT;
    EPlatNetResult result = m_engine.Connections()->Session()->CreatePlayer(
        CoreNetText(name, CORENET_NAME_UNITS), data, CORENET_PLAYER_DATA_SIZE,
        &m_engine.PlayerEvent(), player);
    if (result != PLATNET_OK)
    {
        m_engine.Log("Failed to create DP player - %s", CoreNetResultText(result));
        return CORENET_PLAYERFAILED;
    }
    return CORENET_OK;
}

void CCoreNetNodeManager::DestroyPlayer(uint32_t player)
{
    EPlatNetResult result = m_engine.Connections()->Session()->DestroyPlayer(player);
    if (result != PLATNET_OK)
        m_engine.Log("Failed to destroy DP player - %s", CoreNetResultText(result));
}

uint32_t CCoreNetNodeManager::SetLocalNode(const CoreNetNodeRecord* node)
{
    if (m_engine.State() != CORENET_STATE_IN_SESSION)
        return CORENET_WRONGSTATE;
    if (node == nullptr)
    {
        m_engine.Log("Invalid local node info generated.");
        return CORENET_THREADFAILED;
    }
    // Held over both steps, so the node cannot be removed between being added and being found.
    // While AddNode runs m_local is not yet set to it, so a host does not send records to itself.
    std::lock_guard lock(m_lock);
    uint32_t result = AddNode(node);
    if (result == CORENET_OK)
        m_local = Find(node->id);
    return result;
}

// Stores a copy of the record. If this machine is host, it also tells the newcomer about the other
// nodes. A known id returns CORENET_OK and changes nothing, so the application gets no second
// report.
uint32_t CCoreNetNodeManager::AddNode(const CoreNetNodeRecord* node)
{
    if (node == nullptr)
    {
        m_engine.Log("Invalid local node info generated.");
        return CORENET_THREADFAILED;
    }
    std::lock_guard lock(m_lock);
    if (!m_hasList || m_engine.State() != CORENET_STATE_IN_SESSION)
        return CORENET_WRONGSTATE;
    // A node can be announced twice (the host's record and the service's own notice).
    if (Find(node->id) != nullptr)
        return CORENET_OK;
    auto added = std::make_unique<SNode>();
    added->record = *node;
    // Ends the name at its last unit, whatever the record held there.
    added->record.name[CORENET_NAME_UNITS] = 0;
    SNode* newNode = added.get();
    m_nodes.push_back(std::move(added));
    uint32_t result = CORENET_OK;
    // Only the host sends the list; its own entry is among those sent. With nodes 3, 5 and
    // newcomer 8, host 3 sends the records of 3 and 5 to 8.
    if (m_local != nullptr && m_local->record.host != 0)
        for (const std::unique_ptr<SNode>& other : m_nodes)
        {
            if (other.get() == newNode)
                continue;
            CoreNetNodeRecord copy = other->record;
            // The host's own entry can be marked local, which would be untrue on the receiving
            // machine. The change is made in a copy, so the list keeps its mark.
            copy.local = newNode->record.local;
            uint8_t payload[CORENET_NODE_RECORD_SIZE];
            CoreNetEncodeNodeRecord(copy, payload);
            result =
                m_engine.Messages()->Send(CORENET_MESSAGE_NODE, m_local->record.id,
                                          newNode->record.id, false, true, sizeof payload, payload);
            if (result != CORENET_OK)
                m_engine.Log("Could not send information to new node.");
        }
    // Runs with m_lock held, so the record cannot go away during the call.
    if (m_engine.Init().nodeAddedCallback != nullptr)
        m_engine.Init().nodeAddedCallback(&newNode->record, m_engine.Init().context);
    m_engine.Log("Added node ID %u - Total is now %zu", newNode->record.id, m_nodes.size());
    return result;
}

// Removes a remote node from the list, but answers the removal of the local node with a restart of
// the engine, which does the clearing.
uint32_t CCoreNetNodeManager::RemoveNode(uint32_t id)
{
    std::unique_lock lock(m_lock);
    if (!m_hasList)
        return CORENET_WRONGSTATE;
    SNode* node = Find(id);
    if (node == nullptr)
        return CORENET_NODEFAILED;
    // A second notice about the local node, while its restart is pending, must neither report it
    // nor restart again.
    if (node == m_local && m_localReported)
        return CORENET_OK;
    if (m_engine.Init().nodeRemovedCallback != nullptr)
        m_engine.Init().nodeRemovedCallback(&node->record, m_engine.Init().context);
    if (node == m_local)
    {
        m_engine.Log("Removing local node.");
        // Set before the restart, so that ReportAllRemoved skips this node and the application
        // hears of it once.
        m_localReported = true;
        // Stopping the message manager from another thread waits for the receive thread, which
        // takes m_lock while handling messages. Holding the lock over a restart could leave both
        // waiting.
        lock.unlock();
        // The receive thread is still inside Drain here and using its buffer. The request makes
        // Drain return first, and ReceiveThread then restarts the engine.
        if (m_engine.Messages()->OnReceiveThread())
        {
            m_engine.Messages()->RequestRestart();
            return CORENET_OK;
        }
        m_engine.Restart();
        return CORENET_OK;
    }
    auto found =
        std::find_if(m_nodes.begin(), m_nodes.end(),
                     [node](const std::unique_ptr<SNode>& entry) { return entry.get() == node; });
    // GetNodeById and GetNodeByIndex give out plain pointers into nodes. Moving the node here
    // keeps such a pointer readable for a while after removal; beyond kRetiredKept entries the
    // oldest is freed.
    m_retired.push_back(std::move(*found));
    if (m_retired.size() > kRetiredKept)
        m_retired.pop_front();
    m_nodes.erase(found);
    m_engine.Log("Removed node ID %u - Total is now %zu", id, m_nodes.size());
    // A claimant that has left can no longer become host.
    if (m_heldClaim == id)
        m_heldClaim = 0;
    // The node just removed may have been the host that a held claim was waiting for.
    TryHeldClaim();
    return CORENET_OK;
}

// Gives a listed node the host flag. Only when that node is this machine are the others told and
// the callback run; for a remote node the change is just recorded.
uint32_t CCoreNetNodeManager::MigrateHost(uint32_t id)
{
    if (m_engine.State() != CORENET_STATE_IN_SESSION)
    {
        m_engine.Log("Cannot migrate at this time.");
        return CORENET_MIGRATIONREFUSED;
    }
    std::lock_guard lock(m_lock);
    SNode* node = Find(id);
    if (node == nullptr)
    {
        m_engine.Log("Failed to migrate to unknown node.");
        return CORENET_MIGRATIONREFUSED;
    }
    // The service's notice and a claim can both lead here for one node. The second finds the flag
    // set and announces nothing.
    if (node->record.host != 0)
        return CORENET_OK;
    // One host at a time: a new one only once the old one has left.
    if (AnyHost())
    {
        m_engine.Log("Cannot migrate while the host is in the session.");
        return CORENET_MIGRATIONREFUSED;
    }
    node->record.host = 1;
    if (node != m_local)
        return CORENET_OK;
    uint8_t payload[CORENET_NODE_RECORD_SIZE];
    CoreNetEncodeNodeRecord(node->record, payload);
    // Receiver 0 sends to all players, where the message ends in ClaimHost. If sending fails, this
    // machine stays host, the callback still runs and the error is returned.
    uint32_t result = m_engine.Messages()->Send(CORENET_MESSAGE_NEW_HOST, id, 0, false, true,
                                                sizeof payload, payload);
    m_engine.Log("Host has migrated to this machine.");
    if (m_engine.Init().hostMigratedCallback != nullptr)
        m_engine.Init().hostMigratedCallback(m_engine.Init().context);
    return result;
}

// The caller must hold m_lock.
bool CCoreNetNodeManager::AnyHost() const
{
    return std::any_of(m_nodes.begin(), m_nodes.end(),
                       [](const std::unique_ptr<SNode>& node) { return node->record.host != 0; });
}

// Asks the service, not the list, which player is host. Gives 0 when there is no session to ask.
uint32_t CCoreNetNodeManager::ElectedHost() const
{
    CPlatNetSession* session =
        m_engine.Connections() != nullptr ? m_engine.Connections()->Session() : nullptr;
    return session != nullptr ? session->HostPlayer() : 0;
}

// Grants a claim only if the service elected the same node. Suppose 3 is host and 5 claims: the
// claim is held while 3 is listed. Once 3 is removed and the service names 5, TryHeldClaim makes 5
// host.
uint32_t CCoreNetNodeManager::ClaimHost(uint32_t id)
{
    std::lock_guard lock(m_lock);
    SNode* node = Find(id);
    if (node == nullptr)
    {
        m_engine.Log("Failed to migrate to unknown node.");
        return CORENET_MIGRATIONREFUSED;
    }
    if (node->record.host != 0)
        return CORENET_OK;
    // The service can still name a node that is no longer in the list. Its answer is then out of
    // date, so the claim is held; an answer of 0, or of another listed node, refuses it.
    uint32_t elected = ElectedHost();
    // The claimant may have seen the host go before this machine did.
    if (AnyHost() || (elected != id && elected != 0 && Find(elected) == nullptr))
    {
        m_engine.Log("Host claim of node %u held until the host has left.", id);
        // There is room for one claim, so a later one replaces it.
        m_heldClaim = id;
        return CORENET_OK;
    }
    if (elected != id)
    {
        m_engine.Log("Host claim of node %u refused: the session elected node %u.", id, elected);
        return CORENET_MIGRATIONREFUSED;
    }
    return MigrateHost(id);
}

// Called with m_lock held after a departure. It repeats the tests of ClaimHost and either keeps
// waiting or settles the claim.
void CCoreNetNodeManager::TryHeldClaim()
{
    if (m_heldClaim == 0 || AnyHost())
        return;
    uint32_t claimant = m_heldClaim;
    uint32_t elected = ElectedHost();
    // The elected node has left the list but the service still names it, so the claim stays held
    // for the next notice.
    if (elected != claimant && elected != 0 && Find(elected) == nullptr)
        return;
    m_heldClaim = 0;
    if (elected == claimant)
        MigrateHost(claimant);
    else
        m_engine.Log("Host claim of node %u refused: the session elected node %u.", claimant,
                     elected);
}

// True for a sender already known as host. While there is no host, it is also true for a first
// record in which the elected player describes itself as host: with 3 elected, 3 may send its own
// record but not yet that of 5.
bool CCoreNetNodeManager::MayIntroduceNodes(uint32_t sender, const CoreNetNodeRecord& record)
{
    std::lock_guard lock(m_lock);
    SNode* node = Find(sender);
    if (node != nullptr && node->record.host != 0)
        return true;
    return !AnyHost() && record.id == sender && record.host != 0 && ElectedHost() == sender;
}

// Only reports and leaves the list filled. Both callers clear it straight afterwards, so no node
// is reported twice.
void CCoreNetNodeManager::ReportAllRemoved()
{
    std::lock_guard lock(m_lock);
    for (const std::unique_ptr<SNode>& node : m_nodes)
    {
        if (node.get() == m_local && m_localReported)
            continue;
        if (m_engine.Init().nodeRemovedCallback != nullptr)
            m_engine.Init().nodeRemovedCallback(&node->record, m_engine.Init().context);
    }
}

void CCoreNetNodeManager::Kill()
{
    // The player is destroyed before Clear, which would lose its id, and only while a session
    // exists to destroy it in.
    uint32_t local = LocalId();
    if (local != 0 && m_engine.Connections() != nullptr &&
        m_engine.Connections()->Session() != nullptr)
        DestroyPlayer(local);
    ReportAllRemoved();
    Clear();
}

// Unlike Kill, leaves the list open and empty, and does not destroy the local player.
void CCoreNetNodeManager::Restart()
{
    ReportAllRemoved();
    Initialize();
}

bool CCoreNetNodeManager::IsHost()
{
    std::lock_guard lock(m_lock);
    return m_local != nullptr && m_local->record.host != 0;
}

uint8_t CCoreNetNodeManager::GetNodeCount()
{
    std::lock_guard lock(m_lock);
    return static_cast<uint8_t>(m_nodes.size());
}

// The pointer is used after the lock is released, so its contents may change meanwhile.
// CopyNodeById gives a steady copy instead.
CoreNetNodeRecord* CCoreNetNodeManager::GetNodeById(uint32_t id)
{
    std::lock_guard lock(m_lock);
    SNode* node = Find(id);
    return node != nullptr ? &node->record : nullptr;
}

// Positions follow the order of arrival and close up on removal: once index 1 is removed, the node
// at 2 is found at 1.
CoreNetNodeRecord* CCoreNetNodeManager::GetNodeByIndex(int32_t index)
{
    std::lock_guard lock(m_lock);
    if (index < 0 || static_cast<size_t>(index) >= m_nodes.size())
        return nullptr;
    return &m_nodes[static_cast<size_t>(index)]->record;
}

// Copies under the lock, so the record is never half changed. On failure the caller's record is
// left untouched.
bool CCoreNetNodeManager::CopyNodeById(uint32_t id, CoreNetNodeRecord* record)
{
    std::lock_guard lock(m_lock);
    SNode* node = Find(id);
    if (node == nullptr || record == nullptr)
        return false;
    *record = node->record;
    return true;
}

bool CCoreNetNodeManager::CopyNodeByIndex(int32_t index, CoreNetNodeRecord* record)
{
    std::lock_guard lock(m_lock);
    if (index < 0 || static_cast<size_t>(index) >= m_nodes.size() || record == nullptr)
        return false;
    *record = m_nodes[static_cast<size_t>(index)]->record;
    return true;
}

uint32_t CCoreNetNodeManager::LocalId()
{
    std::lock_guard lock(m_lock);
    return m_local != nullptr ? m_local->record.id : 0;
}

size_t CCoreNetNodeManager::RetiredCount()
{
    std::lock_guard lock(m_lock);
    return m_retired.size();
}

bool CCoreNetNodeManager::IsHostNode(uint32_t id)
{
    std::lock_guard lock(m_lock);
    SNode* node = Find(id);
    return node != nullptr && node->record.host != 0;
}

// Drain calls this on the receive thread, so a removal of the local node from here ends in a
// requested restart.
uint32_t CCoreNetNodeManager::HandleSystemMessage(const SPlatNetSystemMessage& message)
{
    switch (message.type)
    {
    case PLATNET_SYS_HOST:
        m_engine.Log("DPlay has determined this machine (%u) to be the host.", LocalId());
        // Before a local node is set the id is 0, and MigrateHost refuses it as unknown unless a
        // node has that id.
        return MigrateHost(LocalId());
    case PLATNET_SYS_CREATEPLAYER:
    {
        // Starts at zero, so the node is neither local nor host, and player data shorter than the
        // field is followed by zeros.
        CoreNetNodeRecord record{};
        record.id = message.player;
        CoreNetCopyText(record.name, CORENET_NAME_UNITS + 1, message.name);
        if (!message.data.empty())
            std::memcpy(record.playerData, message.data.data(),
                        std::min<size_t>(message.data.size(), CORENET_PLAYER_DATA_SIZE));
        return AddNode(&record);
    }
    case PLATNET_SYS_DESTROYPLAYER:
        if (GetNodeById(message.player) == nullptr)
        {
            m_engine.Log("Trying to remove non existant node - DPID = %u", message.player);
            // A host whose removal was announced before its link closed has now gone.
            std::lock_guard lock(m_lock);
            TryHeldClaim();
            return CORENET_UNKNOWNNODE;
        }
        return RemoveNode(message.player);
    default:
        return CORENET_OK;
    }
}
