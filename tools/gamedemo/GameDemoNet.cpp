#include "core/CoreStateMachine.h"
#include "game/GameInterface.h"
#include "game/Lexavant2Application.h"
#include "game/NetworkEngine.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "plat/PlatClock.h"
#include "plat/PlatFile.h"
#include "tools/gamedemo/GameDemo.h"
#include "wordgame/GameController.h"
#include "wordgame/GameState.h"
#include "wordgame/LittleEndian.h"
#include "wordgame/Referee.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace
{
constexpr uint32_t kConnectWaitMs = 15000;
constexpr uint32_t kGatherWaitMs = 60000;
constexpr uint32_t kGameWaitMs = 600000;
// After its game a client stays a moment, so that what it sent last reaches the others.
constexpr uint32_t kLingerMs = 1500;
// Long enough for the session's thread to have written what was sent.
constexpr uint32_t kStartFlushMs = 20;

// One frame of the application.
void Frame(CLexavant2_Application& application)
{
    application.Tick();
    application.PostFrame();
    PlatSleep(1);
}

// Runs frames until the condition holds, at most ms; true when it held.
template <typename Condition>
bool FramesUntil(CLexavant2_Application& application, uint32_t ms, Condition condition)
{
    const uint32_t start = PlatTickCount();
    while (!condition())
    {
        if (application.IsQuitting() || PlatTickCount() - start > ms)
            return false;
        Frame(application);
    }
    return true;
}

bool SelectTcpIp(CNetworkEngine& network, const std::string& address, int32_t discoveryPort)
{
    for (uint8_t index = 0; index < CoreNet_GetConnectionCount(); ++index)
    {
        const CoreNetConnectionEntry* entry = CoreNet_GetConnection(index);
        if (!entry || entry->type != CORENET_CONNECTION_TCPIP)
            continue;
        CoreNetTcpIpData data{};
        for (size_t unit = 0; unit < address.size() && unit + 1 < 64; ++unit)
            data.address[unit] = static_cast<unsigned char>(address[unit]);
        data.port = static_cast<uint16_t>(discoveryPort);
        return network.SelectConnection(index, &data);
    }
    return false;
}

int32_t OwnPlayer(CLexavant2_Application& application, const std::string& name)
{
    CPlayerDatabase* players = application.GetPlayerDatabase();
    if (!players)
        return -1;
    const int32_t id = players->FindByName(name.c_str());
    return id >= 0 ? id : players->AddPlayer(name.c_str());
}

void PrintSeats(const CGameSetup& setup)
{
    std::printf("seats:");
    for (const CGameSetupSeat& seat : setup.m_seats)
        if (seat.m_kind != PT_EMPTY)
            std::printf(" %s(%s)", seat.m_name,
                        seat.m_kind == PT_AI       ? "computer"
                        : seat.m_kind == PT_REMOTE ? "remote"
                                                   : "human");
    std::printf("\n");
    std::fflush(stdout);
}

bool EnterLobby(CLexavant2_Application& application)
{
    CCoreStateMachine* machine = application.GetStateMachine();
    if (!machine)
        return false;
    machine->RequestTransition(kNetworkLobbyState, CORE_TRANSITION_CHANGE);
    return FramesUntil(application, kConnectWaitMs,
                       [machine] { return machine->GetCurrentStateId() == kNetworkLobbyState; });
}

// Waits for the machines of the game, then sends the setup, the options and the start.
bool GatherAndStart(CLexavant2_Application& application, CNetworkEngine& network,
                    const CDemoOptions& options)
{
    COrvexGameEventHandler& handler = *application.GetGameHandler();
    for (const CDemoSeat& seat : options.m_seats)
        if (seat.m_computer)
            handler.AddPlayerToList(seat.m_name.c_str(), PT_AI, seat.m_rating, -2, UINT32_MAX, -1,
                                    -1, -1, seat.m_rating);
    const int32_t wanted = options.m_machines;
    if (!FramesUntil(application, kGatherWaitMs, [&] { return CoreNet_GetNodeCount() >= wanted; }))
    {
        std::fprintf(stderr, "gamedemo: the other machines did not join\n");
        return false;
    }
    // The joined machines' statistics come in before the setup goes out.
    FramesUntil(application, 500, [] { return false; });
    PrintSeats(handler.GetNextGameSetup());
    handler.GetGameController()->SeedGenerator(static_cast<uint32_t>(options.m_seed));
    if (!network.BroadcastSetupState() || !network.SendGameOptions() ||
        !network.BroadcastStartGame())
        return false;
    if (options.m_leaveAfterStart)
    {
        // The start is this machine's last word: once it is on its way, the machine is gone
        // without a goodbye and before its own game began.
        PlatSleep(kStartFlushMs);
        std::printf("* left after the start\n");
        std::fflush(stdout);
        std::_Exit(0);
    }
    return true;
}

bool HostMachine(CLexavant2_Application& application, CNetworkEngine& network,
                 const CDemoOptions& options)
{
    application.GetGameHandler()->ResetPlayerList();
    if (!SelectTcpIp(network, "", options.m_discoveryPort) ||
        !network.HostSession(options.m_netName.c_str()) ||
        !FramesUntil(application, kConnectWaitMs,
                     [&network] { return network.GetConnectState() == kConnectConnected; }))
    {
        std::fprintf(stderr, "gamedemo: could not host \"%s\"\n", options.m_netName.c_str());
        return false;
    }
    std::printf("* hosting \"%s\"\n", options.m_netName.c_str());
    std::fflush(stdout);
    return GatherAndStart(application, network, options);
}

// A lobby started this machine in its session, at the lobby screen.
bool LobbyMachine(CLexavant2_Application& application, CNetworkEngine& network,
                  const CDemoOptions& options)
{
    if (!FramesUntil(application, kConnectWaitMs,
                     [&network] { return network.GetConnectState() == kConnectConnected; }))
    {
        std::fprintf(stderr, "gamedemo: the lobby's session did not come up\n");
        return false;
    }
    std::printf("* in the lobby's session as node 0x%x%s\n", network.GetLocalNodeId(),
                network.IsHost() ? ", the host" : "");
    std::fflush(stdout);
    return !network.IsHost() || GatherAndStart(application, network, options);
}

struct SFound
{
    int32_t m_count = 0;
};

bool OnSession(const CoreNetSessionSettings* session, int32_t, void* context)
{
    if (session != nullptr)
        ++static_cast<SFound*>(context)->m_count;
    return true;
}

bool JoinMachine(CLexavant2_Application& application, CNetworkEngine& network,
                 const CDemoOptions& options)
{
    if (!SelectTcpIp(network, options.m_netName, options.m_discoveryPort))
        return false;
    CoreNetSessionSettings criteria{};
    std::memcpy(criteria.application, CNetworkEngine::kApplicationId, 16);
    SFound found;
    const uint32_t start = PlatTickCount();
    while (found.m_count == 0 && PlatTickCount() - start < kConnectWaitMs)
    {
        CoreNet_EnumSessions(&criteria, OnSession, &found);
        if (found.m_count == 0)
            PlatSleep(100);
    }
    if (found.m_count == 0 || !network.JoinSession(0) ||
        !FramesUntil(application, kConnectWaitMs,
                     [&network] { return network.GetConnectState() >= kConnectConnected; }) ||
        network.GetConnectState() != kConnectConnected)
    {
        std::fprintf(stderr, "gamedemo: could not join a session at %s\n",
                     options.m_netName.c_str());
        return false;
    }
    std::printf("* joined as node 0x%x\n", network.GetLocalNodeId());
    std::fflush(stdout);
    return true;
}

uint32_t TextChecksum(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

// What a member may send but must not be obeyed in: the host's seat's chat, a system line,
// itself as the new host, a rubbish game state, a well-formed one of another table and large
// ones; to every machine.
void SendHostileMessages(CNetworkEngine& network, CGameController& controller)
{
    const uint32_t local = network.GetLocalNodeId();
    network.SendChat("I am the host.", 0);
    network.SendChat("The host has left the game.", kSystemLinePlayer);
    uint8_t self[4];
    PutLe32(self, local);
    network.RemoteMessageSend(local, 0, kNetKindNewHost, self, sizeof self,
                              CHANNEL_REMOTE_MIGRATEHOST);
    const char rubbish[] = "not a game";
    network.RemoteMessageSend(local, 0, kNetKindState, rubbish, sizeof rubbish - 1, CHANNEL_STATE);
    CGameState other;
    other.Init(controller.GetReferee().GetRules(), 2);
    std::ostringstream text;
    other.Save(text);
    const std::string forged = text.str();
    network.RemoteMessageSend(local, 0, kNetKindState, forged.data(),
                              static_cast<uint32_t>(forged.size()), CHANNEL_STATE);
    const std::string large(512 * 1024, 'x');
    for (int32_t copy = 0; copy < 3; ++copy)
        network.RemoteMessageSend(local, 0, kNetKindState, large.data(),
                                  static_cast<uint32_t>(large.size()), CHANNEL_STATE);
    std::printf("* hostile messages sent\n");
    std::fflush(stdout);
}

// Plays the game this machine entered to its end, printing each move's number as it shows;
// the final game's text goes to the save file when one is named.
bool PlayNetworkGame(CLexavant2_Application& application, const CDemoOptions& options)
{
    COrvexGameEventHandler& handler = *application.GetGameHandler();
    CGameController& controller = *handler.GetGameController();
    handler.SetAutoCommit(1);
    if (!FramesUntil(application, kGatherWaitMs, [&] { return handler.IsGameInProgress(); }))
        return false;
    PrintSeats(controller.GetSetup());
    int32_t printed = 0;
    const bool ended =
        FramesUntil(application, kGameWaitMs,
                    [&]
                    {
                        for (; printed < handler.GetShownMoveCount(); ++printed)
                        {
                            std::printf("move: %d\n", printed + 1);
                            std::fflush(stdout);
                            if (printed + 1 == options.m_hostileAfter)
                                SendHostileMessages(*application.GetNetworkEngine(), controller);
                        }
                        // A halted game waits for the machine that takes the host's place.
                        return !controller.IsHalted() && !controller.GetReferee().IsRunning() &&
                               controller.GetReferee().CopyGameState().IsGameOver();
                    });
    if (!ended)
        return false;
    const CGameState game = controller.GetReferee().CopyGameState();
    std::ostringstream text;
    game.Save(text);
    // The host stays until every other machine has ended the game and left: a machine still
    // playing when the host leaves would take the game over and play on without its last moves,
    // however long it lags behind on a loaded machine.
    if (application.GetNetworkEngine()->IsHost())
        FramesUntil(application, kGameWaitMs, [] { return CoreNet_GetNodeCount() <= 1; });
    else
        FramesUntil(application, kLingerMs, [] { return false; });
    if (!options.m_save.empty())
    {
        std::ofstream file(options.m_save, std::ios::binary);
        file << text.str();
    }
    std::printf("final:");
    for (int32_t seat = 0; seat < game.GetPlayerCount(); ++seat)
        std::printf(" %d", game.GetPlayerScore(seat));
    std::printf("\nchecksum: %08x\n", TextChecksum(text.str()));
    std::printf("autosave: %s\n",
                PlatFileExists(COrvexGameEventHandler::AutoSavePath()) ? "left" : "none");
    std::fflush(stdout);
    return true;
}
} // namespace

int32_t RunNetworkMachine(CLexavant2_Application& application, const CDemoOptions& options)
{
    CNetworkEngine* network = application.GetNetworkEngine();
    if (!network || !network->IsInitialized())
    {
        std::fprintf(stderr, "gamedemo: the network engine did not start\n");
        return 1;
    }
    bool ready = false;
    if (network->IsLobbyLaunch())
        ready = LobbyMachine(application, *network, options);
    // A machine waits in the lobby before it is in a session, so no start can find it elsewhere.
    else if (EnterLobby(application))
    {
        network->SetOwnPlayerIndex(OwnPlayer(application, options.m_player));
        ready = options.m_net == "host" ? HostMachine(application, *network, options)
                                        : JoinMachine(application, *network, options);
    }
    if (!ready)
        return 1;
    if (!PlayNetworkGame(application, options))
    {
        std::fprintf(stderr, "gamedemo: the game did not end (in time)\n");
        return 1;
    }
    return 0;
}
