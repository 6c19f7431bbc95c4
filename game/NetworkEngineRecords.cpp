/*
 * Keeps move records from nodes that are not host until such a node becomes host, when they go to
 * the mailbox in arrival order, or until the node is forgotten.
 */
#include "game/NetworkEngine.h"
#include "game/NetworkMailbox.h"

#include <algorithm>

void CNetworkEngine::HoldRecord(int32_t channel, uint32_t sender, CNetMessagePtr message)
{
    const size_t held = static_cast<size_t>(
        std::count_if(m_heldRecords.begin(), m_heldRecords.end(),
                      [sender](const SHeldRecord& record) { return record.m_sender == sender; }));
    // At the limit the newcomer is refused and the records already held stay, so what is released
    // later is an unbroken run from the first one.
    if (held >= kHeldRecordsPerNode || !IsNodeOfSession(sender))
    {
        NetworkLog("CNetworkEngine::Process", "channel %d from 0x%x, not the host: dropped",
                   channel, sender);
        return;
    }
    m_heldRecords.push_back({sender, channel, std::move(message)});
}

void CNetworkEngine::ReleaseHeldRecords(uint32_t sender)
{
    // The records are moved to a local list before any is delivered, so a mailbox callback finds
    // m_heldRecords already settled. The moved-from entries are recognised by their null message.
    std::vector<SHeldRecord> released;
    for (SHeldRecord& record : m_heldRecords)
        if (sender == kEveryNode || record.m_sender == sender)
            released.push_back(std::move(record));
    std::erase_if(m_heldRecords, [](const SHeldRecord& record) { return !record.m_message; });
    // Without a mailbox the released records are freed here.
    if (!m_context.m_mailbox)
        return;
    for (SHeldRecord& record : released)
        m_context.m_mailbox->DeliverNetMessage(record.m_channel, std::move(record.m_message));
}

void CNetworkEngine::ForgetRecordsOf(uint32_t node)
{
    std::erase_if(m_heldRecords,
                  [node](const SHeldRecord& record) { return record.m_sender == node; });
    if (m_context.m_mailbox)
        m_context.m_mailbox->DropMessagesFrom(node);
}
