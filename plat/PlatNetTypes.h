#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The values that pass through the session service's interface: identifiers, the session
// description, addresses, and the system messages it queues for the local player.

// A 16-byte identifier (application, session instance, provider); all zero means none.
struct SPlatNetGuid
{
    std::array<uint8_t, 16> bytes{};

    bool IsZero() const;
    bool operator==(const SPlatNetGuid&) const = default;
};

// Player ids: 0 is every player (as a destination) and the system (as a sender); 1 and
// 0xFFFFFFFF are never given out either, since callers use them as "none".
constexpr uint32_t PLATNET_ALL_PLAYERS = 0;
constexpr uint32_t PLATNET_SYSTEM_PLAYER = 0;

// Texts are UTF-16; a name holds at most 64 units, a password 32, player data 16 bytes.
constexpr size_t PLATNET_MAX_NAME_UNITS = 64;
constexpr size_t PLATNET_MAX_PASSWORD_UNITS = 32;
constexpr size_t PLATNET_MAX_PLAYER_DATA = 16;
// Machines in one session, the host included.
constexpr uint32_t PLATNET_MAX_PLAYERS = 64;
// The largest message Send accepts (reported by GetCaps).
constexpr uint32_t PLATNET_MAX_MESSAGE_SIZE = 1024 * 1024;

// Session flags.
constexpr uint32_t PLATNET_SESSION_KEEPALIVE = 0x1;    // members that fall silent are dropped
constexpr uint32_t PLATNET_SESSION_MIGRATEHOST = 0x2;  // the oldest survivor takes over as host
constexpr uint32_t PLATNET_SESSION_JOINDISABLED = 0x4; // the host admits nobody
constexpr uint32_t PLATNET_SESSION_PROTOCOL = 0x8;     // accepted; every message is guaranteed
constexpr uint32_t PLATNET_SESSION_PASSWORD = 0x10;    // set in found sessions that need one

struct SPlatNetSessionDesc
{
    uint32_t flags = 0;
    SPlatNetGuid instance;
    SPlatNetGuid application;
    uint32_t maxPlayers = 0; // 0: no limit
    uint32_t currentPlayers = 0;
    std::u16string name;
    std::u16string password; // never filled in sessions that were found by a search
    std::array<uint32_t, 4> user{};
};

// What CPlatNetSession::EnumSessions reports each found session to; see there.
using PlatNetEnumCallback = std::function<bool(const SPlatNetSessionDesc* session, bool timedOut)>;

// Open flags.
constexpr uint32_t PLATNET_OPEN_CREATE = 0x1;
constexpr uint32_t PLATNET_OPEN_JOIN = 0x2;
constexpr uint32_t PLATNET_OPEN_RETURNSTATUS = 0x4;

// EnumSessions flags.
constexpr uint32_t PLATNET_ENUM_AVAILABLE = 0x1; // joinable and not full
constexpr uint32_t PLATNET_ENUM_ALL = 0x2;
constexpr uint32_t PLATNET_ENUM_ASYNC = 0x4; // keep searching; each call reports what is known
constexpr uint32_t PLATNET_ENUM_STOPASYNC = 0x8;
constexpr uint32_t PLATNET_ENUM_PASSWORDREQUIRED = 0x10; // include sessions that need one
constexpr uint32_t PLATNET_ENUM_RETURNSTATUS = 0x20;

// Send flags.
constexpr uint32_t PLATNET_SEND_GUARANTEED = 0x1; // every message is; accepted for clarity
constexpr uint32_t PLATNET_SEND_ENCRYPTED = 0x2;  // refused: the service does not encipher

// Address element kinds.
enum EPlatNetAddressKind : uint32_t
{
    PLATNET_ADDRESS_INET = 1,     // text: dotted IPv4 or a host name; empty: search the network
    PLATNET_ADDRESS_INETPORT = 2, // value: a port
    PLATNET_ADDRESS_COMPORT = 3,  // comPort
    PLATNET_ADDRESS_MODEM = 4,    // text: the modem's name
    PLATNET_ADDRESS_PHONE = 5,    // text: the number to dial
};

enum EPlatNetStopBits : uint32_t
{
    PLATNET_STOPBITS_ONE,
    PLATNET_STOPBITS_ONE_AND_HALF,
    PLATNET_STOPBITS_TWO
};
enum EPlatNetParity : uint32_t
{
    PLATNET_PARITY_NONE,
    PLATNET_PARITY_ODD,
    PLATNET_PARITY_EVEN,
    PLATNET_PARITY_MARK
};
enum EPlatNetFlowControl : uint32_t
{
    PLATNET_FLOW_NONE,
    PLATNET_FLOW_XONXOFF,
    PLATNET_FLOW_RTS,
    PLATNET_FLOW_DTR,
    PLATNET_FLOW_RTSDTR
};

struct SPlatNetComPort
{
    uint32_t port = 0;
    uint32_t baudRate = 0;
    EPlatNetStopBits stopBits = PLATNET_STOPBITS_ONE;
    EPlatNetParity parity = PLATNET_PARITY_NONE;
    EPlatNetFlowControl flowControl = PLATNET_FLOW_NONE;
    bool operator==(const SPlatNetComPort&) const = default;
};

struct SPlatNetAddressElement
{
    EPlatNetAddressKind kind = PLATNET_ADDRESS_INET;
    std::u16string text;
    uint32_t value = 0;
    SPlatNetComPort comPort;
    bool operator==(const SPlatNetAddressElement&) const = default;
};

// A compound address: the provider it is meant for and its elements in order.
struct SPlatNetAddress
{
    SPlatNetGuid provider;
    std::vector<SPlatNetAddressElement> elements;
};

// GetCaps.
struct SPlatNetCaps
{
    uint32_t maxBufferSize = 0; // the largest message Send takes
    uint32_t maxPlayers = 0;
    uint32_t flags = 0; // PLATNET_CAPS_*
};
constexpr uint32_t PLATNET_CAPS_GUARANTEED = 0x1;
constexpr uint32_t PLATNET_CAPS_ISHOST = 0x2;
constexpr uint32_t PLATNET_CAPS_KEEPALIVE = 0x4;

// System messages arrive from PLATNET_SYSTEM_PLAYER; their bytes are read with
// PlatNetReadSystemMessage. They exist only inside this process, never on the wire.
enum EPlatNetSystemType : uint32_t
{
    PLATNET_SYS_CREATEPLAYER = 3,  // a player joined: player, name, data
    PLATNET_SYS_DESTROYPLAYER = 5, // a player left (or the local one was taken out): player
    PLATNET_SYS_HOST = 0x101,      // this machine is the host now: player = the local player
};

struct SPlatNetSystemMessage
{
    EPlatNetSystemType type = PLATNET_SYS_CREATEPLAYER;
    uint32_t player = 0;
    std::u16string name;
    std::vector<uint8_t> data;
};

// Reads the bytes Receive gave for a system message; false when they are not one.
bool PlatNetReadSystemMessage(const void* bytes, uint32_t size, SPlatNetSystemMessage* message);
