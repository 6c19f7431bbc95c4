/*
 * Plays the session side of the networking library from lists the test controls. AddNode,
 * RemoveNode, Connect and MigrateToHere report through the callbacks in m_init, so the engine must
 * have initialized the library before they are used. Send logs each message in m_sent, and Arrive
 * fills the queue that GetMessageSize and Receive empty from the front. Nodes and the log have one
 * lock and the queue another; where both are needed, the session lock is taken first.
 */
#include "tests/game/network/ScriptedSessionPort.h"

#include <cstring>

uint8_t CScriptedSessionPort::GetNodeCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_sessionLock);
    return static_cast<uint8_t>(m_nodes.size());
}

bool CScriptedSessionPort::CopyNodeByIndex(int32_t index, CoreNetNodeRecord* record)
{
    std::lock_guard<std::recursive_mutex> guard(m_sessionLock);
    // The negative test comes first because the index is converted to an unsigned type below.
    if (index < 0 || index >= static_cast<int32_t>(m_nodes.size()))
        return false;
    *record = m_nodes[static_cast<size_t>(index)];
    return true;
}

// The first match wins, since AddNode does not look for duplicate ids. The record is untouched
// when nothing matches.
bool CScriptedSessionPort::CopyNodeById(uint32_t id, CoreNetNodeRecord* record)
{
    std::lock_guard<std::recursive_mutex> guard(m_sessionLock);
    for (const CoreNetNodeRecord& node : m_nodes)
        if (node.id == id)
        {
            *record = node;
            return true;
        }
    return false;
}

// Succeeds whatever the target, known or not; the encrypt and guaranteed flags are not recorded.
uint32_t CScriptedSessionPort::Send(uint32_t from, uint32_t to, bool, bool, uint32_t size,
                                    const void* data)
{
    std::lock_guard<std::recursive_mutex> guard(m_sessionLock);
    SSentMessage sent;
    sent.m_from = from;
    sent.m_to = to;
    sent.m_bytes.assign(static_cast<const uint8_t*>(data),
                        static_cast<const uint8_t*>(data) + size);
    m_sent.push_back(sent);
    // The library hands the sender a copy of what goes to every node.
    if (to == 0)
    {
        // Taken inside the session lock. No method here takes them the other way round, which
        // keeps two threads from blocking each other.
        std::lock_guard<std::mutex> queueGuard(m_queueLock);
        m_arrivals.push_back(sent);
    }
    return CORENET_OK;
}

// Looks at the front message without removing it, so repeated calls give the same size until
// Receive succeeds.
uint32_t CScriptedSessionPort::GetMessageSize(uint32_t* size)
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    if (m_arrivals.empty())
        return CORENET_NOMESSAGE;
    *size = static_cast<uint32_t>(m_arrivals.front().m_bytes.size());
    return CORENET_OK;
}

uint32_t CScriptedSessionPort::Receive(uint32_t* from, uint32_t* to, uint32_t size, void* buffer)
{
    // As the library: a buffer of no bytes is refused, whatever waits.
    if (size == 0 || buffer == nullptr)
        return CORENET_INVALIDARGUMENT;
    std::lock_guard<std::mutex> guard(m_queueLock);
    if (m_arrivals.empty())
        return CORENET_NOMESSAGE;
    const SSentMessage& next = m_arrivals.front();
    // The message stays in front and the outputs are not written, so the caller can retry with a
    // larger buffer.
    if (size < next.m_bytes.size())
        return CORENET_BUFFERTOOSMALL;
    *from = next.m_from;
    *to = next.m_to;
    // A waiting message of no bytes can still be taken, but the buffer must have room for at least
    // one.
    if (!next.m_bytes.empty())
        std::memcpy(buffer, next.m_bytes.data(), next.m_bytes.size());
    // This ends the life of what next refers to, so it comes after the copying.
    m_arrivals.pop_front();
    return CORENET_OK;
}

void CScriptedSessionPort::AddNode(const CoreNetNodeRecord& record)
{
    std::lock_guard<std::recursive_mutex> guard(m_sessionLock);
    // Listed before the report, so a callback that looks the node up finds it. The lock is
    // recursive because such a lookup happens on the thread that already holds it.
    m_nodes.push_back(record);
    if (m_init.nodeAddedCallback)
        m_init.nodeAddedCallback(&m_nodes.back(), m_init.context);
}

void CScriptedSessionPort::AddNode(uint32_t id, const char* name, bool host, bool local)
{
    CoreNetNodeRecord record{};
    record.id = id;
    record.host = host ? 1 : 0;
    record.local = local ? 1 : 0;
    // Each byte becomes one unit. Going through unsigned char keeps 0xE9 as 0x00E9 instead of
    // extending its sign.
    for (size_t unit = 0; name[unit] != 0 && unit < CORENET_NAME_UNITS; ++unit)
        record.name[unit] = static_cast<unsigned char>(name[unit]);
    AddNode(record);
}

void CScriptedSessionPort::RemoveNode(uint32_t id)
{
    std::lock_guard<std::recursive_mutex> guard(m_sessionLock);
    for (size_t index = 0; index < m_nodes.size(); ++index)
    {
        if (m_nodes[index].id != id)
            continue;
        // As the library: the report comes before the node leaves the list.
        if (m_init.nodeRemovedCallback)
            m_init.nodeRemovedCallback(&m_nodes[index], m_init.context);
        m_nodes.erase(m_nodes.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
}

// Changes no list: the local node has to be added separately. The callback runs without the
// session lock.
void CScriptedSessionPort::Connect(uint32_t local, uint32_t status)
{
    if (m_init.statusCallback)
        m_init.statusCallback(local, status, m_init.context);
}

// Clears the flag on the other nodes, so an id that is not listed leaves the session with no host.
void CScriptedSessionPort::MigrateTo(uint32_t host)
{
    std::lock_guard<std::recursive_mutex> guard(m_sessionLock);
    for (CoreNetNodeRecord& node : m_nodes)
        node.host = node.id == host ? 1 : 0;
}

void CScriptedSessionPort::MigrateToHere(uint32_t local)
{
    std::lock_guard<std::recursive_mutex> guard(m_sessionLock);
    // The flags change before the report, so the callback already sees the new host. This nested
    // call locks the session a second time.
    MigrateTo(local);
    if (m_init.hostMigratedCallback)
        m_init.hostMigratedCallback(m_init.context);
}

// The target stays 0, and the sender need not be a listed node.
void CScriptedSessionPort::Arrive(uint32_t from, std::vector<uint8_t> bytes)
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    SSentMessage arrival;
    arrival.m_from = from;
    arrival.m_bytes = std::move(bytes);
    m_arrivals.push_back(std::move(arrival));
}
