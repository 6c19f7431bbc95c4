/*
 * Wraps one engine for a test and records what it reports. The engine's callbacks are static
 * functions that get the node back through the context pointer and append to vectors under m_lock,
 * while the test reads copies through accessors that take the same lock. Host and Join fill a
 * record, start the operation and then wait until one more status has been recorded than before.
 * Messages go another way: the test calls Pump, which moves them from the engine's queue to
 * received without the lock.
 */
#include "CoreNetTestSupport.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace
{
constexpr uint32_t kStatusWaitMs = 5000;
} // namespace

CCoreNetTestNode::CCoreNetTestNode(const SPlatNetSettings& settings,
                                   const SPlatNetGuid& application,
                                   const SPlatNetLobbyArguments& lobby)
    : engine(settings, lobby), application(application)
{
    // Set before Initialize, so that lines logged during initialization are recorded too.
    engine.SetLogFunction(OnLog, this);
}

CCoreNetTestNode::~CCoreNetTestNode()
{
    // engine is declared before the mutex and the vectors, so it is destroyed after them. Without
    // this Kill, a late callback could write to members that are already gone.
    if (engine.Connections() != nullptr)
        engine.Kill();
}

uint32_t CCoreNetTestNode::Initialize(uint32_t connectionTypes,
                                      const CoreNetSessionOptions* options,
                                      const uint8_t* cipherKey)
{
    CoreNetInitRecord record{};
    std::memcpy(record.application, application.bytes.data(), 16);
    record.sessionOptions = options;
    record.statusCallback = OnStatus;
    record.nodeAddedCallback = OnAdded;
    record.nodeRemovedCallback = OnRemoved;
    record.hostMigratedCallback = OnMigrated;
    record.connectionTypes = connectionTypes;
    record.context = this;
    record.cipherKey = cipherKey;
    return engine.Initialize(&record);
}

uint32_t CCoreNetTestNode::SelectSearch()
{
    CoreNetTcpIpData data{};
    return engine.Connections()->SelectConnection(0, &data);
}

// Returns the newest status once at least count have been recorded, or 0xFFFF when the wait runs
// out. If two arrive between polls, the later one is returned, not the one numbered count.
uint32_t CCoreNetTestNode::WaitStatus(size_t count)
{
    uint32_t status = 0xFFFF;
    NetWaitUntil(
        [&]
        {
            // Held for one poll only, so that OnStatus can append between polls.
            std::lock_guard lock(m_lock);
            if (m_statuses.size() < count)
                return false;
            status = m_statuses.back();
            return true;
        },
        kStatusWaitMs);
    return status;
}

uint32_t CCoreNetTestNode::Host(const std::u16string& session, uint8_t maxNodes, bool migrate,
                                const std::u16string& password, uint32_t encryption)
{
    CoreNetHostRecord record{};
    record.encryption = encryption;
    record.maxNodes = maxNodes;
    record.hostMigration = migrate ? 1 : 0;
    CoreNetCopyText(record.sessionName, CORENET_NAME_UNITS, session);
    CoreNetCopyText(record.playerName, CORENET_NAME_UNITS, u"host");
    CoreNetCopyText(record.password, CORENET_PASSWORD_UNITS, password);
    record.playerData[0] = 0x11;
    // Counted before the call, because the status may be recorded before HostSession returns. With
    // one status so far the wait is for a second; counting afterwards could include the new one
    // and wait for a third.
    size_t before = Statuses().size();
    uint32_t result = engine.Connections()->HostSession(&record);
    // A start that is refused returns its own error at once, without waiting for a status.
    if (result != CORENET_OK)
        return result;
    return WaitStatus(before + 1);
}

namespace
{
bool CountSession(const CoreNetSessionSettings* session, int32_t, void* context)
{
    if (session != nullptr)
        ++*static_cast<int*>(context);
    return true;
}
} // namespace

uint32_t CCoreNetTestNode::Join(const std::u16string& player, const std::u16string& password,
                                uint32_t encryption)
{
    CoreNetSessionSettings criteria{};
    std::memcpy(criteria.application, application.bytes.data(), 16);
    criteria.joinable = 1;
    int found = 0;
    NetWaitUntil(
        [&]
        {
            found = 0;
            engine.Connections()->EnumSessions(&criteria, CountSession, &found);
            return found > 0;
        },
        3000);
    if (found == 0)
        return 0xFFFF;
    CoreNetJoinRecord record{};
    record.encryption = encryption;
    record.sessionIndex = 0;
    CoreNetCopyText(record.playerName, CORENET_NAME_UNITS, player);
    CoreNetCopyText(record.password, CORENET_PASSWORD_UNITS, password);
    record.playerData[0] = 0x22;
    size_t before = Statuses().size();
    uint32_t result = engine.Connections()->JoinSession(&record);
    if (result != CORENET_OK)
        return result;
    return WaitStatus(before + 1);
}

// Sends the characters without a terminator, so the receiver has to take the length from the
// message size, as Pump does.
uint32_t CCoreNetTestNode::SendText(uint32_t to, const std::string& text, bool encrypt)
{
    return engine.Messages()->Send(CORENET_MESSAGE_USER, LocalId(), to, encrypt, true,
                                   static_cast<uint32_t>(text.size()), text.data());
}

void CCoreNetTestNode::Pump()
{
    for (;;)
    {
        uint32_t size = 0;
        if (engine.Messages()->GetMessageSize(&size) != CORENET_OK)
            return;
        // At least one byte, so that data() points to real storage for an empty message. The text
        // is still cut to size, so it comes out empty.
        std::vector<char> buffer(std::max<uint32_t>(size, 1));
        SCoreNetReceived message;
        if (engine.Messages()->Receive(&message.from, &message.to,
                                       static_cast<uint32_t>(buffer.size()),
                                       buffer.data()) != CORENET_OK)
            return;
        message.text.assign(buffer.data(), size);
        received.push_back(message);
    }
}

// Counts lines, not occurrences: a line that holds text twice adds one, and an empty text matches
// every line.
size_t CCoreNetTestNode::LogCount(const std::string& text)
{
    std::lock_guard lock(m_lock);
    size_t count = 0;
    for (const std::string& line : m_log)
        if (line.find(text) != std::string::npos)
            ++count;
    return count;
}

std::vector<uint32_t> CCoreNetTestNode::Statuses()
{
    std::lock_guard lock(m_lock);
    return m_statuses;
}

std::vector<CoreNetNodeRecord> CCoreNetTestNode::Added()
{
    std::lock_guard lock(m_lock);
    return m_added;
}

std::vector<CoreNetNodeRecord> CCoreNetTestNode::Removed()
{
    std::lock_guard lock(m_lock);
    return m_removed;
}

int CCoreNetTestNode::Migrations()
{
    std::lock_guard lock(m_lock);
    return m_migrations;
}

void CCoreNetTestNode::OnStatus(uint32_t, uint32_t status, void* context)
{
    auto* node = static_cast<CCoreNetTestNode*>(context);
    std::lock_guard lock(node->m_lock);
    node->m_statuses.push_back(status);
}

void CCoreNetTestNode::OnAdded(CoreNetNodeRecord* record, void* context)
{
    auto* node = static_cast<CCoreNetTestNode*>(context);
    {
        std::lock_guard lock(node->m_lock);
        node->m_added.push_back(*record);
    }
    // m_lock is released by now, so the hook may call Added() or Statuses(); std::mutex cannot be
    // locked twice by one thread. The hook gets the engine's record, not the copy stored above.
    if (node->onAdded)
        node->onAdded(record);
}

void CCoreNetTestNode::OnRemoved(CoreNetNodeRecord* record, void* context)
{
    auto* node = static_cast<CCoreNetTestNode*>(context);
    std::lock_guard lock(node->m_lock);
    node->m_removed.push_back(*record);
}

void CCoreNetTestNode::OnMigrated(void* context)
{
    auto* node = static_cast<CCoreNetTestNode*>(context);
    std::lock_guard lock(node->m_lock);
    ++node->m_migrations;
}

void CCoreNetTestNode::OnLog(uint32_t, const char16_t* text, void* context)
{
    auto* node = static_cast<CCoreNetTestNode*>(context);
    // Keeps the low byte of each UTF-16 unit. ASCII text survives for LogCount to search, but
    // U+0142, for example, turns into 0x42, the letter B.
    std::string narrow;
    for (const char16_t* unit = text; *unit != 0; ++unit)
        narrow.push_back(static_cast<char>(*unit));
    std::lock_guard lock(node->m_lock);
    node->m_log.push_back(narrow);
}
