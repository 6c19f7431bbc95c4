/*
 * Builds channel messages as flat little-endian bytes and reads their fields back.
 * BuildChannelMessage fixes the layout, and the accessors read the same offsets. Apart from
 * Channel, they go through IsWellFormed first and answer 0 for a message that fails it.
 */
#include "wordgame/NetMessage.h"

#include "wordgame/LittleEndian.h"

#include <cstring>

const char* EngineChannelName(int32_t channel)
{
    switch (channel)
    {
    case CHANNEL_MOVE:
        return "CHANNEL_MOVE";
    case CHANNEL_MOVE_ONE:
        return "CHANNEL_MOVE_ONE";
    case CHANNEL_MOVE_TWO:
        return "CHANNEL_MOVE_TWO";
    case CHANNEL_MOVE_THREE:
        return "CHANNEL_MOVE_THREE";
    case CHANNEL_REMOTE_MIGRATEHOST:
        return "CHANNEL_REMOTE_MIGRATEHOST";
    case CHANNEL_STATE:
        return "CHANNEL_STATE";
    default:
        return nullptr;
    }
}

bool CNetMessage::IsWellFormed() const
{
    // This comes first: it keeps the read at offset 12 inside the bytes and the subtraction below
    // from wrapping. A 68-byte payload makes 24 + 68 + 3 = 95 bytes.
    if (m_bytes.size() < kNetHeaderSize + kNetTrailerSize)
        return false;
    const uint64_t length = GetLe32(m_bytes.data() + 12);
    return length == m_bytes.size() - kNetHeaderSize - kNetTrailerSize;
}

int32_t CNetMessage::Channel() const
{
    // Needs just the first four bytes. The cast restores the sign: 0xFFFFFFF3 is -13,
    // CHANNEL_MOVE.
    return m_bytes.size() < 4 ? 0 : static_cast<int32_t>(GetLe32(m_bytes.data()));
}

uint32_t CNetMessage::Kind() const
{
    return IsWellFormed() ? GetLe32(m_bytes.data() + 8) : 0;
}

uint32_t CNetMessage::PayloadLength() const
{
    return IsWellFormed() ? GetLe32(m_bytes.data() + 12) : 0;
}

uint32_t CNetMessage::Sender() const
{
    return IsWellFormed() ? GetLe32(m_bytes.data() + 16) : 0;
}

uint32_t CNetMessage::Receiver() const
{
    return IsWellFormed() ? GetLe32(m_bytes.data() + 20) : 0;
}

CNetMessagePtr BuildChannelMessage(uint32_t fromNode, uint32_t toNode, uint32_t kind,
                                   const void* payload, uint32_t length, int32_t channel)
{
    auto message = std::make_unique<CNetMessage>();
    // Filling with zeros supplies the trailer, and also the payload when a length comes with a
    // null pointer.
    message->m_bytes.assign(kNetHeaderSize + length + kNetTrailerSize, 0);
    uint8_t* bytes = message->m_bytes.data();
    PutLe32(bytes + 0, static_cast<uint32_t>(channel));
    PutLe32(bytes + 4, kNetMessageMarker);
    PutLe32(bytes + 8, kind);
    PutLe32(bytes + 12, length);
    PutLe32(bytes + 16, fromNode);
    PutLe32(bytes + 20, toNode);
    if (length > 0 && payload != nullptr)
        std::memcpy(bytes + kNetHeaderSize, payload, length);
    return message;
}

// Takes ownership, so the caller must move its pointer in; null is fine.
void FreeNetMessage(CNetMessagePtr message)
{
    message.reset();
}

bool CopyNetMessagePayload(const CNetMessage* message, void* buffer, size_t size)
{
    // The form is tested apart from the length because a malformed message reports length 0, which
    // would match a size of 0. On false the buffer is untouched.
    if (message == nullptr || !message->IsWellFormed() || message->PayloadLength() != size)
        return false;
    std::memcpy(buffer, message->Payload(), size);
    return true;
}
