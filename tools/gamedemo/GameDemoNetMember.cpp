#include "game/NetworkEngine.h"
#include "plat/PlatClock.h"
#include "plat/PlatNetProviders.h"
#include "plat/PlatNetSession.h"
#include "plat/PlatNetSocket.h"
#include "plat/PlatNetWire.h"
#include "tools/gamedemo/GameDemo.h"

#include <cstdio>
#include <cstring>

// A member of a game's session that takes no part in the game: "playerless" joins and answers
// the other members but never makes a player; "silent" asks to join giving a port nobody
// listens on, so that no later joiner could reach it, and keeps its link to the host alive.
// Either stays until it is killed.

namespace
{
constexpr uint32_t kSearchWaitMs = 10000;
constexpr uint32_t kPingMs = 1000;

SPlatNetGuid GameApplication()
{
    SPlatNetGuid application;
    std::memcpy(application.bytes.data(), CNetworkEngine::kApplicationId, application.bytes.size());
    return application;
}

int32_t RunPlayerless(int32_t discoveryPort)
{
    SPlatNetSettings settings = PlatNetDefaultSettings();
    settings.discoveryPort = static_cast<uint16_t>(discoveryPort);
    CPlatNetSession session(settings);
    if (session.InitializeConnection({PLATNET_PROVIDER_TCPIP, {}}) != PLATNET_OK)
        return 1;
    SPlatNetSessionDesc criteria;
    criteria.application = GameApplication();
    SPlatNetSessionDesc found;
    bool seen = false;
    const uint32_t start = PlatTickCount();
    while (!seen && PlatTickCount() - start < kSearchWaitMs)
    {
        session.EnumSessions(criteria, PLATNET_ENUM_ALL | PLATNET_ENUM_ASYNC,
                             [&](const SPlatNetSessionDesc* entry, bool)
                             {
                                 if (entry != nullptr)
                                 {
                                     found = *entry;
                                     seen = true;
                                 }
                                 return false;
                             });
        PlatSleep(50);
    }
    if (!seen || session.Open(found, PLATNET_OPEN_JOIN) != PLATNET_OK)
        return 1;
    std::printf("* idle: joined\n");
    std::fflush(stdout);
    for (;;)
        PlatSleep(kPingMs);
}

int32_t RunSilent()
{
    const SPlatNetSettings settings = PlatNetDefaultSettings();
    CPlatSocket link;
    if (PlatNetConnect(PLATNET_IP_LOOPBACK, settings.sessionPort, -1, kSearchWaitMs, &link) !=
        PLATNET_WAIT_READY)
        return 1;
    uint16_t unreachable = 0;
    PlatNetListen(PLATNET_IP_LOOPBACK, 0, false, &unreachable); // closed again at once
    CPlatNetWriter request(PLATNET_FRAME_JOIN_REQUEST);
    request.Guid(GameApplication());
    request.Guid(SPlatNetGuid());
    request.Text(u"", PLATNET_MAX_PASSWORD_UNITS);
    request.U16(unreachable);
    std::vector<uint8_t> frame = request.Finish();
    PlatNetSendSome(link.Fd(), frame.data(), frame.size());
    uint8_t header[PLATNET_FRAME_HEADER];
    size_t got = 0;
    while (got < sizeof header &&
           PlatNetWaitFor(link.Fd(), false, -1, kSearchWaitMs) == PLATNET_WAIT_READY)
    {
        int64_t count = PlatNetReceiveSome(link.Fd(), header + got, sizeof header - got);
        if (count < 0)
            break;
        got += static_cast<size_t>(count);
    }
    if (got < sizeof header || header[5] != PLATNET_FRAME_JOIN_ACCEPT)
    {
        std::printf("* idle: refused\n");
        std::fflush(stdout);
        return 0;
    }
    std::vector<uint8_t> complete = CPlatNetWriter(PLATNET_FRAME_JOIN_COMPLETE).Finish();
    PlatNetSendSome(link.Fd(), complete.data(), complete.size());
    std::printf("* idle: joined\n");
    std::fflush(stdout);
    const std::vector<uint8_t> ping = CPlatNetWriter(PLATNET_FRAME_PING).Finish();
    uint8_t drain[4096];
    for (;;)
    {
        PlatNetWaitFor(link.Fd(), false, -1, kPingMs);
        if (PlatNetReceiveSome(link.Fd(), drain, sizeof drain) < 0)
            return 0;
        PlatNetSendSome(link.Fd(), ping.data(), ping.size());
    }
}
} // namespace

int32_t RunIdleMember(const CDemoOptions& options)
{
    if (options.m_netName == "playerless")
        return RunPlayerless(options.m_discoveryPort);
    if (options.m_netName == "silent")
        return RunSilent();
    return 2;
}
