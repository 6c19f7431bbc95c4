#include "PlatNetPeer.h"

#include "PlatNetTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace
{
SPlatNetGuid GuidFromHex(const std::string& hex)
{
    SPlatNetGuid guid;
    for (size_t i = 0; i < guid.bytes.size() && 2 * i + 1 < hex.size(); ++i)
        guid.bytes[i] = static_cast<uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    return guid;
}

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
    std::fflush(stdout);
}
} // namespace

int NetPeerMain(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    std::string role = argv[2];
    SPlatNetSettings settings = NetTestSettings();
    settings.discoveryPort = static_cast<uint16_t>(std::stoul(argv[3]));
    SPlatNetGuid application = GuidFromHex(argv[4]);
    bool migrate = !(argc > 5 && std::strcmp(argv[5], "nomigrate") == 0);
    CNetMember member(settings);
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
        std::vector<SPlatNetSessionDesc> found =
            NetFindSessions(member.session, application, PLATNET_ENUM_AVAILABLE, 1, 3000);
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
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 20) > 0)
        {
            char chunk[512];
            ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
            if (count <= 0)
                return 0;
            pending.append(chunk, static_cast<size_t>(count));
        }
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
        {
            std::string command = pending.substr(0, end);
            if (command.rfind("send ", 0) == 0)
                member.SendText(PLATNET_ALL_PLAYERS, command.substr(5));
        }
        size_t before = member.received.size();
        member.Pump();
        for (size_t i = before; i < member.received.size(); ++i)
            Report(member.received[i]);
    }
}

std::string NetGuidHex(const SPlatNetGuid& guid)
{
    std::string hex;
    char digits[3];
    for (uint8_t byte : guid.bytes)
    {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex;
}

CNetPeerProcess::CNetPeerProcess(const std::string& role, uint16_t discoveryPort,
                                 const SPlatNetGuid& application, bool migrate)
{
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::string port = std::to_string(discoveryPort);
    std::string hex = NetGuidHex(application);
    std::vector<const char*> argv{"platnet_tests", "--platnet-peer", role.c_str(), port.c_str(),
                                  hex.c_str()};
    if (!migrate)
        argv.push_back("nomigrate");
    argv.push_back(nullptr);
    posix_spawn(&m_pid, "/proc/self/exe", &actions, nullptr, const_cast<char* const*>(argv.data()),
                environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    m_input = toChild[1];
    m_output = fromChild[0];
    fcntl(m_output, F_SETFL, O_NONBLOCK);
}

CNetPeerProcess::~CNetPeerProcess()
{
    if (m_pid > 0)
    {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    close(m_input);
    close(m_output);
}

void CNetPeerProcess::ReadAvailable()
{
    char chunk[1024];
    ssize_t count;
    while ((count = read(m_output, chunk, sizeof chunk)) > 0)
        m_partial.append(chunk, static_cast<size_t>(count));
    for (size_t end; (end = m_partial.find('\n')) != std::string::npos; m_partial.erase(0, end + 1))
        m_lines.push_back(m_partial.substr(0, end));
}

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

size_t CNetPeerProcess::Count(const std::string& line)
{
    ReadAvailable();
    return static_cast<size_t>(std::count(m_lines.begin(), m_lines.end(), line));
}

uint32_t CNetPeerProcess::Id()
{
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
    std::string line = command + "\n";
    [[maybe_unused]] ssize_t written = write(m_input, line.data(), line.size());
}

void CNetPeerProcess::Signal(int signal)
{
    kill(m_pid, signal);
}
