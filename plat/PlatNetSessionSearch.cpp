/*
 * Runs both ends of session discovery over UDP. Search starts or continues a search, copies the
 * matching entries of m_found under m_lock and reports them once the lock is released.
 * SendSearchRequests sends the requests and ReadSearchReplies fills m_found and m_known, while
 * AnswerSearches is the host's end. A nonce ties replies to the search that asked for them, and
 * m_searchError carries a refusal back to the next Search.
 */
#include "plat/PlatNetSessionSupport.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

// Searches: the searcher sends ENUM_REQUEST datagrams (broadcast, or to one typed address)
// every searchRefreshMs and keeps what the hosts answer; hosts answer on the discovery port,
// which every host of a machine shares.

namespace
{
constexpr size_t kMaxFound = 256;

bool Matches(const SPlatNetSessionDesc& desc, uint32_t flags)
{
    // A maxPlayers of 0 sets no limit, so such a session is never full; 4 of 4 players is.
    bool full = desc.maxPlayers != 0 && desc.currentPlayers >= desc.maxPlayers;
    if ((flags & PLATNET_ENUM_AVAILABLE) != 0 &&
        (full || (desc.flags & PLATNET_SESSION_JOINDISABLED) != 0))
        return false;
    return (desc.flags & PLATNET_SESSION_PASSWORD) == 0 ||
           (flags & PLATNET_ENUM_PASSWORDREQUIRED) != 0;
}

// Reads one datagram; false when there is none. An empty frame kind means it was dropped.
bool ReceiveDatagram(int fd, bool loopbackOnly, std::vector<uint8_t>* bytes, uint32_t* ip,
                     uint16_t* port, bool* refused)
{
    // A refusal brings no datagram but still returns true, so that the caller's loop sees the flag
    // instead of taking the socket for drained.
    if (!PlatNetReceiveFrom(fd, PLATNET_MAX_DATAGRAM, bytes, ip, port, refused))
        return *refused;
    // Returning false here would end the caller's loop with other datagrams still waiting behind
    // this one.
    if (loopbackOnly && !PlatNetIsLoopback(*ip))
        bytes->clear();
    return true;
}
} // namespace

EPlatNetResult CPlatNetSessionState::Search(const SPlatNetSessionDesc& criteria, uint32_t flags,
                                            const PlatNetEnumCallback& callback)
{
    {
        std::lock_guard lock(m_lock);
        if (!m_initialized)
            return PLATNETERR_UNINITIALIZED;
        // Comes before the callback check, so a caller can stop a search without passing one.
        if ((flags & PLATNET_ENUM_STOPASYNC) != 0)
        {
            StopSearch();
            return PLATNET_OK;
        }
        if (!callback)
            return PLATNETERR_INVALIDPARAMS;
        // With searchConnectingRuns at 2, two calls that get this far return PLATNETERR_CONNECTING
        // and the third searches.
        if (m_isFake && m_fake.searchConnectingRuns > 0)
        {
            --m_fake.searchConnectingRuns;
            return PLATNETERR_CONNECTING;
        }
        // An error met since the last call is reported once: StopSearch clears it, and the call
        // after this one starts afresh.
        if (m_searchError != PLATNET_OK)
        {
            EPlatNetResult error = m_searchError;
            StopSearch();
            return error;
        }
        // Repeated calls for the same application keep the running search and what it has found;
        // another application starts over.
        if ((!m_searching || !(m_searchApplication == criteria.application)) &&
            !StartSearch(criteria.application))
            return PLATNETERR_NOCONNECTION;
    }
    // The wait holds no lock, so other threads can take m_lock meanwhile. An asynchronous call
    // skips it and reports what has been heard so far.
    if ((flags & PLATNET_ENUM_ASYNC) == 0)
    {
        m_cancel.Drain(); // an Interrupt meant for an earlier Open
        PlatNetWaitFor(m_cancel.Fd(), false, -1, m_settings.searchWaitMs);
    }
    // Copied so that the callback runs without m_lock; a callback that called Search again would
    // otherwise lock a non-recursive mutex twice.
    std::vector<SPlatNetSessionDesc> sessions;
    {
        std::lock_guard lock(m_lock);
        // Read before StopSearch, which resets it.
        EPlatNetResult error = m_searchError;
        for (const SPlatNetFound& found : m_found)
        {
            if (Matches(found.desc, flags))
                sessions.push_back(found.desc);
        }
        if ((flags & PLATNET_ENUM_ASYNC) == 0 || error != PLATNET_OK)
            StopSearch();
        if (error != PLATNET_OK)
            return error;
    }
    for (const SPlatNetSessionDesc& session : sessions)
    {
        // A callback that returns false ends the listing and gets no closing null call.
        if (!callback(&session, false))
            return PLATNET_OK;
    }
    callback(nullptr, true);
    return PLATNET_OK;
}

// Call with m_lock held, as Search does. On false no search is running, since StopSearch has
// already ended the previous one.
bool CPlatNetSessionState::StartSearch(const SPlatNetGuid& application)
{
    StopSearch();
    bool loopbackOnly = m_settings.loopbackOnly || m_isFake;
    if (!m_searchAddress.empty())
    {
        uint32_t ip = 0;
        if (!PlatNetResolve(m_searchAddress, !loopbackOnly, &ip) ||
            (loopbackOnly && !PlatNetIsLoopback(ip)))
            return false;
        // Connecting a UDP socket sends nothing; it fixes the peer, so send needs no address and
        // an ICMP refusal comes back as ECONNREFUSED.
        m_searchUnicast = PlatNetOpenUdp(BindIp(), 0, false);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(ip);
        address.sin_port = htons(m_searchPort);
        if (!m_searchUnicast.IsOpen() ||
            connect(m_searchUnicast.Fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) !=
                0)
        {
            m_searchUnicast.Close();
            return false;
        }
    }
    else
    {
        m_searchSocket = PlatNetOpenUdp(BindIp(), 0, false);
        if (!m_searchSocket.IsOpen())
            return false;
    }
    m_searching = true;
    m_searchApplication = application;
    // A new nonce makes late replies to an earlier search fail the check in ReadSearchReplies.
    m_searchNonce = static_cast<uint32_t>(m_random());
    SendSearchRequests();
    m_wake.Signal();
    return true;
}

// Leaves m_known alone; only what belongs to the running search goes.
void CPlatNetSessionState::StopSearch()
{
    m_searching = false;
    m_searchSocket.Close();
    m_searchUnicast.Close();
    m_found.clear();
    m_searchError = PLATNET_OK;
}

void CPlatNetSessionState::SendSearchRequests()
{
    CPlatNetWriter writer(PLATNET_FRAME_ENUM_REQUEST);
    writer.Guid(m_searchApplication);
    writer.U32(m_searchNonce);
    std::vector<uint8_t> request = writer.Finish();
    m_lastSearch = Now();
    if (m_searchUnicast.IsOpen())
    {
        // Other send errors are passed over, so a full buffer costs one request and not the
        // search.
        if (send(m_searchUnicast.Fd(), request.data(), request.size(),
                 MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
            errno == ECONNREFUSED)
            m_searchError = PLATNETERR_NOCONNECTION;
        return;
    }
    for (uint32_t ip : PlatNetBroadcastAddresses(m_settings.loopbackOnly || m_isFake))
        PlatNetSendTo(m_searchSocket.Fd(), ip, m_searchPort, request);
}

void CPlatNetSessionState::ReadSearchReplies(int fd)
{
    std::vector<uint8_t> bytes;
    uint32_t ip = 0;
    uint16_t port = 0;
    bool refused = false;
    while (ReceiveDatagram(fd, m_settings.loopbackOnly, &bytes, &ip, &port, &refused))
    {
        if (refused)
        {
            m_searchError = PLATNETERR_NOCONNECTION;
            return;
        }
        SPlatNetFrame frame;
        if (!PlatNetCheckDatagram(bytes.data(), bytes.size(), &frame) ||
            frame.kind != PLATNET_FRAME_ENUM_REPLY)
            continue;
        // The reads follow the order AnswerSearches writes: nonce, description, player count,
        // port.
        CPlatNetReader reader(frame.body, frame.bodySize);
        uint32_t nonce = reader.U32();
        SPlatNetFound found;
        found.desc = reader.Desc();
        found.desc.currentPlayers = reader.U32();
        found.port = reader.U16();
        // The host's address is taken from the datagram's sender, not from its body.
        found.ip = ip;
        found.heardAt = Now();
        if (!reader.Complete() || nonce != m_searchNonce || !m_searching ||
            !(found.desc.application == m_searchApplication))
            continue;
        auto same = [&](const SPlatNetFound& entry)
        { return entry.desc.instance == found.desc.instance; };
        // Hosts answer every repeated request, so a known instance is overwritten with its newer
        // player count; at kMaxFound entries, new instances are left out.
        auto listed = std::find_if(m_found.begin(), m_found.end(), same);
        if (listed != m_found.end())
            *listed = found;
        else if (m_found.size() < kMaxFound)
            m_found.push_back(found);
        // A join may come long after the search that found the session has stopped.
        std::erase_if(m_known, same);
        // The refreshed entry was removed above and goes to the back, so the front is the one
        // heard from longest ago.
        if (m_known.size() == kMaxFound)
            m_known.erase(m_known.begin());
        m_known.push_back(found);
    }
}

void CPlatNetSessionState::AnswerSearches()
{
    std::vector<uint8_t> bytes;
    uint32_t ip = 0;
    uint16_t port = 0;
    bool refused = false;
    while (m_responder.IsOpen() &&
           ReceiveDatagram(m_responder.Fd(), m_settings.loopbackOnly, &bytes, &ip, &port, &refused))
    {
        SPlatNetFrame frame;
        if (refused || !PlatNetCheckDatagram(bytes.data(), bytes.size(), &frame) ||
            frame.kind != PLATNET_FRAME_ENUM_REQUEST)
            continue;
        CPlatNetReader reader(frame.body, frame.bodySize);
        SPlatNetGuid application = reader.Guid();
        uint32_t nonce = reader.U32();
        // Only a host with an open session answers, and only for its own application; other
        // requests get silence.
        if (!reader.Complete() || !m_open || !m_isHost || !(application == m_desc.application))
            continue;
        CPlatNetWriter reply(PLATNET_FRAME_ENUM_REPLY);
        reply.U32(nonce);
        reply.Desc(m_desc, false);
        // Counted at the time of the reply; the searcher puts it over the description's
        // currentPlayers.
        reply.U32(CountPlayers());
        reply.U16(m_listenPort);
        PlatNetSendTo(m_responder.Fd(), ip, port, reply.Finish());
    }
}
