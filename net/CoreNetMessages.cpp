/*
 * Moves CoreNet messages between the application and the network service. Send checks a message,
 * puts a header before the payload, encrypts the payload if asked and passes the result to the
 * session. In the other direction the receive thread waits for the player event, Drain pulls
 * waiting messages out, and Dispatch either queues a copy for Receive or hands the contents to the
 * node or connection manager. m_queueLock guards the queue shared by these threads, while m_buffer
 * belongs to the running receive thread. Initialize needs an engine in session with a selected
 * connection.
 */
#include "net/CoreNetEngine.h"

#include <cstring>
#include <new>

// The message manager: sending CoreNet messages, the incoming queue of user messages, and the
// receive thread that drains the service's queue for the local player. Everything a peer sends
// is checked before it is used: its length, its payload size and who sent it.

namespace
{
// Only the starting size: Drain enlarges the buffer when the service reports a longer message.
constexpr uint32_t kReceiveBufferSize = 4096;
constexpr uint32_t kDefaultMaxMessageSize = 48;

// Reads a little-endian value whatever the byte order of the machine: 2C 01 00 00 gives 0x012C, or
// 300. The caller must have checked that four bytes are there.
uint32_t Get32(const uint8_t* bytes)
{
    // Each byte is widened to unsigned before its shift; a plain byte would become a signed int,
    // and shifting 0x80 left by 24 would reach its sign bit.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
} // namespace

CCoreNetMessageManager::CCoreNetMessageManager(CCoreNetEngine& engine) : m_engine(engine) {}

CCoreNetMessageManager::~CCoreNetMessageManager()
{
    StopReceiveThread();
    m_thread.Join();
}

// Outside the life of the thread m_threadId holds the default id, which equals no running thread,
// so the answer is then false everywhere.
bool CCoreNetMessageManager::OnReceiveThread() const
{
    return m_threadId.load() == std::this_thread::get_id();
}

uint32_t CCoreNetMessageManager::Initialize()
{
    if (m_engine.State() != CORENET_STATE_IN_SESSION)
        return CORENET_WRONGSTATE;
    const CoreNetConnectionEntry* connection = m_engine.Connections()->GetSelectedConnection();
    if (connection == nullptr)
    {
        m_engine.Log("No connection selected");
        return CORENET_SYSTEMOBJECTFAILED;
    }
    // A receive thread that restarted the engine itself has ended; it is joined here.
    m_thread.Join();
    m_buffer.assign(kReceiveBufferSize, 0);
    if (connection->maxMessageSize != 0)
        m_engine.Log("Using maximum message size of %u.", connection->maxMessageSize);
    else
        m_engine.Log("Using default maximum message size of %u.", kDefaultMaxMessageSize);
    uint32_t result = CORENET_OK;
    // A cipher left from an earlier session must not outlive a change of encryption method, so
    // each Initialize starts without one.
    m_cipher.reset();
    switch (m_engine.Connections()->Encryption())
    {
    case CORENET_ENCRYPTION_NONE:
        m_engine.Log("Using no encryption.");
        break;
    // No cipher is created here, so EncryptPayload and DecryptPayload leave the bytes as they are.
    // Send still accepts the encrypt flag and carries it in the header.
    case CORENET_ENCRYPTION_SERVICE:
        break;
    case CORENET_ENCRYPTION_CAST256:
    {
        m_engine.Log("Using [ CAST-256 ] encryption.");
        m_cipher.reset(new (std::nothrow) CCast256());
        if (m_cipher == nullptr)
        {
            result = CORENET_OUTOFMEMORY;
            break;
        }
        // A supplied cipherKey must have KeySize readable bytes. Without one, the 16 bytes of the
        // application id are laid down twice, at offsets 0 and 16, to make up 32 bytes.
        uint8_t key[CCast256::KeySize];
        if (m_engine.Init().cipherKey != nullptr)
            std::memcpy(key, m_engine.Init().cipherKey, sizeof key);
        else
        {
            std::memcpy(key, m_engine.Init().application, 16);
            std::memcpy(key + 16, m_engine.Init().application, 16);
        }
        if (!m_cipher->SetKey(key, sizeof key))
        {
            m_engine.Log("Failed to initialize the encryption [ CAST-256 ].");
            result = CORENET_INVALIDARGUMENT;
        }
        break;
    }
    default:
        m_engine.Log("Encryption method not implemented.");
        result = CORENET_NOTIMPLEMENTED;
        break;
    }
    if (result == CORENET_OK)
    {
        result = CreateQueues();
        if (result != CORENET_OK)
            m_engine.Log("Error creating message queues.");
    }
    if (result != CORENET_OK)
    {
        m_cipher.reset();
        m_engine.Log("Failed to initialize the Message manager.");
        return result;
    }
    m_engine.Log("Message manager initialized successfully.");
    // StopReceiveThread leaves the quit event set. It has to be cleared before the thread starts,
    // or the new thread's wait could end at once; the restart flag would likewise stop Drain
    // before its first message.
    m_quit.Reset();
    m_restartRequested = false;
    if (!m_thread.Start(ReceiveThread, this))
    {
        m_engine.Log("Failed to create a Win32 thread.");
        return CORENET_SYSTEMOBJECTFAILED;
    }
    return CORENET_OK;
}

// Asks the thread to end and, when called from another thread, waits until it has. Joining from
// the receive thread itself would wait for its own end.
void CCoreNetMessageManager::StopReceiveThread()
{
    m_quit.Set();
    // On the receive thread itself (a restart it runs) the thread ends once it returns.
    if (!OnReceiveThread())
        m_thread.Join();
}

// Dropping m_hasQueue together with the contents makes Queue, GetMessageSize and Receive answer
// CORENET_WRONGSTATE until CreateQueues runs again.
void CCoreNetMessageManager::FreeQueues()
{
    std::lock_guard lock(m_queueLock);
    m_queue.clear();
    m_hasQueue = false;
}

void CCoreNetMessageManager::Kill()
{
    // The thread goes first, since Drain writes into m_buffer and Dispatch uses the cipher and the
    // queue released below.
    StopReceiveThread();
    FreeQueues();
    m_buffer.clear();
    m_cipher.reset();
    m_engine.Log("Killed Message Manager successfully.");
}

// Can run on the receive thread, where the stop does not wait. Releasing the buffer is still in
// order there, because ReceiveThread restarts the engine only after Drain has returned.
void CCoreNetMessageManager::Restart()
{
    StopReceiveThread();
    FreeQueues();
    m_buffer.clear();
    m_cipher.reset();
}

uint32_t CCoreNetMessageManager::CreateQueues()
{
    std::lock_guard lock(m_queueLock);
    m_queue.clear();
    m_hasQueue = true;
    return CORENET_OK;
}

// Works in place on the given bytes, so the size written in the header stays right after
// encryption.
uint32_t CCoreNetMessageManager::EncryptPayload(uint32_t size, uint8_t* data)
{
    if (m_cipher != nullptr)
        m_cipher->Encrypt(data, size);
    return CORENET_OK;
}

uint32_t CCoreNetMessageManager::DecryptPayload(uint32_t size, uint8_t* data)
{
    if (m_cipher != nullptr)
        m_cipher->Decrypt(data, size);
    return CORENET_OK;
}

// Takes its own copy of the payload, so the caller's buffer is free on return. Both Send and
// Dispatch add here, from different threads. An empty payload is stored as an empty message.
uint32_t CCoreNetMessageManager::Queue(uint32_t from, uint32_t to, const uint8_t* payload,
                                       uint32_t size)
{
    std::lock_guard lock(m_queueLock);
    if (!m_hasQueue)
        return CORENET_WRONGSTATE;
    m_queue.push_back({from, to, std::vector<uint8_t>(payload, payload + size)});
    return CORENET_OK;
}

// Sends to one node, or to all players when the receiver is 0. The checks run before anything is
// queued or encoded, except for the unknown receiver, which can only concern a message to a single
// node.
uint32_t CCoreNetMessageManager::Send(uint32_t type, uint32_t from, uint32_t to, bool encrypt,
                                      bool guaranteed, uint32_t size, const void* data)
{
    uint32_t state = m_engine.State();
    if (state != CORENET_STATE_CONNECTING && state != CORENET_STATE_IN_SESSION)
    {
        m_engine.Log("Send - No session present.");
        return CORENET_NOSESSION;
    }
    CCoreNetNodeManager& nodes = *m_engine.Nodes();
    uint32_t local = nodes.LocalId();
    // The id is 0 until SetLocalNode has succeeded, and the service needs a sending player.
    if (local == 0)
    {
        m_engine.Log("Send - Cannot send currently.");
        return CORENET_WRONGSTATE;
    }
    // Size and pointer must agree: 0 bytes with null is a valid empty message, while 5 bytes with
    // null, or 0 bytes with a pointer, is refused.
    if ((size != 0) != (data != nullptr))
    {
        m_engine.Log("Send - Invalid data size and/or data pointer");
        return CORENET_INVALIDARGUMENT;
    }
    if (encrypt && m_engine.Connections()->Encryption() == CORENET_ENCRYPTION_NONE)
    {
        m_engine.Log("Send - Cannot send encrypted message with encryption turned off.");
        return CORENET_INVALIDARGUMENT;
    }
    // Refused before anything is allocated: the message must fit what the service carries.
    if (CoreNetMessageSize(size) > PLATNET_MAX_MESSAGE_SIZE)
    {
        m_engine.Log("Failed to send DP message - %s", CoreNetResultText(PLATNETERR_SENDTOOBIG));
        return CORENET_SENDFAILED;
    }
    const auto* payload = static_cast<const uint8_t*>(data);
    // A user message to everyone also goes into this machine's own queue, with the local id as
    // receiver. This happens before encryption, so the queued copy is plain, and it stays queued
    // even if the service then fails to send.
    if (type == CORENET_MESSAGE_USER && to == 0)
    {
        uint32_t queued = Queue(from, local, payload, size);
        if (queued != CORENET_OK)
            return queued;
    }
    SCoreNetMessageHeader header;
    header.type = type;
    header.from = from;
    header.to = to;
    header.encrypted = encrypt ? 1 : 0;
    header.size = size;
    std::vector<uint8_t> message = CoreNetEncodeMessage(header, payload);
    // Encryption starts after the header. The receiver must read the size and the encrypted flag
    // before it can decrypt, so those stay readable.
    if (encrypt && m_engine.Connections()->Encryption() == CORENET_ENCRYPTION_CAST256)
        EncryptPayload(size, message.data() + CORENET_HEADER_SIZE);
    if (to != 0 && nodes.GetNodeById(to) == nullptr)
    {
        m_engine.Log("Trying to send message to non existant node - NodeID = %u", to);
        return CORENET_UNKNOWNNODE;
    }
    uint32_t flags = guaranteed ? PLATNET_SEND_GUARANTEED : 0;
    // The service is given the local player as sender, whatever the from argument says. Dispatch
    // on the other side compares the two for user messages and drops those that differ.
    EPlatNetResult result = m_engine.Connections()->Session()->Send(
        local, to == 0 ? PLATNET_ALL_PLAYERS : to, flags, message.data(),
        static_cast<uint32_t>(message.size()));
    if (result != PLATNET_OK)
    {
        m_engine.Log("Failed to send DP message - %s", CoreNetResultText(result));
        return CORENET_SENDFAILED;
    }
    return CORENET_OK;
}

// Handles one message from another player. The sender comes from the service and not from the
// message, so the rights checks below rest on it rather than on ids the peer wrote.
uint32_t CCoreNetMessageManager::Dispatch(uint32_t sender, const uint8_t* message, uint32_t size)
{
    if (message == nullptr || size == 0)
        return CORENET_INVALIDARGUMENT;
    SCoreNetMessageHeader header;
    if (!CoreNetDecodeHeader(message, size, &header))
        return CORENET_UNKNOWNMESSAGE;
    const uint8_t* payload = message + CORENET_HEADER_SIZE;
    CCoreNetNodeManager& nodes = *m_engine.Nodes();
    switch (header.type)
    {
    case CORENET_MESSAGE_USER:
    {
        if (header.from != sender)
            return CORENET_UNKNOWNMESSAGE;
        // The message is read-only here and decryption works in place, so it needs a copy.
        std::vector<uint8_t> copy(payload, payload + header.size);
        if (header.encrypted != 0)
            DecryptPayload(header.size, copy.data());
        return Queue(header.from, header.to, copy.data(), header.size);
    }
    case CORENET_MESSAGE_NONE:
        return CORENET_OK;
    case CORENET_MESSAGE_NODE:
    {
        if (header.size != CORENET_NODE_RECORD_SIZE)
            return CORENET_UNKNOWNMESSAGE;
        CoreNetNodeRecord record;
        CoreNetDecodeNodeRecord(payload, &record);
        // Only the host tells of nodes; its own record, which comes first, introduces it.
        if (!nodes.MayIntroduceNodes(sender, record))
            return CORENET_UNKNOWNMESSAGE;
        // The flag describes the machine that wrote the record. Here the announced node is a
        // remote one.
        record.local = 0;
        return nodes.AddNode(&record);
    }
    case CORENET_MESSAGE_NODE_REMOVED:
    {
        if (header.size != 4)
            return CORENET_UNKNOWNMESSAGE;
        // The host removes anyone; any other node only itself.
        uint32_t id = Get32(payload);
        // With node 3 as host, a message from 3 may remove 7, while node 7 may remove 7 but not 9.
        if (!nodes.IsHostNode(sender) && id != sender)
            return CORENET_UNKNOWNMESSAGE;
        return nodes.RemoveNode(id);
    }
    case CORENET_MESSAGE_NEW_HOST:
    {
        if (header.size != CORENET_NODE_RECORD_SIZE)
            return CORENET_UNKNOWNMESSAGE;
        CoreNetNodeRecord record;
        CoreNetDecodeNodeRecord(payload, &record);
        // A node can claim the host role only for itself. ClaimHost then decides whether the claim
        // is granted, held or refused.
        if (record.id != sender)
            return CORENET_UNKNOWNMESSAGE;
        return nodes.ClaimHost(record.id);
    }
    case CORENET_MESSAGE_SETTINGS:
    {
        // The size is a minimum, so longer messages pass. The first four bytes become the last
        // argument of ApplySessionSettings, and the settings are decoded from offset 4.
        if (header.size < CORENET_SETTINGS_MESSAGE_SIZE || !nodes.IsHostNode(sender))
            return CORENET_UNKNOWNMESSAGE;
        if (nodes.IsHost())
            return CORENET_OK;
        CoreNetSessionSettings settings;
        CoreNetDecodeSettings(payload + 4, &settings);
        return m_engine.Connections()->ApplySessionSettings(&settings, Get32(payload));
    }
    default:
        m_engine.Log("Unknown message type received.");
        return CORENET_UNKNOWNMESSAGE;
    }
}

// Handles waiting messages until the service has none left, a receive fails, or a stop or restart
// is asked for. Both flags are tested between messages, so nothing more of a session is handled
// once its restart is requested.
uint32_t CCoreNetMessageManager::Drain()
{
    CPlatNetSession* session = m_engine.Connections()->Session();
    while (!m_restartRequested && !m_quit.IsSet())
    {
        uint32_t from = 0;
        uint32_t to = 0;
        // Goes in as the buffer's capacity and comes back as the message size, so it must be set
        // afresh on each pass.
        uint32_t size = static_cast<uint32_t>(m_buffer.size());
        EPlatNetResult result = session->Receive(&from, &to, m_buffer.data(), &size);
        if (result == PLATNETERR_BUFFERTOOSMALL)
        {
            m_engine.Log("Resizing receive buffer from %zu to %u", m_buffer.size(), size);
            // With a 4096-byte buffer and a reported size of 6000, the buffer becomes 6000 bytes
            // and the next pass asks again.
            m_buffer.assign(size, 0);
            continue;
        }
        if (result == PLATNETERR_NOMESSAGES)
            return CORENET_OK;
        if (result != PLATNET_OK)
        {
            m_engine.Log("Failed to receive DP messages - %s", CoreNetResultText(result));
            return CORENET_RECEIVEFAILED;
        }
        if (size < 4)
            continue;
        // Notices from the service itself carry this sender id and have their own format, so they
        // must not reach Dispatch.
        if (from == PLATNET_SYSTEM_PLAYER)
        {
            SPlatNetSystemMessage message;
            if (!PlatNetReadSystemMessage(m_buffer.data(), size, &message))
                continue;
            m_engine.Log("DPSYS: Type %u   %u -> %u", message.type, from, to);
            m_engine.Nodes()->HandleSystemMessage(message);
            continue;
        }
        // The result is dropped on purpose of the loop: one refused message does not keep the
        // following ones from being read.
        Dispatch(from, m_buffer.data(), size);
    }
    return CORENET_OK;
}

uint32_t CCoreNetMessageManager::ReceiveThread(void* argument)
{
    auto* manager = static_cast<CCoreNetMessageManager*>(argument);
    // Set before the first Drain, so that RemoveNode, when called from a message, can tell that it
    // must request a restart instead of running one.
    manager->m_threadId = std::this_thread::get_id();
    CPlatEvent* events[] = {&manager->m_engine.PlayerEvent(), &manager->m_quit};
    for (;;)
    {
        // Index 0 is the player event and leads to a drain. The quit event, at index 1, or any
        // other result ends the thread.
        int signalled = PlatWaitForAny(events, 2, PLAT_INFINITE);
        if (signalled != 0)
            break;
        manager->Drain();
        if (manager->m_restartRequested)
        {
            manager->m_engine.Restart();
            break;
        }
    }
    // The system may give a finished thread's id to a new thread, which OnReceiveThread would then
    // mistake for this one.
    manager->m_threadId = std::thread::id();
    return 0;
}

// Looks at the oldest message without removing it. An empty message gives CORENET_OK with size 0,
// which differs from CORENET_NOMESSAGE for an empty queue.
uint32_t CCoreNetMessageManager::GetMessageSize(uint32_t* size)
{
    std::lock_guard lock(m_queueLock);
    if (!m_hasQueue)
        return CORENET_WRONGSTATE;
    if (size == nullptr)
    {
        m_engine.Log("Invalid message size pointer.");
        return CORENET_INVALIDARGUMENT;
    }
    if (m_queue.empty())
        return CORENET_NOMESSAGE;
    *size = static_cast<uint32_t>(m_queue.front().payload.size());
    return CORENET_OK;
}

// Takes the oldest message. Arguments are checked before the queue, so a bad pointer is reported
// even when nothing waits, and a buffer of size 0 is refused even for an empty message.
uint32_t CCoreNetMessageManager::Receive(uint32_t* from, uint32_t* to, uint32_t bufferSize,
                                         void* buffer)
{
    std::lock_guard lock(m_queueLock);
    if (!m_hasQueue)
        return CORENET_WRONGSTATE;
    if (from == nullptr)
    {
        m_engine.Log("Invalid FromID pointer.");
        return CORENET_INVALIDARGUMENT;
    }
    if (to == nullptr)
    {
        m_engine.Log("Invalid ToID pointer.");
        return CORENET_INVALIDARGUMENT;
    }
    if (bufferSize == 0)
    {
        m_engine.Log("Invalid buffer size.");
        return CORENET_INVALIDARGUMENT;
    }
    if (buffer == nullptr)
    {
        m_engine.Log("Invalid buffer pointer.");
        return CORENET_INVALIDARGUMENT;
    }
    if (m_queue.empty())
        return CORENET_NOMESSAGE;
    SQueued& head = m_queue.front();
    // The message stays at the head and no output is written: 100 bytes waiting for a 64-byte
    // buffer can be fetched by a second call with a larger one.
    if (bufferSize < head.payload.size())
        return CORENET_BUFFERTOOSMALL;
    *from = head.from;
    *to = head.to;
    // An empty vector may have a null data pointer, which memcpy does not allow even for 0 bytes.
    if (!head.payload.empty())
        std::memcpy(buffer, head.payload.data(), head.payload.size());
    m_queue.pop_front();
    return CORENET_OK;
}
