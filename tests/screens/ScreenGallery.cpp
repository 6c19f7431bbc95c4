#include "tests/screens/ScreenGallery.h"

#include "core/CoreStateMachine.h"
#include "game/LexavantBoard.h"
#include "game/TileSet.h"
#include "screens/InterfaceStateIds.h"
#include "screens/LocalGameStart.h"

#include <memory>

namespace
{
struct SGalleryShot
{
    const char* name;
    int32_t state;
    // A file of the program folder left out.
    const char* leftOut;
    // Board screens: the board type and tile set of the game against the computer; -1 for other
    // screens.
    int32_t boardType = -1;
    bool lightTiles = true;
};

constexpr SGalleryShot kShots[] = {
    {"about", INTERFACE_ABOUT, nullptr},
    {"credits", INTERFACE_CREDITS, nullptr},
    {"help", INTERFACE_HELP, nullptr},
    {"help-missing", INTERFACE_HELP, "Data/help.dat"},
    {"options", INTERFACE_OPTIONS_MAIN, nullptr},
    {"display", INTERFACE_DISPLAY_OPTIONS, nullptr},
    {"audio", INTERFACE_AUDIO_OPTIONS, nullptr},
    {"board-wood-light", INTERFACE_GAME, nullptr, 0},
    {"board-marble-dark", INTERFACE_GAME, nullptr, 4, false},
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
        CScreenHarness harness(folder ? folder->Path() : std::string());
        if (!harness.StartAtMainMenu())
            return false;
        if (shot.boardType < 0)
            harness.Request(shot.state, CORE_TRANSITION_PUSH);
        else if (!StartBoardShot(harness, shot))
            return false;
        harness.Frames(shot.boardType < 0 ? kSettleFrames : kBoardSettleFrames);
        if (harness.State() != shot.state)
            return false;
        use(harness);
        return true;
    }
    return false;
}
