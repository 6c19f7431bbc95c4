/*
 * Stores channel messages until a reader asks for them, or passes them straight to a callback
 * bound to the channel. DeliverNetMessage looks for a callback first and falls back to Queue;
 * RegisterNetMessageCallback drains what was queued before the binding. m_queuedBytes must equal
 * the summed sizes of the queued messages, so each method that adds or removes one adjusts it
 * under the queue lock.
 */
#include "game/NetworkMailbox.h"

#include "core/CoreDebug.h"
#include "core/CoreFormat.h"

#include <utility>

CNetworkMailbox::CNetworkMailbox()
{
    m_queue.reserve(kInitialCapacity);
}

CNetworkMailbox::~CNetworkMailbox()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    while (!m_queue.empty())
        m_queue.pop_back();
}

// The caller holds the queue lock and has made sure the queue is not empty.
void CNetworkMailbox::DropOldest()
{
    char line[160];
    CoreFormat(line, sizeof line,
               "CNetworkMailbox: %u messages of %u bytes queued; the oldest, of channel %d, is "
               "dropped",
               static_cast<uint32_t>(m_queue.size()), static_cast<uint32_t>(m_queuedBytes),
               m_queue.front()->Channel());
    CoreDebugPrint(line);
    m_queuedBytes -= m_queue.front()->m_bytes.size();
    m_queue.erase(m_queue.begin());
}

bool CNetworkMailbox::Queue(CNetMessagePtr message)
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    const size_t bytes = message->m_bytes.size();
    // Room is made before the message goes in. With 8,388,500 bytes queued, a message of 300 would
    // pass the limit of 8,388,608 by 192, so the oldest go until at least 192 bytes are free. An
    // emptied queue ends the loop, and the message is then stored whatever its size.
    while (!m_queue.empty() &&
           (m_queue.size() >= kMaximumQueued || m_queuedBytes + bytes > kMaximumQueuedBytes))
        DropOldest();
    // Doubling from 200 ends at 12800, the first step above the 10000 messages allowed.
    if (m_queue.size() == m_capacity)
    {
        m_capacity *= 2;
        m_queue.reserve(m_capacity);
    }
    m_queue.push_back(std::move(message));
    m_queuedBytes += bytes;
    return true;
}

bool CNetworkMailbox::DeliverNetMessage(int32_t channel, CNetMessagePtr message)
{
    if (!message)
        return false;
    // Held through the queueing too: otherwise a message could slip into the queue just after a
    // registration had drained it, and never reach the callback. The lock is recursive so that a
    // callback may deliver again on the same thread.
    std::lock_guard<std::recursive_mutex> handlers(m_handlerLock);
    for (auto entry = m_handlers.rbegin(); entry != m_handlers.rend(); ++entry)
    {
        if (entry->m_channel != channel)
            continue;
        // A callback that answers false leaves the message here, freed on return.
        return entry->m_callback(message, entry->m_parameter);
    }
    return Queue(std::move(message));
}

bool CNetworkMailbox::TakeQueued(CNetMessagePtr& message, int32_t channel)
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    for (auto queued = m_queue.begin(); queued != m_queue.end(); ++queued)
    {
        if ((*queued)->Channel() != channel)
            continue;
        // The message is moved out before its slot is erased, and its size is then read from the
        // new owner. Messages of other channels keep their order.
        message = std::move(*queued);
        m_queue.erase(queued);
        m_queuedBytes -= message->m_bytes.size();
        return true;
    }
    return false;
}

bool CNetworkMailbox::TakeNetMessage(CNetMessagePtr& message, int32_t channel)
{
    // The caller's old message is freed first, so a false answer leaves a null pointer.
    message.reset();
    return TakeQueued(message, channel);
}

void CNetworkMailbox::DropMessagesFrom(uint32_t sender)
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    std::erase_if(m_queue,
                  [&](const CNetMessagePtr& queued)
                  {
                      if (queued->Sender() != sender)
                          return false;
                      m_queuedBytes -= queued->m_bytes.size();
                      return true;
                  });
}

void CNetworkMailbox::RegisterNetMessageCallback(int32_t channel, Callback callback,
                                                 uint32_t parameter)
{
    std::lock_guard<std::recursive_mutex> handlers(m_handlerLock);
    SHandler* found = nullptr;
    // A channel bound a second time keeps its slot and gets the new callback.
    for (SHandler& entry : m_handlers)
        if (entry.m_channel == channel)
            found = &entry;
    if (!found)
    {
        if (m_handlers.size() >= kHandlerSlots)
            return;
        m_handlers.emplace_back();
        found = &m_handlers.back();
        found->m_channel = channel;
    }
    found->m_callback = std::move(callback);
    found->m_parameter = parameter;
    CNetMessagePtr message;
    // TakeQueued releases the queue lock before each callback runs. A message the callback leaves
    // behind is freed by the next take or on return.
    while (TakeQueued(message, channel))
        found->m_callback(message, parameter);
}

size_t CNetworkMailbox::QueuedCount() const
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return m_queue.size();
}

size_t CNetworkMailbox::QueuedBytes() const
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return m_queuedBytes;
}

size_t CNetworkMailbox::Capacity() const
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    return m_capacity;
}
