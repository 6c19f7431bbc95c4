/*
 * Drives the session service from two sides: CNetMember works through a real CPlatNetSession,
 * while CNetRawLink builds and reads frames on a bare socket. A member must Host or Join before it
 * can send, since both open the session and then create the player that SendText sends from. Pump
 * moves waiting messages into received, WaitFor pumps before each check of its condition, and
 * CountSystem and TextsFrom only look at what received already holds. On a raw link, bytes that
 * arrive ahead of need stay in m_in between calls of ReadFrame.
 */
#include "PlatNetTestSupport.h"

#include <chrono>
#include <thread>

uint16_t NetTestFreePort()
{
    // Port 0 lets the system pick an unused port, which PlatNetListen writes to port. The socket
    // it returns is not kept, so nothing reserves the number afterwards: use it soon.
    uint16_t port = 0;
    PlatNetListen(PLATNET_IP_LOOPBACK, 0, false, &port);
    return port;
}

CNetMember::CNetMember(const SPlatNetSettings& settings, const SPlatNetAddress& address)
    : session(settings)
{
    session.InitializeConnection(address);
}

// Takes desc by value, so the caller's description stays as it was whatever Open does with it. The
// player is created only in an open session, and the first failure is what the caller gets.
EPlatNetResult CNetMember::Host(SPlatNetSessionDesc desc, const std::u16string& name)
{
    EPlatNetResult result = session.Open(desc, PLATNET_OPEN_CREATE);
    // The 8 counts the letters of "hostdata" without the terminating zero; Join does the same with
    // 9 for "guestdata". Change the number along with the text.
    if (result == PLATNET_OK)
        result = session.CreatePlayer(name, "hostdata", 8, &event, &player);
    return result;
}

EPlatNetResult CNetMember::Join(const SPlatNetGuid& application, const SPlatNetGuid& instance,
                                const std::u16string& password, const std::u16string& name,
                                bool withPlayer)
{
    SPlatNetSessionDesc wanted;
    wanted.instance = instance;
    wanted.password = password;
    // The outer wait does the repeating here. With want 0 and 0 ms, NetFindSessions is satisfied
    // by whatever one pass lists, so each try is short and the whole search is bounded by
    // NET_TEST_DELIVERY_MS.
    bool found = NetWaitUntil(
        [&]
        {
            for (const SPlatNetSessionDesc& desc : NetFindSessions(
                     session, application, PLATNET_ENUM_ALL | PLATNET_ENUM_PASSWORDREQUIRED, 0, 0))
            {
                if (desc.instance == instance)
                    return true;
            }
            return false;
        },
        NET_TEST_DELIVERY_MS);
    if (!found)
        return PLATNETERR_NOSESSIONS;
    EPlatNetResult result = session.Open(wanted, PLATNET_OPEN_JOIN);
    // Without a player the member is in the session but player keeps its 0, so SendText has no
    // sender of its own to name.
    if (result == PLATNET_OK && withPlayer)
        result = session.CreatePlayer(name, "guestdata", 9, &event, &player);
    return result;
}

// Sends the characters without a terminator. TextsFrom rebuilds each string from the byte count,
// so the text comes back unchanged.
EPlatNetResult CNetMember::SendText(uint32_t to, const std::string& text)
{
    return session.Send(player, to, PLATNET_SEND_GUARANTEED, text.data(),
                        static_cast<uint32_t>(text.size()));
}

// Empties the session's queue into received, in order of arrival. Any result other than success or
// a short buffer ends the loop, be it an empty queue or an error, and the caller is not told
// which.
void CNetMember::Pump()
{
    std::vector<uint8_t> buffer(64);
    for (;;)
    {
        SNetReceived message;
        // Receive overwrites size, so it has to be set to the room in the buffer again on every
        // pass.
        uint32_t size = static_cast<uint32_t>(buffer.size());
        EPlatNetResult result = session.Receive(&message.from, &message.to, buffer.data(), &size);
        // A short buffer leaves the needed size in size, and the same message is asked for again.
        // A message of 100 bytes fails against the first 64, grows the buffer to 100 and is taken
        // on the next pass; the buffer stays that large for the rest of the call.
        if (result == PLATNETERR_BUFFERTOOSMALL)
        {
            buffer.resize(size);
            continue;
        }
        if (result != PLATNET_OK)
            return;
        // The buffer may be larger than the message, so only the first size bytes belong to it.
        message.bytes.assign(buffer.begin(), buffer.begin() + size);
        // Both tests must hold: bytes from the system player that cannot be read as a system
        // message are still recorded, but with isSystem false.
        message.isSystem = message.from == PLATNET_SYSTEM_PLAYER &&
                           PlatNetReadSystemMessage(buffer.data(), size, &message.system);
        received.push_back(std::move(message));
    }
}

bool CNetMember::WaitFor(const std::function<bool()>& done, uint32_t ms)
{
    return NetWaitUntil(
        [&]
        {
            // Pumping first lets done judge by the newest messages, so a condition on received
            // needs no Pump of its own.
            Pump();
            return done();
        },
        ms);
}

size_t CNetMember::CountSystem(EPlatNetSystemType type, uint32_t id) const
{
    size_t count = 0;
    // Each match adds true as 1. Messages stay in received after being counted, so a second call
    // counts the same ones again.
    for (const SNetReceived& message : received)
        count += message.isSystem && message.system.type == type && message.system.player == id;
    return count;
}

std::vector<std::string> CNetMember::TextsFrom(uint32_t from) const
{
    std::vector<std::string> texts;
    for (const SNetReceived& message : received)
    {
        if (!message.isSystem && message.from == from)
            texts.emplace_back(message.bytes.begin(), message.bytes.end());
    }
    return texts;
}

// On timeout the result is what the last pass found, which may be fewer than want or none.
std::vector<SPlatNetSessionDesc> NetFindSessions(CPlatNetSession& session,
                                                 const SPlatNetGuid& application, uint32_t flags,
                                                 size_t want, uint32_t ms)
{
    SPlatNetSessionDesc criteria;
    criteria.application = application;
    std::vector<SPlatNetSessionDesc> sessions;
    NetWaitUntil(
        [&]
        {
            // Every pass lists the sessions afresh; without the clear, one session seen in two
            // passes would count twice towards want.
            sessions.clear();
            session.EnumSessions(criteria, flags | PLATNET_ENUM_ASYNC,
                                 [&](const SPlatNetSessionDesc* desc, bool)
                                 {
                                     // The callback can be called without a description, and such
                                     // a call adds no session.
                                     if (desc != nullptr)
                                         sessions.push_back(*desc);
                                     return true;
                                 });
            return sessions.size() >= want;
        },
        ms);
    return sessions;
}

bool CNetRawLink::Connect(uint16_t port)
{
    return PlatNetConnect(PLATNET_IP_LOOPBACK, port, -1, 1000, &socket) == PLATNET_WAIT_READY;
}

bool CNetRawLink::Write(const std::vector<uint8_t>& bytes)
{
    size_t sent = 0;
    // A send may take only part of the bytes. If 20 of 28 go out, the next pass sends 8 from
    // offset 20. The wait of 1000 ms applies to each pass, not to the whole write.
    while (sent < bytes.size())
    {
        if (PlatNetWaitFor(socket.Fd(), true, -1, 1000) != PLATNET_WAIT_READY)
            return false;
        int64_t count = PlatNetSendSome(socket.Fd(), bytes.data() + sent, bytes.size() - sent);
        if (count < 0)
            return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

bool CNetRawLink::ReadFrame(std::vector<uint8_t>* frame, uint32_t ms)
{
    // The deadline is fixed once, so a stream of PING frames cannot stretch the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;)
    {
        SPlatNetFrame header;
        // Looks at m_in before waiting, because one receive can bring several frames. A frame
        // already buffered is returned even when ms is 0.
        if (PlatNetCheckFrame(m_in.data(), m_in.size(), &header) == PLATNET_FRAME_GOOD)
        {
            std::vector<uint8_t> whole(m_in.begin(),
                                       m_in.begin() + static_cast<ptrdiff_t>(header.frameSize));
            m_in.erase(m_in.begin(), m_in.begin() + static_cast<ptrdiff_t>(header.frameSize));
            if (header.kind == PLATNET_FRAME_PING)
                continue;
            *frame = std::move(whole);
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The test for zero or less must come before the cast, which would turn a negative rest
        // into a huge unsigned wait.
        if (left.count() <= 0 ||
            PlatNetWaitFor(socket.Fd(), false, -1, static_cast<uint32_t>(left.count())) !=
                PLATNET_WAIT_READY)
            return false;
        uint8_t chunk[4096];
        int64_t count = PlatNetReceiveSome(socket.Fd(), chunk, sizeof chunk);
        if (count < 0)
            return false;
        m_in.insert(m_in.end(), chunk, chunk + count);
    }
}

// Reads and throws away what the other side still sends, since the end of a stream only shows
// after the bytes before it. These bytes do not go to m_in, so ReadFrame cannot find them later. A
// failed receive counts as closed.
bool CNetRawLink::ClosedWithin(uint32_t ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 ||
            PlatNetWaitFor(socket.Fd(), false, -1, static_cast<uint32_t>(left.count())) !=
                PLATNET_WAIT_READY)
            return false;
        uint8_t chunk[4096];
        if (PlatNetReceiveSome(socket.Fd(), chunk, sizeof chunk) < 0)
            return true;
    }
}

bool CNetRawLink::RequestJoin(uint16_t port, const SPlatNetGuid& application, uint16_t listenPort,
                              uint32_t fromIp)
{
    EPlatNetWait started = PlatNetConnectStart(PLATNET_IP_LOOPBACK, port, &socket, fromIp);
    // A timeout from the start call means the connection is still under way. The socket turns
    // writable when the attempt ends, well or badly, so the outcome must then be fetched with
    // PlatNetConnectResult.
    if (started == PLATNET_WAIT_TIMEOUT &&
        PlatNetWaitFor(socket.Fd(), true, -1, 1000) == PLATNET_WAIT_READY)
        started = PlatNetConnectResult(socket.Fd());
    if (started != PLATNET_WAIT_READY)
        return false;
    CPlatNetWriter request(PLATNET_FRAME_JOIN_REQUEST);
    request.Guid(application);
    request.Guid(SPlatNetGuid());
    request.Text(u"", PLATNET_MAX_PASSWORD_UNITS);
    request.U16(listenPort);
    return Write(request.Finish());
}

bool CNetRawLink::JoinAsMember(uint16_t port, const SPlatNetGuid& application)
{
    // The host makes sure it can reach a joiner at the port the joiner gives.
    uint16_t listenPort = 0;
    // Listening has to start before the request goes out, and the socket is kept in a member so
    // that it stays open after this call.
    listener = PlatNetListen(PLATNET_IP_LOOPBACK, 0, false, &listenPort);
    std::vector<uint8_t> frame;
    // The first frame other than PING must be the acceptance. Byte 5 is the frame kind, behind
    // four bytes of magic and one of version.
    if (!RequestJoin(port, application, listenPort) || !ReadFrame(&frame, 2000) ||
        frame[5] != PLATNET_FRAME_JOIN_ACCEPT)
        return false;
    CPlatNetReader reader(frame.data() + PLATNET_FRAME_HEADER, frame.size() - PLATNET_FRAME_HEADER);
    memberId = reader.U32();
    return Write(CPlatNetWriter(PLATNET_FRAME_JOIN_COMPLETE).Finish());
}
