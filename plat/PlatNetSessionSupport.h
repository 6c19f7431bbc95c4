#pragma once

// The inside of CPlatNetSession, shared by its files: the session and its API
// (PlatNetSession.cpp), joining and admitting (PlatNetSessionJoin.cpp), the I/O thread and
// membership (PlatNetSessionIo.cpp) and searches (PlatNetSessionSearch.cpp).

#include "plat/PlatNetProviders.h"
#include "plat/PlatNetResult.h"
#include "plat/PlatNetSettings.h"
#include "plat/PlatNetSocket.h"
#include "plat/PlatNetTypes.h"
#include "plat/PlatNetWire.h"
#include "plat/PlatThread.h"

#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

class CPlatEvent;

constexpr size_t PLATNET_LINK_OUT_LIMIT = 8 * 1024 * 1024;
// Bytes an accepted link may send before it has said who it is.
constexpr size_t PLATNET_UNVERIFIED_LIMIT = 64 * 1024;
// Joiners that timed out whose addresses the host remembers, to admit others before them.
constexpr size_t kUnfinishedJoinsKept = 32;

enum EPlatNetLinkState
{
    PLATNET_LINK_NEW,        // accepted; its first frame says what it is
    PLATNET_LINK_HELLO,      // a PEER_HELLO waiting for the host's MEMBER_PENDING
    PLATNET_LINK_JOIN_QUEUE, // a JOIN_REQUEST waiting for the join before it
    PLATNET_LINK_MEMBER,     // the link to a member
    PLATNET_LINK_CLOSING,    // sends what it holds, then closes
};

struct SPlatNetLink
{
    CPlatSocket socket;
    uint32_t peerIp = 0;
    EPlatNetLinkState state = PLATNET_LINK_NEW;
    uint32_t member = 0;
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    size_t outOffset = 0;
    uint32_t openedAt = 0;
    uint32_t lastHeard = 0;
    uint32_t lastPing = 0;
    bool lost = false; // to be dropped by the I/O thread, its member with it
    bool dead = false; // buried: closed once the I/O thread is past it
    // A held PEER_HELLO or JOIN_REQUEST.
    SPlatNetGuid heldInstance;
    SPlatNetGuid heldApplication;
    uint32_t heldId = 0;
    uint64_t heldToken = 0;
    std::u16string heldPassword;
    uint16_t heldPort = 0;
    // A JOIN_REQUEST is admitted once the host reached the joiner at the port it gave: every
    // later joiner must reach it there.
    CPlatSocket probe;
    bool reachable = false;
};

struct SPlatNetMember
{
    uint32_t id = 0;
    uint32_t order = 0; // join order: the host that opened the session is 0
    uint32_t ip = 0;
    uint16_t port = 0;
    bool hasPlayer = false;
    bool playerGone = false; // its one player was destroyed: it makes no other
    std::u16string name;
    std::vector<uint8_t> data;
    uint64_t token = 0;
    SPlatNetLink* link = nullptr; // null while a joiner has not reached this machine yet
    uint32_t pendingSince = 0;
    uint32_t joinedAt = 0; // when its join finished, as this machine saw it as host
};

struct SPlatNetQueued
{
    uint32_t from = 0;
    uint32_t to = 0;
    std::vector<uint8_t> bytes;
};

struct SPlatNetFound
{
    SPlatNetSessionDesc desc;
    uint32_t ip = 0;
    uint16_t port = 0;
    uint32_t heardAt = 0;
};

// What a CPlatNetSession holds. Apart from the session's own header, so that its files share it
// without including each other.
struct CPlatNetSessionState
{
    explicit CPlatNetSessionState(const SPlatNetSettings& settings);

    // PlatNetSession.cpp
    static uint32_t RunIo(void* impl);
    uint32_t Now() const;
    uint32_t NewPlayerId();
    SPlatNetGuid NewGuid();
    uint32_t BindIp() const;
    SPlatNetMember* FindMember(uint32_t id);
    uint32_t CountPlayers() const;
    void QueueForPlayer(uint32_t from, std::vector<uint8_t> bytes);
    void QueueSystem(EPlatNetSystemType type, const SPlatNetMember* member);
    void Enqueue(SPlatNetLink* link, const std::vector<uint8_t>& frame);
    void EnqueueToMembers(const std::vector<uint8_t>& frame);
    std::vector<uint8_t> PlayerCreateFrame() const;
    void Bury(std::unique_ptr<SPlatNetLink>& link);
    void EndSession();
    EPlatNetResult OpenCreate(const SPlatNetSessionDesc& desc);
    bool StartResponder();

    // PlatNetSessionJoin.cpp
    EPlatNetResult JoinAt(uint32_t ip, uint16_t port, const SPlatNetGuid& application,
                          const SPlatNetGuid& instance, const std::u16string& password);
    void OnJoinRequest(SPlatNetLink* link, CPlatNetReader& reader);
    void FinishProbe(SPlatNetLink* link);
    // How long an admitted joiner, or the check of a queued one, may take.
    uint32_t AdmissionTurnMs() const { return m_settings.joinTimeoutMs / 2; }
    size_t UnfinishedJoinsFrom(uint32_t ip) const;
    uint32_t PlayersAndArrivals() const;
    void AdmitNextJoiner();
    void Admit(SPlatNetLink* link);
    void Refuse(SPlatNetLink* link, EPlatNetResult result);
    void OnPeerHello(SPlatNetLink* link, CPlatNetReader& reader);
    void VerifyHeldHellos();
    bool OnMemberPending(CPlatNetReader& reader);

    // PlatNetSessionIo.cpp
    void Run();
    void ServiceLink(SPlatNetLink* link, short events);
    void ReadLink(SPlatNetLink* link);
    void WriteLink(SPlatNetLink* link);
    void ParseLink(SPlatNetLink* link);
    bool HandleFrame(SPlatNetLink* link, const SPlatNetFrame& frame);
    bool HandleMemberFrame(SPlatNetMember* member, const SPlatNetFrame& frame);
    void AcceptLinks();
    void RunTimers();
    void DropLink(SPlatNetLink* link);
    void MemberLost(uint32_t id);
    // The oldest member by join order with a link and a player, this machine included, other
    // than excluded; this machine when there is none.
    uint32_t ElectSuccessor(uint32_t excluded) const;
    uint32_t ElectedHost();
    void TakeOverAsHost();
    void ReapLinks();

    // PlatNetSessionSearch.cpp
    EPlatNetResult Search(const SPlatNetSessionDesc& criteria, uint32_t flags,
                          const PlatNetEnumCallback& callback);
    bool StartSearch(const SPlatNetGuid& application);
    void StopSearch();
    void SendSearchRequests();
    void ReadSearchReplies(int fd);
    void AnswerSearches();

    const SPlatNetSettings m_settings;
    std::mutex m_lock;
    CPlatNetWake m_wake;   // the I/O thread looks again
    CPlatNetWake m_cancel; // a running Open gives up
    CPlatThread m_thread;
    bool m_stop = false;
    std::mt19937_64 m_random;

    // InitializeConnection
    bool m_initialized = false;
    SPlatNetFakeProvider m_fake;
    bool m_isFake = false;
    std::string m_searchAddress; // empty: broadcast
    uint16_t m_searchPort = 0;

    // The session
    bool m_open = false;
    bool m_isHost = false;
    SPlatNetSessionDesc m_desc;
    uint32_t m_localId = 0;
    uint32_t m_localOrder = 0;
    uint32_t m_hostId = 0; // 0: the session has no host any more
    uint32_t m_nextOrder = 1;
    CPlatSocket m_listener;
    uint16_t m_listenPort = 0;
    CPlatSocket m_responder;
    std::vector<std::unique_ptr<SPlatNetLink>> m_links;
    std::vector<std::unique_ptr<SPlatNetLink>> m_buried; // closed once the I/O thread is past them
    std::vector<SPlatNetMember> m_members;               // the other machines
    uint32_t m_joining = 0;                              // the joiner being admitted (host)
    uint32_t m_joiningSince = 0;
    std::deque<uint32_t> m_unfinishedJoins; // addresses of the last joiners that timed out

    // The local player: one a session
    bool m_hasPlayer = false;
    bool m_playerGone = false;
    std::u16string m_playerName;
    std::vector<uint8_t> m_playerData;
    CPlatEvent* m_event = nullptr;
    std::deque<SPlatNetQueued> m_queue;

    // Searching
    bool m_searching = false;
    SPlatNetGuid m_searchApplication;
    CPlatSocket m_searchSocket;  // broadcasts
    CPlatSocket m_searchUnicast; // connected to a typed address, so that refusals show
    uint32_t m_searchNonce = 0;
    uint32_t m_lastSearch = 0;
    EPlatNetResult m_searchError = PLATNET_OK;
    std::vector<SPlatNetFound> m_found; // what the running search reports
    std::vector<SPlatNetFound> m_known; // every session heard of, newest last, for Open to join
};

// The bytes of a system message, as PlatNetReadSystemMessage reads them.
std::vector<uint8_t> PlatNetWriteSystemMessage(EPlatNetSystemType type, uint32_t player,
                                               const std::u16string& name,
                                               const std::vector<uint8_t>& data);
