/*
 * Starts and stops the networking library for the game, hosts, joins and reopens sessions, and
 * keeps the ten quick chat texts in step with the registry. Initialize must succeed before
 * sessions are used; it registers the static callbacks with this engine as their context, and
 * their events later set the node ids that IsHost compares. The same three version numbers go out
 * with a hosted session and with each machine's player data, where IsNodeVersionCompatible reads
 * them back. Shutdown undoes Initialize and may be called more than once, since the destructor
 * calls it again.
 */
#include "game/NetworkEngine.h"

#include "core/CoreDebug.h"
#include "core/CoreRegistry.h"
#include "game/GameTexts.h"
#include "game/NetworkMailbox.h"
#include "game/OrvexGameEventHandler.h"
#include "game/OrvexHandlerContext.h"
#include "game/PlayerDatabase.h"
#include "wordgame/GameSetup.h"
#include "wordgame/LittleEndian.h"

#include <cstring>

// A fixed identifier of this program's sessions, drawn once at random.
const uint8_t CNetworkEngine::kApplicationId[16] = {0x4c, 0x78, 0x76, 0x32, 0x9e, 0x17, 0x4b, 0xd3,
                                                    0xa5, 0x60, 0x2f, 0xc1, 0x88, 0x3d, 0x71, 0xe4};

namespace
{
constexpr uint32_t kLogColumn = 51;
constexpr uint32_t kLocalTextIdFirstQuickChat = 7;

std::string QuickChatKey(const std::string& applicationKey)
{
    return applicationKey + "\\QuickChat";
}

std::string QuickChatValue(uint32_t index)
{
    return "QuickChat" + std::to_string(index);
}
} // namespace

// "CNetworkEngine::Initialize" with its colon takes 27 characters, so 24 blanks follow and the
// text begins after 51. A longer name gets no blanks and the text follows its colon directly. Null
// arguments count as empty.
void NetworkLogLine(const char* function, const char* text)
{
    std::string line = function ? function : "";
    line += ":";
    while (line.size() < kLogColumn)
        line += ' ';
    line += text ? text : "";
    CoreDebugPrint(line.c_str());
}

CNetworkEngine::CNetworkEngine(const CNetworkEngineContext& context) : m_context(context)
{
    if (!m_context.m_coreNet)
        m_context.m_coreNet = &DefaultCoreNetPort();
    // The handler context reads the own player index through this function, so it sees later
    // changes too. The function captures this engine, which is why the destructor must take it out
    // again.
    if (m_context.m_handlerContext)
        m_context.m_handlerContext->m_networkPlayerIndex = [this] { return m_ownPlayerIndex; };
}

CNetworkEngine::~CNetworkEngine()
{
    Shutdown();
    if (m_context.m_handlerContext)
        m_context.m_handlerContext->m_networkPlayerIndex = nullptr;
}

bool CNetworkEngine::Initialize()
{
    if (m_initialized)
        return true;
    LoadQuickChat();
    // The record holds only a pointer to these options, so they are static and stay valid after
    // Initialize returns.
    static const CoreNetSessionOptions options = {1, 0, 1};
    CoreNetInitRecord record{};
    std::memcpy(record.application, kApplicationId, sizeof record.application);
    record.implementation = 0;
    record.sessionOptions = &options;
    record.statusCallback = &CNetworkEngine::OnConnectCB;
    record.nodeAddedCallback = &CNetworkEngine::OnAddNodeCB;
    record.nodeRemovedCallback = &CNetworkEngine::OnRemoveNodeCB;
    record.hostMigratedCallback = &CNetworkEngine::OnMigrateHostCB;
    record.connectionTypes = CORENET_LOOK_FOR_IPX | CORENET_LOOK_FOR_TCPIP | CORENET_LOOK_FOR_MODEM;
    record.context = this;
    // A key of another length leaves the record's key pointer null, as an empty one does.
    if (m_context.m_cipherKey.size() == CORENET_CIPHER_KEY_SIZE)
        record.cipherKey = m_context.m_cipherKey.data();
    const uint32_t result = m_context.m_coreNet->Initialize(&record);
    // A start from a lobby is a success as well, and the machine then counts as being in a session
    // at once, before a connect event arrives.
    if (result == CORENET_OK || result == CORENET_LOBBYSESSION)
    {
        m_initialized = 1;
        m_lobbyLaunch = result == CORENET_LOBBYSESSION ? 1 : 0;
        m_inSession = m_lobbyLaunch;
    }
    else
        NetworkLog("CNetworkEngine::Initialize", "CoreNet_Initialize failed: %u", result);
    return m_initialized != 0;
}

void CNetworkEngine::Shutdown()
{
    for (uint32_t index = 0; index < kQuickChatCount; ++index)
    {
        m_quickChat[index].clear();
        m_quickChatLoaded[index] = false;
    }
    // The library is stopped before m_arrivalLock is taken, because its callbacks take that lock
    // in QueueArrival. What they queued until then is dropped below.
    if (m_initialized)
        m_context.m_coreNet->Kill();
    m_initialized = 0;
    std::lock_guard<std::mutex> guard(m_arrivalLock);
    m_arrivals.clear();
    m_departingHosts.clear();
}

bool CNetworkEngine::SelectConnection(uint8_t index, const void* data)
{
    if (m_context.m_coreNet->SelectConnection(index, data) != CORENET_OK)
        return false;
    // Remembered only after success, so ReselectConnection repeats the last choice that worked; -1
    // means there has been none.
    m_selectedConnection = index;
    return true;
}

bool CNetworkEngine::ReselectConnection()
{
    if (m_selectedConnection < 0)
        return false;
    const uint8_t index = static_cast<uint8_t>(m_selectedConnection);
    const CoreNetConnectionEntry* entry = m_context.m_coreNet->GetConnection(index);
    // IPX and modems are absent here; only TCP/IP is selected again.
    if (!entry || entry->type != CORENET_CONNECTION_TCPIP)
        return false;
    return m_context.m_coreNet->SelectConnection(index, entry->data) == CORENET_OK;
}

void CNetworkEngine::LeaveForNewGame()
{
    m_connectState = kConnectIdle;
    m_gameStarted = 0;
    // With this flag cleared IsHost answers false, although both node ids keep their values here.
    m_inSession = 0;
    ReselectConnection();
}

void CNetworkEngine::FillPlayerName(char16_t* field, size_t units)
{
    char name[64] = {};
    CPlayerDatabase* players =
        m_context.m_handlerContext ? m_context.m_handlerContext->m_playerDatabase : nullptr;
    if (players && m_ownPlayerIndex >= 0)
        players->GetName(m_ownPlayerIndex, name, sizeof name);
    size_t unit = 0;
    // Stops one unit short of the field to leave room for the terminating zero. Without a database
    // or an own player the name stays empty. The cast through unsigned char keeps a byte such as
    // 0xE9 at 0x00E9 instead of extending its sign to 0xFFE9.
    for (; unit + 1 < units && name[unit] != 0; ++unit)
        field[unit] = static_cast<unsigned char>(name[unit]);
    field[unit] = 0;
}

// Layout of the 16 bytes: major version at 0, minor at 4, zone at 8, zero at 12, each
// little-endian. IsNodeVersionCompatible reads the same offsets, so both must change together.
void CNetworkEngine::FillPlayerData(uint8_t* data) const
{
    PutLe32(data + 0, m_context.m_majorVersion);
    PutLe32(data + 4, m_context.m_minorVersion);
    PutLe32(data + 8, m_context.m_zoneVersion);
    PutLe32(data + 12, 0);
}

bool CNetworkEngine::HostSession(const char* name)
{
    CoreNetHostRecord record{};
    std::memcpy(record.application, kApplicationId, sizeof record.application);
    record.encryption = CORENET_ENCRYPTION_NONE;
    // One node per seat of the game setup.
    record.maxNodes = kGameSetupSeats;
    record.hostMigration = 1;
    size_t unit = 0;
    // The record starts zeroed and the last unit is never written, so the session name ends in
    // zero even when cut. A null name leaves it empty.
    for (; name && unit + 1 < CORENET_NAME_UNITS && name[unit] != 0; ++unit)
        record.sessionName[unit] = static_cast<unsigned char>(name[unit]);
    FillPlayerName(record.playerName, CORENET_NAME_UNITS);
    record.userData[0] = m_context.m_majorVersion;
    record.userData[1] = m_context.m_minorVersion;
    record.userData[2] = m_context.m_zoneVersion;
    FillPlayerData(record.playerData);
    return m_context.m_coreNet->HostSession(&record) == CORENET_OK;
}

bool CNetworkEngine::JoinSession(int16_t index)
{
    CoreNetJoinRecord record{};
    record.encryption = CORENET_ENCRYPTION_NONE;
    record.sessionIndex = static_cast<uint32_t>(index);
    FillPlayerName(record.playerName, CORENET_NAME_UNITS);
    FillPlayerData(record.playerData);
    m_connectState = kConnectJoining;
    return m_context.m_coreNet->JoinSession(&record) == CORENET_OK;
}

namespace
{
void SetJoinable(ICoreNetPort& coreNet, uint8_t joinable)
{
    // The current settings are read first and only the joinable flag is changed; if they can't be
    // read, nothing is sent.
    CoreNetSessionSettings settings{};
    if (coreNet.GetSessionSettings(&settings) != CORENET_OK)
        return;
    settings.joinable = joinable;
    coreNet.SetSessionSettings(&settings, CORENET_SETTINGS_JOINABLE);
}
} // namespace

void CNetworkEngine::OpenSession()
{
    if (IsHost())
        SetJoinable(*m_context.m_coreNet, 1);
}

void CNetworkEngine::CloseSession()
{
    if (IsHost())
        SetJoinable(*m_context.m_coreNet, 0);
}

bool CNetworkEngine::IsHost() const
{
    // Both ids start as UINT32_MAX and return to it when the local node is removed, so equality
    // alone would make a machine without a session its own host.
    return m_inSession && m_localNodeID != UINT32_MAX && m_localNodeID == m_hostNodeID;
}

bool CNetworkEngine::IsNodeVersionCompatible(uint32_t node)
{
    const CoreNetConnectionEntry* selected = m_context.m_coreNet->GetSelectedConnection();
    // Nodes of a lobby connection and this machine itself pass without a comparison. A node whose
    // record can't be fetched is refused.
    if ((selected && selected->type == CORENET_CONNECTION_LOBBY) || node == m_localNodeID)
        return true;
    CoreNetNodeRecord record{};
    if (!m_context.m_coreNet->CopyNodeById(node, &record))
        return false;
    return GetLe32(record.playerData + 0) == m_context.m_majorVersion &&
           GetLe32(record.playerData + 4) == m_context.m_minorVersion &&
           GetLe32(record.playerData + 8) == m_context.m_zoneVersion;
}

bool CNetworkEngine::TakeSeatsChanged()
{
    const bool changed = m_seatsChanged != 0;
    m_seatsChanged = 0;
    return changed;
}

bool CNetworkEngine::TakeOptionsReceived()
{
    const bool received = m_optionsReceived != 0;
    m_optionsReceived = 0;
    return received;
}

void CNetworkEngine::LoadQuickChat()
{
    if (!m_context.m_handlerContext)
        return;
    const std::string key = QuickChatKey(m_context.m_handlerContext->m_registryKeyPath);
    CCoreRegistry registry;
    if (registry.Open(key.c_str(), false) == CORE_REGISTRY_OK)
    {
        for (uint32_t index = 0; index < kQuickChatCount; ++index)
        {
            char text[kQuickChatLimit + 1] = {};
            // A value that can't be read becomes an empty text but still counts as loaded, so
            // GetQuickChat returns "" for it and not null.
            if (registry.GetString(QuickChatValue(index).c_str(), text, sizeof text) !=
                CORE_REGISTRY_OK)
                text[0] = 0;
            m_quickChat[index] = std::string(text, strnlen(text, kQuickChatLimit));
            m_quickChatLoaded[index] = true;
        }
        registry.Close();
        return;
    }
    // Reached when the key did not open: it is opened with true instead, and the defaults, game
    // texts 7 to 16 for indexes 0 to 9, are cut to 64 characters and stored.
    if (registry.Open(key.c_str(), true) != CORE_REGISTRY_OK)
        return;
    for (uint32_t index = 0; index < kQuickChatCount; ++index)
    {
        m_quickChat[index] =
            GetGameText(kLocalTextIdFirstQuickChat + index).substr(0, kQuickChatLimit);
        m_quickChatLoaded[index] = true;
        registry.SetString(QuickChatValue(index).c_str(), m_quickChat[index].c_str());
    }
    registry.Close();
}

void CNetworkEngine::SaveQuickChat(uint32_t index, const char* text)
{
    if (index >= kQuickChatCount)
        return;
    // The text in memory changes first and stays changed even if the registry can't be opened;
    // then it lasts only until Shutdown or the next load.
    m_quickChat[index] = std::string(text ? text : "").substr(0, kQuickChatLimit);
    m_quickChatLoaded[index] = true;
    if (!m_context.m_handlerContext)
        return;
    CCoreRegistry registry;
    const std::string key = QuickChatKey(m_context.m_handlerContext->m_registryKeyPath);
    if (registry.Open(key.c_str(), false) != CORE_REGISTRY_OK)
        return;
    registry.SetString(QuickChatValue(index).c_str(), m_quickChat[index].c_str());
    registry.Close();
}

// Null for an index of 10 or more or a text not loaded. The pointer refers to the engine's own
// string, so it must not be kept across SaveQuickChat, LoadQuickChat or Shutdown.
const char* CNetworkEngine::GetQuickChat(uint32_t index) const
{
    if (index >= kQuickChatCount || !m_quickChatLoaded[index])
        return nullptr;
    return m_quickChat[index].c_str();
}
