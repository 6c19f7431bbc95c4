/*
 * Plays real movie files through the video player against a fake clock and checks the picture left
 * on a 16-bit surface. Each movie gets its own surface and player, while the application, display,
 * log and clock are shared by the whole run. Time moves only when the loop advances it, so
 * playback does not depend on the speed of the machine.
 */
#include "core/CoreDXSurface.h"
#include "core/CoreDebug.h"
#include "core/CoreVideo.h"
#include "core/CoreVideoBinkObj.h"
#include "core/CoreVideoManager.h"

#include "plat/PlatClock.h"

#include "tests/core/MovieTestSupport.h"

#include <gtest/gtest.h>
#include <string>

// The program folder's opening movies, played as the opening screen plays them: Bink, 16-bit,
// centred on an 800 x 600 primary surface, once each.
TEST(GeneratedMovies, TheOpeningMoviesPlayToTheirEnd)
{
    CPlatFakeClock clock(1000);
    PlatSetClock(&clock);
    CMovieTestApplication application;
    CMovieTestDisplay display;
    CoreCreateLog();
    const CCorePixelFormat format565 = {16, 0xF800, 0x07E0, 0x001F, 0};
    for (const char* name : {"corvix.bik", "VKLGO.bik", "LXVTOpen.bik"})
    {
        SCOPED_TRACE(name);
        // Declared before the video that draws on it, so it is destroyed after it.
        CCoreDXSurface primary;
        ASSERT_TRUE(primary.Initialize(800, 600, &format565));
        CCoreVideoParams params;
        params.placementMode = -1;
        params.playerType = CORE_VIDEO_BINK;
        params.pixelFormatCode = 1;
        params.target = &primary;
        CCoreVideo video;
        ASSERT_EQ(video.Create(&params), 0);
        CCoreVideoObjAbstract* player = video.GetPlayer();
        ASSERT_EQ(player->Open((std::string(LEXAVANT_PROGRAM_DIR) + "/Movies/" + name).c_str()), 0);
        const uint32_t width = video.GetWidth(), height = video.GetHeight();
        ASSERT_GT(width, 0u);
        ASSERT_LE(width, 800u);
        ASSERT_LE(height, 600u);
        // The size checks above keep both differences from wrapping below zero. A 640 x 480 movie
        // would be placed at (80, 60).
        player->SetPosition(int32_t(800 - width) / 2, int32_t(600 - height) / 2);
        player->SetRepeatCount(0);
        video.Play();
        // The cast is valid because playerType asked for the Bink player.
        const uint32_t frames = static_cast<CCoreVideoBinkObj*>(player)->GetMovie()->Frames();
        uint32_t ticks = 0;
        // The limit of 1000 ticks stops the loop if a movie never ends; the state check below then
        // fails.
        while (player->GetPlayState() == CORE_VIDEO_PLAYING && ticks < 1000)
        {
            UpdateVideoPlayers();
            clock.Advance(10);
            ++ticks;
        }
        EXPECT_EQ(player->GetPlayState(), CORE_VIDEO_PAUSED) << "the movie ends by itself";
        // Fewer ticks than frames would mean that one update had consumed several frames.
        EXPECT_GE(ticks, frames) << "one frame at a time";
        // The last frame is on the surface, centred: the middle is drawn, the corner is not.
        uint8_t* pixels = primary.Lock(nullptr, 0);
        ASSERT_NE(pixels, nullptr);
        const auto at = [&](uint32_t x, uint32_t y)
        { return CoreReadPixel(pixels + y * primary.GetPitch() + 2 * x, 2); };
        uint32_t drawn = 0;
        // Samples every fourth pixel of the middle 400 x 200: 50 rows of 100 make 5000 samples, of
        // which more than a fifth must not be black. This leaves room for dark pictures.
        for (uint32_t y = 200; y < 400; y += 4)
            for (uint32_t x = 200; x < 600; x += 4)
                drawn += at(x, y) != 0;
        EXPECT_GT(drawn, 1000u);
        EXPECT_EQ(at(0, 0), 0u);
        EXPECT_EQ(at(799, 599), 0u);
        primary.Unlock(nullptr);
        video.Destroy();
    }
    CoreDestroyLog();
    PlatSetClock(nullptr);
}
