#pragma once

#include "wordgame/NetMessage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// The network mailbox of one machine: channel messages the network engine received on the
// user-interface thread wait here, in arrival order, until a remote player or the game
// controller takes the oldest one of its channel on its own thread. A channel may instead be
// bound to a callback that takes each message as it arrives. Messages move by owning pointer;
// nothing is copied.
class CNetworkMailbox
{
public:
    // Takes the message (true) or leaves it to be freed (false).
    using Callback = std::function<bool(CNetMessagePtr& message, uint32_t parameter)>;

    static constexpr size_t kInitialCapacity = 200;
    // Beyond this many queued messages, or bytes, the oldest are dropped: a peer cannot fill
    // the memory. A game state is a few kilobytes, a message at most 1 MiB.
    static constexpr size_t kMaximumQueued = 10000;
    static constexpr size_t kMaximumQueuedBytes = 8 * 1024 * 1024;
    static constexpr size_t kHandlerSlots = 32;

    CNetworkMailbox();
    ~CNetworkMailbox();
    CNetworkMailbox(const CNetworkMailbox&) = delete;
    CNetworkMailbox& operator=(const CNetworkMailbox&) = delete;

    // Hands the message to the channel's callback or queues it; false when it was freed.
    bool DeliverNetMessage(int32_t channel, CNetMessagePtr message);
    // The oldest queued message of the channel; false when none is queued.
    bool TakeNetMessage(CNetMessagePtr& message, int32_t channel);
    // Frees every queued message of the sender: a machine that left sends nothing more.
    void DropMessagesFrom(uint32_t sender);
    // Binds the channel (at most 32 channels) and hands it the messages already queued,
    // oldest first.
    void RegisterNetMessageCallback(int32_t channel, Callback callback, uint32_t parameter);

    size_t QueuedCount() const;
    size_t QueuedBytes() const;
    size_t Capacity() const;

private:
    struct SHandler
    {
        int32_t m_channel = 0;
        Callback m_callback;
        uint32_t m_parameter = 0;
    };

    bool Queue(CNetMessagePtr message);
    void DropOldest();
    bool TakeQueued(CNetMessagePtr& message, int32_t channel);

    // Lock order: the handler lock before the queue lock; callbacks run without the queue lock.
    std::recursive_mutex m_handlerLock;
    std::vector<SHandler> m_handlers;
    mutable std::mutex m_queueLock;
    std::vector<CNetMessagePtr> m_queue;
    size_t m_queuedBytes = 0;
    size_t m_capacity = kInitialCapacity;
};
