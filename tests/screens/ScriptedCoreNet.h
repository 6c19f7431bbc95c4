#pragma once

#include "game/CoreNetPort.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// A networking library of scripted answers for the network screens: the connection types it
// reports (IPX and modem ones too), the sessions a search reports and the still-connecting
// answers before them. A search can be held until the test lets it end, to leave a screen
// while its worker is searching.
class CScriptedCoreNet : public ICoreNetPort
{
public:
    CScriptedCoreNet();
    ~CScriptedCoreNet() override;

    void SetConnectionTypes(const std::vector<uint32_t>& types);
    void SetSessions(const std::vector<CoreNetSessionSettings>& sessions);
    // The next searches wait until ReleaseSearch (or the bound of a second) before answering.
    void HoldSearches();
    void ReleaseSearch();
    int32_t SearchCount() const { return m_searches.load(); }

    uint32_t Initialize(const CoreNetInitRecord*) override { return CORENET_OK; }
    uint32_t Kill() override { return CORENET_OK; }
    uint8_t GetConnectionCount() override;
    const CoreNetConnectionEntry* GetConnection(uint8_t index) override;
    uint32_t SelectConnection(uint8_t, const void*) override { return CORENET_OK; }
    const CoreNetConnectionEntry* GetSelectedConnection() override { return nullptr; }
    uint32_t EnumSessions(const CoreNetSessionSettings* criteria, CoreNetEnumCallback callback,
                          void* context) override;
    uint32_t HostSession(const CoreNetHostRecord*) override { return CORENET_OK; }
    uint32_t JoinSession(const CoreNetJoinRecord*) override { return CORENET_OK; }
    uint32_t GetSessionSettings(CoreNetSessionSettings*) override { return CORENET_NOSESSION; }
    uint32_t SetSessionSettings(const CoreNetSessionSettings*, uint32_t) override
    {
        return CORENET_OK;
    }
    uint8_t GetNodeCount() override { return 0; }
    bool CopyNodeByIndex(int32_t, CoreNetNodeRecord*) override { return false; }
    bool CopyNodeById(uint32_t, CoreNetNodeRecord*) override { return false; }
    uint32_t Send(uint32_t, uint32_t, bool, bool, uint32_t, const void*) override
    {
        return CORENET_OK;
    }
    uint32_t GetMessageSize(uint32_t*) override { return CORENET_NOMESSAGE; }
    uint32_t Receive(uint32_t*, uint32_t*, uint32_t, void*) override { return CORENET_NOMESSAGE; }

private:
    std::vector<CoreNetConnectionEntry> m_entries;
    std::vector<CoreNetTcpIpData> m_tcpipData;
    std::mutex m_lock;
    std::condition_variable m_released;
    std::vector<CoreNetSessionSettings> m_sessions;
    bool m_hold = false;
    std::atomic<int32_t> m_searches{0};
};

// A session record as a host of this program writes it.
CoreNetSessionSettings ScriptedSession(const char* name, uint32_t major, uint32_t minor,
                                       uint32_t zone, uint8_t current = 1, uint8_t most = 4,
                                       uint8_t joinable = 1);
