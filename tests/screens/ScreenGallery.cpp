#include "tests/screens/ScreenGallery.h"

#include "core/CoreStateMachine.h"
#include "screens/InterfaceStateIds.h"

#include <memory>

namespace
{
struct SGalleryShot
{
    const char* name;
    int32_t state;
    // A file of the program folder left out.
    const char* leftOut;
};

constexpr SGalleryShot kShots[] = {
    {"about", INTERFACE_ABOUT, nullptr},
    {"credits", INTERFACE_CREDITS, nullptr},
    {"help", INTERFACE_HELP, nullptr},
    {"help-missing", INTERFACE_HELP, "Data/help.dat"},
};

// Enough frames for every item to be drawn.
constexpr int32_t kSettleFrames = 4;
} // namespace

std::vector<std::string> GalleryShotNames()
{
    std::vector<std::string> names;
    for (const SGalleryShot& shot : kShots)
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
        harness.Request(shot.state, CORE_TRANSITION_PUSH);
        harness.Frames(kSettleFrames);
        if (harness.State() != shot.state)
            return false;
        use(harness);
        return true;
    }
    return false;
}
