#pragma once

#include "plat/PlatNetResult.h"
#include "plat/PlatNetSettings.h"
#include "plat/PlatNetTypes.h"

#include <cstdint>
#include <memory>

class CPlatEvent;
struct CPlatNetSessionState;

// One machine's view of a network session: the stand-in for the session object the
// networking library drives. Machines in a session hold a TCP link between every pair; the
// host admits joiners and answers searches, which go out over UDP. Each machine has at most
// one player, whose id is the machine's member id.
//
// The object never calls its user back except inside EnumSessions, on the caller's thread:
// it only queues messages for the local player and sets the player's event. Send never
// blocks (each link buffers up to 8 MiB; a peer that does not read is dropped), so callers
// may send while holding their own locks. Every operation may be called from any thread;
// Interrupt and Close cut a running Open short.
//
// What the local player receives, in order of arrival:
//   - user messages from other players (from = the sender, to = the local player);
//   - from PLATNET_SYSTEM_PLAYER, system messages (PlatNetReadSystemMessage):
//     CREATEPLAYER for each player that appears after this machine joined (players already
//     there when it joined are not announced), always before that player's first message;
//     DESTROYPLAYER when a player leaves, closes, is lost (link gone, or silent for
//     lostAfterMs in a session with PLATNET_SESSION_KEEPALIVE) or destroys its player;
//     HOST when this machine became the host: with PLATNET_SESSION_MIGRATEHOST the oldest
//     remaining member by join order that has a player takes over when the host goes (after
//     the host's DESTROYPLAYER). Without that flag the survivors keep their session, but nobody can
//     join it any more and it is no longer found by searches.
class CPlatNetSession
{
public:
    explicit CPlatNetSession(const SPlatNetSettings& settings = PlatNetDefaultSettings());
    ~CPlatNetSession();
    CPlatNetSession(const CPlatNetSession&) = delete;
    CPlatNetSession& operator=(const CPlatNetSession&) = delete;

    // Binds the object to a provider and an address: TCP/IP or a registered fake provider.
    // The INET element is where searches go: empty or "0.0.0.0" searches the loopback and
    // the local network by broadcast, anything else is one machine (dotted IPv4 or a name);
    // an INETPORT element replaces the discovery port. In loopback-only mode names other than
    // "localhost" are not looked up. Hosts of one machine share its discovery port, so a typed
    // address reaches one of them, a broadcast all. A second call answers
    // ALREADYINITIALIZED; UNAVAILABLE for an absent provider.
    EPlatNetResult InitializeConnection(const SPlatNetAddress& address);

    // Sessions of criteria.application found by the search. With PLATNET_ENUM_ASYNC the
    // search goes on in the background and each call reports at once what is known; without
    // it the call listens for searchWaitMs first. The callback gets each matching session
    // (instance, name, flags, counts, user values; never a password) and finally
    // (null, true) for "timed out"; returning false ends the reporting. PLATNET_ENUM_AVAILABLE
    // leaves out sessions that are full or refuse joiners; sessions that need a password
    // appear only with PLATNET_ENUM_PASSWORDREQUIRED. PLATNET_ENUM_STOPASYNC ends the search.
    // NOCONNECTION when the typed address cannot be reached or, in loopback-only mode, lies
    // outside 127.0.0.0/8.
    using EnumCallback = PlatNetEnumCallback;
    EPlatNetResult EnumSessions(const SPlatNetSessionDesc& criteria, uint32_t flags,
                                const EnumCallback& callback);

    // PLATNET_OPEN_CREATE hosts a session described by desc (a new instance is made);
    // PLATNET_OPEN_JOIN joins the found session desc.instance with desc.password. Joining
    // answers NOSESSIONS (not found or no longer hosted), INVALIDPASSWORD, ACCESSDENIED (full
    // or joining disabled), TIMEOUT (the host or a member did not answer within
    // joinTimeoutMs), CONNECTIONLOST, or USERCANCEL (Interrupt or Close meanwhile). Blocks
    // until done; CONNECTING only from fake providers, asking the caller to try again.
    EPlatNetResult Open(const SPlatNetSessionDesc& desc, uint32_t flags);

    // Joins the session hosted at ip:port without a search (a lobby join). NOCONNECTION when
    // nothing listens there yet.
    EPlatNetResult OpenAt(uint32_t ip, uint16_t port, const SPlatNetSessionDesc& desc);

    // Leaves the session: the other members see this machine's player destroyed. The object
    // can open a session again.
    EPlatNetResult Close();

    // Cuts short an Open running on another thread (it answers USERCANCEL).
    void Interrupt();

    // The local player: name (cut to 64 units), up to 16 bytes of data, and the event set
    // whenever a message is queued for it (it must outlive the player). One per machine and
    // session: once destroyed, CreatePlayer answers CANTCREATEPLAYER until the session is
    // opened again, and another machine's second player is not announced.
    EPlatNetResult CreatePlayer(const std::u16string& name, const void* data, uint32_t size,
                                CPlatEvent* event, uint32_t* player);
    EPlatNetResult DestroyPlayer(uint32_t player);

    // Guaranteed and in order. to = PLATNET_ALL_PLAYERS reaches every other player, not the
    // sender. SENDTOOBIG past PLATNET_MAX_MESSAGE_SIZE; INVALIDPLAYER for an unknown player.
    EPlatNetResult Send(uint32_t from, uint32_t to, uint32_t flags, const void* data,
                        uint32_t size);

    // Takes the oldest message. NOMESSAGES when none; BUFFERTOOSMALL with the size needed in
    // *size when the buffer is too small (the message stays). from is PLATNET_SYSTEM_PLAYER
    // for system messages.
    EPlatNetResult Receive(uint32_t* from, uint32_t* to, void* buffer, uint32_t* size);

    // The current session, currentPlayers counted; the host may change it (not its instance),
    // and the change reaches every member so that a later host has it.
    EPlatNetResult GetSessionDesc(SPlatNetSessionDesc* desc);
    EPlatNetResult SetSessionDesc(const SPlatNetSessionDesc& desc);

    EPlatNetResult GetCaps(SPlatNetCaps* caps);

    // The local player's address: an INET element for each of the machine's IPv4 addresses
    // (only 127.0.0.1 in loopback-only mode); another player's: its IPv4 and port.
    EPlatNetResult GetPlayerAddress(uint32_t player, SPlatNetAddress* address);

    // The TCP port this machine listens on while in a session; 0 outside one.
    uint16_t SessionPort();

    // The player this machine counts as the session's host: the one that opened it or, once
    // it left (its link lost or its player destroyed) in a session with
    // PLATNET_SESSION_MIGRATEHOST, the successor the join order elects, the same at every
    // survivor. 0 outside a session, or when the host left a session without migration.
    uint32_t HostPlayer();

private:
    std::unique_ptr<CPlatNetSessionState> m_impl;
};
