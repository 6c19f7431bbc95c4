#pragma once

#include "plat/PlatNetTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The session service's own wire format, below the networking library's messages.
//
// Every TCP frame and every UDP datagram starts with the same 12-byte header; all integers
// are little-endian:
//
//   offset size field
//   0      4    magic, the bytes "LXNT"
//   4      1    version, PLATNET_WIRE_VERSION
//   5      1    kind (EPlatNetFrameKind)
//   6      2    zero
//   8      4    body length in bytes: at most PLATNET_MAX_FRAME_BODY on TCP,
//               PLATNET_MAX_DATAGRAM - 12 on UDP, and a datagram's exact remainder
//   12     n    body, by kind (below)
//
// Body fields: u8/u16/u32/u64 little-endian; guid = 16 bytes as they stand; text = u16 unit
// count n (1 to the field's bound plus one) and n UTF-16LE units, the last one 0 and no
// other 0 (names: 64 units, passwords: 32); data = u8 count (at most 16) and the bytes;
// payload = u32 count (at most PLATNET_MAX_MESSAGE_SIZE) and the bytes. A body must be
// used up exactly. desc = u32 flags, guid instance, guid application, u32 max players,
// text name, text password, 4 x u32 user values.
//
//   JOIN_REQUEST   guid application, guid instance (zero: whichever session the host holds),
//                  text password, u16 listen port                      joiner -> host
//   JOIN_ACCEPT    u32 joiner id, u32 joiner order, u64 join token, desc, u8 member count
//                  (at most PLATNET_MAX_MEMBERS) and per member: u32 id, u32 join order,
//                  u32 IPv4, u16 port, u8 has player, text name, data; the host first,
//                  with IPv4 0 (the address the joiner reached)       host -> joiner
//   JOIN_REFUSE    u32 result (NOSESSIONS, INVALIDPASSWORD or ACCESSDENIED)
//   MEMBER_PENDING u32 id, u32 join order, u64 join token, u32 IPv4, u16 port
//                                                                       host -> members
//   PEER_HELLO     guid instance, u32 id, u64 join token                joiner -> member
//   PEER_ACCEPT    u32 id of the member                                 member -> joiner
//   JOIN_COMPLETE  (empty): the joiner reached every member; the host admits the next one
//                                                                       joiner -> host
//   PLAYER_CREATE  text name, data: the sender's player exists          on every link
//   PLAYER_DESTROY (empty): the sender's player is gone
//   LEAVE          (empty): the sender closes the session
//   USER           u32 from, u32 to (0: everyone), payload
//   SESSION_DESC   desc                                                 host -> members
//   PING           (empty)
//   ENUM_REQUEST   guid application, u32 nonce                           UDP, searcher -> hosts
//   ENUM_REPLY     u32 nonce, desc without its password (the PASSWORD flag says one is
//                  needed), u32 current players, u16 TCP port           UDP, host -> searcher
//
// Everything read from a socket is hostile until these checks pass; a TCP frame that fails
// them closes its link, a datagram that fails them is dropped.

constexpr uint8_t PLATNET_WIRE_VERSION = 1;
constexpr size_t PLATNET_FRAME_HEADER = 12;
constexpr uint32_t PLATNET_MAX_FRAME_BODY = PLATNET_MAX_MESSAGE_SIZE + 64;
constexpr size_t PLATNET_MAX_DATAGRAM = 512;
constexpr size_t PLATNET_MAX_MEMBERS = PLATNET_MAX_PLAYERS;

enum EPlatNetFrameKind : uint8_t
{
    PLATNET_FRAME_JOIN_REQUEST = 1,
    PLATNET_FRAME_JOIN_ACCEPT,
    PLATNET_FRAME_JOIN_REFUSE,
    PLATNET_FRAME_MEMBER_PENDING,
    PLATNET_FRAME_PEER_HELLO,
    PLATNET_FRAME_PEER_ACCEPT,
    PLATNET_FRAME_PLAYER_CREATE,
    PLATNET_FRAME_PLAYER_DESTROY,
    PLATNET_FRAME_LEAVE,
    PLATNET_FRAME_USER,
    PLATNET_FRAME_SESSION_DESC,
    PLATNET_FRAME_PING,
    PLATNET_FRAME_JOIN_COMPLETE,
    PLATNET_FRAME_ENUM_REQUEST = 20,
    PLATNET_FRAME_ENUM_REPLY,
};

class CPlatNetWriter
{
public:
    explicit CPlatNetWriter(EPlatNetFrameKind kind);

    void U8(uint8_t value);
    void U16(uint16_t value);
    void U32(uint32_t value);
    void U64(uint64_t value);
    void Guid(const SPlatNetGuid& guid);
    void Text(const std::u16string& text, size_t maxUnits); // cut to maxUnits
    void Data(const std::vector<uint8_t>& data);            // cut to 16 bytes
    void Payload(const void* bytes, uint32_t size);
    void Desc(const SPlatNetSessionDesc& desc, bool withPassword);

    // The whole frame, its header's length filled in.
    std::vector<uint8_t> Finish();

private:
    std::vector<uint8_t> m_bytes;
};

// Reads a body; any read past the end or outside a field's bound fails this and every later
// read, so a caller checks once at the end with Complete.
class CPlatNetReader
{
public:
    CPlatNetReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    uint64_t U64();
    SPlatNetGuid Guid();
    std::u16string Text(size_t maxUnits);
    std::vector<uint8_t> Data();
    // The payload stays in the frame: its first byte and size.
    const uint8_t* Payload(uint32_t* size);
    SPlatNetSessionDesc Desc();

    bool Failed() const { return m_failed; }
    // True when nothing failed and the body was used up exactly.
    bool Complete() const { return !m_failed && m_offset == m_size; }

private:
    const uint8_t* Take(size_t count);

    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_offset = 0;
    bool m_failed = false;
};

enum EPlatNetFrameCheck
{
    PLATNET_FRAME_INCOMPLETE, // more bytes are needed
    PLATNET_FRAME_GOOD,
    PLATNET_FRAME_BAD, // the sender is not speaking this protocol
};

struct SPlatNetFrame
{
    EPlatNetFrameKind kind = PLATNET_FRAME_PING;
    const uint8_t* body = nullptr;
    size_t bodySize = 0;
    size_t frameSize = 0; // header and body
};

// Checks the header at the start of a stream buffer.
EPlatNetFrameCheck PlatNetCheckFrame(const uint8_t* bytes, size_t size, SPlatNetFrame* frame);

// Checks a whole datagram: good only when its header describes exactly its bytes.
bool PlatNetCheckDatagram(const uint8_t* bytes, size_t size, SPlatNetFrame* frame);
