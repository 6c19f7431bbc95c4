/*
 * Holds both ends of a conversation between a test and a second process. NetPeerMain runs in the
 * child: it hosts or joins, then loops over reading commands, pumping its member and printing what
 * arrived. CNetPeerProcess runs in the test: it starts the child, collects its output as lines and
 * searches them. Both ends split their input at newlines and keep an unfinished tail for the next
 * read.
 */
#include "PlatNetPeer.h"

#include "PlatNetTestSupport.h"

#include "plat/PlatConsole.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// The formats here must match the strings the tests wait for, since WaitLine compares whole lines.
// A system message that neither creates nor destroys a player is printed as "host".
void Report(const SNetReceived& message)
{
    if (message.isSystem)
    {
        const char* kind = message.system.type == PLATNET_SYS_CREATEPLAYER    ? "create"
                           : message.system.type == PLATNET_SYS_DESTROYPLAYER ? "destroy"
                                                                              : "host";
        std::printf("%s %u\n", kind, message.system.player);
    }
    else
        std::printf("msg %u %s\n", message.from,
                    std::string(message.bytes.begin(), message.bytes.end()).c_str());
    // Output to a pipe is normally held back until a buffer fills, so without the flush the
    // waiting test would not see the line in time.
    std::fflush(stdout);
}
} // namespace

// Exits with 2 for too few arguments, 1 when hosting or joining failed, and 0 once its input has
// ended.
int NetPeerMain(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    std::string role = argv[2];
    SPlatNetSettings settings = NetTestSettings();
    // Parent and child must search on the same port, so the one passed in replaces the one from
    // NetTestSettings.
    settings.discoveryPort = static_cast<uint16_t>(std::stoul(argv[3]));
    SPlatNetGuid application = NetGuidFromHex(argv[4]);
    bool migrate = !(argc > 5 && std::strcmp(argv[5], "nomigrate") == 0);
    CNetMember member(settings);
    // Stays an error when the search below finds nothing, so an empty search ends the process with
    // 1.
    EPlatNetResult result = PLATNETERR_GENERIC;
    if (role == "host")
    {
        SPlatNetSessionDesc desc;
        desc.application = application;
        desc.name = u"Peer room";
        desc.flags = PLATNET_SESSION_KEEPALIVE | (migrate ? PLATNET_SESSION_MIGRATEHOST : 0);
        result = member.Host(desc);
    }
    else
    {
        std::vector<SPlatNetSessionDesc> found = NetFindSessions(
            member.session, application, PLATNET_ENUM_AVAILABLE, 1, NET_TEST_DELIVERY_MS);
        if (!found.empty())
            result = member.Join(application, found.front().instance);
    }
    if (result != PLATNET_OK)
        return 1;
    std::printf("id %u\n", member.player);
    std::fflush(stdout);
    std::string pending;
    for (;;)
    {
        if (PlatConsoleRead(20, &pending) == PLAT_CONSOLE_ENDED)
            return 0;
        // Takes complete lines only: from "send a\nsen" it runs "send a" and leaves "sen" until
        // the rest arrives.
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
        {
            std::string command = pending.substr(0, end);
            if (command.rfind("send ", 0) == 0)
                member.SendText(PLATNET_ALL_PLAYERS, command.substr(5));
        }
        // The member keeps its earlier messages, so remembering the old size limits the report to
        // what this Pump added.
        size_t before = member.received.size();
        member.Pump();
        for (size_t i = before; i < member.received.size(); ++i)
            Report(member.received[i]);
    }
}

CNetPeerProcess::CNetPeerProcess(const std::string& role, uint16_t discoveryPort,
                                 const SPlatNetGuid& application, bool migrate)
{
    // The order must fit NetPeerMain, which reads role, port and application from argv[2] to
    // argv[4] and the optional nomigrate from argv[5].
    std::vector<std::string> arguments{"--platnet-peer", role, std::to_string(discoveryPort),
                                       NetGuidHex(application)};
    if (!migrate)
        arguments.emplace_back("nomigrate");
    m_process.Start("", arguments);
}

void CNetPeerProcess::ReadAvailable()
{
    m_process.ReadAvailable(&m_partial);
    for (size_t end; (end = m_partial.find('\n')) != std::string::npos; m_partial.erase(0, end + 1))
        m_lines.push_back(m_partial.substr(0, end));
}

// Lines are never taken out of m_lines, so one that arrived before the call counts too, and
// waiting twice for the same text succeeds at once the second time.
bool CNetPeerProcess::WaitLine(const std::string& line, uint32_t ms)
{
    return NetWaitUntil(
        [&]
        {
            ReadAvailable();
            return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
        },
        ms);
}

// Takes one look at the output without waiting, so call WaitLine first when the line may still be
// on its way.
size_t CNetPeerProcess::Count(const std::string& line)
{
    ReadAvailable();
    return static_cast<size_t>(std::count(m_lines.begin(), m_lines.end(), line));
}

uint32_t CNetPeerProcess::Id()
{
    // Zero stands for "not printed yet"; "id 7" gives 7 from the text after its first three
    // characters.
    uint32_t id = 0;
    NetWaitUntil(
        [&]
        {
            ReadAvailable();
            for (const std::string& line : m_lines)
            {
                if (line.rfind("id ", 0) == 0)
                    id = static_cast<uint32_t>(std::stoul(line.substr(3)));
            }
            return id != 0;
        },
        5000);
    return id;
}

void CNetPeerProcess::Send(const std::string& command)
{
    // The peer acts on a command only once it sees the newline.
    m_process.Write(command + "\n");
}

void CNetPeerProcess::Signal(EPlatChildSignal signal)
{
    m_process.Signal(signal);
}
