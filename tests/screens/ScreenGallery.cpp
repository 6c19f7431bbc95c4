#include "tests/screens/ScreenGallery.h"

#include "core/CoreStateMachine.h"
#include "game/LexavantBoard.h"
#include "game/OrvexGameEventHandler.h"
#include "game/PlayerDatabase.h"
#include "game/TileSet.h"
#include "screens/InterfaceStateIds.h"
#include "screens/LocalGameStart.h"
#include "tests/screens/NetworkGalleryShots.h"

#include <cstdlib>
#include <memory>

namespace
{
// The player database of the screens that show players: three players with figures.
void AddThreePlayers(CScreenHarness& harness)
{
    CPlayerDatabase* players = harness.Application().GetPlayerDatabase();
    GameResultsRecord results;
    const char* names[] = {"Ann", "Bartholomew", "Cy"};
    for (int32_t seat = 0; seat < 3; ++seat)
    {
        results.m_ids[seat] = players->AddPlayer(names[seat]);
        results.m_turns[seat] = 12;
        results.m_scores[seat] = 250 + 60 * seat;
        results.m_ratings[seat] = 1200 + 100 * seat;
        results.m_bestMoves[seat] = 30 + 20 * seat;
    }
    players->UpdateAfterGame(results);
}

// A person and a computer of the second preset in the next game's seats.
void SeatAnnAndComputer(CScreenHarness& harness)
{
    COrvexGameEventHandler* game = harness.Application().GetGameHandler();
    game->ResetPlayerList();
    game->AddPlayerToList("Ann", int32_t(PT_HUMAN), 0, 0, UINT32_MAX, 310, 2, 84, 1290);
    game->AddPlayerToList("Orvex", int32_t(PT_AI), 1000, -2, UINT32_MAX, -1, -1, -1, 1000);
}

struct SGalleryShot
{
    const char* name;
    int32_t state;
    // A file of the program folder left out.
    const char* leftOut;
    // What the screen shows, made before it comes up.
    void (*prepare)(CScreenHarness&);
    // Board screens: the board type and tile set of the game against the computer; -1 for other
    // screens.
    int32_t boardType = -1;
    bool lightTiles = true;
};

constexpr SGalleryShot kShots[] = {
    {"about", INTERFACE_ABOUT, nullptr, nullptr},
    {"credits", INTERFACE_CREDITS, nullptr, nullptr},
    {"help", INTERFACE_HELP, nullptr, nullptr},
    {"help-missing", INTERFACE_HELP, "Data/help.dat", nullptr},
    {"mainmenu", INTERFACE_MAIN_MENU, nullptr, AddThreePlayers},
    {"login", INTERFACE_LOGIN, nullptr, AddThreePlayers},
    {"login-empty", INTERFACE_LOGIN, nullptr, nullptr},
    {"newgame", INTERFACE_NEW_GAME, nullptr, SeatAnnAndComputer},
    {"addcomputer", INTERFACE_ADD_ORVEX, nullptr, nullptr},
    {"options", INTERFACE_OPTIONS_MAIN, nullptr, nullptr},
    {"display", INTERFACE_DISPLAY_OPTIONS, nullptr, nullptr},
    {"audio", INTERFACE_AUDIO_OPTIONS, nullptr, nullptr},
    {"board-wood-light", INTERFACE_GAME, nullptr, nullptr, 0},
    {"board-marble-dark", INTERFACE_GAME, nullptr, nullptr, 4, false},
    {"network-connection", INTERFACE_NETWORK_CONNECTION, nullptr, PrepareTcpIpOnly},
    {"network-connection-ipx-modem", INTERFACE_NETWORK_CONNECTION, nullptr, PrepareIpxAndModem},
    {"network-host", INTERFACE_NETWORK_HOST_TCPIP, nullptr, PrepareTcpIpOnly},
    {"network-join", INTERFACE_NETWORK_JOIN_TCPIP, nullptr, PrepareSessions},
    {"network-lobby", INTERFACE_NETWORK_LOBBY, nullptr, PrepareLobbySeats},
};

// A game of a person against the computer, on the board and tile set of the shot.
bool StartBoardShot(CScreenHarness& harness, const SGalleryShot& shot)
{
    CPlaySurface& surface = harness.Application().GetPlaySurface();
    if (surface.m_tileSet)
        surface.m_tileSet->SetTileSet(shot.lightTiles);
    if (surface.m_board)
        surface.m_board->SetBoardType(shot.boardType, true);
    return StartLocalGameAgainstComputer(harness.Application().GetStateMachine(), "Ada", 20);
}

// Enough frames for every item to be drawn; on the board screens also for the board's opening
// effect and the computer's first play.
constexpr int32_t kSettleFrames = 4;
constexpr unsigned kGallerySeed = 1;
constexpr int32_t kBoardSettleFrames = 200;
} // namespace

std::vector<std::string> GalleryShotNames(bool stableOnly)
{
    std::vector<std::string> names;
    for (const SGalleryShot& shot : kShots)
        if (!stableOnly || shot.boardType < 0)
            names.push_back(shot.name);
    return names;
}

bool ShowGalleryShot(const std::string& name, const std::function<void(CScreenHarness&)>& use)
{
    for (const SGalleryShot& shot : kShots)
    {
        if (name != shot.name)
            continue;
        std::unique_ptr<CProgramFolderCopy> folder;
        if (shot.leftOut)
            folder = std::make_unique<CProgramFolderCopy>(std::vector<std::string>{shot.leftOut});
        // The screens draw from the process-wide generator (the main menu's ranking criterion):
        // every shot starts from the same seed, whatever ran before it.
        std::srand(kGallerySeed);
        CScreenHarness harness(folder ? folder->Path() : std::string());
        if (!harness.StartAtMainMenu())
            return false;
        if (shot.prepare)
            shot.prepare(harness);
        if (shot.boardType < 0)
            harness.Request(shot.state, shot.state == INTERFACE_MAIN_MENU ? CORE_TRANSITION_CHANGE
                                                                          : CORE_TRANSITION_PUSH);
        else if (!StartBoardShot(harness, shot))
            return false;
        harness.Frames(shot.boardType < 0 ? kSettleFrames : kBoardSettleFrames);
        SettleNetworkShot(harness, shot.state);
        if (harness.State() != shot.state)
            return false;
        use(harness);
        EndNetworkShot();
        return true;
    }
    return false;
}
