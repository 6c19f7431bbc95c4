#pragma once

#include <cstdint>

// CoreNet: the engine's session networking library. Machines in a session are nodes, named by
// 32-bit ids; one of them is the host. Everything goes through the plain CoreNet_ functions
// below, which drive one default engine: connection types, hosting and joining sessions
// (results through the status callback), the node list (changes through the node callbacks)
// and addressed messages, optionally with a CAST-256 enciphered payload. Texts are UTF-16;
// every function returns one of the status codes unless it says otherwise.
//
// The callbacks run on CoreNet's own threads; the node callbacks run under the node list's
// lock, so they may call the CoreNet_ functions (the lock is re-entrant) but must not wait for
// another thread that calls them, and must not call CoreNet_Kill.

enum ECoreNetStatus : uint32_t
{
    CORENET_OK = 0,
    CORENET_NOMESSAGE = 1,
    CORENET_LOBBYSESSION = 2, // success: started by a lobby and already in its session
    CORENET_INVALIDARGUMENT = 3,
    CORENET_OUTOFMEMORY = 4,
    CORENET_NOTINITIALIZED = 5,
    CORENET_NOTIMPLEMENTED = 6,
    CORENET_WRONGSTATE = 7,
    CORENET_HOSTFAILED = 8,
    CORENET_JOINFAILED = 9,
    CORENET_JOINTIMEOUT = 10,
    CORENET_HOSTTIMEOUT = 11,
    CORENET_CONNECTIONFAILED = 12,
    CORENET_NOTHOST = 13,
    CORENET_NOSESSION = 14,
    CORENET_ENUMFAILED = 15,
    CORENET_SESSIONDESCFAILED = 16,
    CORENET_NOCONNECTIONTYPE = 17,
    CORENET_INVALIDPASSWORD = 18,
    CORENET_SYSTEMOBJECTFAILED = 19,
    CORENET_THREADFAILED = 20,
    CORENET_LOBBYTIMEOUT = 21,
    CORENET_RECEIVEFAILED = 22,
    CORENET_SENDFAILED = 23,
    CORENET_BUFFERTOOSMALL = 24,
    CORENET_UNKNOWNMESSAGE = 25,
    CORENET_QUEUEFAILED = 26,
    CORENET_UNKNOWNNODE = 27,
    CORENET_PLAYERFAILED = 28,
    CORENET_NODELISTFAILED = 29,
    CORENET_NODEFAILED = 30,
    CORENET_MIGRATIONREFUSED = 32,
};

// Connection types of a CoreNetConnectionEntry.
enum ECoreNetConnectionType : uint32_t
{
    CORENET_CONNECTION_TCPIP = 1,
    CORENET_CONNECTION_IPX = 2,
    CORENET_CONNECTION_SERIAL = 3,
    CORENET_CONNECTION_MODEM = 4,
    CORENET_CONNECTION_LOBBY = 5,
};

// Connection-type flags of the init record.
constexpr uint32_t CORENET_LOOK_FOR_IPX = 0x1;
constexpr uint32_t CORENET_LOOK_FOR_TCPIP = 0x2;
constexpr uint32_t CORENET_LOOK_FOR_MODEM = 0x4;
constexpr uint32_t CORENET_LOOK_FOR_SERIAL = 0x8;

// Encryption methods of the host and join records.
constexpr uint32_t CORENET_ENCRYPTION_NONE = 0;
constexpr uint32_t CORENET_ENCRYPTION_SERVICE = 1; // the service's own: refused
constexpr uint32_t CORENET_ENCRYPTION_CAST256 = 2;

// Flags of CoreNet_SetSessionSettings.
constexpr uint32_t CORENET_SETTINGS_NAME = 0x1;
constexpr uint32_t CORENET_SETTINGS_JOINABLE = 0x2;
constexpr uint32_t CORENET_SETTINGS_MAXNODES = 0x4;
constexpr uint32_t CORENET_SETTINGS_PASSWORD = 0x8;
constexpr uint32_t CORENET_SETTINGS_USERDATA = 0x10;

constexpr uint32_t CORENET_NAME_UNITS = 64;
constexpr uint32_t CORENET_PASSWORD_UNITS = 32;
constexpr uint32_t CORENET_PLAYER_DATA_SIZE = 16;
constexpr uint32_t CORENET_CIPHER_KEY_SIZE = 32;

// A machine in the session; also the payload of node messages (encoded field by field).
struct CoreNetNodeRecord
{
    uint32_t id;
    uint8_t host;
    uint8_t local; // this record describes the machine that holds it
    char16_t name[CORENET_NAME_UNITS + 1];
    uint8_t playerData[CORENET_PLAYER_DATA_SIZE];
};

struct CoreNetSessionSettings
{
    uint8_t application[16];
    uint8_t maxNodes; // 0: no limit
    uint8_t currentNodes;
    uint8_t joinable;
    uint8_t hostMigration;
    char16_t name[CORENET_NAME_UNITS];
    char16_t password[CORENET_PASSWORD_UNITS];
    uint32_t userData[4];
    uint8_t instance[16]; // filled for enumerated sessions
    uint8_t zero[16];
};

struct CoreNetSessionOptions
{
    uint8_t useLobby;
    uint8_t maxNodes; // of a lobby-launched session; 0: no limit
    uint8_t hostMigration;
};

using CoreNetStatusCallback = void (*)(uint32_t nodeId, uint32_t status, void* context);
using CoreNetNodeCallback = void (*)(CoreNetNodeRecord* node, void* context);
using CoreNetHostMigratedCallback = void (*)(void* context);
using CoreNetAllocHook = void* (*)(uint32_t size);
using CoreNetFreeHook = void (*)(void* block);

struct CoreNetInitRecord
{
    uint8_t application[16]; // sessions of other applications are not seen
    uint32_t implementation; // 0, the only one
    const CoreNetSessionOptions* sessionOptions;
    CoreNetStatusCallback statusCallback;
    CoreNetNodeCallback nodeAddedCallback;
    CoreNetNodeCallback nodeRemovedCallback;
    CoreNetHostMigratedCallback hostMigratedCallback;
    CoreNetAllocHook allocHook;
    CoreNetFreeHook freeHook;
    uint32_t connectionTypes; // CORENET_LOOK_FOR_*
    void* context;
    // The CAST-256 key (CORENET_CIPHER_KEY_SIZE bytes); null: the application identifier twice.
    // That default is known to every copy of the program: it hides, it does not protect.
    const uint8_t* cipherKey;
};

// Read-only for callers; data is what CoreNet_SelectConnection takes for the type.
struct CoreNetConnectionEntry
{
    uint32_t type;
    uint32_t maxMessageSize; // 0: unknown
    void* data;
    uint32_t dataSize;
    uint8_t* provider;
    uint32_t providerSize;
};

// Connection data by type (IPX and the lobby connection take none).
struct CoreNetTcpIpData
{
    char16_t address[64]; // empty or "0.0.0.0": search the local network
    uint16_t port;        // 0: the default
};
struct CoreNetSerialData
{
    uint32_t port;
    uint32_t baudRate;
    uint32_t stopBits;    // 0 one, 1 one and a half, other two
    uint32_t parity;      // 1 odd, 2 even, 3 mark, other none
    uint32_t flowControl; // 1 DTR, 2 RTS, 3 RTS and DTR, 4 XON/XOFF, other none
};
struct CoreNetModemData
{
    char16_t modem[256];
    char16_t phone[64]; // empty: wait for a call
};

struct CoreNetHostRecord
{
    uint8_t application[16]; // all zero: the init record's
    uint32_t encryption;
    uint8_t maxNodes;
    uint8_t hostMigration;
    char16_t sessionName[CORENET_NAME_UNITS];
    char16_t playerName[CORENET_NAME_UNITS];
    char16_t password[CORENET_PASSWORD_UNITS]; // empty: none
    uint32_t userData[4];
    uint8_t playerData[CORENET_PLAYER_DATA_SIZE];
};

struct CoreNetJoinRecord
{
    uint32_t encryption;
    uint32_t sessionIndex; // in the list of the last CoreNet_EnumSessions
    char16_t playerName[CORENET_NAME_UNITS];
    char16_t password[CORENET_PASSWORD_UNITS];
    uint8_t playerData[CORENET_PLAYER_DATA_SIZE];
};

// Gets each session found with its index; (null, -2) while still connecting (true: keep
// trying); (null, -1) at the end. Returning false stops.
using CoreNetEnumCallback = bool (*)(const CoreNetSessionSettings* session, int32_t index,
                                     void* context);

// Diagnostics: progress and failure texts. Nothing is done with them unless a function is set.
using CoreNetLogFunction = void (*)(uint32_t level, const char16_t* text, void* context);
void CoreNet_SetLogFunction(CoreNetLogFunction function, void* context);

uint32_t CoreNet_Initialize(const CoreNetInitRecord* record);
uint32_t CoreNet_Kill();

uint8_t CoreNet_GetConnectionCount();
const CoreNetConnectionEntry* CoreNet_GetConnection(uint8_t index);
uint32_t CoreNet_SelectConnection(uint8_t index, const void* data);
const CoreNetConnectionEntry* CoreNet_GetSelectedConnection();

uint32_t CoreNet_EnumSessions(const CoreNetSessionSettings* criteria, CoreNetEnumCallback callback,
                              void* context);
uint32_t CoreNet_HostSession(const CoreNetHostRecord* record);
uint32_t CoreNet_JoinSession(const CoreNetJoinRecord* record);
uint32_t CoreNet_GetSessionSettings(CoreNetSessionSettings* settings);
uint32_t CoreNet_SetSessionSettings(const CoreNetSessionSettings* settings, uint32_t flags);

bool CoreNet_IsHost();
uint8_t CoreNet_GetNodeCount();
// A record stays valid until the session ends or, once its node has left, until 16 more nodes
// have; callers on other threads copy them out instead.
CoreNetNodeRecord* CoreNet_GetNodeByIndex(int32_t index);
CoreNetNodeRecord* CoreNet_GetNodeById(uint32_t id);
bool CoreNet_CopyNodeByIndex(int32_t index, CoreNetNodeRecord* record);
bool CoreNet_CopyNodeById(uint32_t id, CoreNetNodeRecord* record);

// to 0: every node, the sender's own queue included.
uint32_t CoreNet_Send(uint32_t from, uint32_t to, bool encrypt, bool guaranteed, uint32_t size,
                      const void* data);
uint32_t CoreNet_GetMessageSize(uint32_t* size);
uint32_t CoreNet_Receive(uint32_t* from, uint32_t* to, uint32_t size, void* buffer);

void* CoreNet_Alloc(uint32_t size);
void CoreNet_Free(void* block);
