#include "tests/screens/ScriptedCoreNet.h"

#include <chrono>
#include <cstring>

namespace
{
constexpr auto kLongestHold = std::chrono::seconds(1);
} // namespace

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
    m_tcpipData.assign(types.size(), CoreNetTcpIpData{});
    m_entries.assign(types.size(), CoreNetConnectionEntry{});
    for (size_t index = 0; index < types.size(); ++index)
    {
        m_entries[index].type = types[index];
        if (types[index] != CORENET_CONNECTION_TCPIP)
            continue;
        const char* address = "127.0.0.1";
        for (size_t unit = 0; address[unit] != 0; ++unit)
            m_tcpipData[index].address[unit] = char16_t(address[unit]);
        m_entries[index].data = &m_tcpipData[index];
        m_entries[index].dataSize = sizeof(CoreNetTcpIpData);
    }
}

void CScriptedCoreNet::SetSessions(const std::vector<CoreNetSessionSettings>& sessions)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_sessions = sessions;
}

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
    m_released.notify_all();
}

uint8_t CScriptedCoreNet::GetConnectionCount()
{
    return uint8_t(m_entries.size());
}

const CoreNetConnectionEntry* CScriptedCoreNet::GetConnection(uint8_t index)
{
    return index < m_entries.size() ? &m_entries[index] : nullptr;
}

uint32_t CScriptedCoreNet::EnumSessions(const CoreNetSessionSettings*, CoreNetEnumCallback callback,
                                        void* context)
{
    ++m_searches;
    std::vector<CoreNetSessionSettings> sessions;
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_released.wait_for(hold, kLongestHold, [this] { return !m_hold; });
        sessions = m_sessions;
    }
    for (size_t index = 0; index < sessions.size(); ++index)
        if (!callback(&sessions[index], int32_t(index), context))
            return CORENET_OK;
    callback(nullptr, -1, context);
    return CORENET_OK;
}

CoreNetSessionSettings ScriptedSession(const char* name, uint32_t major, uint32_t minor,
                                       uint32_t zone, uint8_t current, uint8_t most,
                                       uint8_t joinable)
{
    CoreNetSessionSettings session{};
    for (size_t unit = 0; name[unit] != 0 && unit + 1 < CORENET_NAME_UNITS; ++unit)
        session.name[unit] = char16_t(static_cast<unsigned char>(name[unit]));
    session.userData[0] = major;
    session.userData[1] = minor;
    session.userData[2] = zone;
    session.currentNodes = current;
    session.maxNodes = most;
    session.joinable = joinable;
    return session;
}
