#include "tests/game/network/NetworkTestMachine.h"

#include <cstring>

uint32_t CScriptedCoreNet::Initialize(const CoreNetInitRecord* record)
{
    m_init = *record;
    return m_initResult;
}

const CoreNetConnectionEntry* CScriptedCoreNet::GetConnection(uint8_t index)
{
    m_entry.type = m_connectionType;
    return index == 0 ? &m_entry : nullptr;
}

uint32_t CScriptedCoreNet::SelectConnection(uint8_t index, const void*)
{
    return index == 0 ? CORENET_OK : CORENET_INVALIDARGUMENT;
}

const CoreNetConnectionEntry* CScriptedCoreNet::GetSelectedConnection()
{
    return GetConnection(0);
}

uint32_t CScriptedCoreNet::GetSessionSettings(CoreNetSessionSettings* settings)
{
    *settings = CoreNetSessionSettings{};
    settings->joinable = m_joinable;
    return CORENET_OK;
}

uint32_t CScriptedCoreNet::SetSessionSettings(const CoreNetSessionSettings* settings,
                                              uint32_t flags)
{
    if (flags & CORENET_SETTINGS_JOINABLE)
        m_joinable = settings->joinable;
    return CORENET_OK;
}

uint8_t CScriptedCoreNet::GetNodeCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return static_cast<uint8_t>(m_nodes.size());
}

bool CScriptedCoreNet::CopyNodeByIndex(int32_t index, CoreNetNodeRecord* record)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (index < 0 || index >= static_cast<int32_t>(m_nodes.size()))
        return false;
    *record = m_nodes[static_cast<size_t>(index)];
    return true;
}

bool CScriptedCoreNet::CopyNodeById(uint32_t id, CoreNetNodeRecord* record)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const CoreNetNodeRecord& node : m_nodes)
        if (node.id == id)
        {
            *record = node;
            return true;
        }
    return false;
}

uint32_t CScriptedCoreNet::Send(uint32_t from, uint32_t to, bool, bool, uint32_t size,
                                const void* data)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    SSentMessage sent;
    sent.m_from = from;
    sent.m_to = to;
    sent.m_bytes.assign(static_cast<const uint8_t*>(data),
                        static_cast<const uint8_t*>(data) + size);
    m_sent.push_back(sent);
    // The library hands the sender a copy of what goes to every node.
    if (to == 0)
        m_arrivals.push_back(sent);
    return CORENET_OK;
}

uint32_t CScriptedCoreNet::GetMessageSize(uint32_t* size)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_arrivals.empty())
        return CORENET_NOMESSAGE;
    *size = static_cast<uint32_t>(m_arrivals.front().m_bytes.size());
    return CORENET_OK;
}

uint32_t CScriptedCoreNet::Receive(uint32_t* from, uint32_t* to, uint32_t size, void* buffer)
{
    // As the library: a buffer of no bytes is refused, whatever waits.
    if (size == 0 || buffer == nullptr)
        return CORENET_INVALIDARGUMENT;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_arrivals.empty())
        return CORENET_NOMESSAGE;
    const SSentMessage& next = m_arrivals.front();
    if (size < next.m_bytes.size())
        return CORENET_BUFFERTOOSMALL;
    *from = next.m_from;
    *to = next.m_to;
    if (!next.m_bytes.empty())
        std::memcpy(buffer, next.m_bytes.data(), next.m_bytes.size());
    m_arrivals.pop_front();
    return CORENET_OK;
}

void CScriptedCoreNet::AddNode(uint32_t id, const char* name, bool host, bool local)
{
    CoreNetNodeRecord record{};
    record.id = id;
    record.host = host ? 1 : 0;
    record.local = local ? 1 : 0;
    for (size_t unit = 0; name[unit] != 0 && unit < CORENET_NAME_UNITS; ++unit)
        record.name[unit] = static_cast<unsigned char>(name[unit]);
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_nodes.push_back(record);
    m_init.nodeAddedCallback(&m_nodes.back(), m_init.context);
}

void CScriptedCoreNet::RemoveNode(uint32_t id)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (size_t index = 0; index < m_nodes.size(); ++index)
    {
        if (m_nodes[index].id != id)
            continue;
        CoreNetNodeRecord record = m_nodes[index];
        m_nodes.erase(m_nodes.begin() + static_cast<std::ptrdiff_t>(index));
        m_init.nodeRemovedCallback(&record, m_init.context);
        return;
    }
}

void CScriptedCoreNet::Connect(uint32_t local, uint32_t status)
{
    m_init.statusCallback(local, status, m_init.context);
}

void CScriptedCoreNet::MigrateToHere(uint32_t local)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (CoreNetNodeRecord& node : m_nodes)
        node.host = node.id == local ? 1 : 0;
    m_init.hostMigratedCallback(m_init.context);
}

void CScriptedCoreNet::Arrive(uint32_t from, std::vector<uint8_t> bytes)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    SSentMessage arrival;
    arrival.m_from = from;
    arrival.m_bytes = std::move(bytes);
    m_arrivals.push_back(std::move(arrival));
}

uint32_t CEngineCoreNet::Initialize(const CoreNetInitRecord* record)
{
    return m_engine.Initialize(record);
}

uint8_t CEngineCoreNet::GetConnectionCount()
{
    return m_engine.Connections() ? static_cast<uint8_t>(m_engine.Connections()->ConnectionCount())
                                  : 0;
}

const CoreNetConnectionEntry* CEngineCoreNet::GetConnection(uint8_t index)
{
    return m_engine.Connections() ? m_engine.Connections()->Connection(index) : nullptr;
}

uint32_t CEngineCoreNet::SelectConnection(uint8_t index, const void* data)
{
    return m_engine.Connections() ? m_engine.Connections()->SelectConnection(index, data)
                                  : CORENET_NOTINITIALIZED;
}

const CoreNetConnectionEntry* CEngineCoreNet::GetSelectedConnection()
{
    return m_engine.Connections() ? m_engine.Connections()->GetSelectedConnection() : nullptr;
}

uint32_t CEngineCoreNet::EnumSessions(const CoreNetSessionSettings* criteria,
                                      CoreNetEnumCallback callback, void* context)
{
    return m_engine.Connections()
               ? m_engine.Connections()->EnumSessions(criteria, callback, context)
               : CORENET_NOTINITIALIZED;
}

uint32_t CEngineCoreNet::HostSession(const CoreNetHostRecord* record)
{
    return m_engine.Connections() ? m_engine.Connections()->HostSession(record)
                                  : CORENET_NOTINITIALIZED;
}

uint32_t CEngineCoreNet::JoinSession(const CoreNetJoinRecord* record)
{
    return m_engine.Connections() ? m_engine.Connections()->JoinSession(record)
                                  : CORENET_NOTINITIALIZED;
}

uint32_t CEngineCoreNet::GetSessionSettings(CoreNetSessionSettings* settings)
{
    return m_engine.Connections() ? m_engine.Connections()->GetSessionSettings(settings)
                                  : CORENET_NOTINITIALIZED;
}

uint32_t CEngineCoreNet::SetSessionSettings(const CoreNetSessionSettings* settings, uint32_t flags)
{
    return m_engine.Connections() && m_engine.Nodes() && m_engine.Messages()
               ? m_engine.Connections()->SetSessionSettings(settings, flags)
               : CORENET_NOTINITIALIZED;
}

uint8_t CEngineCoreNet::GetNodeCount()
{
    return m_engine.Nodes() ? m_engine.Nodes()->GetNodeCount() : 0;
}

bool CEngineCoreNet::CopyNodeByIndex(int32_t index, CoreNetNodeRecord* record)
{
    return m_engine.Nodes() && m_engine.Nodes()->CopyNodeByIndex(index, record);
}

bool CEngineCoreNet::CopyNodeById(uint32_t id, CoreNetNodeRecord* record)
{
    return m_engine.Nodes() && m_engine.Nodes()->CopyNodeById(id, record);
}

uint32_t CEngineCoreNet::Send(uint32_t from, uint32_t to, bool encrypt, bool guaranteed,
                              uint32_t size, const void* data)
{
    if (!m_engine.Connections() || !m_engine.Nodes() || !m_engine.Messages())
        return CORENET_NOTINITIALIZED;
    return m_engine.Messages()->Send(CORENET_MESSAGE_USER, from, to, encrypt, guaranteed, size,
                                     data);
}

uint32_t CEngineCoreNet::GetMessageSize(uint32_t* size)
{
    return m_engine.Messages() ? m_engine.Messages()->GetMessageSize(size) : CORENET_NOTINITIALIZED;
}

uint32_t CEngineCoreNet::Receive(uint32_t* from, uint32_t* to, uint32_t size, void* buffer)
{
    return m_engine.Messages() ? m_engine.Messages()->Receive(from, to, size, buffer)
                               : CORENET_NOTINITIALIZED;
}

CNetworkTestMachine::CNetworkTestMachine(const std::string& name, const std::string& player,
                                         ICoreNetPort* coreNet)
    : m_harness("Network " + name)
{
    m_players.Open(m_folder.File("PlayerDataBase.dat").c_str());
    m_harness.m_context.m_playerDatabase = &m_players;
    if (!player.empty())
        m_players.AddPlayer(player.c_str());
    CNetworkEngineContext context;
    context.m_coreNet = coreNet;
    context.m_handlerContext = &m_harness.m_context;
    context.m_handler = m_harness.m_handler.get();
    context.m_mailbox = &m_mailbox;
    context.m_majorVersion = 1;
    context.m_zoneVersion = 1;
    context.m_postNodeChange = [this](uint32_t message, uint32_t node)
    { m_nodeChanges.emplace_back(message, node); };
    context.m_playSound = [this](const char* name) { m_sounds.push_back(name); };
    context.m_quit = [this] { m_quit = true; };
    m_engine = std::make_unique<CNetworkEngine>(context);
}

CNetworkTestMachine::~CNetworkTestMachine()
{
    m_engine->Shutdown();
    m_players.Close();
}

std::vector<uint8_t> GameMessageBytes(uint32_t type, uint16_t player, uint32_t from,
                                      const std::vector<uint8_t>& payload)
{
    return BuildGameMessage(type, player, 0, from, 0, payload.data(),
                            static_cast<uint32_t>(payload.size()));
}
