/*
 * Forwards the CoreNet_ calls to the managers of one heap-allocated engine. The engine can exist
 * without managers, for instance after a setup that was turned down early, so a call that needs a
 * manager tests the engine first and then that manager. When the test fails, calls that return a
 * result code give CORENET_NOTINITIALIZED, while the getters give 0, null or false.
 * CoreNet_Initialize has to come first, and after CoreNet_Kill it can be called again to start
 * with a new engine.
 */
#include "net/CoreNet.h"
#include "net/CoreNetEngine.h"

#include <cstdlib>
#include <new>

// The CoreNet_ functions over the one default engine, which exists from the first
// CoreNet_Initialize to CoreNet_Kill.

void CoreNetSetDefaultLogFunction(CoreNetLogFunction function, void* context);

namespace
{
// CoreNet_Initialize and CoreNet_Kill write this pointer without a lock, so the caller has to keep
// other CoreNet_ calls from overlapping these two.
CCoreNetEngine* g_engine = nullptr;

// True when all three managers exist. It does not look at the engine state, so it is already true
// after a plain successful setup, before any session is open.
bool InSessionManagers()
{
    return g_engine != nullptr && g_engine->Connections() != nullptr &&
           g_engine->Nodes() != nullptr && g_engine->Messages() != nullptr;
}
} // namespace

// Needs no engine: the function becomes the process-wide default that an engine's Log falls back
// on, so setting it before CoreNet_Initialize also catches the start-up messages.
void CoreNet_SetLogFunction(CoreNetLogFunction function, void* context)
{
    CoreNetSetDefaultLogFunction(function, context);
}

// The engine object is kept when its Initialize fails, and a further call tries again on the same
// object. If it is already up, a valid record gets CORENET_WRONGSTATE.
uint32_t CoreNet_Initialize(const CoreNetInitRecord* record)
{
    // The nothrow form turns a failed allocation of the engine object into null, which is reported
    // as a result code.
    if (g_engine == nullptr)
        g_engine = new (std::nothrow) CCoreNetEngine();
    if (g_engine == nullptr)
        return CORENET_OUTOFMEMORY;
    return g_engine->Initialize(record);
}

uint32_t CoreNet_Kill()
{
    if (g_engine == nullptr)
        return CORENET_NOTINITIALIZED;
    // Kill empties the engine's manager pointers, so the destructor run by the delete below finds
    // nothing left to stop.
    g_engine->Kill();
    delete g_engine;
    // Back to null, so that a second CoreNet_Kill gets CORENET_NOTINITIALIZED and the next
    // CoreNet_Initialize makes a new engine.
    g_engine = nullptr;
    return CORENET_OK;
}

uint8_t CoreNet_GetConnectionCount()
{
    if (g_engine == nullptr || g_engine->Connections() == nullptr)
        return 0;
    return static_cast<uint8_t>(g_engine->Connections()->ConnectionCount());
}

// An index past the end gives null. The entry stays the manager's property and is freed when the
// connection list is cleared, as CoreNet_Kill does.
const CoreNetConnectionEntry* CoreNet_GetConnection(uint8_t index)
{
    if (g_engine == nullptr || g_engine->Connections() == nullptr)
        return nullptr;
    return g_engine->Connections()->Connection(index);
}

// The caller passes no length: data must hold the full structure that belongs to the type of the
// entry at index.
uint32_t CoreNet_SelectConnection(uint8_t index, const void* data)
{
    if (g_engine == nullptr || g_engine->Connections() == nullptr)
        return CORENET_NOTINITIALIZED;
    return g_engine->Connections()->SelectConnection(index, data);
}

const CoreNetConnectionEntry* CoreNet_GetSelectedConnection()
{
    if (g_engine == nullptr || g_engine->Connections() == nullptr)
        return nullptr;
    return g_engine->Connections()->GetSelectedConnection();
}

uint32_t CoreNet_EnumSessions(const CoreNetSessionSettings* criteria, CoreNetEnumCallback callback,
                              void* context)
{
    if (g_engine == nullptr || g_engine->Connections() == nullptr)
        return CORENET_NOTINITIALIZED;
    return g_engine->Connections()->EnumSessions(criteria, callback, context);
}

uint32_t CoreNet_HostSession(const CoreNetHostRecord* record)
{
    if (g_engine == nullptr || g_engine->Connections() == nullptr)
        return CORENET_NOTINITIALIZED;
    return g_engine->Connections()->HostSession(record);
}

uint32_t CoreNet_JoinSession(const CoreNetJoinRecord* record)
{
    if (g_engine == nullptr || g_engine->Connections() == nullptr)
        return CORENET_NOTINITIALIZED;
    return g_engine->Connections()->JoinSession(record);
}

uint32_t CoreNet_GetSessionSettings(CoreNetSessionSettings* settings)
{
    if (g_engine == nullptr || g_engine->Connections() == nullptr)
        return CORENET_NOTINITIALIZED;
    return g_engine->Connections()->GetSessionSettings(settings);
}

// Unlike the getter above, this asks for all three managers, since a host's change is also sent to
// the other nodes.
uint32_t CoreNet_SetSessionSettings(const CoreNetSessionSettings* settings, uint32_t flags)
{
    if (!InSessionManagers())
        return CORENET_NOTINITIALIZED;
    return g_engine->Connections()->SetSessionSettings(settings, flags);
}

bool CoreNet_IsHost()
{
    return g_engine != nullptr && g_engine->Nodes() != nullptr && g_engine->Nodes()->IsHost();
}

uint8_t CoreNet_GetNodeCount()
{
    if (g_engine == nullptr || g_engine->Nodes() == nullptr)
        return 0;
    return g_engine->Nodes()->GetNodeCount();
}

// The record belongs to the node manager. Once its node is removed it survives only while it is
// among the last 16 removed, so code that keeps a record longer should use the copying calls.
CoreNetNodeRecord* CoreNet_GetNodeByIndex(int32_t index)
{
    if (g_engine == nullptr || g_engine->Nodes() == nullptr)
        return nullptr;
    return g_engine->Nodes()->GetNodeByIndex(index);
}

CoreNetNodeRecord* CoreNet_GetNodeById(uint32_t id)
{
    if (g_engine == nullptr || g_engine->Nodes() == nullptr)
        return nullptr;
    return g_engine->Nodes()->GetNodeById(id);
}

bool CoreNet_CopyNodeByIndex(int32_t index, CoreNetNodeRecord* record)
{
    return g_engine != nullptr && g_engine->Nodes() != nullptr &&
           g_engine->Nodes()->CopyNodeByIndex(index, record);
}

bool CoreNet_CopyNodeById(uint32_t id, CoreNetNodeRecord* record)
{
    return g_engine != nullptr && g_engine->Nodes() != nullptr &&
           g_engine->Nodes()->CopyNodeById(id, record);
}

// The type is fixed to CORENET_MESSAGE_USER, so a caller cannot send a message of another type
// through here.
uint32_t CoreNet_Send(uint32_t from, uint32_t to, bool encrypt, bool guaranteed, uint32_t size,
                      const void* data)
{
    if (!InSessionManagers())
        return CORENET_NOTINITIALIZED;
    return g_engine->Messages()->Send(CORENET_MESSAGE_USER, from, to, encrypt, guaranteed, size,
                                      data);
}

uint32_t CoreNet_GetMessageSize(uint32_t* size)
{
    if (g_engine == nullptr || g_engine->Messages() == nullptr)
        return CORENET_NOTINITIALIZED;
    return g_engine->Messages()->GetMessageSize(size);
}

uint32_t CoreNet_Receive(uint32_t* from, uint32_t* to, uint32_t size, void* buffer)
{
    if (g_engine == nullptr || g_engine->Messages() == nullptr)
        return CORENET_NOTINITIALIZED;
    return g_engine->Messages()->Receive(from, to, size, buffer);
}

void* CoreNet_Alloc(uint32_t size)
{
    if (g_engine != nullptr)
        return g_engine->Alloc(size);
    return std::malloc(size);
}

// A block must go back under the same allocator it came from. With hooks in the init record, a
// block taken before CoreNet_Initialize comes from malloc but would be handed to the free hook
// afterwards.
void CoreNet_Free(void* block)
{
    if (g_engine != nullptr)
        g_engine->Free(block);
    else
        std::free(block);
}
