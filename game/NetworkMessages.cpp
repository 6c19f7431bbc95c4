/*
 * Defines how messages look as bytes and decides which received ones are acceptable. A message is
 * a 24-byte header of six little-endian words, a payload and a trailer. BuildGameMessage writes
 * that layout, and CheckReceivedNetMessage is its counterpart: it decodes the header, bounds the
 * payload, settles the family and then applies the rules of the channel or type. Code that reads a
 * payload afterwards relies on the sizes enforced here.
 */
#include "game/NetworkMessages.h"

#include "wordgame/GameSetup.h"
#include "wordgame/LittleEndian.h"
#include "wordgame/Move.h"

#include <cstring>

// The caller provides at least 24 bytes. The offsets must stay the same as in DecodeNetHeader.
void EncodeNetHeader(const NetGameMessageHeader& header, uint8_t* out)
{
    PutLe32(out + 0, header.m_type);
    PutLe32(out + 4, header.m_class);
    PutLe32(out + 8, header.m_counter);
    PutLe32(out + 12, header.m_length);
    PutLe32(out + 16, header.m_from);
    PutLe32(out + 20, header.m_to);
}

NetGameMessageHeader DecodeNetHeader(const uint8_t* in)
{
    NetGameMessageHeader header;
    header.m_type = GetLe32(in + 0);
    header.m_class = GetLe32(in + 4);
    header.m_counter = GetLe32(in + 8);
    header.m_length = GetLe32(in + 12);
    header.m_from = GetLe32(in + 16);
    header.m_to = GetLe32(in + 20);
    return header;
}

std::vector<uint8_t> BuildGameMessage(uint32_t type, uint16_t player, uint32_t counter,
                                      uint32_t from, uint32_t to, const void* payload,
                                      uint32_t length)
{
    // The buffer starts as zeros, so the trailer is zero, and so is the payload when a length is
    // given with a null pointer.
    std::vector<uint8_t> bytes(kNetHeaderSize + length + kNetTrailerSize, 0);
    NetGameMessageHeader header;
    header.m_type = type;
    // The class word carries two things: the family bit and the 16-bit player number beneath it.
    header.m_class = kNetGameMessageClass | player;
    header.m_counter = counter;
    header.m_length = length;
    header.m_from = from;
    header.m_to = to;
    EncodeNetHeader(header, bytes.data());
    if (length > 0 && payload != nullptr)
        std::memcpy(bytes.data() + kNetHeaderSize, payload, length);
    return bytes;
}

uint32_t GameMessagePayloadSize(uint32_t type)
{
    switch (type)
    {
    case kLexavantNetworkStartGameMessage:
    case kLexavantNetworkPauseMessage:
    case kLexavantNetworkRemovedMessage:
        return 1;
    case kLexavantNetworkSetupStateMessage:
        return kGameSetupWireSize;
    case kLexavantNetworkOptionsMessage:
        return kNetOptionBytes;
    case kLexavantNetworkQuickSoundMessage:
    case kLexavantNetworkClockMessage:
        return 4;
    case kLexavantNetworkStatisticsMessage:
        return kNetStatisticsBytes;
    // Zero means the type has no fixed size, as for the two chat types, whose text varies in
    // length.
    default:
        return 0;
    }
}

const char* NetChannelName(int32_t channel)
{
    // Null is the answer for a channel neither list knows, so callers that log the name supply
    // their own word for it.
    if (const char* name = EngineChannelName(channel))
        return name;
    switch (channel)
    {
    case CHANNEL_SYS_MIGRATEHOST:
        return "CHANNEL_SYS_MIGRATEHOST";
    case CHANNEL_SYS_REMOVEPLAYER:
        return "CHANNEL_SYS_REMOVEPLAYER";
    case CHANNEL_SYS_ADDPLAYER:
        return "CHANNEL_SYS_ADDPLAYER";
    case CHANNEL_CHAT:
        return "CHANNEL_CHAT";
    case CHANNEL_CHALLENGE:
        return "CHANNEL_CHALLENGE";
    case CHANNEL_HOST_SETUP:
        return "CHANNEL_HOST_SETUP";
    default:
        return nullptr;
    }
}

namespace
{
// Answers false so that it can close a condition as its last term. The text is kept by pointer and
// must outlive the call, as a literal does; a null reason is allowed.
bool Refuse(const char** reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}

bool CheckChannelPayload(const CCheckedNetMessage& message, const char** reason)
{
    const int32_t channel = message.Channel();
    // In a channel message the header's counter word holds the record's kind.
    const uint32_t kind = message.m_header.m_counter;
    const uint32_t length = message.m_header.m_length;
    if (channel >= CHANNEL_MOVE && channel <= CHANNEL_MOVE_THREE)
        return (kind == kNetKindMove && length == kMoveRecordSize) ||
               Refuse(reason, "a move channel's record is not a 68-byte move");
    if (channel == CHANNEL_REMOTE_MIGRATEHOST)
        return (kind == kNetKindNewHost && length == 4) ||
               Refuse(reason, "a new-host record is not 4 bytes");
    if (channel == CHANNEL_STATE)
        return kind == kNetKindState || Refuse(reason, "a game-state message is not a text");
    // Other channels have no size rule; HandleChannelMessage reads nothing from their payloads and
    // drops them.
    return true;
}
} // namespace

bool CheckReceivedNetMessage(const uint8_t* bytes, size_t size, CCheckedNetMessage* out,
                             const char** reason)
{
    if (bytes == nullptr || size < kNetHeaderSize)
        return Refuse(reason, "shorter than its 24-byte header");
    CCheckedNetMessage message;
    message.m_header = DecodeNetHeader(bytes);
    // The sum is made in 64 bits because the length comes from the sender: 24 + 4294967295 would
    // wrap to 23 in 32 bits and pass the test. A buffer longer than needed is accepted.
    const uint64_t needed = uint64_t(kNetHeaderSize) + message.m_header.m_length + kNetTrailerSize;
    if (needed > size)
        return Refuse(reason, "its payload length passes its size");
    const uint32_t family =
        message.m_header.m_class & (kNetGameMessageClass | kNetChannelMessageClass);
    // Bits above the lowest 18 must be clear and exactly one family bit set, so a word with both
    // or neither is refused.
    if ((message.m_header.m_class & ~uint32_t(0x3FFFF)) != 0 ||
        (family != kNetGameMessageClass && family != kNetChannelMessageClass))
        return Refuse(reason, "its class word names no single family");
    message.m_game = family == kNetGameMessageClass;
    message.m_payload = bytes + kNetHeaderSize;
    if (!message.m_game)
    {
        if (!CheckChannelPayload(message, reason))
            return false;
        *out = message;
        return true;
    }
    const uint32_t type = message.m_header.m_type;
    // The range is tested first because GameMessagePayloadSize answers 0 for an unknown type too,
    // which would skip the size test below.
    if (type < kLexavantNetworkStartGameMessage || type > kLexavantNetworkRemovedMessage)
        return Refuse(reason, "an unknown game message type");
    const uint32_t expected = GameMessagePayloadSize(type);
    if (expected != 0 && message.m_header.m_length != expected)
        return Refuse(reason, "its payload is not its type's size");
    if (type == kLexavantNetworkChatMessage || type == kLexavantNetworkQuickChatMessage)
    {
        const char* text = reinterpret_cast<const char*>(message.m_payload);
        // The text may lack a closing zero, so the search stops at the payload's end. Text of
        // kChatTextLimit characters or more keeps the first kChatTextLimit - 1.
        const size_t length = strnlen(text, message.m_header.m_length);
        message.m_text.assign(text, length < kChatTextLimit ? length : kChatTextLimit - 1);
    }
    *out = message;
    return true;
}
