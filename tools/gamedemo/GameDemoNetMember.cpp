/*
 * Runs one extra member that joins a hosted session and stays there without playing. RunIdleMember
 * picks the kind by name: two kinds join through a CPlatNetSession, found by searching on the
 * discovery port, while the silent one exchanges frames itself over a plain socket to the default
 * session port on loopback. The process that started it learns of the join from the line "* idle:
 * joined", so that line is printed only after the host has been reached and is flushed at once,
 * since output to a pipe would otherwise sit in the buffer.
 */
#include "game/NetworkEngine.h"
#include "net/CoreNetWire.h"
#include "plat/PlatClock.h"
#include "plat/PlatEvent.h"
#include "plat/PlatNetProviders.h"
#include "plat/PlatNetSession.h"
#include "plat/PlatNetSocket.h"
#include "plat/PlatNetWire.h"
#include "tools/gamedemo/GameDemo.h"
#include "wordgame/Move.h"
#include "wordgame/NetMessage.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

// A member of a game's session that takes no part in the game: "playerless" joins and answers
// the other members but never makes a player; "silent" asks to join giving a port nobody
// listens on, so that no later joiner could reach it, and keeps its link to the host alive;
// "flood" joins as "playerless" does and, told "go" on its input, floods the game. Each stays
// until it is killed.

namespace
{
constexpr uint32_t kSearchWaitMs = 10000;
constexpr uint32_t kPingMs = 1000;
constexpr int32_t kFloodRecords = 2000;
constexpr int32_t kChurnRounds = 1000;

SPlatNetGuid GameApplication()
{
    SPlatNetGuid application;
    std::memcpy(application.bytes.data(), CNetworkEngine::kApplicationId, application.bytes.size());
    return application;
}

bool JoinGameSession(CPlatNetSession& session)
{
    if (session.InitializeConnection({PLATNET_PROVIDER_TCPIP, {}}) != PLATNET_OK)
        return false;
    SPlatNetSessionDesc criteria;
    criteria.application = GameApplication();
    SPlatNetSessionDesc found;
    bool seen = false;
    const uint32_t start = PlatTickCount();
    // Each pass asks again and then sleeps 50 ms, so the search gives up after at most about 200
    // passes. The callback may be given no entry, which leaves seen false and the loop running.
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
        return false;
    std::printf("* idle: joined\n");
    std::fflush(stdout);
    return true;
}

// Only the discovery port differs from the defaults. It must be the one the host uses, or the
// search does not reach it.
SPlatNetSettings SettingsAt(int32_t discoveryPort)
{
    SPlatNetSettings settings = PlatNetDefaultSettings();
    settings.discoveryPort = static_cast<uint16_t>(discoveryPort);
    return settings;
}

// Once told "go" on its input: makes a player and sends every machine 2,000 move records on
// each move channel under its own name, then destroys and makes its player a thousand times.
void Flood(CPlatNetSession& session)
{
    std::string line;
    // This blocks until the parent writes a line, and any line will do. If the input ends first,
    // nothing is flooded and the member stays on as a playerless one.
    if (!std::getline(std::cin, line))
        return;
    CPlatEvent event(false, false);
    uint32_t player = 0;
    if (session.CreatePlayer(u"flood", nullptr, 0, &event, &player) != PLATNET_OK)
        return;
    const uint8_t record[kMoveRecordSize] = {};
    for (int32_t count = 0; count < kFloodRecords; ++count)
        for (int32_t channel = CHANNEL_MOVE; channel <= CHANNEL_MOVE_THREE; ++channel)
        {
            CNetMessagePtr message =
                BuildChannelMessage(player, 0, kNetKindMove, record, sizeof record, channel);
            SCoreNetMessageHeader header;
            header.from = player;
            header.size = static_cast<uint32_t>(message->m_bytes.size());
            const std::vector<uint8_t> bytes =
                CoreNetEncodeMessage(header, message->m_bytes.data());
            session.Send(player, PLATNET_ALL_PLAYERS, PLATNET_SEND_GUARANTEED, bytes.data(),
                         static_cast<uint32_t>(bytes.size()));
        }
    // The player made above counts as the first, so a run in which every creation succeeds prints
    // 1001.
    int32_t made = 1;
    for (int32_t round = 0; round < kChurnRounds; ++round)
    {
        session.DestroyPlayer(player);
        if (session.CreatePlayer(u"flood", nullptr, 0, &event, &player) == PLATNET_OK)
            ++made;
    }
    std::printf("* idle: flooded, %d players made\n", made);
    std::fflush(stdout);
}

int32_t RunSilent()
{
    const SPlatNetSettings settings = PlatNetDefaultSettings();
    CPlatSocket link;
    if (PlatNetConnect(PLATNET_IP_LOOPBACK, settings.sessionPort, -1, kSearchWaitMs, &link) !=
        PLATNET_WAIT_READY)
        return 1;
    uint16_t unreachable = 0;
    // Port 0 has the system pick a free port; its number is stored in unreachable and goes out in
    // the join request.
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
    // TCP may deliver the header in pieces, so the loop adds up what arrives. A timeout or a
    // negative count leaves got short, which is reported as refused below.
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
    // The wait ends after a second or as soon as data arrives, and a ping follows either way. What
    // is received is thrown away, but it has to be taken off the socket or the host's sends would
    // back up. A negative receive ends the member.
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
    if (options.m_netName == "playerless" || options.m_netName == "flood")
    {
        CPlatNetSession session(SettingsAt(options.m_discoveryPort));
        if (!JoinGameSession(session))
            return 1;
        if (options.m_netName == "flood")
            Flood(session);
        // Returning would destroy the session object that holds the membership, so the member
        // sleeps here until it is killed.
        for (;;)
            PlatSleep(kPingMs);
    }
    if (options.m_netName == "silent")
        return RunSilent();
    return 2;
}
