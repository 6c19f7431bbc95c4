#include "CoreNetPeer.h"

#include "CoreNetTestSupport.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

extern char** environ;

int CoreNetPeerMain(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    SPlatNetSettings settings = CoreNetTestSettings();
    settings.discoveryPort = static_cast<uint16_t>(std::stoul(argv[2]));
    CCoreNetTestNode node(settings, CoreNetGuidFromHex(argv[3]));
    if (node.Initialize() != CORENET_OK || node.SelectSearch() != CORENET_OK ||
        node.Host(u"Peer room") != CORENET_OK)
        return 1;
    std::printf("id %u\n", node.LocalId());
    std::fflush(stdout);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 50) > 0)
        {
            char byte;
            if (read(STDIN_FILENO, &byte, 1) <= 0)
                break;
        }
        node.Pump();
    }
    return 0;
}

CCoreNetPeerProcess::CCoreNetPeerProcess(uint16_t discoveryPort, const SPlatNetGuid& application)
{
    int toPeer[2];
    int fromPeer[2];
    if (pipe(toPeer) != 0 || pipe(fromPeer) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toPeer[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromPeer[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toPeer[1]);
    posix_spawn_file_actions_addclose(&actions, fromPeer[0]);
    std::string port = std::to_string(discoveryPort);
    std::string hex = CoreNetGuidHex(application);
    char self[] = "/proc/self/exe";
    char flag[] = "--corenet-peer";
    char* arguments[] = {self, flag, port.data(), hex.data(), nullptr};
    if (posix_spawn(&m_pid, self, &actions, nullptr, arguments, environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toPeer[0]);
    close(fromPeer[1]);
    m_input = toPeer[1];
    m_output = fromPeer[0];
}

CCoreNetPeerProcess::~CCoreNetPeerProcess()
{
    Kill();
    if (m_input >= 0)
        close(m_input);
    if (m_output >= 0)
        close(m_output);
}

uint32_t CCoreNetPeerProcess::WaitId(uint32_t ms)
{
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (m_output >= 0 && std::chrono::steady_clock::now() < deadline)
    {
        pollfd output{m_output, POLLIN, 0};
        if (poll(&output, 1, 20) <= 0)
            continue;
        char byte;
        if (read(m_output, &byte, 1) <= 0)
            return 0;
        if (byte != '\n')
        {
            line.push_back(byte);
            continue;
        }
        if (line.rfind("id ", 0) == 0)
            return static_cast<uint32_t>(std::stoul(line.substr(3)));
        line.clear();
    }
    return 0;
}

void CCoreNetPeerProcess::Kill()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}
