/*
 * Runs one program's side of a network session: hosting or joining, its single player, messages
 * and shutdown. The public calls work on a CPlatNetSessionState under m_lock, while a thread
 * started by InitializeConnection runs beside them and is woken through m_wake. Outgoing data is
 * appended as finished frames to a link's buffer, and messages for the local player wait in
 * m_queue until Receive takes them. The order is InitializeConnection, then Open or OpenAt, then
 * CreatePlayer, then Send; Close ends the session but leaves the connection initialized, so
 * another can be opened.
 */
#include "plat/PlatNetSession.h"

#include "plat/PlatNetSessionSupport.h"

#include "plat/PlatEvent.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace
{
// Ends the text at the limit or at its first terminator, whichever comes first. For "ab", a zero
// unit and "cd" with a limit of 64 the minimum of 5, 64 and 2 keeps "ab"; with no zero unit find
// gives npos, which never wins.
std::u16string Cut(const std::u16string& text, size_t units)
{
    return text.substr(0, std::min({text.size(), units, text.find(u'\0')}));
}
} // namespace

// Borrows the frame writer for its field encoding and then strips the frame header, so the frame
// type passed in does not reach the result. The field order must match PlatNetReadSystemMessage.
std::vector<uint8_t> PlatNetWriteSystemMessage(EPlatNetSystemType type, uint32_t player,
                                               const std::u16string& name,
                                               const std::vector<uint8_t>& data)
{
    CPlatNetWriter writer(PLATNET_FRAME_PING);
    writer.U32(type);
    writer.U32(player);
    writer.Text(name, PLATNET_MAX_NAME_UNITS);
    writer.Data(data);
    std::vector<uint8_t> frame = writer.Finish();
    frame.erase(frame.begin(), frame.begin() + PLATNET_FRAME_HEADER);
    return frame;
}

// The reader is asked once, after all fields, whether the bytes were complete. On false *message
// may already hold some of the fields, so callers must not use it.
bool PlatNetReadSystemMessage(const void* bytes, uint32_t size, SPlatNetSystemMessage* message)
{
    if (bytes == nullptr || message == nullptr)
        return false;
    CPlatNetReader reader(static_cast<const uint8_t*>(bytes), size);
    uint32_t type = reader.U32();
    message->player = reader.U32();
    message->name = reader.Text(PLATNET_MAX_NAME_UNITS);
    message->data = reader.Data();
    if (!reader.Complete() || (type != PLATNET_SYS_CREATEPLAYER &&
                               type != PLATNET_SYS_DESTROYPLAYER && type != PLATNET_SYS_HOST))
        return false;
    message->type = static_cast<EPlatNetSystemType>(type);
    return true;
}

CPlatNetSessionState::CPlatNetSessionState(const SPlatNetSettings& settings) : m_settings(settings)
{
    // A nonzero seed makes player ids and session ids repeatable, as long as they are drawn in the
    // same order. Otherwise two 32-bit random values fill the lower and upper half of a 64-bit
    // seed.
    if (settings.idSeed != 0)
        m_random.seed(settings.idSeed);
    else
        m_random.seed(std::random_device()() ^ static_cast<uint64_t>(std::random_device()()) << 32);
}

uint32_t CPlatNetSessionState::RunIo(void* impl)
{
    static_cast<CPlatNetSessionState*>(impl)->Run();
    return 0;
}

// Milliseconds of a clock that does not jump when the system time is set. The cast wraps after
// about 49.7 days, so times must be compared by unsigned difference: from 0xFFFFFFF0 to 0x10 is 32
// ms.
uint32_t CPlatNetSessionState::Now() const
{
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Draws until the id is none of the three excluded values, not the local player's and not a
// member's.
uint32_t CPlatNetSessionState::NewPlayerId()
{
    for (;;)
    {
        uint32_t id = static_cast<uint32_t>(m_random());
        if (id != 0 && id != 1 && id != 0xFFFFFFFF && id != m_localId && FindMember(id) == nullptr)
            return id;
    }
}

SPlatNetGuid CPlatNetSessionState::NewGuid()
{
    SPlatNetGuid guid;
    for (uint8_t& byte : guid.bytes)
        byte = static_cast<uint8_t>(m_random());
    return guid;
}

uint32_t CPlatNetSessionState::BindIp() const
{
    return m_settings.loopbackOnly || m_isFake ? PLATNET_IP_LOOPBACK : PLATNET_IP_ANY;
}

// The result points into m_members, so use it under the lock and do not keep it once members are
// added or removed.
SPlatNetMember* CPlatNetSessionState::FindMember(uint32_t id)
{
    auto found = std::find_if(m_members.begin(), m_members.end(),
                              [id](const SPlatNetMember& member) { return member.id == id; });
    return found == m_members.end() ? nullptr : &*found;
}

// Members that have not created a player are left out, and the local player is added because
// m_members does not hold it: three members, two with players, plus our own player make 3.
uint32_t CPlatNetSessionState::CountPlayers() const
{
    return static_cast<uint32_t>(std::count_if(m_members.begin(), m_members.end(),
                                               [](const SPlatNetMember& member)
                                               { return member.hasPlayer; }) +
                                 (m_hasPlayer ? 1 : 0));
}

// Without a local player the message is dropped, as nobody could receive it. The event is set
// after the push, so a woken thread finds the message in the queue.
void CPlatNetSessionState::QueueForPlayer(uint32_t from, std::vector<uint8_t> bytes)
{
    if (!m_hasPlayer)
        return;
    m_queue.push_back({from, m_localId, std::move(bytes)});
    if (m_event != nullptr)
        m_event->Set();
}

// A null member stands for the local player.
void CPlatNetSessionState::QueueSystem(EPlatNetSystemType type, const SPlatNetMember* member)
{
    if (member == nullptr)
        QueueForPlayer(PLATNET_SYSTEM_PLAYER,
                       PlatNetWriteSystemMessage(type, m_localId, m_playerName, m_playerData));
    else
        QueueForPlayer(PLATNET_SYSTEM_PLAYER,
                       PlatNetWriteSystemMessage(type, member->id, member->name, member->data));
}

// Only appends to the link's buffer and wakes the I/O thread. Lost and dead links are skipped
// silently, so callers can pass a member's link without testing it first.
void CPlatNetSessionState::Enqueue(SPlatNetLink* link, const std::vector<uint8_t>& frame)
{
    if (link == nullptr || link->lost || link->dead)
        return;
    // Bytes before outOffset are already written and do not count: 1000 in the buffer with 400
    // written and a new frame of 100 compares 700 with the limit.
    if (link->out.size() - link->outOffset + frame.size() > PLATNET_LINK_OUT_LIMIT)
    {
        // The peer stopped reading: waiting for it would stall every sender.
        DropLink(link);
        return;
    }
    link->out.insert(link->out.end(), frame.begin(), frame.end());
    m_wake.Signal();
}

void CPlatNetSessionState::EnqueueToMembers(const std::vector<uint8_t>& frame)
{
    for (SPlatNetMember& member : m_members)
        Enqueue(member.link, frame);
}

std::vector<uint8_t> CPlatNetSessionState::PlayerCreateFrame() const
{
    CPlatNetWriter writer(PLATNET_FRAME_PLAYER_CREATE);
    writer.Text(m_playerName, PLATNET_MAX_NAME_UNITS);
    writer.Data(m_playerData);
    return writer.Finish();
}

// Moves the link to m_buried instead of freeing it, so raw pointers to it stay valid and its dead
// flag can still be read. The caller's slot is left null and must be removed.
void CPlatNetSessionState::Bury(std::unique_ptr<SPlatNetLink>& link)
{
    link->dead = true;
    m_buried.push_back(std::move(link));
}

// Call with m_lock held. It also cleans up after a half-finished open: m_open is then false and no
// goodbye is sent. The initialized state, the search settings and the list of known sessions
// survive, so a new session can follow.
void CPlatNetSessionState::EndSession()
{
    if (m_open)
    {
        std::vector<uint8_t> leave = CPlatNetWriter(PLATNET_FRAME_LEAVE).Finish();
        for (std::unique_ptr<SPlatNetLink>& link : m_links)
        {
            if (link->state == PLATNET_LINK_MEMBER)
            {
                // A last try to say goodbye; the peer notices the closed link anyway.
                Enqueue(link.get(), leave);
                // Written here rather than left to the I/O thread, because the link is buried
                // right after.
                WriteLink(link.get());
            }
        }
    }
    for (std::unique_ptr<SPlatNetLink>& link : m_links)
        Bury(link);
    m_links.clear();
    m_members.clear();
    m_queue.clear();
    m_listener.Close();
    m_responder.Close();
    // Clearing m_playerGone lets the next session have a player again.
    m_open = m_isHost = m_hasPlayer = m_playerGone = false;
    // The event belongs to the caller and is only forgotten here.
    m_event = nullptr;
    m_localId = m_hostId = m_joining = 0;
    m_listenPort = 0;
    m_desc = SPlatNetSessionDesc();
}

bool CPlatNetSessionState::StartResponder()
{
    // Bound to every address so that broadcasts reach it; loopback-only mode drops what
    // comes from elsewhere.
    m_responder = PlatNetOpenUdp(PLATNET_IP_ANY, m_searchPort, true);
    return m_responder.IsOpen();
}

EPlatNetResult CPlatNetSessionState::OpenCreate(const SPlatNetSessionDesc& desc)
{
    // The port really bound comes back in m_listenPort and may differ from the one asked for;
    // SessionPort reports it.
    m_listener = PlatNetListen(BindIp(), m_settings.sessionPort, true, &m_listenPort);
    if (!m_listener.IsOpen() || !StartResponder())
    {
        // Closes the listener again if only the responder failed.
        EndSession();
        return PLATNETERR_CANTCREATESESSION;
    }
    m_desc = desc;
    m_desc.name = Cut(desc.name, PLATNET_MAX_NAME_UNITS);
    m_desc.password = Cut(desc.password, PLATNET_MAX_PASSWORD_UNITS);
    // The flag is not taken from the caller's description.
    m_desc.flags &= ~PLATNET_SESSION_PASSWORD;
    m_desc.instance = NewGuid();
    m_localId = NewPlayerId();
    m_hostId = m_localId;
    // The host has order 0, so the next number to give out is 1.
    m_localOrder = 0;
    m_nextOrder = 1;
    m_isHost = true;
    m_open = true;
    // Lets the I/O thread notice the sockets just opened.
    m_wake.Signal();
    return PLATNET_OK;
}

CPlatNetSession::CPlatNetSession(const SPlatNetSettings& settings)
    : m_impl(std::make_unique<CPlatNetSessionState>(settings))
{
}

// The session is closed first, while the thread still runs. The stop flag is set under the lock
// and followed by a wake, so a sleeping thread gets to see it. The join comes after the lock is
// released; holding it would block a thread that needs the lock to finish.
CPlatNetSession::~CPlatNetSession()
{
    Close();
    {
        std::lock_guard lock(m_impl->m_lock);
        m_impl->m_stop = true;
        m_impl->m_wake.Signal();
    }
    m_impl->m_thread.Join();
}

EPlatNetResult CPlatNetSession::InitializeConnection(const SPlatNetAddress& address)
{
    std::lock_guard lock(m_impl->m_lock);
    CPlatNetSessionState& impl = *m_impl;
    // Close does not clear this flag, so the provider is chosen once for the object's life.
    if (impl.m_initialized)
        return PLATNETERR_ALREADYINITIALIZED;
    impl.m_isFake = false;
    if (!(address.provider == PLATNET_PROVIDER_TCPIP))
    {
        if (!PlatNetFindFakeProvider(address.provider, &impl.m_fake) || impl.m_fake.initializeFails)
            return PLATNETERR_UNAVAILABLE;
        impl.m_isFake = true;
    }
    impl.m_searchAddress.clear();
    impl.m_searchPort = impl.m_settings.discoveryPort;
    for (const SPlatNetAddressElement& element : address.elements)
    {
        if (element.kind == PLATNET_ADDRESS_INET)
        {
            impl.m_searchAddress.clear();
            for (char16_t unit : element.text)
                impl.m_searchAddress.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
            if (impl.m_searchAddress == "0.0.0.0")
                impl.m_searchAddress.clear();
        }
        else if (element.kind == PLATNET_ADDRESS_INETPORT && element.value != 0 &&
                 element.value <= 65535)
            impl.m_searchPort = static_cast<uint16_t>(element.value);
    }
    if (!impl.m_thread.IsStarted() && !impl.m_thread.Start(CPlatNetSessionState::RunIo, &impl))
        return PLATNETERR_GENERIC;
    // Set last, so a call that failed earlier can be repeated.
    impl.m_initialized = true;
    return PLATNET_OK;
}

EPlatNetResult CPlatNetSession::EnumSessions(const SPlatNetSessionDesc& criteria, uint32_t flags,
                                             const EnumCallback& callback)
{
    return m_impl->Search(criteria, flags, callback);
}

// Creates a session, or joins one that is listed in m_known. The create flag is tested first and
// wins if both are given.
EPlatNetResult CPlatNetSession::Open(const SPlatNetSessionDesc& desc, uint32_t flags)
{
    CPlatNetSessionState& impl = *m_impl;
    SPlatNetFound found;
    {
        std::lock_guard lock(impl.m_lock);
        if (!impl.m_initialized)
            return PLATNETERR_UNINITIALIZED;
        if (impl.m_open)
            return PLATNETERR_ALREADYINITIALIZED;
        if (impl.m_isFake && impl.m_fake.openConnectingRuns > 0)
        {
            // Counts down in this session's own copy of the script: with 2, two calls answer
            // CONNECTING and the third goes on.
            --impl.m_fake.openConnectingRuns;
            return PLATNETERR_CONNECTING;
        }
        if (impl.m_isFake && impl.m_fake.openTimesOut)
            return PLATNETERR_TIMEOUT;
        // Drops cancel signals left by an earlier Close or Interrupt, so they do not end the new
        // attempt.
        impl.m_cancel.Drain();
        if ((flags & PLATNET_OPEN_CREATE) != 0)
            return impl.OpenCreate(desc);
        if ((flags & PLATNET_OPEN_JOIN) == 0)
            return PLATNETERR_INVALIDFLAGS;
        auto entry =
            std::find_if(impl.m_known.begin(), impl.m_known.end(),
                         [&](const SPlatNetFound& f) { return f.desc.instance == desc.instance; });
        if (entry == impl.m_known.end())
            return PLATNETERR_NOSESSIONS;
        // Copied because the lock is released before JoinAt, and m_known may change from then on.
        found = *entry;
    }
    return impl.JoinAt(found.ip, found.port, found.desc.application, desc.instance, desc.password);
}

EPlatNetResult CPlatNetSession::OpenAt(uint32_t ip, uint16_t port, const SPlatNetSessionDesc& desc)
{
    CPlatNetSessionState& impl = *m_impl;
    {
        std::lock_guard lock(impl.m_lock);
        if (!impl.m_initialized)
            return PLATNETERR_UNINITIALIZED;
        if (impl.m_open)
            return PLATNETERR_ALREADYINITIALIZED;
        impl.m_cancel.Drain();
    }
    // The caller knows only where the host is, so an empty instance id is passed instead of one
    // from m_known.
    return impl.JoinAt(ip, port, desc.application, SPlatNetGuid(), desc.password);
}

// The cancel signal goes out before the lock is requested, so it is not held up by whoever has the
// lock. Closing twice or without a session does no harm and also answers OK.
EPlatNetResult CPlatNetSession::Close()
{
    m_impl->m_cancel.Signal();
    std::lock_guard lock(m_impl->m_lock);
    m_impl->EndSession();
    return PLATNET_OK;
}

void CPlatNetSession::Interrupt()
{
    m_impl->m_cancel.Signal();
}

EPlatNetResult CPlatNetSession::CreatePlayer(const std::u16string& name, const void* data,
                                             uint32_t size, CPlatEvent* event, uint32_t* player)
{
    if (player == nullptr || size > PLATNET_MAX_PLAYER_DATA || (size != 0 && data == nullptr))
        return PLATNETERR_INVALIDPARAMS;
    std::lock_guard lock(m_impl->m_lock);
    CPlatNetSessionState& impl = *m_impl;
    if (!impl.m_open)
        return PLATNETERR_NOCONNECTION;
    // One player a session: once it is destroyed, another needs a new session.
    if (impl.m_hasPlayer || impl.m_playerGone)
        return PLATNETERR_CANTCREATEPLAYER;
    impl.m_playerName = Cut(name, PLATNET_MAX_NAME_UNITS);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // With size 0 a null pointer gives an empty range.
    impl.m_playerData.assign(bytes, bytes + size);
    impl.m_event = event;
    impl.m_hasPlayer = true;
    // The frame is built from the name and data stored above, so it must come after them.
    impl.EnqueueToMembers(impl.PlayerCreateFrame());
    *player = impl.m_localId;
    return PLATNET_OK;
}

// The session stays open without a player. Unread messages are discarded, and the event is
// forgotten so that the caller may free it.
EPlatNetResult CPlatNetSession::DestroyPlayer(uint32_t player)
{
    std::lock_guard lock(m_impl->m_lock);
    CPlatNetSessionState& impl = *m_impl;
    if (!impl.m_hasPlayer || player != impl.m_localId)
        return PLATNETERR_INVALIDPLAYER;
    impl.EnqueueToMembers(CPlatNetWriter(PLATNET_FRAME_PLAYER_DESTROY).Finish());
    impl.m_hasPlayer = false;
    impl.m_playerGone = true;
    impl.m_event = nullptr;
    impl.m_queue.clear();
    return PLATNET_OK;
}

// Queues the message and returns; OK does not mean that it was written or received.
EPlatNetResult CPlatNetSession::Send(uint32_t from, uint32_t to, uint32_t flags, const void* data,
                                     uint32_t size)
{
    if (size != 0 && data == nullptr)
        return PLATNETERR_INVALIDPARAMS;
    if ((flags & PLATNET_SEND_ENCRYPTED) != 0)
        return PLATNETERR_ENCRYPTIONNOTSUPPORTED;
    if (size > PLATNET_MAX_MESSAGE_SIZE)
        return PLATNETERR_SENDTOOBIG;
    std::lock_guard lock(m_impl->m_lock);
    CPlatNetSessionState& impl = *m_impl;
    if (!impl.m_open)
        return PLATNETERR_NOCONNECTION;
    if (!impl.m_hasPlayer || from != impl.m_localId)
        return PLATNETERR_INVALIDPLAYER;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // A message to oneself skips the network and goes straight into the receive queue.
    if (to == impl.m_localId)
    {
        impl.QueueForPlayer(from, std::vector<uint8_t>(bytes, bytes + size));
        return PLATNET_OK;
    }
    SPlatNetMember* target = nullptr;
    if (to != PLATNET_ALL_PLAYERS)
    {
        target = impl.FindMember(to);
        if (target == nullptr || !target->hasPlayer || target->link == nullptr)
            return PLATNETERR_INVALIDPLAYER;
    }
    CPlatNetWriter writer(PLATNET_FRAME_USER);
    writer.U32(from);
    writer.U32(to);
    writer.Payload(bytes, size);
    std::vector<uint8_t> frame = writer.Finish();
    if (target != nullptr)
    {
        impl.Enqueue(target->link, frame);
        return PLATNET_OK;
    }
    // Sending to all does not come back to the sender, who is not in m_members; members without a
    // player are passed over.
    for (SPlatNetMember& member : impl.m_members)
    {
        if (member.hasPlayer)
            impl.Enqueue(member.link, frame);
    }
    return PLATNET_OK;
}

EPlatNetResult CPlatNetSession::Receive(uint32_t* from, uint32_t* to, void* buffer, uint32_t* size)
{
    if (from == nullptr || to == nullptr || size == nullptr)
        return PLATNETERR_INVALIDPARAMS;
    std::lock_guard lock(m_impl->m_lock);
    std::deque<SPlatNetQueued>& queue = m_impl->m_queue;
    if (queue.empty())
        return PLATNETERR_NOMESSAGES;
    SPlatNetQueued& head = queue.front();
    uint32_t needed = static_cast<uint32_t>(head.bytes.size());
    // The message stays at the head until it fits: for 120 bytes and *size 64, *size becomes 120
    // and the caller tries again. A null buffer asks for the size, so even an empty message needs
    // a real pointer to be taken.
    if (buffer == nullptr || *size < needed)
    {
        *size = needed;
        return PLATNETERR_BUFFERTOOSMALL;
    }
    if (needed != 0)
        std::memcpy(buffer, head.bytes.data(), needed);
    *size = needed;
    *from = head.from;
    *to = head.to;
    queue.pop_front();
    return PLATNET_OK;
}

EPlatNetResult CPlatNetSession::GetSessionDesc(SPlatNetSessionDesc* desc)
{
    if (desc == nullptr)
        return PLATNETERR_INVALIDPARAMS;
    std::lock_guard lock(m_impl->m_lock);
    if (!m_impl->m_open)
        return PLATNETERR_NOCONNECTION;
    *desc = m_impl->m_desc;
    // Counted at each call, since the stored description does not follow players coming and going.
    desc->currentPlayers = m_impl->CountPlayers();
    return PLATNET_OK;
}

EPlatNetResult CPlatNetSession::SetSessionDesc(const SPlatNetSessionDesc& desc)
{
    std::lock_guard lock(m_impl->m_lock);
    CPlatNetSessionState& impl = *m_impl;
    if (!impl.m_open)
        return PLATNETERR_NOCONNECTION;
    if (!impl.m_isHost)
        return PLATNETERR_ACCESSDENIED;
    // Joiners identify the session by its instance id, so the host cannot change it. The other
    // members are then sent the new description.
    SPlatNetGuid instance = impl.m_desc.instance;
    impl.m_desc = desc;
    impl.m_desc.instance = instance;
    impl.m_desc.name = Cut(desc.name, PLATNET_MAX_NAME_UNITS);
    impl.m_desc.password = Cut(desc.password, PLATNET_MAX_PASSWORD_UNITS);
    impl.m_desc.flags &= ~PLATNET_SESSION_PASSWORD;
    CPlatNetWriter writer(PLATNET_FRAME_SESSION_DESC);
    writer.Desc(impl.m_desc, true);
    impl.EnqueueToMembers(writer.Finish());
    return PLATNET_OK;
}

EPlatNetResult CPlatNetSession::GetCaps(SPlatNetCaps* caps)
{
    if (caps == nullptr)
        return PLATNETERR_INVALIDPARAMS;
    std::lock_guard lock(m_impl->m_lock);
    CPlatNetSessionState& impl = *m_impl;
    if (!impl.m_initialized)
        return PLATNETERR_UNINITIALIZED;
    caps->maxBufferSize = impl.m_isFake && impl.m_fake.maxBufferSize != 0
                              ? impl.m_fake.maxBufferSize
                              : PLATNET_MAX_MESSAGE_SIZE;
    caps->maxPlayers = PLATNET_MAX_MEMBERS;
    caps->flags = PLATNET_CAPS_GUARANTEED | PLATNET_CAPS_KEEPALIVE |
                  (impl.m_isHost ? PLATNET_CAPS_ISHOST : 0);
    return PLATNET_OK;
}

EPlatNetResult CPlatNetSession::GetPlayerAddress(uint32_t player, SPlatNetAddress* address)
{
    if (address == nullptr)
        return PLATNETERR_INVALIDPARAMS;
    std::lock_guard lock(m_impl->m_lock);
    CPlatNetSessionState& impl = *m_impl;
    if (!impl.m_open)
        return PLATNETERR_NOCONNECTION;
    // The provider is filled in and old elements are cleared before the player is looked up, so
    // *address changes even when the answer is INVALIDPLAYER.
    address->provider = impl.m_isFake ? impl.m_fake.id : PLATNET_PROVIDER_TCPIP;
    address->elements.clear();
    auto inet = [](uint32_t ip)
    {
        std::string text = PlatNetIpText(ip);
        return SPlatNetAddressElement{
            PLATNET_ADDRESS_INET, std::u16string(text.begin(), text.end()), 0, {}};
    };
    // The local player may have several addresses, one element for each and no port; a remote
    // player gets one address and its port.
    if (impl.m_hasPlayer && player == impl.m_localId)
    {
        if (impl.m_isFake)
            address->elements = impl.m_fake.playerAddress;
        else
            for (uint32_t ip : PlatNetLocalAddresses(impl.m_settings.loopbackOnly))
                address->elements.push_back(inet(ip));
        return PLATNET_OK;
    }
    const SPlatNetMember* member = impl.FindMember(player);
    if (member == nullptr || !member->hasPlayer)
        return PLATNETERR_INVALIDPLAYER;
    address->elements.push_back(inet(member->ip));
    address->elements.push_back({PLATNET_ADDRESS_INETPORT, u"", member->port, {}});
    return PLATNET_OK;
}

// EndSession sets the port back to 0.
uint16_t CPlatNetSession::SessionPort()
{
    std::lock_guard lock(m_impl->m_lock);
    return m_impl->m_listenPort;
}

uint32_t CPlatNetSession::HostPlayer()
{
    std::lock_guard lock(m_impl->m_lock);
    return m_impl->ElectedHost();
}
