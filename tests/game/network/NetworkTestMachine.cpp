/*
 * Supplies the two libraries a test machine can run on, and the machine itself. The scripted one
 * answers connection and settings calls from a few fields the test sets, while the other passes
 * each call to a real CCoreNetEngine and gives a fixed refusal while the part it needs is absent.
 * CNetworkTestMachine joins one of them to a player database, a handler and a mailbox through
 * CNetworkEngineContext. What the engine asks of its application is recorded in the machine's
 * fields for the test to read.
 */
#include "tests/game/network/NetworkTestMachine.h"

#include <cstring>

// The record is kept even when m_initResult reports something other than success. The session port
// calls the callbacks in this copy whenever the test adds nodes, connects or migrates.
uint32_t CScriptedCoreNet::Initialize(const CoreNetInitRecord* record)
{
    m_init = *record;
    return m_initResult;
}

// There is one connection, at index 0. Its type is copied in at each call, so a test may change
// m_connectionType at any time. The result points at a member and is overwritten by the next call.
const CoreNetConnectionEntry* CScriptedCoreNet::GetConnection(uint8_t index)
{
    m_entry.type = m_connectionType;
    return index == 0 ? &m_entry : nullptr;
}

// Nothing is remembered: GetSelectedConnection gives entry 0 whether or not this was called.
uint32_t CScriptedCoreNet::SelectConnection(uint8_t index, const void*)
{
    return index == 0 ? CORENET_OK : CORENET_INVALIDARGUMENT;
}

const CoreNetConnectionEntry* CScriptedCoreNet::GetSelectedConnection()
{
    return GetConnection(0);
}

// Everything but the joinable flag comes back as its default, whatever was set before.
uint32_t CScriptedCoreNet::GetSessionSettings(CoreNetSessionSettings* settings)
{
    *settings = CoreNetSessionSettings{};
    settings->joinable = m_joinable;
    return CORENET_OK;
}

// Takes over the joinable flag if flags names it, and reports success for other settings without
// storing them.
uint32_t CScriptedCoreNet::SetSessionSettings(const CoreNetSessionSettings* settings,
                                              uint32_t flags)
{
    if (flags & CORENET_SETTINGS_JOINABLE)
        m_joinable = settings->joinable;
    return CORENET_OK;
}

uint32_t CEngineCoreNet::Initialize(const CoreNetInitRecord* record)
{
    return m_engine.Initialize(record);
}

// With no connection part the count is 0, so a caller looping over connections does nothing. The
// cast keeps the low 8 bits of the engine's count.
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

// Goes to the connection part alone, yet is refused until nodes and messages exist as well;
// reading the settings asks just for connections.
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

// With no node part the answer is false and the record stays as it was, the same as for an index
// that is not found.
bool CEngineCoreNet::CopyNodeByIndex(int32_t index, CoreNetNodeRecord* record)
{
    return m_engine.Nodes() && m_engine.Nodes()->CopyNodeByIndex(index, record);
}

bool CEngineCoreNet::CopyNodeById(uint32_t id, CoreNetNodeRecord* record)
{
    return m_engine.Nodes() && m_engine.Nodes()->CopyNodeById(id, record);
}

// Needs all three parts, and marks the data as a user message, a distinction that callers of the
// port do not see.
uint32_t CEngineCoreNet::Send(uint32_t from, uint32_t to, bool encrypt, bool guaranteed,
                              uint32_t size, const void* data)
{
    if (!m_engine.Connections() || !m_engine.Nodes() || !m_engine.Messages())
        return CORENET_NOTINITIALIZED;
    return m_engine.Messages()->Send(CORENET_MESSAGE_USER, from, to, encrypt, guaranteed, size,
                                     data);
}

// On refusal size is not written, so the caller must look at the result first.
uint32_t CEngineCoreNet::GetMessageSize(uint32_t* size)
{
    return m_engine.Messages() ? m_engine.Messages()->GetMessageSize(size) : CORENET_NOTINITIALIZED;
}

uint32_t CEngineCoreNet::Receive(uint32_t* from, uint32_t* to, uint32_t size, void* buffer)
{
    return m_engine.Messages() ? m_engine.Messages()->Receive(from, to, size, buffer)
                               : CORENET_NOTINITIALIZED;
}

// Builds from the bottom up: the database is opened in this machine's folder and given to the
// handler's context, and the engine comes last because its context points to all the others. The
// library is not owned and must outlive the machine.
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
    // The harness keeps ownership. It is declared before the engine, so the handler is still there
    // when the engine is destroyed.
    context.m_handler = m_harness.m_handler.get();
    context.m_mailbox = &m_mailbox;
    // Both versions are the same on each machine built here, so two of them in one session agree.
    context.m_majorVersion = 1;
    context.m_zoneVersion = 1;
    // The three hooks capture this and write to its fields, so the machine has to stay at one
    // address for as long as the engine runs.
    context.m_postNodeChange = [this](uint32_t message, uint32_t node)
    { m_nodeChanges.emplace_back(message, node); };
    context.m_playSound = [this](const char* name) { m_sounds.push_back(name); };
    context.m_quit = [this] { m_quit = true; };
    m_engine = std::make_unique<CNetworkEngine>(context);
}

// The engine is shut down while every field still exists. m_sounds is declared after m_engine and
// so is destroyed before it, and a late hook call would otherwise write to a dead vector. The
// database closes after its users have stopped and before its folder goes.
CNetworkTestMachine::~CNetworkTestMachine()
{
    m_engine->Shutdown();
    m_players.Close();
}

// Works for whichever type is given, not just a start. An empty payload gives a length of 0.
std::vector<uint8_t> GameMessageBytes(uint32_t type, uint16_t player, uint32_t from,
                                      const std::vector<uint8_t>& payload)
{
    return BuildGameMessage(type, player, 0, from, 0, payload.data(),
                            static_cast<uint32_t>(payload.size()));
}
