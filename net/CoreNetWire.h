#pragma once

#include "net/CoreNet.h"

#include <cstdint>
#include <vector>

// The wire form of CoreNet's messages, little-endian and written field by field: a 28-byte
// header, the payload and three zero bytes (four when the payload is empty). Node records
// (152 bytes) and session settings (260 bytes) travel as payloads in the same way.

enum ECoreNetMessageType : uint32_t
{
    CORENET_MESSAGE_USER = 0,
    CORENET_MESSAGE_NONE = 1,
    CORENET_MESSAGE_NODE = 2,         // a node record, from the host to a new node
    CORENET_MESSAGE_NODE_REMOVED = 3, // a node id, from the host
    CORENET_MESSAGE_NEW_HOST = 4,     // the record of the node that became host, from it
    CORENET_MESSAGE_SETTINGS = 5,     // flags and the settings, from the host
};

constexpr uint32_t CORENET_HEADER_SIZE = 28;
constexpr uint32_t CORENET_TRAILER_SIZE = 3;
constexpr uint32_t CORENET_NODE_RECORD_SIZE = 152;
constexpr uint32_t CORENET_SETTINGS_SIZE = 260;
constexpr uint32_t CORENET_SETTINGS_MESSAGE_SIZE = 4 + CORENET_SETTINGS_SIZE;

struct SCoreNetMessageHeader
{
    uint32_t type = 0;
    uint32_t from = 0;
    uint32_t to = 0; // 0: every node
    uint8_t encrypted = 0;
    uint32_t size = 0; // of the payload
};

// The size of a message with a payload of size bytes.
uint64_t CoreNetMessageSize(uint32_t size);
// Header, payload (size bytes from payload) and the zero trailer.
std::vector<uint8_t> CoreNetEncodeMessage(const SCoreNetMessageHeader& header,
                                          const uint8_t* payload);
// False when fewer than 28 bytes arrived or the payload the header gives does not fit.
bool CoreNetDecodeHeader(const uint8_t* bytes, uint32_t size, SCoreNetMessageHeader* header);

void CoreNetEncodeNodeRecord(const CoreNetNodeRecord& record, uint8_t* bytes);
// The name comes out terminated whatever arrived.
void CoreNetDecodeNodeRecord(const uint8_t* bytes, CoreNetNodeRecord* record);

void CoreNetEncodeSettings(const CoreNetSessionSettings& settings, uint8_t* bytes);
// Name and password come out terminated whatever arrived.
void CoreNetDecodeSettings(const uint8_t* bytes, CoreNetSessionSettings* settings);
