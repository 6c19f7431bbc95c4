#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Channels of the game's channel messages that the engine uses. Seat s moves on
// CHANNEL_MOVE + s.
constexpr int32_t CHANNEL_MOVE = -13;
constexpr int32_t CHANNEL_MOVE_ONE = -12;
constexpr int32_t CHANNEL_MOVE_TWO = -11;
constexpr int32_t CHANNEL_MOVE_THREE = -10;
constexpr int32_t CHANNEL_REMOTE_MIGRATEHOST = -9;
constexpr int32_t CHANNEL_STATE = -4;

// The name of one of these channels for the diagnostics; null for any other.
const char* EngineChannelName(int32_t channel);

// Kinds of channel message.
constexpr uint32_t kNetKindMove = 1;
constexpr uint32_t kNetKindState = 2;
constexpr uint32_t kNetKindNewHost = 4;

constexpr size_t kNetHeaderSize = 24;
constexpr size_t kNetTrailerSize = 3;
constexpr uint32_t kNetMessageMarker = 0x10000;

// One channel message as it travels: a 24-byte little-endian header (channel, 0x10000, kind,
// payload length, sender node, receiver node), the payload and three zero bytes.
struct CNetMessage
{
    std::vector<uint8_t> m_bytes;

    // The header is whole and its length agrees with the bytes that follow it.
    bool IsWellFormed() const;
    int32_t Channel() const;
    uint32_t Kind() const;
    uint32_t PayloadLength() const;
    uint32_t Sender() const;
    uint32_t Receiver() const;
    const uint8_t* Payload() const { return m_bytes.data() + kNetHeaderSize; }
};

using CNetMessagePtr = std::unique_ptr<CNetMessage>;

CNetMessagePtr BuildChannelMessage(uint32_t fromNode, uint32_t toNode, uint32_t kind,
                                   const void* payload, uint32_t length, int32_t channel);

void FreeNetMessage(CNetMessagePtr message);

// Copies the payload into the buffer. A payload of any other size than the buffer's is
// refused: a record from a peer must be exactly what the reader expects.
bool CopyNetMessagePayload(const CNetMessage* message, void* buffer, size_t size);
