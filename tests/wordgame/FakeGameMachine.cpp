/*
 * Stands in for the network and the game window so that several machines can run in one process. A
 * send goes through CFakeNetwork to the target machine's mailbox, where TakeNetMessage picks it up
 * by channel. Posted game messages and commands share one window queue, which the thread begun by
 * StartUi works off in order. Mailbox and window have separate locks, and handlers run with
 * neither held, so they may post or send again. The network's lock is taken before a machine's
 * lock, never the other way round.
 */
#include "tests/wordgame/FakeGameMachine.h"

#include "wordgame/LittleEndian.h"
#include "wordgame/Move.h"
#include "wordgame/RequestMessages.h"

#include <chrono>
#include <cstring>
#include <future>
#include <istream>
#include <ostream>
#include <string>

void CFakeNetwork::Join(CFakeMachine* machine)
{
    std::lock_guard lock(m_lock);
    // A machine that joins under a node already present takes its place. The pointer is not owned;
    // the machine's destructor removes it.
    m_machines[machine->Node()] = machine;
}

void CFakeNetwork::Leave(uint32_t node)
{
    std::lock_guard lock(m_lock);
    m_machines.erase(node);
}

bool CFakeNetwork::Deliver(uint32_t toNode, CNetMessagePtr message)
{
    // The lock is held until the message is queued, so the target cannot finish leaving, and be
    // destroyed, in the middle of a delivery.
    std::lock_guard lock(m_lock);
    auto found = m_machines.find(toNode);
    if (found == m_machines.end())
        return false;
    // Counted after the lookup, so a message to a node that has not joined or has left does not
    // show in the totals.
    ++m_sent[message->Channel()];
    CMove record;
    // The kind and the exact length are checked before the payload is decoded as a move record.
    if (message->Kind() == kNetKindMove && message->PayloadLength() == kMoveRecordSize &&
        record.Decode(message->Payload()) && (record.IsLostTurn() || record.IsDroppedTurn()))
        ++m_localTurns;
    found->second->QueueMessage(std::move(message));
    return true;
}

int32_t CFakeNetwork::SentLocalTurns() const
{
    std::lock_guard lock(m_lock);
    return m_localTurns;
}

int32_t CFakeNetwork::SentOnChannel(int32_t channel) const
{
    std::lock_guard lock(m_lock);
    auto found = m_sent.find(channel);
    return found == m_sent.end() ? 0 : found->second;
}

CFakeMachine::CFakeMachine(uint32_t node, CFakeNetwork* network) : m_node(node), m_network(network)
{
    // Until a test replaces the setup, the machine is the host of its own game.
    m_nextSetup.m_localNode = node;
    m_nextSetup.m_hostNode = node;
    if (m_network)
        m_network->Join(this);
}

CFakeMachine::~CFakeMachine()
{
    // The thread uses this object's queue and handlers, so it is joined before any member goes
    // away.
    StopUi();
    if (m_network)
        m_network->Leave(m_node);
}

void CFakeMachine::StartUi()
{
    m_uiThread = std::thread([this] { UiThread(); });
}

void CFakeMachine::StopUi()
{
    {
        std::lock_guard lock(m_windowLock);
        // The flag changes under the lock that the thread's wait uses, so the wake-up cannot slip
        // in between its check and its sleep.
        m_stopping = true;
    }
    m_windowChanged.notify_all();
    // A second call, such as the destructor's after a test has stopped the thread itself, finds
    // nothing to join.
    if (m_uiThread.joinable())
        m_uiThread.join();
}

void CFakeMachine::Enqueue(CWindowItem item)
{
    {
        std::lock_guard lock(m_windowLock);
        // Commands carry message 0 and stay out of the posted counts.
        if (item.m_message != 0)
            ++m_posted[item.m_message];
        m_window.push_back(std::move(item));
    }
    m_windowChanged.notify_all();
}

void CFakeMachine::RunOnUi(std::function<void()> command)
{
    CWindowItem item;
    item.m_command = std::move(command);
    Enqueue(std::move(item));
}

bool CFakeMachine::RunOnUiAndWait(std::function<void()> command, uint32_t timeoutMs)
{
    // The promise is shared with the queued command because the wait can time out first. The
    // command may then still run later, so whatever it captures by reference must live until the
    // thread stops. Called on the user-interface thread itself, this can only time out, as that
    // thread is busy waiting.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    RunOnUi(
        [command = std::move(command), done]
        {
            command();
            done->set_value();
        });
    return finished.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
}

void CFakeMachine::UiThread()
{
    for (;;)
    {
        CWindowItem item;
        {
            std::unique_lock lock(m_windowLock);
            m_windowChanged.wait(lock, [this] { return m_stopping || !m_window.empty(); });
            // Stopping wins over waiting work: items still in the queue are not handled.
            if (m_stopping)
                return;
            item = std::move(m_window.front());
            m_window.pop_front();
        }
        Handle(item);
    }
}

void CFakeMachine::Handle(CWindowItem& item)
{
    if (item.m_command)
    {
        item.m_command();
        return;
    }
    const CPlayerRequestPtr& request = item.m_request;
    switch (item.m_message)
    {
    case KUJM_GET_MOVE:
        if (m_onGetMove)
            m_onGetMove(request);
        break;
    case KUJM_GET_CHALLENGE:
        if (m_onGetChallenge)
            m_onGetChallenge(request);
        break;
    case KUJM_NOTIFY_MOVE:
        // Without a handler the notification is answered at once, so whoever waits for the
        // acknowledgement can go on. Move and challenge requests without a handler are left open.
        if (m_onNotify)
            m_onNotify(request);
        else
            request->AnswerDone();
        break;
    case KUJM_GET_TIME_USED:
        if (m_answerTimeUsed)
            request->AnswerTimeUsed(m_timeUsedMs);
        break;
    default:
        break;
    }
}

int32_t CFakeMachine::CountPosted(uint32_t message) const
{
    std::lock_guard lock(m_windowLock);
    auto found = m_posted.find(message);
    return found == m_posted.end() ? 0 : found->second;
}

int32_t CFakeMachine::CountSent(uint32_t message) const
{
    std::lock_guard lock(m_windowLock);
    auto found = m_sent.find(message);
    return found == m_sent.end() ? 0 : found->second;
}

size_t CFakeMachine::QueuedMessages(int32_t channel) const
{
    std::lock_guard lock(m_mailLock);
    size_t count = 0;
    for (const CNetMessagePtr& message : m_mailbox)
        count += message->Channel() == channel ? 1 : 0;
    return count;
}

void CFakeMachine::QueueMessage(CNetMessagePtr message)
{
    // As the game's network engine does, a new host's word becomes a window message.
    if (message->Channel() == CHANNEL_REMOTE_MIGRATEHOST)
    {
        uint32_t newHost = 0;
        // A payload of any other length reports node 0 to the handler.
        if (message->PayloadLength() == 4)
            newHost = GetLe32(message->Payload());
        RunOnUi(
            [this, newHost]
            {
                if (m_onChangeHost)
                    m_onChangeHost(newHost);
            });
        return;
    }
    std::lock_guard lock(m_mailLock);
    m_mailbox.push_back(std::move(message));
}

int32_t CFakeMachine::RemoteMessageSend(uint32_t fromNode, uint32_t toNode, uint32_t kind,
                                        const void* payload, uint32_t length, int32_t channel)
{
    CNetMessagePtr message = BuildChannelMessage(fromNode, toNode, kind, payload, length, channel);
    // 0 means queued at the target; 2 means no network or no such node.
    return m_network != nullptr && m_network->Deliver(toNode, std::move(message)) ? 0 : 2;
}

bool CFakeMachine::TakeNetMessage(CNetMessagePtr& message, int32_t channel)
{
    std::lock_guard lock(m_mailLock);
    // Takes the oldest message of the channel and leaves those of other channels in their order.
    for (auto it = m_mailbox.begin(); it != m_mailbox.end(); ++it)
    {
        if ((*it)->Channel() == channel)
        {
            message = std::move(*it);
            m_mailbox.erase(it);
            return true;
        }
    }
    return false;
}

bool CFakeMachine::DeliverNetMessage(int32_t, CNetMessagePtr message)
{
    // Goes straight into the mailbox, whatever the channel, without the host-change handling of
    // QueueMessage.
    std::lock_guard lock(m_mailLock);
    m_mailbox.push_back(std::move(message));
    return true;
}

void CFakeMachine::PostGameMessage(uint32_t message, std::shared_ptr<CPlayerRequest> request)
{
    CWindowItem item;
    item.m_message = message;
    item.m_request = std::move(request);
    Enqueue(std::move(item));
}

void CFakeMachine::SendGameMessage(uint32_t message)
{
    {
        std::lock_guard lock(m_windowLock);
        ++m_sent[message];
    }
    // Unlike a posted message, this runs its handler on the caller's thread, before the call
    // returns.
    if (m_onSend)
        m_onSend(message);
}

void CFakeMachine::CopySetupFromActiveHandler(CGameSetup& setup)
{
    setup = m_nextSetup;
}

void CFakeMachine::WriteGameSetup(const CGameSetup& setup, std::ostream& stream)
{
    // The flags are byte-sized and would be written as characters without the conversion to int.
    // An empty name is written as "-", because reading with >> skips blanks and would take the
    // tile count for the name. For the same reason a name must not contain spaces.
    stream << setup.m_mode << ' ' << setup.m_lesson << ' ' << setup.m_playerCount << ' '
           << setup.m_firstLocalHuman << ' ' << int(setup.m_autoChallenge) << ' '
           << int(setup.m_loseTurnOnFailedChallenge) << ' ' << int(setup.m_timePenalties) << '\n';
    for (const CGameSetupSeat& seat : setup.m_seats)
        stream << seat.m_kind << ' ' << (seat.m_name[0] ? seat.m_name : "-") << ' '
               << seat.m_tileCount << ' ' << seat.m_strength << ' ' << seat.m_node << '\n';
    stream << setup.m_hostNode << ' ' << setup.m_localNode << '\n';
}

bool CFakeMachine::ReadGameSetup(CGameSetup& setup, std::istream& stream)
{
    // Fields are read into a local setup first, so a short or malformed stream leaves the caller's
    // setup untouched.
    CGameSetup read;
    int autoChallenge = 0, loseTurn = 0, timePenalties = 0;
    stream >> read.m_mode >> read.m_lesson >> read.m_playerCount >> read.m_firstLocalHuman >>
        autoChallenge >> loseTurn >> timePenalties;
    read.m_autoChallenge = static_cast<uint8_t>(autoChallenge);
    read.m_loseTurnOnFailedChallenge = static_cast<uint8_t>(loseTurn);
    read.m_timePenalties = static_cast<uint8_t>(timePenalties);
    for (CGameSetupSeat& seat : read.m_seats)
    {
        std::string name;
        stream >> seat.m_kind >> name >> seat.m_tileCount >> seat.m_strength >> seat.m_node;
        if (name != "-")
            std::strncpy(seat.m_name, name.c_str(), sizeof seat.m_name - 1);
    }
    stream >> read.m_hostNode >> read.m_localNode;
    if (!stream)
        return false;
    setup = read;
    return true;
}

bool WaitUntil(const std::function<bool()>& condition, uint32_t timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        // The condition is tried once more after the deadline, so a thread that slept too long
        // does not report a failure for something that has since come true.
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
