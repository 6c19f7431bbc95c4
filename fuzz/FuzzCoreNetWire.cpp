// CoreNet's messages as they arrive: the header checked against the bytes, and a node record
// or the session settings decoded from the payload where its type carries one, then encoded
// and decoded again.

#include "fuzz/FuzzSupport.h"
#include "net/CoreNetWire.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// The array's size is deduced from the argument, so the search stays inside the field even when it
// holds no zero.
template <size_t Units> bool IsTerminated(const char16_t (&text)[Units])
{
    return std::find(text, text + Units, u'\0') != text + Units;
}

// The payload must hold a whole record; the caller has compared the size. Two decoded records are
// compared, not the raw bytes, so input that the decoder does not carry into the record cannot
// raise a false alarm.
void CheckNodeRecord(const uint8_t* payload)
{
    CoreNetNodeRecord record;
    CoreNetDecodeNodeRecord(payload, &record);
    FuzzCheck(IsTerminated(record.name), "a node record's name is not terminated");
    uint8_t encoded[CORENET_NODE_RECORD_SIZE] = {};
    CoreNetEncodeNodeRecord(record, encoded);
    CoreNetNodeRecord again;
    CoreNetDecodeNodeRecord(encoded, &again);
    FuzzCheck(again.id == record.id && again.host == record.host &&
                  std::equal(record.name, record.name + CORENET_NAME_UNITS + 1, again.name),
              "a node record does not read back as written");
}

void CheckSettings(const uint8_t* payload)
{
    CoreNetSessionSettings settings;
    CoreNetDecodeSettings(payload, &settings);
    FuzzCheck(IsTerminated(settings.name) && IsTerminated(settings.password),
              "the settings' name or password is not terminated");
    // Zeroed so that a byte the encoder might leave alone still has a defined value when decoded
    // again.
    uint8_t encoded[CORENET_SETTINGS_SIZE] = {};
    CoreNetEncodeSettings(settings, encoded);
    CoreNetSessionSettings again;
    CoreNetDecodeSettings(encoded, &again);
    FuzzCheck(std::equal(settings.name, settings.name + CORENET_NAME_UNITS, again.name) &&
                  again.maxNodes == settings.maxNodes,
              "the settings do not read back as written");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The header decoder takes a 32-bit length, and the cast below would cut a larger one.
    if (size > UINT32_MAX)
        return 0;
    // Exactly the message's bytes, so reading past them is caught.
    const std::vector<uint8_t> message(data, data + size);
    SCoreNetMessageHeader header;
    if (!CoreNetDecodeHeader(message.data(), uint32_t(message.size()), &header))
        return 0;
    // Added in 64 bits: a size field near the 32-bit maximum would otherwise wrap to a small sum
    // and pass.
    FuzzCheck(CORENET_HEADER_SIZE + uint64_t(header.size) <= message.size(),
              "a decoded header's payload does not fit the message");
    const uint8_t* payload = message.data() + CORENET_HEADER_SIZE;
    // A node record must match its size exactly, while a settings message may be longer than its
    // minimum. These tests are what lets the two helpers read without checking a length
    // themselves.
    if ((header.type == CORENET_MESSAGE_NODE || header.type == CORENET_MESSAGE_NEW_HOST) &&
        header.size == CORENET_NODE_RECORD_SIZE)
        CheckNodeRecord(payload);
    if (header.type == CORENET_MESSAGE_SETTINGS && header.size >= CORENET_SETTINGS_MESSAGE_SIZE)
        CheckSettings(payload + 4);
    return 0;
}
