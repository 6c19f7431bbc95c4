/*
 * Runs the console chat over the CoreNet_ functions from start-up to shutdown. NetDemoCoreNet
 * registers the callbacks, lists the connections, selects one, then hosts or searches and joins,
 * and hands over to Chat, which sends typed lines and prints received ones until the console ends.
 * The outcome of hosting or joining comes through OnStatus, which fills g_status and g_localId;
 * WaitStatus polls the first, while sending and receiving use the second. Once initialization has
 * succeeded, each way out passes through CoreNet_Kill.
 */
#include "NetDemoCoreNet.h"

#include "net/CoreNet.h"
#include "plat/PlatConsole.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

// netdemo --corenet: the same chat, through the CoreNet_ functions.

namespace
{
const uint8_t kApplication[16] = {'l', 'e', 'x', 'a', 'v', 'a', 'n', 't',
                                  '-', 'c', 'o', 'r', 'e', 'n', 'e', 't'};
constexpr uint32_t kSearchMs = 2500;
constexpr uint32_t kStatusWaitMs = 10000;

// 0xFFFF stands for no status yet. WaitStatus polls until the value changes, and nothing sets it
// back, so it serves one host or join per run.
uint32_t g_status = 0xFFFF;
uint32_t g_localId = 0;

// Stops at a zero unit or after units, whichever comes first, so a field filled to its end without
// a terminator is still read within bounds.
std::string Narrow(const char16_t* text, size_t units)
{
    std::string narrow;
    for (size_t i = 0; i < units && text[i] != 0; ++i)
        narrow.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
    return narrow;
}

// Cuts the text to units - 1 characters and zeroes the rest, so the field ends in a zero: 70
// characters into a 64-unit field keep 63. The step through unsigned char keeps a byte such as
// 0xE9 at 0x00E9 instead of sign-extending it.
void CopyText(char16_t* field, size_t units, const std::string& text)
{
    size_t length = std::min(text.size(), units - 1);
    for (size_t i = 0; i < units; ++i)
        field[i] = i < length ? static_cast<char16_t>(static_cast<unsigned char>(text[i])) : 0;
}

void OnStatus(uint32_t node, uint32_t status, void*)
{
    // The node id is stored before the status, so a WaitStatus that sees the new status can rely
    // on the id as well.
    g_localId = node;
    __atomic_store_n(&g_status, status, __ATOMIC_SEQ_CST);
}

void OnAdded(CoreNetNodeRecord* node, void*)
{
    std::printf("* node %u added: %s%s%s\n", node->id, Narrow(node->name, 65).c_str(),
                node->host != 0 ? " (host)" : "", node->local != 0 ? " (this machine)" : "");
    std::fflush(stdout);
}

void OnRemoved(CoreNetNodeRecord* node, void*)
{
    std::printf("* node %u removed: %s\n", node->id, Narrow(node->name, 65).c_str());
    std::fflush(stdout);
}

void OnMigrated(void*)
{
    std::printf("* host migrated: this machine is the host now\n");
    std::fflush(stdout);
}

// Polls every 20 ms until OnStatus has stored a status or kStatusWaitMs has passed. A status that
// came before the call is seen at once; a timeout leaves 0xFFFF in place and counts as failure.
bool WaitStatus()
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStatusWaitMs);
    while (__atomic_load_n(&g_status, __ATOMIC_SEQ_CST) == 0xFFFF &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return g_status == CORENET_OK;
}

struct SFound
{
    std::vector<std::string> names;
};

bool OnSession(const CoreNetSessionSettings* session, int32_t, void* context)
{
    if (session != nullptr)
        static_cast<SFound*>(context)->names.push_back(Narrow(session->name, 64));
    return true;
}

// Searches until the index-th session shows or the time is up; the list then holds it.
bool Search(size_t index)
{
    CoreNetSessionSettings criteria{};
    std::memcpy(criteria.application, kApplication, 16);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSearchMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        // Each round starts with an empty list, so a session enumerated in several rounds is
        // counted once and the position matches the latest enumeration. Index 2 needs three names
        // in one round.
        SFound found;
        CoreNet_EnumSessions(&criteria, OnSession, &found);
        if (found.names.size() > index)
        {
            std::printf("* found \"%s\"\n", found.names[index].c_str());
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void Drain()
{
    std::vector<char> buffer(256);
    for (;;)
    {
        uint32_t size = 0;
        if (CoreNet_GetMessageSize(&size) != CORENET_OK)
            return;
        // Sized to the waiting message before it is received, and to at least one byte, so that an
        // empty message still gets a real buffer.
        buffer.resize(std::max<uint32_t>(size, 1));
        uint32_t from = 0;
        uint32_t to = 0;
        if (CoreNet_Receive(&from, &to, static_cast<uint32_t>(buffer.size()), buffer.data()) !=
            CORENET_OK)
            return;
        if (from == g_localId)
            continue; // our own copy of a line to everybody
        CoreNetNodeRecord node{};
        std::string name = CoreNet_CopyNodeById(from, &node) ? Narrow(node.name, 65) : "?";
        // The message carries no terminator, so the text is built from exactly size bytes; the
        // buffer can be one byte longer when size is 0.
        std::printf("%s: %s\n", name.c_str(), std::string(buffer.data(), size).c_str());
        std::fflush(stdout);
    }
}

int Chat()
{
    std::string pending;
    for (bool open = true; open;)
    {
        // When the console ends, the body still runs once more: complete lines left in pending are
        // sent and waiting messages printed before the loop stops. An unfinished line stays in
        // pending until its newline arrives.
        open = PlatConsoleRead(100, &pending) != PLAT_CONSOLE_ENDED;
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
        {
            std::string line = pending.substr(0, end);
            CoreNet_Send(g_localId, 0, false, true, static_cast<uint32_t>(line.size()),
                         line.empty() ? nullptr : line.data());
        }
        Drain();
    }
    CoreNet_Kill();
    return 0;
}

const char* TypeName(uint32_t type)
{
    switch (type)
    {
    case CORENET_CONNECTION_TCPIP:
        return "TCP/IP";
    case CORENET_CONNECTION_IPX:
        return "IPX";
    case CORENET_CONNECTION_SERIAL:
        return "serial";
    case CORENET_CONNECTION_MODEM:
        return "modem";
    default:
        return "lobby";
    }
}
} // namespace

int NetDemoCoreNet(const std::vector<std::string>& args, const std::string& name)
{
    CoreNetInitRecord record{};
    std::memcpy(record.application, kApplication, 16);
    record.statusCallback = OnStatus;
    record.nodeAddedCallback = OnAdded;
    record.nodeRemovedCallback = OnRemoved;
    record.hostMigratedCallback = OnMigrated;
    record.connectionTypes = CORENET_LOOK_FOR_IPX | CORENET_LOOK_FOR_TCPIP |
                             CORENET_LOOK_FOR_MODEM | CORENET_LOOK_FOR_SERIAL;
    uint32_t result = CoreNet_Initialize(&record);
    if (result != CORENET_OK)
    {
        std::fprintf(stderr, "netdemo: CoreNet_Initialize gave %u\n", result);
        return 1;
    }
    for (uint8_t i = 0; i < CoreNet_GetConnectionCount(); ++i)
    {
        const CoreNetConnectionEntry* entry = CoreNet_GetConnection(i);
        std::string address;
        // The type decides what data points to, so the cast to CoreNetTcpIpData must stay behind
        // this test.
        if (entry->type == CORENET_CONNECTION_TCPIP)
            address = " " + Narrow(static_cast<CoreNetTcpIpData*>(entry->data)->address, 64);
        std::printf("connection %u: %s%s (largest message %u bytes)\n", i, TypeName(entry->type),
                    address.c_str(), entry->maxMessageSize);
    }
    // Without arguments the listing above was the whole job and the result is 0; a wrong command
    // gives 2, the usage error code.
    if (args.size() != 2 || (args[0] != "host" && args[0] != "join"))
    {
        CoreNet_Kill();
        return args.empty() ? 0 : 2;
    }
    bool byIndex = !args[1].empty() && args[1].find_first_not_of("0123456789") == std::string::npos;
    // Stays all zero for hosting and for joining by index; a typed address is the one case that
    // fills it.
    CoreNetTcpIpData data{};
    if (args[0] == "join" && !byIndex)
        CopyText(data.address, 64, args[1]);
    result = CoreNet_SelectConnection(0, &data);
    if (result != CORENET_OK)
    {
        std::fprintf(stderr, "netdemo: CoreNet_SelectConnection gave %u\n", result);
        CoreNet_Kill();
        return 1;
    }
    if (args[0] == "host")
    {
        CoreNetHostRecord host{};
        host.hostMigration = 1;
        CopyText(host.sessionName, 64, args[1]);
        CopyText(host.playerName, 64, name);
        result = CoreNet_HostSession(&host);
    }
    else
    {
        // With an address the first session found is taken. With an index the same number is
        // searched for here and then passed on as sessionIndex.
        size_t index = byIndex ? std::stoul(args[1]) : 0;
        if (!Search(index))
        {
            std::fprintf(stderr, "netdemo: no session %s found\n", args[1].c_str());
            CoreNet_Kill();
            return 1;
        }
        CoreNetJoinRecord join{};
        join.sessionIndex = static_cast<uint32_t>(index);
        CopyText(join.playerName, 64, name);
        result = CoreNet_JoinSession(&join);
    }
    // The wait is entered when the call itself was accepted; a refused call is reported at once
    // instead of after ten seconds.
    if (result != CORENET_OK || !WaitStatus())
    {
        // Shows the call's own result if that failed, otherwise the last status; 65535 there means
        // that no status came in time.
        std::fprintf(stderr, "netdemo: could not %s (status %u)\n", args[0].c_str(),
                     result != CORENET_OK ? result : g_status);
        CoreNet_Kill();
        return 1;
    }
    std::printf("* in the session as %s (node %u)%s\n", name.c_str(), g_localId,
                CoreNet_IsHost() ? ", host" : "");
    std::fflush(stdout);
    return Chat();
}
