/*
 * Holds both ends of a host that runs in a process of its own. The child end sets up a test node,
 * hosts, prints its node id and pumps until its input ends or its time is up. The parent end
 * starts that child, reads the id from its output and can kill it.
 */
#include "CoreNetPeer.h"

#include "CoreNetTestSupport.h"

#include "plat/PlatClock.h"
#include "plat/PlatConsole.h"

#include <chrono>
#include <cstdio>
#include <string>

int CoreNetPeerMain(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    SPlatNetSettings settings = NetTestSettings();
    // Port and application come from the parent, so that its nodes search where this host answers.
    settings.discoveryPort = static_cast<uint16_t>(std::stoul(argv[2]));
    CCoreNetTestNode node(settings, NetGuidFromHex(argv[3]));
    if (node.Initialize() != CORENET_OK || node.SelectSearch() != CORENET_OK ||
        node.Host(u"Peer room") != CORENET_OK)
        return 1;
    std::printf("id %u\n", node.LocalId());
    // Output to a pipe is buffered in full; without the flush the parent would wait in vain for
    // the id.
    std::fflush(stdout);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::string typed;
        // The wait of up to 50 ms also paces the loop. Input that ends means the parent has gone,
        // so the child does not outlive it for long.
        if (PlatConsoleRead(50, &typed) == PLAT_CONSOLE_ENDED)
            break;
        node.Pump();
    }
    return 0;
}

CCoreNetPeerProcess::CCoreNetPeerProcess(uint16_t discoveryPort, const SPlatNetGuid& application)
{
    m_child.Start("", {"--corenet-peer", std::to_string(discoveryPort), NetGuidHex(application)});
}

CCoreNetPeerProcess::~CCoreNetPeerProcess()
{
    Kill();
}

uint32_t CCoreNetPeerProcess::WaitId(uint32_t ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (m_child.IsStarted() && std::chrono::steady_clock::now() < deadline)
    {
        m_child.ReadAvailable(&m_output);
        // Takes whole lines only and keeps an unfinished one for the next read: "id 1" followed by
        // "2\n" gives 12, not 1.
        for (size_t end; (end = m_output.find('\n')) != std::string::npos;
             m_output.erase(0, end + 1))
        {
            const std::string line = m_output.substr(0, end);
            if (line.rfind("id ", 0) == 0)
                return static_cast<uint32_t>(std::stoul(line.substr(3)));
        }
        if (m_child.OutputEnded())
            return 0;
        PlatSleep(20);
    }
    return 0;
}

void CCoreNetPeerProcess::Kill()
{
    if (!m_child.IsStarted())
        return;
    m_child.Signal(PLAT_CHILD_KILL);
    m_child.Wait(5000);
}
