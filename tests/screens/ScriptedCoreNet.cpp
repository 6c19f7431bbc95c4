/*
 * Plays the network layer from a script: a test sets the connections, sessions and refusals
 * beforehand, and the calls answer from them and record what was asked. EnumSessions delivers its
 * results through the callback on the calling thread, and how far it got decides which indexes
 * JoinSession accepts. HostSession builds the hosted session that the settings calls then read and
 * change. Most scripted answers and records are guarded by m_lock, so a test can change or read
 * them while another thread searches; the connection list is not, and has to be set before such a
 * thread uses it.
 */
#include "tests/screens/ScriptedCoreNet.h"

#include "game/NetworkMessages.h"
#include "wordgame/LittleEndian.h"

#include <chrono>
#include <cstring>

namespace
{
// The longest a held search waits, so a test that never releases it goes on instead of hanging.
constexpr auto kLongestHold = std::chrono::seconds(1);

// Copies at most units - 1 characters and writes no terminator, so the field must be zeroed
// beforehand: 64 units take up to 63 characters. The cast through unsigned char keeps a byte such
// as 0xE9 as 0x00E9 and not 0xFFE9.
void PutText(char16_t* field, size_t units, const std::string& text)
{
    for (size_t unit = 0; unit < text.size() && unit + 1 < units; ++unit)
        field[unit] = char16_t(static_cast<unsigned char>(text[unit]));
}
} // namespace

// Stops at a zero or at the end of the field, so a completely filled field needs no terminator.
// Only units up to 0xFF, the ones PutText writes, survive the narrowing.
std::string NarrowField(const char16_t* text, size_t units)
{
    std::string narrow;
    for (size_t unit = 0; unit < units && text[unit] != 0; ++unit)
        narrow += char(text[unit]);
    return narrow;
}

CScriptedCoreNet::CScriptedCoreNet()
{
    SetConnectionTypes({CORENET_CONNECTION_TCPIP});
}

CScriptedCoreNet::~CScriptedCoreNet()
{
    ReleaseSearch();
}

void CScriptedCoreNet::SetConnectionTypes(const std::vector<uint32_t>& types)
{
    // All three lists get their full size before an address is taken, because the entries point
    // into the data lists. Another call replaces these lists, so pointers from an earlier
    // GetConnection must not be kept across it.
    m_tcpipData.assign(types.size(), CoreNetTcpIpData{});
    m_modemData.assign(types.size(), CoreNetModemData{});
    m_entries.assign(types.size(), CoreNetConnectionEntry{});
    int32_t modems = 0;
    for (size_t index = 0; index < types.size(); ++index)
    {
        CoreNetConnectionEntry& entry = m_entries[index];
        entry.type = types[index];
        if (types[index] == CORENET_CONNECTION_TCPIP)
        {
            PutText(m_tcpipData[index].address, 64, "127.0.0.1");
            entry.data = &m_tcpipData[index];
            entry.dataSize = sizeof(CoreNetTcpIpData);
        }
        else if (types[index] == CORENET_CONNECTION_MODEM)
        {
            // Modems are numbered among themselves from 1: for TCP/IP, modem, modem, the entry at
            // index 2 is "Modem 2".
            PutText(m_modemData[index].modem, 256, "Modem " + std::to_string(++modems));
            entry.data = &m_modemData[index];
            entry.dataSize = sizeof(CoreNetModemData);
        }
    }
}

void CScriptedCoreNet::SetSessions(const std::vector<CoreNetSessionSettings>& sessions)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_sessions = sessions;
}

void CScriptedCoreNet::SetStillConnecting(int32_t count,
                                          std::function<void(int32_t)> stillConnecting)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_stillConnecting = count;
    m_onStillConnecting = std::move(stillConnecting);
}

void CScriptedCoreNet::SetSearchResult(uint32_t result)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_searchResult = result;
}

void CScriptedCoreNet::RefuseSelections(bool refuse)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_refuseSelections = refuse;
}

void CScriptedCoreNet::RefuseHosting(bool refuse)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_refuseHosting = refuse;
}

// The hold stays on until ReleaseSearch. A search that times out does not clear it, so the next
// one waits as well.
void CScriptedCoreNet::HoldSearches()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_hold = true;
}

void CScriptedCoreNet::ReleaseSearch()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_hold = false;
    }
    // Notified after the lock is given up, so the woken search can take it at once.
    m_released.notify_all();
}

std::vector<CScriptedCoreNet::SSelection> CScriptedCoreNet::Selections()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_selections;
}

std::vector<CoreNetHostRecord> CScriptedCoreNet::Hosts()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_hosts;
}

std::vector<uint32_t> CScriptedCoreNet::Joins()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_joins;
}

uint32_t CScriptedCoreNet::Initialize(const CoreNetInitRecord* record)
{
    m_init = record ? *record : CoreNetInitRecord{};
    return m_initializeResult;
}

uint8_t CScriptedCoreNet::GetConnectionCount()
{
    return uint8_t(m_entries.size());
}

const CoreNetConnectionEntry* CScriptedCoreNet::GetConnection(uint8_t index)
{
    return index < m_entries.size() ? &m_entries[index] : nullptr;
}

uint32_t CScriptedCoreNet::SelectConnection(uint8_t index, const void* data)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // A refused selection is not recorded, so Selections lists only the ones that succeeded.
    if (m_refuseSelections || index >= m_entries.size())
        return CORENET_NOCONNECTIONTYPE;
    SSelection selection{index, {}};
    // Only a modem connection carries a phone number; with another type, or without data, it stays
    // empty.
    if (m_entries[index].type == CORENET_CONNECTION_MODEM && data)
        selection.phone = NarrowField(static_cast<const CoreNetModemData*>(data)->phone, 64);
    m_selections.push_back(selection);
    return CORENET_OK;
}

uint32_t CScriptedCoreNet::EnumSessions(const CoreNetSessionSettings*, CoreNetEnumCallback callback,
                                        void* context)
{
    ++m_searches;
    std::vector<CoreNetSessionSettings> sessions;
    int32_t stillConnecting = 0;
    std::function<void(int32_t)> onStillConnecting;
    uint32_t result = CORENET_OK;
    {
        // The script is copied under the lock and played without it. The callbacks may then call
        // JoinSession or a setter, which would deadlock if this thread still held the mutex.
        std::unique_lock<std::mutex> hold(m_lock);
        // The result of the wait is not looked at: after the time limit the search goes on as if
        // it had been released.
        m_released.wait_for(hold, kLongestHold, [this] { return !m_hold; });
        sessions = m_sessions;
        stillConnecting = m_stillConnecting;
        onStillConnecting = m_onStillConnecting;
        result = m_searchResult;
        // A new search takes back the earlier listing, so no join succeeds until a session has
        // been reported again.
        m_lastListed = 0;
    }
    for (int32_t report = 1; report <= stillConnecting; ++report)
    {
        if (onStillConnecting)
            onStillConnecting(report);
        // Index -2 without a session means still connecting. A callback that returns false ends
        // the search, which still counts as CORENET_OK.
        if (!callback(nullptr, -2, context))
            return CORENET_OK;
    }
    // A scripted failure comes after the still-connecting reports but before any session, and
    // without the closing -1 call.
    if (result != CORENET_OK)
        return result;
    for (size_t index = 0; index < sessions.size(); ++index)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // Raised before the callback, so the callback can already join the session it is being
            // shown: during index 2 the value is 3 and indexes 0 to 2 are accepted.
            m_lastListed = index + 1;
        }
        if (!callback(&sessions[index], int32_t(index), context))
            return CORENET_OK;
    }
    // Index -1 marks the end of the list. It is also sent when there are no sessions, but not
    // after a callback has stopped the search.
    callback(nullptr, -1, context);
    return CORENET_OK;
}

uint32_t CScriptedCoreNet::HostSession(const CoreNetHostRecord* record)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_refuseHosting)
        return CORENET_HOSTFAILED;
    m_hosts.push_back(*record);
    m_hosting = true;
    // Starts from an empty record, so nothing of a previously hosted session remains; the new one
    // is joinable until SetSessionSettings changes that.
    m_hosted = CoreNetSessionSettings{};
    std::memcpy(m_hosted.application, record->application, sizeof m_hosted.application);
    std::memcpy(m_hosted.name, record->sessionName, sizeof m_hosted.name);
    m_hosted.maxNodes = uint8_t(record->maxNodes);
    m_hosted.joinable = 1;
    m_hosted.hostMigration = record->hostMigration;
    std::memcpy(m_hosted.userData, record->userData, sizeof m_hosted.userData);
    return CORENET_OK;
}

uint32_t CScriptedCoreNet::GetSessionSettings(CoreNetSessionSettings* settings)
{
    // Asked before m_lock is taken, so the lock is not held during that call. The count is filled
    // in on each query and not stored in m_hosted.
    const uint8_t nodes = GetNodeCount();
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_hosting)
        return CORENET_NOSESSION;
    *settings = m_hosted;
    settings->currentNodes = nodes;
    return CORENET_OK;
}

uint32_t CScriptedCoreNet::SetSessionSettings(const CoreNetSessionSettings* settings,
                                              uint32_t flags)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_hosting)
        return CORENET_NOSESSION;
    // The flags choose the fields: with CORENET_SETTINGS_JOINABLE alone, a different maxNodes in
    // the settings is ignored.
    if (flags & CORENET_SETTINGS_JOINABLE)
        m_hosted.joinable = settings->joinable;
    if (flags & CORENET_SETTINGS_MAXNODES)
        m_hosted.maxNodes = settings->maxNodes;
    return CORENET_OK;
}

CoreNetSessionSettings CScriptedCoreNet::HostedSession()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_hosted;
}

void CScriptedCoreNet::AddNode(uint32_t id, const char* name, bool host, bool local, uint32_t major,
                               uint32_t minor, uint32_t zone)
{
    CoreNetNodeRecord record{};
    record.id = id;
    record.host = host ? 1 : 0;
    record.local = local ? 1 : 0;
    PutText(record.name, CORENET_NAME_UNITS, name);
    // Three 32-bit little-endian values in a row: a minor of 2 fills bytes 4 to 7 with 02 00 00
    // 00.
    PutLe32(record.playerData + 0, major);
    PutLe32(record.playerData + 4, minor);
    PutLe32(record.playerData + 8, zone);
    AddNode(record);
}

std::vector<CScriptedCoreNet::SGameMessage> CScriptedCoreNet::SentGameMessages()
{
    std::vector<SGameMessage> messages;
    for (const SSentMessage& sent : m_sent)
    {
        CCheckedNetMessage message;
        const char* reason = nullptr;
        // Sent bytes go through the check meant for received messages. Those that fail it or are
        // not game messages are dropped, so the result can be shorter than m_sent.
        if (CheckReceivedNetMessage(sent.m_bytes.data(), sent.m_bytes.size(), &message, &reason) &&
            message.m_game)
            messages.push_back({sent.m_to, message.m_header.m_type, message.m_text});
    }
    return messages;
}

uint32_t CScriptedCoreNet::JoinSession(const CoreNetJoinRecord* record)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Only sessions the last search has reported can be joined: after two were listed, indexes 0
    // and 1 pass and 2 is refused without being recorded.
    if (record->sessionIndex >= m_lastListed)
        return CORENET_NOSESSION;
    m_joins.push_back(record->sessionIndex);
    return CORENET_OK;
}

CoreNetSessionSettings ScriptedSession(const char* name, uint32_t major, uint32_t minor,
                                       uint32_t zone, uint8_t current, uint8_t most,
                                       uint8_t joinable)
{
    CoreNetSessionSettings session{};
    PutText(session.name, CORENET_NAME_UNITS, name);
    // The same three values AddNode packs into bytes, here held as separate elements of the
    // session's user data.
    session.userData[0] = major;
    session.userData[1] = minor;
    session.userData[2] = zone;
    session.currentNodes = current;
    session.maxNodes = most;
    session.joinable = joinable;
    return session;
}
