#pragma once

#include "wordgame/GameSetup.h"
#include "wordgame/NullGameServices.h"
#include "wordgame/PlayerRequest.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class CFakeMachine;

// Connects fake machines in one process: a message sent to a node lands in that machine's
// mailbox at once, in order. Counts what went on each channel.
class CFakeNetwork
{
public:
    void Join(CFakeMachine* machine);
    // The machine is gone: messages to it fail from now on.
    void Leave(uint32_t node);
    bool Deliver(uint32_t toNode, CNetMessagePtr message);
    int32_t SentOnChannel(int32_t channel) const;
    // Records sent that every machine makes itself: lost and dropped turns.
    int32_t SentLocalTurns() const;

private:
    mutable std::mutex m_lock;
    std::map<uint32_t, CFakeMachine*> m_machines;
    std::map<int32_t, int32_t> m_sent;
    int32_t m_localTurns = 0;
};

// One machine for the engine: a mailbox, a game window served by a user-interface thread of
// its own and the next game's setup; the player database is the null services' empty one. The
// window answers requests through the handlers below; by default move and challenge requests are
// never answered, notifications are acknowledged and no time has been used.
class CFakeMachine : public CNullGameServices
{
public:
    CFakeMachine(uint32_t node, CFakeNetwork* network);
    ~CFakeMachine() override;

    uint32_t Node() const { return m_node; }

    // The user-interface thread; commands run on it in order.
    void StartUi();
    void StopUi();
    void RunOnUi(std::function<void()> command);
    // Runs the command on the user-interface thread and waits for it, within the bound.
    bool RunOnUiAndWait(std::function<void()> command, uint32_t timeoutMs);

    // Window handlers, set before the user-interface thread starts.
    std::function<void(const CPlayerRequestPtr&)> m_onGetMove;
    std::function<void(const CPlayerRequestPtr&)> m_onGetChallenge;
    std::function<void(const CPlayerRequestPtr&)> m_onNotify;
    std::function<void(uint32_t message)> m_onSend;
    std::function<void(uint32_t newHost)> m_onChangeHost;
    uint32_t m_timeUsedMs = 0;
    bool m_answerTimeUsed = true;

    CGameSetup m_nextSetup;

    int32_t CountPosted(uint32_t message) const;
    int32_t CountSent(uint32_t message) const;
    size_t QueuedMessages(int32_t channel) const;
    void QueueMessage(CNetMessagePtr message);

    int32_t RemoteMessageSend(uint32_t fromNode, uint32_t toNode, uint32_t kind,
                              const void* payload, uint32_t length, int32_t channel) override;
    bool TakeNetMessage(CNetMessagePtr& message, int32_t channel) override;
    bool DeliverNetMessage(int32_t channel, CNetMessagePtr message) override;
    void PostGameMessage(uint32_t message, std::shared_ptr<CPlayerRequest> request) override;
    void SendGameMessage(uint32_t message) override;
    void CopySetupFromActiveHandler(CGameSetup& setup) override;
    void WriteGameSetup(const CGameSetup& setup, std::ostream& stream) override;
    bool ReadGameSetup(CGameSetup& setup, std::istream& stream) override;

private:
    struct CWindowItem
    {
        uint32_t m_message = 0;
        std::shared_ptr<CPlayerRequest> m_request;
        std::function<void()> m_command;
    };

    void UiThread();
    void Handle(CWindowItem& item);
    void Enqueue(CWindowItem item);

    const uint32_t m_node;
    CFakeNetwork* m_network;

    mutable std::mutex m_mailLock;
    std::deque<CNetMessagePtr> m_mailbox;

    mutable std::mutex m_windowLock;
    std::condition_variable m_windowChanged;
    std::deque<CWindowItem> m_window;
    bool m_stopping = false;
    std::map<uint32_t, int32_t> m_posted;
    std::map<uint32_t, int32_t> m_sent;
    std::thread m_uiThread;
};

// Waits until the condition holds, polling within the bound; true when it held.
bool WaitUntil(const std::function<bool()>& condition, uint32_t timeoutMs);
