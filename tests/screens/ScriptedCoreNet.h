#pragma once

#include "tests/game/network/ScriptedSessionPort.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A networking library of scripted answers for the network screens: the connection types it
// reports (IPX and modem ones too), the sessions a search reports and the still-connecting
// answers before them, and what it was asked to select, host and join. A search can be held
// until the test lets it end, to leave a screen while its worker is searching.
class CScriptedCoreNet : public CScriptedSessionPort
{
public:
    CScriptedCoreNet();
    ~CScriptedCoreNet() override;

    // Modems are named "Modem 1", "Modem 2"... in their order.
    void SetConnectionTypes(const std::vector<uint32_t>& types);
    void SetSessions(const std::vector<CoreNetSessionSettings>& sessions);
    // Each search first reports that the connection is still being made this many times;
    // stillConnecting (when set) runs at each of these reports with its number from 1.
    void SetStillConnecting(int32_t count, std::function<void(int32_t)> stillConnecting = {});
    // What the next searches answer (sessions are reported only with 0).
    void SetSearchResult(uint32_t result);
    // What Initialize answers: CORENET_OK, or CORENET_LOBBYSESSION for a lobby's launch.
    void SetInitializeResult(uint32_t result) { m_initializeResult = result; }
    void RefuseSelections(bool refuse);
    void RefuseHosting(bool refuse);
    // The next searches wait until ReleaseSearch (or the bound of a second) before answering.
    void HoldSearches();
    void ReleaseSearch();
    int32_t SearchCount() const { return m_searches.load(); }

    // What the screens asked for, in order: the connection index and, for a modem, the number
    // to dial; the hosted sessions; the session indexes joined.
    struct SSelection
    {
        uint8_t index;
        std::string phone;
    };
    std::vector<SSelection> Selections();
    std::vector<CoreNetHostRecord> Hosts();
    std::vector<uint32_t> Joins();
    // A machine of this program's version joins the hosted session.
    using CScriptedSessionPort::AddNode;
    void AddNode(uint32_t id, const char* name, bool host, bool local, uint32_t major,
                 uint32_t minor, uint32_t zone);
    // The hosted session as the engine last set it (zeros before hosting).
    CoreNetSessionSettings HostedSession();
    // The game messages sent: receiver (0: every machine), type and a chat line's text.
    struct SGameMessage
    {
        uint32_t to;
        uint32_t type;
        std::string text;
    };
    std::vector<SGameMessage> SentGameMessages();

    uint32_t Initialize(const CoreNetInitRecord* record) override;
    uint32_t Kill() override { return CORENET_OK; }
    uint8_t GetConnectionCount() override;
    const CoreNetConnectionEntry* GetConnection(uint8_t index) override;
    uint32_t SelectConnection(uint8_t index, const void* data) override;
    const CoreNetConnectionEntry* GetSelectedConnection() override { return nullptr; }
    uint32_t EnumSessions(const CoreNetSessionSettings* criteria, CoreNetEnumCallback callback,
                          void* context) override;
    uint32_t HostSession(const CoreNetHostRecord* record) override;
    // Refused for an index the last search did not report.
    uint32_t JoinSession(const CoreNetJoinRecord* record) override;
    // No session until one is hosted.
    uint32_t GetSessionSettings(CoreNetSessionSettings* settings) override;
    uint32_t SetSessionSettings(const CoreNetSessionSettings* settings, uint32_t flags) override;

private:
    std::vector<CoreNetConnectionEntry> m_entries;
    std::vector<CoreNetTcpIpData> m_tcpipData;
    std::vector<CoreNetModemData> m_modemData;
    std::mutex m_lock;
    std::condition_variable m_released;
    std::vector<CoreNetSessionSettings> m_sessions;
    int32_t m_stillConnecting = 0;
    std::function<void(int32_t)> m_onStillConnecting;
    uint32_t m_searchResult = CORENET_OK;
    size_t m_lastListed = 0;
    bool m_refuseSelections = false;
    bool m_refuseHosting = false;
    bool m_hold = false;
    std::atomic<int32_t> m_searches{0};
    std::vector<SSelection> m_selections;
    std::vector<CoreNetHostRecord> m_hosts;
    std::vector<uint32_t> m_joins;
    bool m_hosting = false;
    CoreNetSessionSettings m_hosted{};
    uint32_t m_initializeResult = CORENET_OK;
};

// A session record as a host of this program writes it.
CoreNetSessionSettings ScriptedSession(const char* name, uint32_t major, uint32_t minor,
                                       uint32_t zone, uint8_t current = 1, uint8_t most = 4,
                                       uint8_t joinable = 1);

// UTF-16 text of a fixed field as 8-bit characters (the tests' names are ASCII).
std::string NarrowField(const char16_t* text, size_t units);
