#pragma once

#include "wordgame/NetMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CNetworkEngine;

// The game's messages between machines, carried as CoreNet user data: a 24-byte little-endian
// header, the payload and three zero bytes. Game messages (types 1 to 10) are acted on by the
// network engine; channel messages carry the word-game engine's records to the mailbox.

enum ENetGameMessageType : uint32_t
{
    kLexavantNetworkStartGameMessage = 1,
    kLexavantNetworkSetupStateMessage = 2,
    kLexavantNetworkOptionsMessage = 3,
    kLexavantNetworkChatMessage = 4,
    kLexavantNetworkQuickChatMessage = 5,
    kLexavantNetworkQuickSoundMessage = 6,
    kLexavantNetworkClockMessage = 7,
    kLexavantNetworkPauseMessage = 8,
    kLexavantNetworkStatisticsMessage = 9,
    kLexavantNetworkRemovedMessage = 10,
};

// The channels without a use in the engine's own header.
constexpr int32_t CHANNEL_SYS_MIGRATEHOST = -8;
constexpr int32_t CHANNEL_SYS_REMOVEPLAYER = -7;
constexpr int32_t CHANNEL_SYS_ADDPLAYER = -6;
constexpr int32_t CHANNEL_CHAT = -5;
constexpr int32_t CHANNEL_CHALLENGE = -3;
constexpr int32_t CHANNEL_HOST_SETUP = -1;

constexpr uint32_t kNetGameMessageClass = 0x20000;
constexpr uint32_t kNetChannelMessageClass = kNetMessageMarker;
// The player index of a line of the system, shown without a name.
constexpr uint16_t kSystemLinePlayer = 0xFFFF;
// A chat text, its terminating zero included; longer received texts are cut.
constexpr size_t kChatTextLimit = 512;
constexpr uint32_t kNetOptionBytes = 9;
constexpr uint32_t kNetStatisticsBytes = 16;

struct NetGameMessageHeader
{
    uint32_t m_type = 0; // a game message's type, or a channel message's channel as u32
    uint32_t m_class = 0;
    uint32_t m_counter = 0; // game message: the sender's counter; channel message: the kind
    uint32_t m_length = 0;
    uint32_t m_from = 0;
    uint32_t m_to = 0;
};

void EncodeNetHeader(const NetGameMessageHeader& header, uint8_t* out);
NetGameMessageHeader DecodeNetHeader(const uint8_t* in);

// A game message as it travels: header, payload, three zero bytes.
std::vector<uint8_t> BuildGameMessage(uint32_t type, uint16_t player, uint32_t counter,
                                      uint32_t from, uint32_t to, const void* payload,
                                      uint32_t length);

// A received message that passed its checks.
struct CCheckedNetMessage
{
    NetGameMessageHeader m_header;
    bool m_game = false;
    const uint8_t* m_payload = nullptr;
    // Chat: the text up to its first zero, cut to the chat's limit.
    std::string m_text;
    uint16_t Player() const { return static_cast<uint16_t>(m_header.m_class & 0xFFFF); }
    int32_t Channel() const { return static_cast<int32_t>(m_header.m_type); }
};

// Checks a received message against its real size before any field is used: the header whole,
// 24 + length + 3 within the size, exactly one family bit, and the payload size of its type.
// False with the reason when it is to be dropped.
bool CheckReceivedNetMessage(const uint8_t* bytes, size_t size, CCheckedNetMessage* out,
                             const char** reason);

// The payload size each game message type must have; 0 for a type of any size (chat).
uint32_t GameMessagePayloadSize(uint32_t type);
// The channel's name for the diagnostics; null for a channel without one.
const char* NetChannelName(int32_t channel);
