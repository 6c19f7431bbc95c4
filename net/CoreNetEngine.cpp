/*
 * Creates, starts and tears down the three managers, and gives them a shared state, logging and
 * memory. Initialize builds the managers, then starts the nodes, then the connections, and undoes
 * the state if a step fails. Kill marks the engine as ending before it stops any thread, and
 * SetState respects that mark, so a thread still running cannot revive the engine. Restart stays
 * within a live engine and returns it to the selected connection.
 */
#include "net/CoreNetEngine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{
// Guards the next two together, so that a function is never called with the context of another.
std::mutex g_logLock;
CoreNetLogFunction g_log = nullptr;
void* g_logContext = nullptr;
} // namespace

void CoreNetSetDefaultLogFunction(CoreNetLogFunction function, void* context)
{
    std::lock_guard lock(g_logLock);
    g_log = function;
    g_logContext = context;
}

// Stops at a zero or after units characters, so a field without a terminator is fine.
std::string CoreNetNarrow(const char16_t* text, size_t units)
{
    std::string narrow;
    for (size_t i = 0; i < units && text[i] != 0; ++i)
        narrow.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
    return narrow;
}

// units must be at least 1, since units - 1 would wrap at 0. With 4 units, "abcdef" becomes "abc"
// and a zero; a shorter text has the whole rest zeroed.
void CoreNetCopyText(char16_t* field, size_t units, const std::u16string& text)
{
    size_t length = std::min(text.size(), units - 1);
    for (size_t i = 0; i < units; ++i)
        field[i] = i < length ? text[i] : 0;
}

std::u16string CoreNetText(const char16_t* field, size_t units)
{
    size_t length = 0;
    while (length < units && field[length] != 0)
        ++length;
    return std::u16string(field, length);
}

CCoreNetEngine::CCoreNetEngine(const SPlatNetSettings& settings,
                               const SPlatNetLobbyArguments& lobby)
    : m_settings(settings), m_lobby(lobby)
{
}

CCoreNetEngine::~CCoreNetEngine()
{
    // After Kill all three pointers are null, so an engine that was shut down properly is not
    // killed twice.
    if (m_connections != nullptr || m_nodes != nullptr || m_messages != nullptr)
        Kill();
}

void CCoreNetEngine::SetLogFunction(CoreNetLogFunction function, void* context)
{
    m_log = function;
    m_logContext = context;
}

// The engine's own function wins over the process-wide default. Texts are cut to 1023 characters.
void CCoreNetEngine::Log(const char* format, ...)
{
    CoreNetLogFunction function = m_log;
    void* context = m_logContext;
    if (function == nullptr)
    {
        // The lock ends with this block, before the function is called, so a log function may
        // itself set a new default without blocking on it.
        std::lock_guard lock(g_logLock);
        function = g_log;
        context = g_logContext;
    }
    if (function == nullptr)
        return;
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::u16string wide(text, text + std::char_traits<char>::length(text));
    function(0, wide.c_str(), context);
}

void* CCoreNetEngine::Alloc(uint32_t size)
{
    // The hooks count only as a pair. With just one of them set, both Alloc and Free use the C
    // library, so the two always match.
    if (m_init.allocHook != nullptr && m_init.freeHook != nullptr)
        return m_init.allocHook(size);
    return std::malloc(size);
}

void CCoreNetEngine::Free(void* block)
{
    if (block == nullptr)
        return;
    if (m_init.allocHook != nullptr && m_init.freeHook != nullptr)
        m_init.freeHook(block);
    else
        std::free(block);
}

void CCoreNetEngine::SetState(uint32_t state)
{
    uint32_t current = m_state;
    // CORENET_STATE_KILLING is final here. When another thread changes the state in between, the
    // exchange fails and reloads current, so the test is made again on the new value.
    while (current != CORENET_STATE_KILLING && !m_state.compare_exchange_weak(current, state))
    {
    }
}

uint32_t CCoreNetEngine::Initialize(const CoreNetInitRecord* record)
{
    if (record == nullptr)
    {
        Log("Invalid Initialization Structure specified.");
        return CORENET_INVALIDARGUMENT;
    }
    if (m_state != CORENET_STATE_NONE)
        return CORENET_WRONGSTATE;
    Log("Initializing the CoreNet engine.");
    SetState(CORENET_STATE_INITIALIZING);
    m_init = *record;
    // The caller's options may not outlive this call, so the pointer is dropped and later aimed at
    // the engine's own copy.
    m_init.sessionOptions = nullptr;
    if (record->implementation != 0)
    {
        Log("Implementation type not yet supported.");
        SetState(CORENET_STATE_NONE);
        return CORENET_NOTIMPLEMENTED;
    }
    Log("Creating [ DirectPlay ] specific Managers.");
    m_messages.reset();
    m_nodes.reset();
    m_connections.reset();
    m_connections.reset(new (std::nothrow) CCoreNetConnectionManager(*this));
    m_nodes.reset(new (std::nothrow) CCoreNetNodeManager(*this));
    m_messages.reset(new (std::nothrow) CCoreNetMessageManager(*this));
    if (m_connections == nullptr || m_nodes == nullptr || m_messages == nullptr)
    {
        Log("Out of memory.");
        SetState(CORENET_STATE_NONE);
        return CORENET_SYSTEMOBJECTFAILED;
    }
    if (record->sessionOptions != nullptr)
    {
        m_options = *record->sessionOptions;
        m_init.sessionOptions = &m_options;
    }
    // The nodes come first, because starting the connections may already launch a lobby session.
    uint32_t result = m_nodes->Initialize();
    if (result == CORENET_OK)
        result = m_connections->Initialize(&m_init);
    if (result == CORENET_OK && m_connections->EnumerateConnections() == 0)
    {
        Log("Could not find any available connection types.");
        result = CORENET_NOCONNECTIONTYPE;
    }
    if (result == CORENET_OK || result == CORENET_LOBBYSESSION)
        Log("CoreNet Initialization complete.");
    // For CORENET_LOBBYSESSION neither branch applies and the state is left alone.
    if (result == CORENET_OK)
        SetState(CORENET_STATE_INITIALIZED);
    else if (result != CORENET_LOBBYSESSION)
        SetState(CORENET_STATE_NONE);
    return result;
}

uint32_t CCoreNetEngine::Kill()
{
    Log("Killing the CoreNet engine.");
    // Written directly, not through SetState, so it takes effect from whatever state the engine is
    // in.
    m_state = CORENET_STATE_KILLING;
    if (m_messages != nullptr)
        m_messages->Kill();
    if (m_nodes != nullptr)
        m_nodes->Kill();
    if (m_connections != nullptr)
        m_connections->Kill();
    // A hosting or joining thread may have started a receive thread after the first stop;
    // it has ended now, and so must that receive thread before the managers go.
    if (m_messages != nullptr)
        m_messages->Restart();
    m_connections.reset();
    Log("CoreNet Connection Manager destroyed successfully.");
    m_messages.reset();
    Log("CoreNet Message Manager destroyed successfully.");
    m_nodes.reset();
    Log("CoreNet Node Manager destroyed successfully.");
    // Also a direct write, since SetState would refuse to leave CORENET_STATE_KILLING. Initialize
    // is then allowed again.
    m_state = CORENET_STATE_NONE;
    return CORENET_OK;
}

void CCoreNetEngine::Restart()
{
    if (m_state != CORENET_STATE_IN_SESSION)
        return;
    Log("Restarting the engine.");
    SetState(CORENET_STATE_RESTARTING);
    // The receive thread stops first, so that no late node lands in the new list.
    m_messages->Restart();
    m_nodes->Restart();
    // Comes last: it selects the connection again, which moves the state on to
    // CORENET_STATE_CONNECTION_SELECTED, and by then the other two managers must be ready.
    m_connections->Restart();
}
