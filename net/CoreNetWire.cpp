/*
 * Packs messages, node records and session settings into bytes at fixed offsets and reads them
 * back, so the layout does not depend on the machine's byte order or struct padding. Encoders and
 * decoders share these offsets and must change together. The record and settings functions take no
 * size: the caller has to supply 152 or 260 bytes.
 */
#include "net/CoreNetWire.h"

#include <cstring>

namespace
{
// Lowest byte first: 0x12345678 is stored as 78 56 34 12.
void Put32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* bytes)
{
    // The bytes are widened to unsigned before shifting, because a top byte of 0x80 or more would
    // not fit a signed 32-bit int after the shift by 24.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Writes the whole field, also what follows a terminator, so text must have units readable
// elements.
void PutText(uint8_t* bytes, const char16_t* text, uint32_t units)
{
    for (uint32_t i = 0; i < units; ++i)
    {
        bytes[2 * i] = static_cast<uint8_t>(text[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
}

void GetText(const uint8_t* bytes, char16_t* text, uint32_t units)
{
    for (uint32_t i = 0; i < units; ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    // Overwrites whatever arrived in the last unit; units must be at least 1.
    text[units - 1] = 0;
}
} // namespace

// An empty payload gets one more byte: 28 + 0 + 4 = 32, the same as 28 + 1 + 3 for a payload of 1.
// The sum is done in 64 bits so that a size near the 32-bit limit cannot wrap.
uint64_t CoreNetMessageSize(uint32_t size)
{
    return CORENET_HEADER_SIZE + static_cast<uint64_t>(size) +
           (size == 0 ? CORENET_TRAILER_SIZE + 1 : CORENET_TRAILER_SIZE);
}

std::vector<uint8_t> CoreNetEncodeMessage(const SCoreNetMessageHeader& header,
                                          const uint8_t* payload)
{
    // The zero fill supplies header bytes 13 to 23 and the trailer. payload is not read when
    // header.size is 0.
    std::vector<uint8_t> bytes(CoreNetMessageSize(header.size), 0);
    Put32(&bytes[0], header.type);
    Put32(&bytes[4], header.from);
    Put32(&bytes[8], header.to);
    bytes[12] = header.encrypted;
    Put32(&bytes[24], header.size);
    if (header.size != 0)
        std::memcpy(&bytes[CORENET_HEADER_SIZE], payload, header.size);
    return bytes;
}

bool CoreNetDecodeHeader(const uint8_t* bytes, uint32_t size, SCoreNetMessageHeader* header)
{
    if (bytes == nullptr || size < CORENET_HEADER_SIZE)
        return false;
    header->type = Get32(&bytes[0]);
    header->from = Get32(&bytes[4]);
    header->to = Get32(&bytes[8]);
    header->encrypted = bytes[12];
    header->size = Get32(&bytes[24]);
    // The trailer is not demanded: a payload size of 10 passes with 38 bytes. The header has been
    // filled in even when this gives false.
    return CORENET_HEADER_SIZE + static_cast<uint64_t>(header->size) <= size;
}

void CoreNetEncodeNodeRecord(const CoreNetNodeRecord& record, uint8_t* bytes)
{
    Put32(&bytes[0], record.id);
    bytes[4] = record.host;
    bytes[5] = record.local;
    // 65 units of two bytes end at 6 + 130 = 136, where the player data starts.
    PutText(&bytes[6], record.name, CORENET_NAME_UNITS + 1);
    std::memcpy(&bytes[136], record.playerData, CORENET_PLAYER_DATA_SIZE);
}

void CoreNetDecodeNodeRecord(const uint8_t* bytes, CoreNetNodeRecord* record)
{
    record->id = Get32(&bytes[0]);
    record->host = bytes[4];
    record->local = bytes[5];
    GetText(&bytes[6], record->name, CORENET_NAME_UNITS + 1);
    std::memcpy(record->playerData, &bytes[136], CORENET_PLAYER_DATA_SIZE);
}

void CoreNetEncodeSettings(const CoreNetSessionSettings& settings, uint8_t* bytes)
{
    std::memcpy(&bytes[0], settings.application, 16);
    bytes[16] = settings.maxNodes;
    bytes[17] = settings.currentNodes;
    bytes[18] = settings.joinable;
    bytes[19] = settings.hostMigration;
    PutText(&bytes[20], settings.name, CORENET_NAME_UNITS);
    PutText(&bytes[148], settings.password, CORENET_PASSWORD_UNITS);
    for (int i = 0; i < 4; ++i)
        Put32(&bytes[212 + 4 * i], settings.userData[i]);
    std::memcpy(&bytes[228], settings.instance, 16);
    // Completes the 260 bytes; the decoder does not read these last 16 and sets its own field to
    // zero.
    std::memset(&bytes[244], 0, 16);
}

void CoreNetDecodeSettings(const uint8_t* bytes, CoreNetSessionSettings* settings)
{
    std::memcpy(settings->application, &bytes[0], 16);
    settings->maxNodes = bytes[16];
    settings->currentNodes = bytes[17];
    settings->joinable = bytes[18];
    settings->hostMigration = bytes[19];
    GetText(&bytes[20], settings->name, CORENET_NAME_UNITS);
    GetText(&bytes[148], settings->password, CORENET_PASSWORD_UNITS);
    for (int i = 0; i < 4; ++i)
        settings->userData[i] = Get32(&bytes[212 + 4 * i]);
    std::memcpy(settings->instance, &bytes[228], 16);
    std::memset(settings->zero, 0, 16);
}
