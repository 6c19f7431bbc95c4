#pragma once

#include "core/CoreFormat.h"
#include "game/CoreNetPort.h"
#include "game/NetworkMessages.h"
#include "wordgame/NetMessage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CNetworkMailbox;
struct CGameSetup;
class COrvexGameEventHandler;
struct COrvexHandlerContext;

// The lobby screen's chat, while the lobby screen exists.
class INetworkLobbyChat
{
public:
    virtual ~INetworkLobbyChat() = default;
    virtual void AddChatLine(int32_t player, const char* text) = 0;
};

// What the network engine reaches of its machine. The application fills it; tests give each
// machine of a process its own.
struct CNetworkEngineContext
{
    ICoreNetPort* m_coreNet = nullptr;
    // The screens, the in-game interface, the player database and the registry key.
    COrvexHandlerContext* m_handlerContext = nullptr;
    COrvexGameEventHandler* m_handler = nullptr;
    CNetworkMailbox* m_mailbox = nullptr;
    uint32_t m_majorVersion = 0;
    uint32_t m_minorVersion = 0;
    uint32_t m_zoneVersion = 0;
    // A node change for the game controller: KUJM_REMOVE_PLAYER, KUJM_MIGRATE_HOST or
    // KUJM_CHANGE_HOST with the node, handled on the user-interface thread.
    std::function<void(uint32_t message, uint32_t node)> m_postNodeChange;
    std::function<void(const char* soundEvent)> m_playSound;
    // Sets the application's quit flag (a removed machine that a lobby started).
    std::function<void()> m_quit;
    // The CAST-256 key handed to the library; empty: the library's own.
    std::vector<uint8_t> m_cipherKey;
};

constexpr int32_t kConnectionChoiceState = 17;
constexpr int32_t kGamePreferencesState = 15;
constexpr uint32_t kQuickChatCount = 10;
// A quick chat is typed in the 64-character chat entry; longer registry texts are cut.
constexpr size_t kQuickChatLimit = 64;

enum EConnectState : uint32_t
{
    kConnectIdle = 0,
    kConnectJoining = 1,
    kConnectConnected = 2,
    kConnectFailed = 3,
};

// The game's layer over the networking library: chooses the connection, hosts and joins
// sessions, keeps the next game's seats in step with the session's nodes, sends the game
// messages and, once a frame on the user-interface thread, receives every message: game
// messages are acted on here, channel messages go to the mailbox. The library's callbacks run
// on its threads; they only queue their work, which Process does first.
class CNetworkEngine
{
public:
    explicit CNetworkEngine(const CNetworkEngineContext& context);
    ~CNetworkEngine();
    CNetworkEngine(const CNetworkEngine&) = delete;
    CNetworkEngine& operator=(const CNetworkEngine&) = delete;

    bool Initialize();
    void Shutdown();

    bool SelectConnection(uint8_t index, const void* data);
    bool ReselectConnection();
    // A new game's setup starts without the network: the state and flags of a session cleared
    // and the connection chosen again, which leaves a session still open (its other machines
    // see this one go).
    void LeaveForNewGame();
    bool HostSession(const char* name);
    bool JoinSession(int16_t index);
    void OpenSession();
    void CloseSession();
    bool IsNodeVersionCompatible(uint32_t node);

    bool BroadcastStartGame();
    bool BroadcastSetupState();
    bool SendGameOptions();
    bool SendChat(const char* text, uint16_t player);
    bool SendQuickChat(uint32_t index, uint16_t player);
    bool SendQuickSound(uint32_t number, uint16_t player);
    bool SendPlayerTime(uint32_t milliseconds, uint16_t player);
    bool SendPause(uint16_t player, uint8_t paused);
    bool SendPlayerStats(const CoreNetNodeRecord& local);
    bool RemovePlayer(int32_t seat);
    // A channel message of the word-game engine: 0 sent, 2 refused.
    int32_t RemoteMessageSend(uint32_t from, uint32_t to, uint32_t kind, const void* payload,
                              uint32_t length, int32_t channel);

    void Process();

    void LoadQuickChat();
    void SaveQuickChat(uint32_t index, const char* text);
    const char* GetQuickChat(uint32_t index) const;

    uint32_t GetLocalNodeId() const { return m_localNodeID; }
    uint32_t GetHostNodeId() const { return m_hostNodeID; }
    bool IsHost() const;
    bool IsInitialized() const { return m_initialized != 0; }
    bool IsInSession() const { return m_inSession != 0; }
    bool IsLobbyLaunch() const { return m_lobbyLaunch != 0; }
    bool HasGameStarted() const { return m_gameStarted != 0; }
    void SetGameStarted(bool started) { m_gameStarted = started ? 1 : 0; }
    uint32_t GetMajorVersion() const { return m_context.m_majorVersion; }
    uint32_t GetMinorVersion() const { return m_context.m_minorVersion; }
    uint32_t GetZoneVersion() const { return m_context.m_zoneVersion; }
    uint32_t GetConnectState() const { return m_connectState; }
    void SetConnectState(uint32_t state) { m_connectState = state; }
    uint32_t GetMessageCounter() const { return m_messageCounter; }
    // Read and cleared by the lobby and preferences screens.
    bool TakeSeatsChanged();
    bool AreSeatsChanged() const { return m_seatsChanged != 0; }
    void MarkSeatsChanged() { m_seatsChanged = 1; }
    bool TakeOptionsReceived();
    int32_t GetOwnPlayerIndex() const { return m_ownPlayerIndex; }
    void SetOwnPlayerIndex(int32_t index) { m_ownPlayerIndex = index; }
    int32_t GetSelectedConnection() const { return m_selectedConnection; }
    void SetLobbyScreen(INetworkLobbyChat* lobby) { m_lobbyScreen = lobby; }

    // The program's identifier: sessions of other programs are not seen.
    static const uint8_t kApplicationId[16];

private:
    // What arrived, in the order the library saw it: the callbacks' node events, each after
    // the messages the library had queued before it, and the messages since. Process does it
    // on the user-interface thread; a message is judged by the session as it was on arrival.
    struct SArrival
    {
        enum EKind
        {
            kConnect,
            kAddNode,
            kRemoveNode,
            kMigrateHost,
            kMessage
        } m_kind = kConnect;
        CoreNetNodeRecord m_record{};
        uint32_t m_node = 0; // kConnect: the local node; kMessage: the sender
        uint32_t m_status = 0;
        std::vector<uint8_t> m_bytes;
    };

    static void OnConnectCB(uint32_t node, uint32_t status, void* engine);
    static void OnAddNodeCB(CoreNetNodeRecord* record, void* engine);
    static void OnRemoveNodeCB(CoreNetNodeRecord* record, void* engine);
    static void OnMigrateHostCB(void* engine);
    void QueueArrival(SArrival arrival);
    // Moves the library's queued messages behind what arrived before them; m_arrivalLock held.
    // It takes no lock of the library's but its message queue's, which no callback holds.
    void TakeQueuedMessages();
    std::vector<SArrival> TakeArrivals();
    void DoArrival(SArrival& arrival);
    void Connected(uint32_t node, uint32_t status);
    void NodeAdded(const CoreNetNodeRecord& record);
    void NodeRemoved(const CoreNetNodeRecord& record);
    void HostMigrated();
    void AddNodeAsPlayer(const CoreNetNodeRecord& record);
    void SyncPlayersWithNodes();
    bool IsNodeOfSession(uint32_t node);
    int32_t OccupiedSeats() const;
    void FindOrAddOwnPlayer(const CoreNetNodeRecord& record);

    void MessageArrived(SArrival& arrival);
    // A new host announced on CHANNEL_REMOTE_MIGRATEHOST waits here until the library has
    // reported the migration: the host this machine knew gone, the announcer flagged host.
    void HoldHostChange(uint32_t newHost);
    void TakeHostChange();
    void HandleChannelMessage(const CCheckedNetMessage& message, uint32_t sender,
                              std::vector<uint8_t>& bytes);
    void HandleGameMessage(const CCheckedNetMessage& message, uint32_t sender);
    // A client takes move records from its host alone. Those of another node wait aside, a
    // few per node, for this machine to follow it as host (a new host may relay before the
    // migration reaches here); they go when the node leaves.
    void HoldRecord(int32_t channel, uint32_t sender, CNetMessagePtr message);
    static constexpr uint32_t kEveryNode = 0;
    void ReleaseHeldRecords(uint32_t sender);
    void ForgetRecordsOf(uint32_t node);
    void StartGameReceived(uint32_t host);
    void SetupReceived(const CCheckedNetMessage& message);
    void OptionsReceived(const CCheckedNetMessage& message);
    bool MaySpeakFor(uint16_t player, uint32_t sender);
    void ChatReceived(const CCheckedNetMessage& message, uint32_t sender);
    void ClockReceived(const CCheckedNetMessage& message, uint32_t sender);
    void PauseReceived(const CCheckedNetMessage& message, uint32_t sender);
    void StatisticsReceived(const CCheckedNetMessage& message, uint32_t sender);
    void RemovedReceived();
    // The sender is the host, or was until a departure not yet done here: what it sent
    // before it left is judged as the host's.
    bool IsSenderHost(uint32_t sender);
    const CGameSetup* RunningSetup() const;

    bool SendGameMessage(uint32_t from, uint32_t to, std::vector<uint8_t> message);
    bool SendTypedMessage(uint32_t type, uint16_t player, uint32_t to, const void* payload,
                          uint32_t length);
    void FillPlayerName(char16_t* field, size_t units);
    void FillPlayerData(uint8_t* data) const;
    void ShowLocalChatLine(int32_t player, const char* text);
    void NetworkSystemLine(bool broadcast, const char* text);
    void RequestScreen(int32_t state, int32_t kind);
    int32_t CurrentScreen() const;

    CNetworkEngineContext m_context;
    uint32_t m_localNodeID = UINT32_MAX;
    uint32_t m_hostNodeID = UINT32_MAX;
    uint8_t m_seatsChanged = 0;
    uint8_t m_gameStarted = 0;
    std::string m_quickChat[kQuickChatCount];
    bool m_quickChatLoaded[kQuickChatCount] = {};
    // Counted by the senders on the user-interface thread and by the players' threads.
    std::atomic<uint32_t> m_messageCounter{0};
    int32_t m_ownPlayerIndex = -1;
    int32_t m_selectedConnection = -1;
    std::atomic<uint32_t> m_connectState{kConnectIdle};
    uint8_t m_initialized = 0;
    uint8_t m_inSession = 0;
    uint8_t m_lobbyLaunch = 0;
    uint8_t m_optionsReceived = 0;
    INetworkLobbyChat* m_lobbyScreen = nullptr;

    std::mutex m_arrivalLock;
    std::vector<SArrival> m_arrivals;
    std::vector<uint32_t> m_departingHosts; // hosts whose removal waits in m_arrivals
    // The host this machine knew has left and no new one has been taken yet.
    bool m_hostDeparted = false;
    std::vector<uint32_t> m_heldHostChanges;
    struct SHeldRecord
    {
        uint32_t m_sender = 0;
        int32_t m_channel = 0;
        CNetMessagePtr m_message;
    };
    static constexpr size_t kHeldRecordsPerNode = 16;
    std::vector<SHeldRecord> m_heldRecords;
};

// A diagnostic line: the function's name, ":", blanks up to column 51, then the text.
void NetworkLogLine(const char* function, const char* text);

template <typename... Arguments>
void NetworkLog(const char* function, const char* format, const Arguments&... arguments)
{
    char text[512];
    CoreFormat(text, sizeof text, format, arguments...);
    NetworkLogLine(function, text);
}
