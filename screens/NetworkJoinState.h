#pragma once

#include "net/CoreNet.h"
#include "screens/NetworkSessionList.h"
#include "screens/NetworkSetupState.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class ICoreNetPort;

// Joining a session over TCP/IP: a worker searches the local network (or a typed address)
// again and again; the screen lists what each search found with its version, the player picks
// a session of this version and joins it, and the lobby follows once the join is complete. A
// typed address that fails falls back to the local search. Leaving asks the worker to end and
// waits for it; every search is bounded by the library's enumeration time.
class CNetworkJoinTcpIpState : public CNetworkSetupState
{
public:
    CNetworkJoinTcpIpState();
    ~CNetworkJoinTcpIpState() override;

    void Enter(CCoreStateTransition* record) override;
    void Process(CCoreStateMachine* machine) override;
    void Exit(CCoreStateMachine* machine) override;

    bool IsLocalSearch() const { return m_localSearch != 0; }
    bool IsSearching() const { return m_running.load(); }
    const std::string& GetSelectedText() const { return m_selectedText; }

private:
    static bool SessionFound(const CoreNetSessionSettings* session, int32_t index, void* state);
    void Work();
    void StopWorker();
    void RequestSearch();
    bool SelectAddress(const char* address);
    void ChooseLocalSearch();
    void RefreshSessionList();
    void OnClick(CCoreStateMachine* machine);
    void TakeTypedAddress();
    void JoinWhenIdle();
    bool IsJoining() const;

    uint8_t m_localSearch = 1;
    std::string m_selectedText;
    CoreNetTcpIpData m_connectionData{};
    int32_t m_tcpipIndex = -1;
    std::unique_ptr<CNetworkSessionList> m_sessions;

    // The library the worker searches, taken on the screen's thread before the worker starts.
    ICoreNetPort* m_searchPort = nullptr;
    std::thread m_worker;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_requested = false;
    bool m_quit = false;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_addressEntered{false};
    std::atomic<uint32_t> m_lastResult{0};
    // Join was chosen: the library's session indexes are those of its last search, so the
    // join waits for the search under way to end and no other starts until it is answered.
    bool m_joinAsked = false;
};
