#pragma once

#include "net/CoreNet.h"
#include "net/CoreNetCast256.h"
#include "net/CoreNetWire.h"

#include "plat/PlatEvent.h"
#include "plat/PlatNetLobby.h"
#include "plat/PlatNetProviders.h"
#include "plat/PlatNetSession.h"
#include "plat/PlatNetSettings.h"
#include "plat/PlatThread.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The engine behind the CoreNet_ functions: its state and its three managers (connections and
// sessions, nodes, messages with the receive thread). The CoreNet_ functions drive one default
// engine; tests make several in one process, each with its own service settings.

enum ECoreNetEngineState : uint32_t
{
    CORENET_STATE_NONE = 0,
    CORENET_STATE_INITIALIZING = 1,
    CORENET_STATE_INITIALIZED = 2,
    CORENET_STATE_CONNECTION_SELECTED = 3,
    CORENET_STATE_CONNECTING = 4,
    CORENET_STATE_IN_SESSION = 5,
    CORENET_STATE_KILLING = 6,
    CORENET_STATE_RESTARTING = 7,
};

class CCoreNetEngine;

// Connection types, sessions (hosting, joining, lobby launch, enumeration) and settings.
class CCoreNetConnectionManager
{
public:
    explicit CCoreNetConnectionManager(CCoreNetEngine& engine);
    ~CCoreNetConnectionManager();

    uint32_t Initialize(const CoreNetInitRecord* record);
    void Reset(bool clearConnections);
    uint32_t EnumerateConnections();
    uint32_t SelectConnection(uint32_t index, const void* data);
    const CoreNetConnectionEntry* GetSelectedConnection() const;
    uint32_t HostSession(const CoreNetHostRecord* record);
    uint32_t JoinSession(const CoreNetJoinRecord* record);
    uint32_t EnumSessions(const CoreNetSessionSettings* criteria, CoreNetEnumCallback callback,
                          void* context);
    uint32_t GetSessionSettings(CoreNetSessionSettings* settings) const;
    uint32_t SetSessionSettings(const CoreNetSessionSettings* settings, uint32_t flags);
    // Non-hosts apply what the host broadcast; the host applies its own change and sends it.
    uint32_t ApplySessionSettings(const CoreNetSessionSettings* settings, uint32_t flags);
    uint32_t ReportStatus(uint32_t status);
    void Kill();
    void Restart();

    uint32_t ConnectionCount() const { return static_cast<uint32_t>(m_connections.size()); }
    const CoreNetConnectionEntry* Connection(uint32_t index) const;
    uint32_t Encryption() const { return m_host.encryption; }
    // The session object: the one the whole connection goes through.
    CPlatNetSession* Session() const { return m_session.get(); }

private:
    struct SEntry
    {
        CoreNetConnectionEntry entry{};
        SPlatNetGuid provider;
    };

    uint32_t CreateSessionObject();
    void ProbeConnection(const SPlatNetConnection& connection);
    bool Probe(const SPlatNetAddress& address, SPlatNetCaps* caps,
               std::vector<SPlatNetAddressElement>* elements);
    void AddEntry(uint32_t type, const SPlatNetGuid& provider, uint32_t maxMessageSize,
                  const void* data, uint32_t size);
    void FreeEntry(SEntry* entry);
    uint32_t Connect(const SEntry& entry, const void* data);
    uint32_t BuildAddress(const SEntry& entry, const void* data, SPlatNetAddress* address);
    uint32_t LobbyLaunch();
    uint32_t OpenSession(bool create);
    void RunSessionThread(bool create);
    static uint32_t HostThread(void* manager);
    static uint32_t JoinThread(void* manager);
    bool Killing() const;
    void PauseBeforeRetry();

    CCoreNetEngine& m_engine;
    uint8_t m_joinable = 1;
    std::vector<std::unique_ptr<SEntry>> m_connections;
    mutable std::mutex m_hostLock; // the current session's fields, changed by the host
    CoreNetHostRecord m_host{};
    CoreNetJoinRecord m_join{};
    CoreNetSessionSettings m_joinEntry{}; // the enumerated session being joined
    uint32_t m_selected = 0xFF;
    std::vector<uint8_t> m_selectedData;
    std::mutex m_sessionListLock; // "SessionSettingsList"
    std::vector<CoreNetSessionSettings> m_sessionList;
    std::unique_ptr<CPlatNetSession> m_session;
    CPlatThread m_worker; // hosting or joining
};

// The machines in the session.
class CCoreNetNodeManager
{
public:
    explicit CCoreNetNodeManager(CCoreNetEngine& engine);

    uint32_t Initialize();
    void Clear();
    uint32_t SetLocalNode(const CoreNetNodeRecord* node);
    void Kill();
    void Restart();
    uint32_t AddNode(const CoreNetNodeRecord* node);
    uint32_t RemoveNode(uint32_t id);
    uint32_t MigrateHost(uint32_t id);
    // A node's NEW_HOST message: taken once the host has left, and only from the successor
    // the session elected; a claim made while the host is still here waits for its leaving.
    uint32_t ClaimHost(uint32_t id);
    // True when a node record from sender may tell this machine of a node: the host's, or the
    // session's host introducing itself.
    bool MayIntroduceNodes(uint32_t sender, const CoreNetNodeRecord& record);
    bool IsHost();
    uint8_t GetNodeCount();
    CoreNetNodeRecord* GetNodeById(uint32_t id);
    CoreNetNodeRecord* GetNodeByIndex(int32_t index);
    bool CopyNodeById(uint32_t id, CoreNetNodeRecord* record);
    bool CopyNodeByIndex(int32_t index, CoreNetNodeRecord* record);

    uint32_t LocalId();
    // True when id is a node of the list that has the host flag.
    bool IsHostNode(uint32_t id);
    uint32_t HandleSystemMessage(const SPlatNetSystemMessage& message);
    // Removed nodes whose records are still kept.
    size_t RetiredCount();

    // The local player of the service, made by the hosting or joining thread.
    uint32_t CreatePlayer(const char16_t* name, const uint8_t* data, uint32_t* player);
    void DestroyPlayer(uint32_t player);

private:
    struct SNode
    {
        CoreNetNodeRecord record{};
    };
    SNode* Find(uint32_t id);
    void ReportAllRemoved();
    bool AnyHost() const;
    // The host the session elected, as the service sees it; 0 when none.
    uint32_t ElectedHost() const;
    // Takes a held claim once the host has gone and the claimant is the one elected.
    void TryHeldClaim();

    CCoreNetEngine& m_engine;
    std::recursive_mutex m_lock; // "NodeInfoListMutex"
    bool m_hasList = false;
    std::vector<std::unique_ptr<SNode>> m_nodes;
    // The last nodes removed stay here, so records handed out stay valid a while; no more,
    // since every departure would otherwise cost memory until the session ends.
    static constexpr size_t kRetiredKept = 16;
    std::deque<std::unique_ptr<SNode>> m_retired;
    SNode* m_local = nullptr;
    bool m_localReported = false;
    uint32_t m_heldClaim = 0; // a node that claimed the host while the host was still here
};

// Messages between nodes: the incoming queue, sending, and the receive thread.
class CCoreNetMessageManager
{
public:
    explicit CCoreNetMessageManager(CCoreNetEngine& engine);
    ~CCoreNetMessageManager();

    uint32_t Initialize();
    void Kill();
    void Restart();
    uint32_t Send(uint32_t type, uint32_t from, uint32_t to, bool encrypt, bool guaranteed,
                  uint32_t size, const void* data);
    uint32_t Dispatch(uint32_t sender, const uint8_t* message, uint32_t size);
    uint32_t EncryptPayload(uint32_t size, uint8_t* data);
    uint32_t DecryptPayload(uint32_t size, uint8_t* data);
    uint32_t CreateQueues();
    uint32_t GetMessageSize(uint32_t* size);
    uint32_t Receive(uint32_t* from, uint32_t* to, uint32_t bufferSize, void* buffer);

    bool OnReceiveThread() const;
    // The local node was removed while the receive thread drained: it restarts the engine
    // once the drain stops, since it cannot wait for its own end.
    void RequestRestart() { m_restartRequested = true; }

private:
    struct SQueued
    {
        uint32_t from;
        uint32_t to;
        std::vector<uint8_t> payload;
    };
    void StopReceiveThread();
    void FreeQueues();
    static uint32_t ReceiveThread(void* manager);
    uint32_t Drain();
    uint32_t Queue(uint32_t from, uint32_t to, const uint8_t* payload, uint32_t size);

    CCoreNetEngine& m_engine;
    std::mutex m_queueLock; // "MessageQueue%d"
    bool m_hasQueue = false;
    std::deque<SQueued> m_queue;
    std::vector<uint8_t> m_buffer;
    std::unique_ptr<CCast256> m_cipher;
    CPlatEvent m_quit{false, false};
    CPlatThread m_thread;
    std::atomic<std::thread::id> m_threadId{};
    std::atomic<bool> m_restartRequested{false};
};

class CCoreNetEngine
{
public:
    explicit CCoreNetEngine(const SPlatNetSettings& settings = PlatNetDefaultSettings(),
                            const SPlatNetLobbyArguments& lobby = PlatNetLobbyArguments());
    ~CCoreNetEngine();
    CCoreNetEngine(const CCoreNetEngine&) = delete;
    CCoreNetEngine& operator=(const CCoreNetEngine&) = delete;

    uint32_t Initialize(const CoreNetInitRecord* record);
    uint32_t Kill();
    void Restart();
    void SetState(uint32_t state);
    uint32_t State() const { return m_state; }

    void SetLogFunction(CoreNetLogFunction function, void* context);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void* Alloc(uint32_t size);
    void Free(void* block);

    const CoreNetInitRecord& Init() const { return m_init; }
    const CoreNetSessionOptions& Options() const { return m_options; }
    const SPlatNetSettings& NetSettings() const { return m_settings; }
    const SPlatNetLobbyArguments& LobbyArguments() const { return m_lobby; }
    CCoreNetConnectionManager* Connections() const { return m_connections.get(); }
    CCoreNetNodeManager* Nodes() const { return m_nodes.get(); }
    CCoreNetMessageManager* Messages() const { return m_messages.get(); }
    // Set whenever the service queues a message for the local player.
    CPlatEvent& PlayerEvent() { return m_playerEvent; }

private:
    SPlatNetSettings m_settings;
    SPlatNetLobbyArguments m_lobby;
    std::atomic<uint32_t> m_state{CORENET_STATE_NONE};
    CoreNetInitRecord m_init{};
    CoreNetSessionOptions m_options{};
    CoreNetLogFunction m_log = nullptr;
    void* m_logContext = nullptr;
    CPlatEvent m_playerEvent{false, false};
    std::unique_ptr<CCoreNetConnectionManager> m_connections;
    std::unique_ptr<CCoreNetNodeManager> m_nodes;
    std::unique_ptr<CCoreNetMessageManager> m_messages;
};

// The description of a service result, for the diagnostic texts; null for an unknown code.
const char* CoreNetResultText(int32_t result);

// A UTF-16 text of at most units units as narrow text for the diagnostics (non-ASCII as '?').
std::string CoreNetNarrow(const char16_t* text, size_t units);
// Copies text into a field of units units, cut and terminated.
void CoreNetCopyText(char16_t* field, size_t units, const std::u16string& text);
std::u16string CoreNetText(const char16_t* field, size_t units);
