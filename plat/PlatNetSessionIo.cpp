/*
 * Runs the session's I/O loop: one pass polls the sockets with the lock released, turns received
 * bytes into frames, player messages and member changes, flushes queued output, checks the
 * timeouts and finally removes lost links. Dropping a link only marks it; its removal at the end
 * of the pass takes out the member, queues the player's DESTROYPLAYER and, when the host went,
 * elects a successor. Links and members are shared with other threads under m_lock, which the loop
 * holds except during poll. A link's state decides which frames it may send and which timeout
 * applies to it.
 */
#include "plat/PlatNetSessionSupport.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

// The I/O thread: it alone polls, accepts, reads and closes sockets (the API may write to a
// link it holds the lock for); closed links are buried and their sockets closed only once the
// thread is past the poll that may still name them.

namespace
{
constexpr int kPollMs = 100;
constexpr size_t kReadChunk = 65536;
// Checked between reads, so a link can exceed it by less than one chunk: a turn takes at most
// 1048575 + 65536 bytes before the other links are served.
constexpr size_t kReadPerTurn = 1024 * 1024;
} // namespace

void CPlatNetSessionState::Run()
{
    std::vector<pollfd> fds;
    std::vector<SPlatNetLink*> polled;
    std::vector<SPlatNetLink*> probing;
    std::unique_lock lock(m_lock);
    while (!m_stop)
    {
        // A link buried during poll or later in the pass stays allocated until here, so the raw
        // pointers in polled and probing hold good for the whole pass. Both are rebuilt below.
        m_buried.clear();
        // The slots have a fixed order that the checks after poll rely on: 0 is the wake
        // descriptor, 1 to 4 the four sockets below, then one slot for each link, then the open
        // probes. With three links and one probe, the links take slots 5 to 7 and the probe slot
        // 8.
        fds.assign(1, pollfd{m_wake.Fd(), POLLIN, 0});
        for (int fd :
             {m_listener.Fd(), m_responder.Fd(), m_searchSocket.Fd(), m_searchUnicast.Fd()})
            fds.push_back(pollfd{fd, POLLIN, 0}); // a closed one (-1) is skipped by poll
        size_t firstLink = fds.size();
        polled.clear();
        for (std::unique_ptr<SPlatNetLink>& link : m_links)
        {
            // POLLOUT is asked for only while output waits; an idle socket is nearly always
            // writable and would make poll return at once, over and over.
            short events = link->outOffset < link->out.size() ? POLLIN | POLLOUT : POLLIN;
            fds.push_back(pollfd{link->socket.Fd(), events, 0});
            polled.push_back(link.get());
        }
        size_t firstProbe = fds.size();
        probing.clear();
        for (std::unique_ptr<SPlatNetLink>& link : m_links)
        {
            if (!link->probe.IsOpen())
                continue;
            // A probe is a connection attempt still under way; poll reports it writable once the
            // attempt has ended, whether it succeeded or failed.
            fds.push_back(pollfd{link->probe.Fd(), POLLOUT, 0});
            probing.push_back(link.get());
        }
        // Other threads may queue output or change links while poll waits, so the code below
        // checks the state again instead of relying on what it saw before.
        lock.unlock();
        poll(fds.data(), fds.size(), kPollMs);
        lock.lock();

        if (fds[0].revents != 0)
            m_wake.Drain();
        if (fds[1].revents != 0)
            AcceptLinks();
        if (fds[2].revents != 0)
            AnswerSearches();
        if (fds[3].revents != 0 && m_searchSocket.IsOpen())
            ReadSearchReplies(m_searchSocket.Fd());
        if (fds[4].revents != 0 && m_searchUnicast.IsOpen())
            ReadSearchReplies(m_searchUnicast.Fd());
        for (size_t i = 0; i < polled.size(); ++i)
        {
            if (!polled[i]->dead && !polled[i]->lost)
                ServiceLink(polled[i], fds[firstLink + i].revents);
        }
        for (size_t i = 0; i < probing.size(); ++i)
        {
            SPlatNetLink* link = probing[i];
            // The probe may be gone by now: a frame handled in the loop above can run
            // AdmitNextJoiner, which refuses queued links and closes their probes.
            if (fds[firstProbe + i].revents != 0 && !link->dead && !link->lost &&
                link->probe.IsOpen())
                FinishProbe(link);
        }
        // Frames held back (a hello waiting for the host's word, a joiner's leftovers) get
        // their turn once their link is a member's.
        for (size_t i = 0; i < m_links.size(); ++i)
        {
            if (m_links[i]->state == PLATNET_LINK_MEMBER && !m_links[i]->in.empty())
                ParseLink(m_links[i].get());
        }
        // The timers run before ReapLinks so that links they drop are removed in this same pass.
        RunTimers();
        if (m_searching && Now() - m_lastSearch >= m_settings.searchRefreshMs)
            SendSearchRequests();
        ReapLinks();
    }
}

// Accepts until no connection is waiting. One that comes while no session is open, or from outside
// loopback in loopback-only mode, is discarded before it gets into m_links.
void CPlatNetSessionState::AcceptLinks()
{
    while (m_listener.IsOpen())
    {
        auto link = std::make_unique<SPlatNetLink>();
        link->socket = PlatNetAccept(m_listener.Fd(), &link->peerIp);
        if (!link->socket.IsOpen())
            return;
        if (!m_open || (m_settings.loopbackOnly && !PlatNetIsLoopback(link->peerIp)))
            continue;
        link->openedAt = link->lastHeard = link->lastPing = Now();
        m_links.push_back(std::move(link));
    }
}

void CPlatNetSessionState::ServiceLink(SPlatNetLink* link, short events)
{
    // A hang-up or an error also goes to ReadLink, because recv tells how the link ended and still
    // delivers bytes that arrived before.
    if ((events & (POLLIN | POLLHUP | POLLERR)) != 0)
        ReadLink(link);
    if (!link->lost && (events & POLLOUT) != 0)
        WriteLink(link);
}

void CPlatNetSessionState::ReadLink(SPlatNetLink* link)
{
    size_t taken = 0;
    uint8_t chunk[kReadChunk];
    bool closed = false;
    while (taken < kReadPerTurn)
    {
        ssize_t count = recv(link->socket.Fd(), chunk, sizeof chunk, MSG_DONTWAIT);
        if (count > 0)
        {
            link->in.insert(link->in.end(), chunk, chunk + count);
            link->lastHeard = Now();
            taken += static_cast<size_t>(count);
            continue;
        }
        // A count of 0 means the peer closed its end. EAGAIN means the socket is drained, and
        // EINTR merely ends this turn, since the next poll reports the remaining bytes again.
        closed = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        break;
    }
    // Limits what a peer can make this machine hold before it is a member. The ParseLink that
    // follows takes no frame from a link dropped here, because it stops at a lost one.
    if (link->state != PLATNET_LINK_MEMBER && link->in.size() > PLATNET_UNVERIFIED_LIMIT)
        DropLink(link);
    // What a peer sent before it closed its link still counts.
    ParseLink(link);
    if (closed)
        DropLink(link);
}

void CPlatNetSessionState::WriteLink(SPlatNetLink* link)
{
    while (link->outOffset < link->out.size())
    {
        ssize_t count = send(link->socket.Fd(), link->out.data() + link->outOffset,
                             link->out.size() - link->outOffset, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0)
        {
            // A partial send moves only the offset. If 60 of 100 bytes go out, the next send
            // starts at byte 60 with 40 left, and the buffer is emptied once all are gone.
            link->outOffset += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            DropLink(link);
        return;
    }
    link->out.clear();
    link->outOffset = 0;
    // A refused link stays only to deliver its refusal, so it ends as soon as the buffer is out.
    if (link->state == PLATNET_LINK_CLOSING)
        DropLink(link);
}

// Handles the whole frames at the start of the buffer and erases them in one go at the end. With
// frames of 20 and 30 bytes and 10 bytes of a third, offset ends at 50 and the 10 bytes wait for
// more. The state is tested before each frame because handling one can change it: after a
// JOIN_REQUEST the rest stays unread until the link is a member's.
void CPlatNetSessionState::ParseLink(SPlatNetLink* link)
{
    size_t offset = 0;
    while (!link->lost && !link->dead &&
           (link->state == PLATNET_LINK_NEW || link->state == PLATNET_LINK_MEMBER))
    {
        SPlatNetFrame frame;
        EPlatNetFrameCheck check =
            PlatNetCheckFrame(link->in.data() + offset, link->in.size() - offset, &frame);
        if (check == PLATNET_FRAME_INCOMPLETE)
            break;
        if (check == PLATNET_FRAME_BAD || !HandleFrame(link, frame))
        {
            DropLink(link);
            break;
        }
        offset += frame.frameSize;
    }
    link->in.erase(link->in.begin(), link->in.begin() + static_cast<ptrdiff_t>(offset));
}

// False means the peer broke the protocol, and ParseLink drops the link. A new link may open only
// with a join request or a hello.
bool CPlatNetSessionState::HandleFrame(SPlatNetLink* link, const SPlatNetFrame& frame)
{
    CPlatNetReader reader(frame.body, frame.bodySize);
    if (link->state == PLATNET_LINK_NEW)
    {
        if (frame.kind == PLATNET_FRAME_JOIN_REQUEST)
            OnJoinRequest(link, reader);
        else if (frame.kind == PLATNET_FRAME_PEER_HELLO)
            OnPeerHello(link, reader);
        else
            return false;
        return true;
    }
    SPlatNetMember* member = FindMember(link->member);
    return member != nullptr && member->link == link && HandleMemberFrame(member, frame);
}

// Each case checks that its body was read completely before it changes anything. A well-formed
// frame that no longer applies, such as a second PLAYER_CREATE, returns true and has no effect.
bool CPlatNetSessionState::HandleMemberFrame(SPlatNetMember* member, const SPlatNetFrame& frame)
{
    CPlatNetReader reader(frame.body, frame.bodySize);
    switch (frame.kind)
    {
    case PLATNET_FRAME_PING:
        // Nothing to do: ReadLink has already renewed lastHeard when the bytes came in.
        return reader.Complete();
    case PLATNET_FRAME_PLAYER_CREATE:
    {
        std::u16string name = reader.Text(PLATNET_MAX_NAME_UNITS);
        std::vector<uint8_t> data = reader.Data();
        if (!reader.Complete())
            return false;
        // One player a member: a link that makes and destroys players over and over would
        // have every machine add and remove a node each time.
        if (!member->hasPlayer && !member->playerGone)
        {
            member->hasPlayer = true;
            member->name = std::move(name);
            member->data = std::move(data);
            QueueSystem(PLATNET_SYS_CREATEPLAYER, member);
        }
        return true;
    }
    case PLATNET_FRAME_PLAYER_DESTROY:
        if (!reader.Complete())
            return false;
        if (member->hasPlayer)
        {
            member->hasPlayer = false;
            member->playerGone = true;
            QueueSystem(PLATNET_SYS_DESTROYPLAYER, member);
        }
        return true;
    case PLATNET_FRAME_USER:
    {
        uint32_t from = reader.U32();
        uint32_t to = reader.U32();
        uint32_t size = 0;
        const uint8_t* payload = reader.Payload(&size);
        // A message must come from the player of its own link, announced first.
        if (!reader.Complete() || from != member->id || !member->hasPlayer ||
            (to != PLATNET_ALL_PLAYERS && to != m_localId))
            return false;
        QueueForPlayer(from, std::vector<uint8_t>(payload, payload + size));
        return true;
    }
    case PLATNET_FRAME_SESSION_DESC:
    {
        SPlatNetSessionDesc desc = reader.Desc();
        if (!reader.Complete() || member->id != m_hostId)
            return false;
        // PEER_HELLO is checked against the instance, so a new description from the host must not
        // alter it.
        desc.instance = m_desc.instance;
        desc.flags &= ~PLATNET_SESSION_PASSWORD;
        m_desc = desc;
        return true;
    }
    case PLATNET_FRAME_MEMBER_PENDING:
        return member->id == m_hostId && OnMemberPending(reader);
    case PLATNET_FRAME_JOIN_COMPLETE:
        if (!reader.Complete())
            return false;
        if (m_isHost && member->id == m_joining)
        {
            // Set before AdmitNextJoiner for two reasons. The count of places then still includes
            // this member, whose player is on its way: with maxPlayers 2, host and newcomer make 2
            // and the next joiner is refused. And admitting adds to m_members, which can leave the
            // member pointer dangling.
            member->joinedAt = Now();
            m_joining = 0;
            AdmitNextJoiner();
        }
        return true;
    default:
        return false; // LEAVE, or a frame that has no business here
    }
}

void CPlatNetSessionState::RunTimers()
{
    // Times are compared as unsigned differences, which stay right when the 32-bit clock wraps: 5
    // - 4294967290 gives 11.
    uint32_t now = Now();
    bool keepAlive = (m_desc.flags & PLATNET_SESSION_KEEPALIVE) != 0;
    std::vector<uint8_t> ping;
    for (std::unique_ptr<SPlatNetLink>& entry : m_links)
    {
        SPlatNetLink* link = entry.get();
        if (link->lost)
            continue;
        if (link->state != PLATNET_LINK_MEMBER)
        {
            // Counts from openedAt, which Refuse sets anew, so a refusal gets the full time to be
            // delivered.
            if (now - link->openedAt > m_settings.joinTimeoutMs)
                DropLink(link);
            else if (link->probe.IsOpen() && now - link->openedAt > AdmissionTurnMs())
                Refuse(link, PLATNETERR_ACCESSDENIED);
            continue;
        }
        // Pings go out whether or not the session has KEEPALIVE; the flag decides only whether
        // silence drops a link.
        if (now - link->lastPing >= m_settings.keepAliveMs)
        {
            if (ping.empty())
                ping = CPlatNetWriter(PLATNET_FRAME_PING).Finish();
            Enqueue(link, ping);
            link->lastPing = now;
        }
        if (keepAlive && now - link->lastHeard > m_settings.lostAfterMs)
            DropLink(link);
    }
    // A member announced by the host but not yet connected has no link whose loss could remove it,
    // so it expires here.
    std::erase_if(
        m_members, [&](const SPlatNetMember& member)
        { return member.link == nullptr && now - member.pendingSince > m_settings.joinTimeoutMs; });
    // Half of a join's time for its turn, so that the joiner behind it still has half.
    if (m_isHost && m_joining != 0 && now - m_joiningSince > AdmissionTurnMs())
    {
        if (SPlatNetMember* joiner = FindMember(m_joining))
        {
            m_unfinishedJoins.push_back(joiner->ip);
            if (m_unfinishedJoins.size() > kUnfinishedJoinsKept)
                m_unfinishedJoins.pop_front();
            // m_joining is left alone: when the link is reaped, MemberLost clears it and admits
            // the next joiner.
            DropLink(joiner->link);
        }
    }
    std::erase_if(m_found, [&](const SPlatNetFound& found)
                  { return now - found.heardAt > m_settings.searchForgetMs; });
}

// Only marks the link, so callers may drop one while they walk m_links or still use the pointer.
void CPlatNetSessionState::DropLink(SPlatNetLink* link)
{
    if (link != nullptr)
        link->lost = true;
}

void CPlatNetSessionState::ReapLinks()
{
    for (size_t i = 0; i < m_links.size();)
    {
        if (!m_links[i]->lost)
        {
            ++i;
            continue;
        }
        // Taken out of m_links before MemberLost runs, which may admit another joiner or elect a
        // host and must not meet this link there.
        std::unique_ptr<SPlatNetLink> link = std::move(m_links[i]);
        m_links.erase(m_links.begin() + static_cast<ptrdiff_t>(i));
        if (link->state == PLATNET_LINK_MEMBER)
        {
            SPlatNetMember* member = FindMember(link->member);
            if (member != nullptr && member->link == link.get())
                MemberLost(link->member);
        }
        Bury(link);
        i = 0; // a lost member can change what else is lost
    }
}

void CPlatNetSessionState::MemberLost(uint32_t id)
{
    SPlatNetMember* found = FindMember(id);
    if (found == nullptr)
        return;
    // Moved out first because the erase invalidates found, while QueueSystem still needs the
    // member. DESTROYPLAYER is queued before a takeover queues HOST.
    SPlatNetMember gone = std::move(*found);
    std::erase_if(m_members, [id](const SPlatNetMember& member) { return member.id == id; });
    if (gone.hasPlayer)
        QueueSystem(PLATNET_SYS_DESTROYPLAYER, &gone);
    if (m_isHost && id == m_joining)
    {
        m_joining = 0;
        AdmitNextJoiner();
    }
    if (id != m_hostId)
        return;
    if ((m_desc.flags & PLATNET_SESSION_MIGRATEHOST) == 0)
    {
        m_hostId = 0;
        return;
    }
    // The lost host is already out of m_members, so nobody has to be excluded.
    m_hostId = ElectSuccessor(0);
    if (m_hostId == m_localId)
        TakeOverAsHost();
}

// Every survivor knows the join order, so each picks the same successor on its own. Only a
// machine with a player can host the players' session: a member without one, however old,
// would be a host nobody hears from.
uint32_t CPlatNetSessionState::ElectSuccessor(uint32_t excluded) const
{
    // Starts from this machine, but found stays false while it has no player, so a linked member
    // with one wins whatever its order. With orders 1 (no player), 3 (this machine, with a player)
    // and 5 (with a player), this machine wins. If nobody has a player, the result is this machine
    // as well.
    uint32_t successor = m_localId;
    bool found = m_hasPlayer;
    uint32_t successorOrder = m_localOrder;
    for (const SPlatNetMember& member : m_members)
    {
        if (member.link != nullptr && member.hasPlayer && member.id != excluded &&
            (!found || member.order < successorOrder))
        {
            successor = member.id;
            successorOrder = member.order;
            found = true;
        }
    }
    return successor;
}

// A host that destroyed its player has left, though its link may still be closing: its
// successor is already known.
uint32_t CPlatNetSessionState::ElectedHost()
{
    if (!m_open || m_hostId == m_localId || (m_desc.flags & PLATNET_SESSION_MIGRATEHOST) == 0)
        return m_open ? m_hostId : 0;
    const SPlatNetMember* host = FindMember(m_hostId);
    // Only the answer changes; m_hostId keeps the old host until its link is lost and MemberLost
    // elects.
    return host != nullptr && !host->hasPlayer ? ElectSuccessor(m_hostId) : m_hostId;
}

void CPlatNetSessionState::TakeOverAsHost()
{
    m_isHost = true;
    StartResponder();
    // New joiners must rank behind every known member, those still pending included: with this
    // machine at 2 and members at 4 and 5, the next order is 6.
    m_nextOrder = m_localOrder + 1;
    for (const SPlatNetMember& member : m_members)
        m_nextOrder = std::max(m_nextOrder, member.order + 1);
    QueueSystem(PLATNET_SYS_HOST, nullptr);
}
