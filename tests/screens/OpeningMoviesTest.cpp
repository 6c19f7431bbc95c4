#include "core/CoreScreen.h"
#include "core/DrawingPipeline.h"
#include "core/Layer.h"
#include "guisys/GuiSysLifeCycle.h"
#include "screens/InterfaceStateIds.h"
#include "tests/core/MovieTestSupport.h"
#include "tests/screens/ScreenHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
constexpr const char* kMovies[] = {"corvix.bik", "VKLGO.bik", "LXVTOpen.bik"};

// The game's own layers, the game layer and the menus', are shown; while the movies play they
// are hidden and the movie's layer alone is seen.
bool GameLayersShown(CScreenHarness& harness)
{
    CDrawingPipeline* pipeline = harness.Application().GetScreen()->GetPipeline();
    const CLayer* menus = pipeline->FindLayer(uint32_t(GetMenuLayerId()));
    return menus && menus->IsActive();
}

bool GameLayerShown(CScreenHarness& harness)
{
    CDrawingPipeline* pipeline = harness.Application().GetScreen()->GetPipeline();
    const CLayer* game = pipeline->FindLayer(uint32_t(harness.Application().GetGameLayer()));
    return game && game->IsActive();
}

bool MainMenuAsked(CScreenHarness& harness)
{
    const std::vector<int32_t>& created = harness.CreatedStates();
    return std::find(created.begin(), created.end(), INTERFACE_MAIN_MENU) != created.end();
}

// Frames until the clock has passed the lock measured from the first frame's time.
void RunPastTheLock(CScreenHarness& harness, uint32_t firstFrame)
{
    while (harness.Clock().Milliseconds() - firstFrame <= 1000)
        harness.Frame();
}

// The program folder's three opening movies as short solid ones of that many frames; none
// for 0.
void WriteShortMovies(const CProgramFolderCopy& folder, uint32_t frames)
{
    if (frames == 0)
        return;
    const std::vector<uint32_t> colours(frames, 0x336699);
    const std::vector<uint8_t> movie = SolidMovie(colours, 64, 48, 40000);
    for (const char* name : kMovies)
        folder.Write(std::string("Movies/") + name, std::string(movie.begin(), movie.end()));
}

TEST(OpeningMovies, InputInsideTheLockDoesNothingAndAfterItEndsEveryMovie)
{
    CScreenHarness harness;
    ASSERT_TRUE(harness.Start());
    ASSERT_EQ(harness.State(), INTERFACE_OPENING_MOVIES);
    const uint32_t first = harness.Clock().Milliseconds();
    harness.Frame();
    EXPECT_FALSE(GameLayersShown(harness)) << "the movies are seen alone";
    EXPECT_FALSE(GameLayerShown(harness));
    harness.Key("Space");
    harness.ClickAt(400, 300);
    harness.ClickAt(400, 300, 3);
    EXPECT_FALSE(harness.Application().HasGameObjects());
    EXPECT_EQ(harness.State(), INTERFACE_OPENING_MOVIES);
    RunPastTheLock(harness, first);
    EXPECT_FALSE(harness.Application().HasGameObjects()) << "the first movie still plays";
    harness.Key("Space");
    EXPECT_TRUE(harness.Application().HasGameObjects());
    harness.Frame();
    EXPECT_EQ(harness.State(), INTERFACE_MAIN_MENU);
    EXPECT_TRUE(GameLayersShown(harness));
}

TEST(OpeningMovies, EachButtonReleaseSkipsAfterTheLock)
{
    for (const uint32_t button : {1u, 2u, 3u})
    {
        SCOPED_TRACE(button);
        CScreenHarness harness;
        ASSERT_TRUE(harness.Start());
        const uint32_t first = harness.Clock().Milliseconds();
        harness.Frame();
        RunPastTheLock(harness, first);
        harness.ClickAt(10, 10, button);
        harness.Frame();
        EXPECT_EQ(harness.State(), INTERFACE_MAIN_MENU);
    }
}

TEST(OpeningMovies, MoviesThatEndInsideTheLockWaitForIt)
{
    const CProgramFolderCopy folder({"Movies"});
    WriteShortMovies(folder, 3);
    CScreenHarness harness(folder.Path());
    ASSERT_TRUE(harness.Start());
    const uint32_t first = harness.Clock().Milliseconds();
    harness.Frames(40);
    EXPECT_FALSE(MainMenuAsked(harness));
    EXPECT_FALSE(harness.Application().HasGameObjects());
    RunPastTheLock(harness, first);
    // Past the lock each ended movie is followed by the next one frame by frame, however
    // short: the sequence takes a frame a movie and then asks for the main menu.
    for (int32_t frame = 0; frame < 40 && !MainMenuAsked(harness); ++frame)
        harness.Frame();
    EXPECT_TRUE(MainMenuAsked(harness));
    EXPECT_TRUE(harness.Application().HasGameObjects());
}

TEST(OpeningMovies, WithNoMovieFilesTheMainMenuComesRightAfterTheLock)
{
    const CProgramFolderCopy folder({"Movies"});
    CScreenHarness harness(folder.Path());
    ASSERT_TRUE(harness.Start());
    const uint32_t first = harness.Clock().Milliseconds();
    harness.Frame();
    while (harness.Clock().Milliseconds() - first <= 1000)
    {
        EXPECT_FALSE(harness.Application().HasGameObjects());
        harness.Frame();
    }
    // A frame for each movie that cannot be opened, then the game objects.
    harness.Frames(3);
    EXPECT_TRUE(harness.Application().HasGameObjects());
    EXPECT_TRUE(MainMenuAsked(harness));
    harness.Frame();
    EXPECT_EQ(harness.State(), INTERFACE_MAIN_MENU);
}
} // namespace
