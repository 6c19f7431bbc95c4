/*
 * Brings a machine into a session, seen from the joiner, the host and the other members. JoinAt
 * collects its connections in local variables without m_lock and installs them in one locked step,
 * so a join that fails earlier leaves the session state untouched. On the host, a request waits in
 * the queue while a probe tests the joiner's port, then AdmitNextJoiner refuses or admits it. On a
 * member, the joiner's hello and the host's MEMBER_PENDING can arrive in either order; both lead
 * to VerifyHeldHellos, which links the joiner once id and token match.
 */
#include "plat/PlatNetSessionSupport.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

// Joining, one joiner at a time per host: the joiner asks the host (JOIN_REQUEST), the host
// makes sure it can reach the joiner at the port it gave, tells its members who is coming
// (MEMBER_PENDING) and answers with the member list (JOIN_ACCEPT); the joiner reaches each member
// (PEER_HELLO / PEER_ACCEPT) and tells the host it is done (JOIN_COMPLETE). The joiner runs its
// side on the caller's thread with blocking, bounded, cancellable waits; the others run theirs on
// their I/O threads.

namespace
{
using Clock = std::chrono::steady_clock;

uint32_t Remaining(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline already passed gives 0; cast directly, -5 ms would become a wait of about 4.29
    // billion ms.
    return left.count() > 0 ? static_cast<uint32_t>(left.count()) : 0;
}

// Expects a wait that did not end in READY; that value would fall into the default and be reported
// as a lost connection.
EPlatNetResult WaitResult(EPlatNetWait wait)
{
    switch (wait)
    {
    case PLATNET_WAIT_TIMEOUT:
        return PLATNETERR_TIMEOUT;
    case PLATNET_WAIT_CANCELLED:
        return PLATNETERR_USERCANCEL;
    case PLATNET_WAIT_REFUSED:
        return PLATNETERR_NOCONNECTION;
    default:
        return PLATNETERR_CONNECTIONLOST;
    }
}

// Sends first and waits only when the socket takes no more, resuming after the bytes already sent.
// The deadline covers the whole frame, not each wait.
EPlatNetResult WriteFrame(SPlatNetLink& link, const std::vector<uint8_t>& frame, int cancelFd,
                          Clock::time_point deadline)
{
    size_t sent = 0;
    while (sent < frame.size())
    {
        ssize_t count = send(link.socket.Fd(), frame.data() + sent, frame.size() - sent,
                             MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0)
        {
            sent += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return PLATNETERR_CONNECTIONLOST;
        EPlatNetWait wait = PlatNetWaitFor(link.socket.Fd(), true, cancelFd, Remaining(deadline));
        if (wait != PLATNET_WAIT_READY)
            return WaitResult(wait);
    }
    return PLATNET_OK;
}

// Reads until a whole frame other than PING starts the link's buffer; the caller takes it
// out with TakeFrame. Anything behind it stays for the I/O thread.
EPlatNetResult ReadFrame(SPlatNetLink& link, int cancelFd, Clock::time_point deadline,
                         SPlatNetFrame* frame)
{
    for (;;)
    {
        // The buffer is checked before the socket, because an earlier read may already have
        // brought in this frame behind the last one; waiting first could then time out for
        // nothing.
        EPlatNetFrameCheck check = PlatNetCheckFrame(link.in.data(), link.in.size(), frame);
        if (check == PLATNET_FRAME_BAD)
            return PLATNETERR_CONNECTIONLOST;
        if (check == PLATNET_FRAME_GOOD)
        {
            if (frame->kind != PLATNET_FRAME_PING)
                return PLATNET_OK;
            link.in.erase(link.in.begin(),
                          link.in.begin() + static_cast<ptrdiff_t>(frame->frameSize));
            continue;
        }
        EPlatNetWait wait = PlatNetWaitFor(link.socket.Fd(), false, cancelFd, Remaining(deadline));
        if (wait != PLATNET_WAIT_READY)
            return WaitResult(wait);
        uint8_t chunk[16384];
        ssize_t count = recv(link.socket.Fd(), chunk, sizeof chunk, MSG_DONTWAIT);
        // EAGAIN and EINTR go round the loop again, where the wait is bounded by what is left
        // until the deadline.
        if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR))
            return PLATNETERR_CONNECTIONLOST;
        if (count > 0)
            link.in.insert(link.in.end(), chunk, chunk + count);
    }
}

// To be called only after the body has been read, since it removes the bytes the frame was found
// in.
void TakeFrame(SPlatNetLink& link, const SPlatNetFrame& frame)
{
    link.in.erase(link.in.begin(), link.in.begin() + static_cast<ptrdiff_t>(frame.frameSize));
}

struct SJoinAccept
{
    uint32_t id = 0;
    uint32_t order = 0;
    // Issued by the host for this join; the joiner shows it to each member, which compares it with
    // the one in MEMBER_PENDING.
    uint64_t token = 0;
    SPlatNetSessionDesc desc;
    std::vector<SPlatNetMember> members; // the host first
};

// Reads the fields in the order in which Admit and WriteMember write them; a change on one side
// needs the same change on the other.
bool ReadJoinAccept(const SPlatNetFrame& frame, SJoinAccept* accept)
{
    CPlatNetReader reader(frame.body, frame.bodySize);
    accept->id = reader.U32();
    accept->order = reader.U32();
    accept->token = reader.U64();
    accept->desc = reader.Desc();
    uint8_t count = reader.U8();
    // The list includes the host itself, so even the first joiner gets a count of 1 and 0 cannot
    // be valid.
    if (count == 0 || count > PLATNET_MAX_MEMBERS)
        return false;
    for (uint8_t i = 0; i < count && !reader.Failed(); ++i)
    {
        SPlatNetMember member;
        member.id = reader.U32();
        member.order = reader.U32();
        member.ip = reader.U32();
        member.port = reader.U16();
        member.hasPlayer = reader.U8() != 0;
        member.name = reader.Text(PLATNET_MAX_NAME_UNITS);
        member.data = reader.Data();
        accept->members.push_back(std::move(member));
    }
    return reader.Complete();
}

void WriteMember(CPlatNetWriter& writer, uint32_t id, uint32_t order, uint32_t ip, uint16_t port,
                 bool hasPlayer, const std::u16string& name, const std::vector<uint8_t>& data)
{
    writer.U32(id);
    writer.U32(order);
    writer.U32(ip);
    writer.U16(port);
    writer.U8(hasPlayer ? 1 : 0);
    writer.Text(name, PLATNET_MAX_NAME_UNITS);
    writer.Data(data);
}
} // namespace

EPlatNetResult CPlatNetSessionState::JoinAt(uint32_t ip, uint16_t port,
                                            const SPlatNetGuid& application,
                                            const SPlatNetGuid& instance,
                                            const std::u16string& password)
{
    if ((m_settings.loopbackOnly || m_isFake) && !PlatNetIsLoopback(ip))
        return PLATNETERR_NOCONNECTION;
    // One deadline for the whole join: each step gets only what the earlier ones left. With a
    // limit of 5000 ms and 3000 spent on the host, all the members together have 2000.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_settings.joinTimeoutMs);
    int cancel = m_cancel.Fd();
    uint16_t listenPort = 0;
    // Has to listen before the request goes out, because the host tries this port before it
    // admits. That connection succeeds although nobody accepts here yet, as the system completes
    // it in the listen queue.
    CPlatSocket listener = PlatNetListen(BindIp(), 0, false, &listenPort);
    if (!listener.IsOpen())
        return PLATNETERR_CANTCREATEPLAYER;

    auto host = std::make_unique<SPlatNetLink>();
    EPlatNetWait wait = PlatNetConnect(ip, port, cancel, Remaining(deadline), &host->socket);
    if (wait != PLATNET_WAIT_READY)
        return WaitResult(wait);
    CPlatNetWriter request(PLATNET_FRAME_JOIN_REQUEST);
    request.Guid(application);
    request.Guid(instance);
    request.Text(password, PLATNET_MAX_PASSWORD_UNITS);
    request.U16(listenPort);
    SPlatNetFrame frame;
    EPlatNetResult result = WriteFrame(*host, request.Finish(), cancel, deadline);
    if (result == PLATNET_OK)
        result = ReadFrame(*host, cancel, deadline, &frame);
    if (result != PLATNET_OK)
        return result;
    if (frame.kind == PLATNET_FRAME_JOIN_REFUSE)
    {
        CPlatNetReader reader(frame.body, frame.bodySize);
        uint32_t refusal = reader.U32();
        // Only these two refusals reach the caller as they are; any other number from the host
        // becomes NOSESSIONS instead of being cast to a result.
        bool known = refusal == PLATNETERR_INVALIDPASSWORD || refusal == PLATNETERR_ACCESSDENIED;
        return reader.Complete() && known ? static_cast<EPlatNetResult>(refusal)
                                          : PLATNETERR_NOSESSIONS;
    }
    SJoinAccept accept;
    if (frame.kind != PLATNET_FRAME_JOIN_ACCEPT || !ReadJoinAccept(frame, &accept))
        return PLATNETERR_CONNECTIONLOST;
    TakeFrame(*host, frame);
    // The host writes 0 as its own address in the list, so the joiner fills in the address and
    // port at which it reached it.
    accept.members.front().ip = ip;
    accept.members.front().port = port;

    std::vector<std::unique_ptr<SPlatNetLink>> links;
    // The pointer stays valid when the unique_ptr moves into links and later into m_links, because
    // the link itself does not move.
    accept.members.front().link = host.get();
    links.push_back(std::move(host));
    for (size_t i = 1; i < accept.members.size(); ++i)
    {
        SPlatNetMember& member = accept.members[i];
        auto link = std::make_unique<SPlatNetLink>();
        wait = PlatNetConnect(member.ip, member.port, cancel, Remaining(deadline), &link->socket);
        // A member that refuses the connection is reported as CONNECTIONLOST, since NOCONNECTION
        // would tell the caller that no host listens at the address it gave.
        if (wait != PLATNET_WAIT_READY)
            return WaitResult(wait) == PLATNETERR_NOCONNECTION ? PLATNETERR_CONNECTIONLOST
                                                               : WaitResult(wait);
        CPlatNetWriter hello(PLATNET_FRAME_PEER_HELLO);
        hello.Guid(accept.desc.instance);
        hello.U32(accept.id);
        hello.U64(accept.token);
        result = WriteFrame(*link, hello.Finish(), cancel, deadline);
        // The answer can take a while: a member replies only after the host's MEMBER_PENDING has
        // reached it.
        if (result == PLATNET_OK)
            result = ReadFrame(*link, cancel, deadline, &frame);
        if (result != PLATNET_OK)
            return result;
        CPlatNetReader reader(frame.body, frame.bodySize);
        // The answer must carry the id from the host's list, which shows that the expected member
        // is at that address.
        if (frame.kind != PLATNET_FRAME_PEER_ACCEPT || reader.U32() != member.id ||
            !reader.Complete())
            return PLATNETERR_CONNECTIONLOST;
        TakeFrame(*link, frame);
        member.link = link.get();
        links.push_back(std::move(link));
    }
    // Sent only when every member is linked, because the host then turns to the next joiner, whose
    // list will include this machine.
    result = WriteFrame(*links.front(), CPlatNetWriter(PLATNET_FRAME_JOIN_COMPLETE).Finish(),
                        cancel, deadline);
    if (result != PLATNET_OK)
        return result;

    std::lock_guard lock(m_lock);
    // Asked again under the lock, since a cancel that came after the last wait has not been
    // noticed yet. Likewise another thread may have opened a session meanwhile.
    if (m_cancel.IsSignalled())
        return PLATNETERR_USERCANCEL;
    if (m_open)
        return PLATNETERR_ALREADYINITIALIZED;
    uint32_t now = Now();
    for (std::unique_ptr<SPlatNetLink>& link : links)
    {
        link->state = PLATNET_LINK_MEMBER;
        // Silence and ping times count from now, so time spent on the other members during the
        // join does not make a link look lost.
        link->openedAt = link->lastHeard = link->lastPing = now;
        link->peerIp = ip;
    }
    for (SPlatNetMember& member : accept.members)
    {
        // HandleFrame finds the member through this id and also requires that the member points
        // back to the link, so both directions must be set.
        member.link->member = member.id;
        member.link->peerIp = member.ip;
    }
    m_desc = accept.desc;
    m_desc.flags &= ~PLATNET_SESSION_PASSWORD;
    m_localId = accept.id;
    m_localOrder = accept.order;
    // Read before the next statement moves the list away.
    m_hostId = accept.members.front().id;
    m_members = std::move(accept.members);
    for (std::unique_ptr<SPlatNetLink>& link : links)
        m_links.push_back(std::move(link));
    m_listener = std::move(listener);
    m_listenPort = listenPort;
    m_isHost = false;
    m_open = true;
    // The poll now running does not know the new sockets; waking it starts a pass that watches
    // them and also parses what ReadFrame left in their buffers.
    m_wake.Signal();
    return PLATNET_OK;
}

void CPlatNetSessionState::OnJoinRequest(SPlatNetLink* link, CPlatNetReader& reader)
{
    link->heldApplication = reader.Guid();
    link->heldInstance = reader.Guid();
    link->heldPassword = reader.Text(PLATNET_MAX_PASSWORD_UNITS);
    link->heldPort = reader.U16();
    if (!reader.Complete())
    {
        DropLink(link);
        return;
    }
    // Set before the probe starts: it may succeed at once, and AdmitNextJoiner considers only
    // links in this state.
    link->state = PLATNET_LINK_JOIN_QUEUE;
    // Tries the address the request came from with the port it named. Later joiners get the same
    // pair in their member list, and one member they cannot reach makes their join fail.
    switch (PlatNetConnectStart(link->peerIp, link->heldPort, &link->probe))
    {
    case PLATNET_WAIT_READY:
        FinishProbe(link);
        break;
    case PLATNET_WAIT_TIMEOUT: // the I/O thread sees it end
        break;
    default:
        Refuse(link, PLATNETERR_ACCESSDENIED);
        break;
    }
}

void CPlatNetSessionState::FinishProbe(SPlatNetLink* link)
{
    const bool reached = PlatNetConnectResult(link->probe.Fd()) == PLATNET_WAIT_READY;
    if (!reached)
    {
        Refuse(link, PLATNETERR_ACCESSDENIED);
        return;
    }
    link->probe.Close();
    link->reachable = true;
    // While another joiner is being admitted this one just waits; the end of that join, completed
    // or lost, calls AdmitNextJoiner again.
    if (m_joining == 0)
        AdmitNextJoiner();
}

// What the session's limit counts: this machine, the members with a player, the joiner being
// admitted and one that has just finished, whose player follows at once. A member that never
// makes one fills no place.
uint32_t CPlatNetSessionState::PlayersAndArrivals() const
{
    // Only the newest member's player can still be on its way: joins are admitted one at a
    // time, so an older member without a player has none coming and holds no place.
    const uint32_t now = Now();
    const SPlatNetMember* newest = nullptr;
    // Compares ages instead of times, so a clock wrap does no harm: at 10, a member that joined at
    // 4294967290 is 16 old and one that joined at 4 is 6 old, hence the newest.
    for (const SPlatNetMember& member : m_members)
        if (newest == nullptr || now - member.joinedAt < now - newest->joinedAt)
            newest = &member;
    auto counts = [&](const SPlatNetMember& member)
    {
        return member.hasPlayer || member.id == m_joining ||
               (&member == newest && now - member.joinedAt <= m_settings.keepAliveMs);
    };
    // The 1 is this machine, with or without a player. Two members with players and an older one
    // without make 3, so a session for 4 admits one more.
    return 1 + static_cast<uint32_t>(std::count_if(m_members.begin(), m_members.end(), counts));
}

size_t CPlatNetSessionState::UnfinishedJoinsFrom(uint32_t ip) const
{
    // RunTimers adds one entry for each admission that timed out and discards the oldest beyond
    // its limit, so old failures stop counting in time.
    return static_cast<size_t>(std::count(m_unfinishedJoins.begin(), m_unfinishedJoins.end(), ip));
}

// One joiner at a time, the one from the address whose joins timed out least often, the
// oldest of those: a machine that asks and asks and never finishes goes behind the others.
void CPlatNetSessionState::AdmitNextJoiner()
{
    SPlatNetLink* chosen = nullptr;
    size_t chosenUnfinished = 0;
    for (std::unique_ptr<SPlatNetLink>& entry : m_links)
    {
        SPlatNetLink* link = entry.get();
        if (link->lost || link->state != PLATNET_LINK_JOIN_QUEUE)
            continue;
        bool hosting = m_open && m_isHost;
        // A zero instance matches whatever session this machine hosts, but the application must
        // agree in any case.
        if (!hosting || !(link->heldApplication == m_desc.application) ||
            (!link->heldInstance.IsZero() && !(link->heldInstance == m_desc.instance)))
            Refuse(link, PLATNETERR_NOSESSIONS);
        else if (!m_desc.password.empty() && link->heldPassword != m_desc.password)
            Refuse(link, PLATNETERR_INVALIDPASSWORD);
        else if ((m_desc.flags & PLATNET_SESSION_JOINDISABLED) != 0 ||
                 (m_desc.maxPlayers != 0 && PlayersAndArrivals() >= m_desc.maxPlayers) ||
                 m_members.size() + 1 >= PLATNET_MAX_MEMBERS)
            Refuse(link, PLATNETERR_ACCESSDENIED);
        else if (link->reachable)
        {
            size_t unfinished = UnfinishedJoinsFrom(link->peerIp);
            // The strict comparison keeps the earlier link on a tie, and m_links is in order of
            // arrival: with 2, 0 and 0 unfinished joins, the second link is chosen.
            if (chosen == nullptr || unfinished < chosenUnfinished)
            {
                chosen = link;
                chosenUnfinished = unfinished;
            }
        }
    }
    if (chosen != nullptr)
        Admit(chosen);
}

void CPlatNetSessionState::Admit(SPlatNetLink* link)
{
    SPlatNetMember joiner;
    joiner.id = NewPlayerId();
    // The number is used up even if the join fails, so no two members share a place in the order
    // that decides who becomes host.
    joiner.order = m_nextOrder++;
    joiner.ip = link->peerIp;
    joiner.port = link->heldPort;
    joiner.token = m_random();
    joiner.link = link;
    // From here on the link's frames are handled as a member's, which lets its JOIN_COMPLETE
    // through.
    link->state = PLATNET_LINK_MEMBER;
    link->member = joiner.id;
    link->lastHeard = link->lastPing = Now();

    CPlatNetWriter pending(PLATNET_FRAME_MEMBER_PENDING);
    pending.U32(joiner.id);
    pending.U32(joiner.order);
    pending.U64(joiner.token);
    pending.U32(joiner.ip);
    pending.U16(joiner.port);
    // Queued before the joiner learns the addresses, so that its hellos seldom have to wait for
    // this announcement.
    EnqueueToMembers(pending.Finish());

    CPlatNetWriter accept(PLATNET_FRAME_JOIN_ACCEPT);
    accept.U32(joiner.id);
    accept.U32(joiner.order);
    accept.U64(joiner.token);
    accept.Desc(m_desc, true);
    // Counts the members plus this host, whose entry comes first: with two members the list has
    // three entries.
    accept.U8(static_cast<uint8_t>(m_members.size() + 1));
    WriteMember(accept, m_localId, m_localOrder, 0, m_listenPort, m_hasPlayer, m_playerName,
                m_playerData);
    for (const SPlatNetMember& member : m_members)
        WriteMember(accept, member.id, member.order, member.ip, member.port, member.hasPlayer,
                    member.name, member.data);
    Enqueue(link, accept.Finish());
    // Added only now; earlier, the joiner would have received its own announcement and found
    // itself in the member list, and would then try to connect to itself.
    m_members.push_back(std::move(joiner));
    // Holds back all other joiners until this one completes, is lost or uses up its turn in
    // RunTimers.
    m_joining = link->member;
    m_joiningSince = Now();
}

// Keeps the link open just long enough to deliver the reason. In the CLOSING state ParseLink takes
// no more frames from it, and WriteLink drops it once the buffer is empty.
void CPlatNetSessionState::Refuse(SPlatNetLink* link, EPlatNetResult result)
{
    link->probe.Close();
    CPlatNetWriter refusal(PLATNET_FRAME_JOIN_REFUSE);
    refusal.U32(static_cast<uint32_t>(result));
    Enqueue(link, refusal.Finish());
    link->state = PLATNET_LINK_CLOSING;
    link->openedAt = Now();
}

void CPlatNetSessionState::OnPeerHello(SPlatNetLink* link, CPlatNetReader& reader)
{
    link->heldInstance = reader.Guid();
    link->heldId = reader.U32();
    link->heldToken = reader.U64();
    if (!reader.Complete() || !m_open || !(link->heldInstance == m_desc.instance))
    {
        DropLink(link);
        return;
    }
    // The hello is only held at this point; nothing is answered until the host has announced this
    // joiner.
    link->state = PLATNET_LINK_HELLO;
    VerifyHeldHellos();
}

// Runs after each new hello and each new announcement, whichever comes second. A hello without a
// match stays held until joinTimeoutMs drops its link.
void CPlatNetSessionState::VerifyHeldHellos()
{
    for (std::unique_ptr<SPlatNetLink>& entry : m_links)
    {
        SPlatNetLink* link = entry.get();
        if (link->lost || link->state != PLATNET_LINK_HELLO)
            continue;
        SPlatNetMember* member = FindMember(link->heldId);
        // A member that already has a link is passed over, so a second connection with the same id
        // and token cannot replace the first.
        if (member == nullptr || member->link != nullptr || member->token != link->heldToken)
            continue;
        member->link = link;
        link->state = PLATNET_LINK_MEMBER;
        link->member = member->id;
        link->lastHeard = link->lastPing = Now();
        CPlatNetWriter accept(PLATNET_FRAME_PEER_ACCEPT);
        accept.U32(m_localId);
        Enqueue(link, accept.Finish());
        // Follows PEER_ACCEPT because JoinAt takes the first frame other than PING as the answer
        // and leaves this one in the buffer. It covers a player made after the host wrote its
        // list; if the list had it, the frame has no effect.
        if (m_hasPlayer)
            Enqueue(link, PlayerCreateFrame());
    }
}

bool CPlatNetSessionState::OnMemberPending(CPlatNetReader& reader)
{
    SPlatNetMember joiner;
    joiner.id = reader.U32();
    joiner.order = reader.U32();
    joiner.token = reader.U64();
    joiner.ip = reader.U32();
    joiner.port = reader.U16();
    if (!reader.Complete())
        return false;
    // An announcement that cannot be used is ignored with true, since false would drop the link to
    // the host.
    if (joiner.id == m_localId || FindMember(joiner.id) != nullptr ||
        m_members.size() + 1 >= PLATNET_MAX_MEMBERS)
        return true;
    // Starts the time after which RunTimers forgets the joiner if its hello never comes.
    joiner.pendingSince = Now();
    m_members.push_back(std::move(joiner));
    // The joiner's hello may have arrived before this announcement and can be answered now.
    VerifyHeldHellos();
    return true;
}
