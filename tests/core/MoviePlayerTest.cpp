/*
 * Plays small generated movies through CCoreVideo and both kinds of player, and checks pixels,
 * redraw marks, play states and sound. Create makes a player from the parameters and registers it,
 * Open gives it a movie, Play starts it, and UpdateVideoPlayers then ticks the registered players.
 * A tick writes a due frame into a layer of the pipeline or into a surface the caller supplied.
 * The clock, the default parameters and the list of players are shared by the process, so the
 * fixture sets them anew for each test.
 */
#include "core/CoreDXSurface.h"
#include "core/CoreDebug.h"
#include "core/CoreSoundEngine.h"
#include "core/CoreVideo.h"
#include "core/CoreVideoBinkObj.h"
#include "core/CoreVideoManager.h"
#include "core/CoreVideoSmackerObj.h"

#include "plat/PlatClock.h"

#include "tests/core/CoreTestSupport.h"
#include "tests/core/MovieTestSupport.h"
#include "tests/core/SoundTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// Full channels make the narrow values exact: 0xFF >> 3 is 31, and 31 << 10 is 0x7C00.
constexpr uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF;
// The same in 16-bit 5-5-5, as code 1 gives them.
constexpr uint32_t RED_555 = 0x7C00, GREEN_555 = 0x03E0, BLUE_555 = 0x001F;
const CCorePixelFormat FORMAT_32 = {32, 0xFF0000, 0x00FF00, 0x0000FF, 0};
// This format and the next both have 16 bits a pixel, so the masks alone tell them apart: green
// has six bits here and five below.
const CCorePixelFormat FORMAT_565 = {16, 0xF800, 0x07E0, 0x001F, 0};
const CCorePixelFormat FORMAT_555 = {16, 0x7C00, 0x03E0, 0x001F, 0};

// Returns the raw value in the surface's own format, so callers with 32-bit surfaces mask off the
// top byte. It locks the surface itself and must not be called while someone else holds it. The
// coordinates are not checked.
uint32_t PixelAt(CCoreSurface* surface, int32_t x, int32_t y)
{
    uint8_t* pixels = surface->Lock(nullptr, 0);
    const uint32_t bytes = surface->GetBytesPerPixel();
    const uint32_t value = CoreReadPixel(pixels + y * surface->GetPitch() + x * bytes, bytes);
    surface->Unlock(nullptr);
    return value;
}

// Copies the rectangles out of the linked list, so the result stays usable after the list is
// cleared.
std::vector<CCoreRect> Dirty(CLayer* layer)
{
    std::vector<CCoreRect> rects;
    for (const CRectNode* node = layer->GetDirtyList().GetHead(); node; node = node->next)
        rects.push_back(node->rect);
    return rects;
}

// True only if a single rectangle contains the whole area; two that cover it together do not
// count. Larger rectangles pass, so a test for a tight mark needs a second, negative check.
bool Covers(const std::vector<CCoreRect>& rects, const CCoreRect& area)
{
    for (const CCoreRect& r : rects)
        if (r.left <= area.left && r.top <= area.top && r.right >= area.right &&
            r.bottom >= area.bottom)
            return true;
    return false;
}

class MoviePlayer : public testing::Test
{
protected:
    void SetUp() override
    {
        PlatSetClock(&m_clock);
        CoreCreateLog();
        m_pipeline = m_screen.GetPipeline();
        // The menu is at index 0 and the game at index 1, the order that the expected layer
        // indices rely on.
        m_menu = m_pipeline->AddLayerTop(0, 0, 64, 48, 4, 0);
        m_game = m_pipeline->AddLayerBottom(0, 0, 64, 48, 4, 0);
        // Marks made by adding the layers are dropped, so that what a test finds later comes from
        // its own actions.
        m_pipeline->FindLayer(m_menu)->GetDirtyList().Clear();
        m_pipeline->FindLayer(m_game)->GetDirtyList().Clear();
        // Setting defaults also empties the list of players, so each test starts with a count of
        // 0.
        SetVideoDefaults(nullptr);
    }
    void TearDown() override
    {
        // One test destroys the log itself, so this call has to remain allowed when there is no
        // log.
        CoreDestroyLog();
        PlatSetClock(nullptr);
    }

    // A movie file of solid frames in the test's folder.
    std::string Movie(const std::vector<uint32_t>& colours, uint32_t width = 20,
                      uint32_t height = 12, const std::vector<uint8_t>& sound = {})
    {
        // The running number gives each movie its own file, so a second one does not overwrite a
        // file that a player may still have open.
        const std::string path = m_folder.File("movie" + std::to_string(m_movies++) + ".bik");
        WriteBytes(path, SolidMovie(colours, width, height, 100000, sound));
        return path;
    }

    // Code 8 makes 32-bit layers and pictures.
    CCoreVideoParams Params(int32_t mode, uint32_t type = CORE_VIDEO_BINK, uint32_t code = 8)
    {
        CCoreVideoParams params;
        params.placementMode = mode;
        // The above and below modes place the new layer relative to this one, and the
        // existing-layer mode draws into it.
        params.layerId = m_game;
        params.playerType = type;
        params.screen = &m_screen;
        params.pixelFormatCode = code;
        return params;
    }

    // Frames are shown 100 ms apart: the colour at (1, 1) of the target after each of them.
    std::vector<uint32_t> PlayToTheEnd(CCoreVideoObjAbstract* player, uint32_t limit = 20)
    {
        // The update comes before the clock moves, so the first frame is read at time 0 and the
        // last one is still recorded although its tick ends the playing. Three frames give three
        // colours. The limit ends the loop if a player never stops.
        std::vector<uint32_t> shown;
        for (uint32_t i = 0; i < limit && player->GetPlayState() == CORE_VIDEO_PLAYING; ++i)
        {
            UpdateVideoPlayers();
            shown.push_back(PixelAt(player->GetTarget(), 1, 1) & 0xFFFFFF);
            m_clock.Advance(100);
        }
        return shown;
    }

    CTemporaryFolder m_folder;
    CPlatFakeClock m_clock{5000};
    // The application and the display are declared before the screen, so they are built before it
    // and destroyed after it.
    CMovieTestApplication m_application;
    CMovieTestDisplay m_display;
    CPipelineScreen m_screen;
    CDrawingPipeline* m_pipeline = nullptr;
    uint32_t m_menu = 0;
    uint32_t m_game = 0;
    int m_movies = 0;
};
} // namespace

TEST_F(MoviePlayer, AMovieOfOurToolPlaysFrameByFrameIntoItsOwnLayer)
{
    CCoreVideo video;
    CCoreVideoParams params = Params(CORE_VIDEO_LAYER_TOP);
    params.x = 7;
    params.y = 5;
    ASSERT_EQ(video.Create(&params), 0);
    CCoreVideoObjAbstract* player = video.GetPlayer();
    // The player's own parameters name the layer it made, while the ones passed in still name the
    // game layer.
    const uint32_t id = player->GetParams().layerId;
    CLayer* layer = m_pipeline->FindLayer(id);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(m_pipeline->GetLayerIndex(id), 0u) << "a new top layer";
    // Before a movie is opened its size is unknown, so the new layer has a width of 10 until Open
    // resizes it.
    EXPECT_EQ(layer->GetGraphic()->GetHeader().width, 10);
    EXPECT_TRUE(player->OwnsLayer());
    EXPECT_EQ(player->GetPlayState(), CORE_VIDEO_PAUSED);

    ASSERT_EQ(player->Open(Movie({RED, GREEN, BLUE}).c_str()), 0);
    EXPECT_EQ(layer->GetGraphic()->GetHeader().width, 20) << "the layer takes the movie's size";
    EXPECT_EQ(layer->GetGraphic()->GetHeader().height, 12);
    EXPECT_EQ(player->GetTarget(), layer->GetSurface());
    EXPECT_EQ(video.GetWidth(), 20u);
    EXPECT_EQ(video.GetHeight(), 12u);
    layer->GetDirtyList().Clear();

    // Play only changes the state; the picture is written by the update that follows.
    video.Play();
    UpdateVideoPlayers();
    EXPECT_EQ(PixelAt(layer->GetSurface(), 19, 11) & 0xFFFFFF, RED);
    // Redraw marks are in screen coordinates: 7 + 20 = 27 and 5 + 12 = 17.
    EXPECT_TRUE(Covers(Dirty(layer), {7, 5, 27, 17})) << "the layer's place on the screen";
    layer->GetDirtyList().Clear();
    UpdateVideoPlayers();
    EXPECT_TRUE(Dirty(layer).empty()) << "the next frame is not due yet";
    // At 99 ms the second frame is still early, and one more millisecond makes it due.
    m_clock.Advance(99);
    UpdateVideoPlayers();
    EXPECT_EQ(PixelAt(layer->GetSurface(), 0, 0) & 0xFFFFFF, RED);
    m_clock.Advance(1);
    UpdateVideoPlayers();
    EXPECT_EQ(PixelAt(layer->GetSurface(), 0, 0) & 0xFFFFFF, GREEN);
    layer->GetDirtyList().Clear();
    m_clock.Advance(100);
    UpdateVideoPlayers();
    EXPECT_EQ(PixelAt(layer->GetSurface(), 0, 0) & 0xFFFFFF, BLUE);
    EXPECT_TRUE(Covers(Dirty(layer), {7, 5, 27, 17})) << "the last frame is marked for redraw";
    // The state changes in the same tick that shows the last frame, without waiting for that
    // frame's 100 ms. A tick of a player that is not playing returns its state.
    EXPECT_EQ(player->GetPlayState(), CORE_VIDEO_PAUSED) << "finished";
    EXPECT_EQ(player->Tick(), int32_t(CORE_VIDEO_PAUSED));

    // Destroying the video removes the layer that the player made and takes the player off the
    // list.
    video.Destroy();
    EXPECT_EQ(m_pipeline->FindLayer(id), nullptr);
    EXPECT_EQ(GetVideoPlayerCount(), 0u);
}

TEST_F(MoviePlayer, RepeatsPlayTheMovieAgainForBothKinds)
{
    for (const uint32_t type : {CORE_VIDEO_BINK, CORE_VIDEO_SMACKER})
    {
        SCOPED_TRACE(type == CORE_VIDEO_BINK ? "Bink" : "Smacker");
        CCapturedDebugOutput output;
        CCoreVideo video;
        // Code 1: a 16-bit layer of 5-5-5 pixels, which both kinds write.
        const CCoreVideoParams params = Params(CORE_VIDEO_LAYER_TOP, type, 1);
        ASSERT_EQ(video.Create(&params), 0);
        CCoreVideoObjAbstract* player = video.GetPlayer();
        ASSERT_EQ(player->Open(Movie({RED, GREEN, BLUE}).c_str()), 0);
        // The count is of extra runs, so 1 gives two runs and six frames. It is used up on the
        // way, which is why the next Play shows just three.
        player->SetRepeatCount(1);
        video.Play();
        EXPECT_EQ(PlayToTheEnd(player), (std::vector<uint32_t>{RED_555, GREEN_555, BLUE_555,
                                                               RED_555, GREEN_555, BLUE_555}));
        EXPECT_EQ(player->GetPlayState(), CORE_VIDEO_PAUSED);
        EXPECT_EQ(player->GetRepeatCount(), 0u);
        // Play starts again from the first frame.
        video.Play();
        EXPECT_EQ(PlayToTheEnd(player), (std::vector<uint32_t>{RED_555, GREEN_555, BLUE_555}));
        if (type == CORE_VIDEO_SMACKER)
        {
            // The two log lines must follow each other directly, so nothing may be logged in
            // between.
            EXPECT_NE(output.m_text.find("Entering CCoreVideoSmackerObj::Play\nExiting "
                                         "CCoreVideoSmackerObj::Play\n"),
                      std::string::npos);
        }
    }
}

TEST_F(MoviePlayer, OnlyPlayingPlayersAdvanceAndNoneWhileSuspended)
{
    CCoreVideo a, b;
    const CCoreVideoParams params = Params(CORE_VIDEO_LAYER_TOP);
    ASSERT_EQ(a.Create(&params), 0);
    ASSERT_EQ(b.Create(&params), 0);
    EXPECT_EQ(GetVideoPlayerCount(), 2u);
    ASSERT_EQ(a.GetPlayer()->Open(Movie({RED, GREEN, BLUE}).c_str()), 0);
    ASSERT_EQ(b.GetPlayer()->Open(Movie({RED, GREEN, BLUE}).c_str()), 0);
    a.Play();
    b.Play();
    UpdateVideoPlayers();
    // The paused player keeps its first frame, while the other one moves on in the same update.
    b.Pause();
    m_clock.Advance(100);
    UpdateVideoPlayers();
    EXPECT_EQ(PixelAt(a.GetPlayer()->GetTarget(), 0, 0) & 0xFFFFFF, GREEN);
    EXPECT_EQ(PixelAt(b.GetPlayer()->GetTarget(), 0, 0) & 0xFFFFFF, RED) << "paused";
    EXPECT_EQ(b.GetPlayer()->Tick(), int32_t(CORE_VIDEO_PAUSED));
    m_application.m_suspended = 1;
    m_clock.Advance(100);
    UpdateVideoPlayers();
    EXPECT_EQ(PixelAt(a.GetPlayer()->GetTarget(), 0, 0) & 0xFFFFFF, GREEN) << "suspended";
    m_application.m_suspended = 0;
    // The clock has not moved since the suspended update. The third frame fell due during the
    // suspension, so the first update after it shows the frame at once.
    UpdateVideoPlayers();
    EXPECT_EQ(PixelAt(a.GetPlayer()->GetTarget(), 0, 0) & 0xFFFFFF, BLUE);
    b.Stop();
    EXPECT_EQ(b.GetPlayer()->GetPlayState(), CORE_VIDEO_STOPPED);
}

TEST_F(MoviePlayer, LayerPlacements)
{
    struct SCase
    {
        int32_t mode;
        uint32_t index; // of the movie's layer, from the top, with the menu above the game
        bool own;
    };
    // With the menu at 0 and the game at 1, a layer above the game takes index 1 and pushes the
    // game to 2, while one below it, or at the bottom, takes 2. The last two cases draw into the
    // game layer itself; an unknown mode such as -1 is treated like the existing-layer mode.
    const SCase cases[] = {
        {CORE_VIDEO_LAYER_ABOVE, 1, true},     {CORE_VIDEO_LAYER_BELOW, 2, true},
        {CORE_VIDEO_LAYER_TOP, 0, true},       {CORE_VIDEO_LAYER_BOTTOM, 2, true},
        {CORE_VIDEO_EXISTING_LAYER, 1, false}, {-1, 1, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mode);
        CCoreVideo video;
        const CCoreVideoParams params = Params(c.mode);
        ASSERT_EQ(video.Create(&params), 0);
        const uint32_t id = video.GetPlayer()->GetParams().layerId;
        EXPECT_EQ(m_pipeline->GetLayerIndex(id), c.index);
        EXPECT_EQ(video.GetPlayer()->OwnsLayer() != 0, c.own);
        EXPECT_EQ(id == m_game, !c.own);
        // Destroying the video before the next case brings back the two-layer order that the
        // expected indices assume.
        video.Destroy();
        EXPECT_EQ(m_pipeline->FindLayer(id) != nullptr, !c.own) << "only an own layer goes";
        EXPECT_NE(m_pipeline->FindLayer(m_game), nullptr);
    }
}

TEST_F(MoviePlayer, IntoAnExistingLayerAtAPosition)
{
    CCoreVideo video;
    CCoreVideoParams params = Params(CORE_VIDEO_EXISTING_LAYER);
    ASSERT_EQ(video.Create(&params), 0);
    CCoreVideoObjAbstract* player = video.GetPlayer();
    ASSERT_EQ(player->Open(Movie({GREEN}, 8, 6).c_str()), 0);
    CLayer* game = m_pipeline->FindLayer(m_game);
    EXPECT_EQ(game->GetGraphic()->GetHeader().width, 64) << "a layer not its own keeps its size";
    // The layer's place and the movie's place within it add up: 10 + 4 = 14 and 20 + 2 = 22 on the
    // screen. The marks left by the move are cleared before playing.
    m_pipeline->MoveLayer(m_game, 10, 20);
    game->GetDirtyList().Clear();
    player->SetPosition(4, 2);
    video.Play();
    UpdateVideoPlayers();
    // The 8 by 6 picture covers columns 4 to 11 and rows 2 to 7 of the layer, so (11, 7) is its
    // last pixel and column 12 stays empty.
    EXPECT_EQ(PixelAt(game->GetSurface(), 4, 2) & 0xFFFFFF, GREEN);
    EXPECT_EQ(PixelAt(game->GetSurface(), 11, 7) & 0xFFFFFF, GREEN);
    EXPECT_EQ(PixelAt(game->GetSurface(), 12, 7) & 0xFFFFFF, 0u);
    EXPECT_EQ(PixelAt(game->GetSurface(), 3, 2) & 0xFFFFFF, 0u);
    EXPECT_TRUE(Covers(Dirty(game), {14, 22, 22, 28}));
    // One column more to the left must not be covered, which shows that the mark is not simply the
    // whole layer.
    EXPECT_FALSE(Covers(Dirty(game), {13, 22, 22, 28}));
}

TEST_F(MoviePlayer, ATargetSurfaceTakesTheFramesAndNoLayerIsUsed)
{
    CCoreDXSurface surface;
    ASSERT_TRUE(surface.Initialize(40, 30, &FORMAT_32));
    CCoreVideo video;
    CCoreVideoParams params = Params(CORE_VIDEO_LAYER_TOP);
    // A target surface takes precedence over the placement mode, although the mode asks for a top
    // layer.
    params.target = &surface;
    params.x = 5;
    params.y = 3;
    ASSERT_EQ(video.Create(&params), 0);
    CCoreVideoObjAbstract* player = video.GetPlayer();
    EXPECT_FALSE(player->TargetsLayer());
    EXPECT_FALSE(player->OwnsLayer());
    // An id that no layer has gives the number of layers, so 2 means that the menu and the game
    // are still alone.
    EXPECT_EQ(m_pipeline->GetLayerIndex(0xFFFF), 2u) << "no layer was made";
    ASSERT_EQ(player->Open(Movie({BLUE}).c_str()), 0);
    m_pipeline->FindLayer(m_game)->GetDirtyList().Clear();
    video.Play();
    UpdateVideoPlayers();
    EXPECT_EQ(PixelAt(&surface, 5, 3) & 0xFFFFFF, BLUE);
    EXPECT_EQ(PixelAt(&surface, 24, 14) & 0xFFFFFF, BLUE);
    // Compared without a mask, because an untouched pixel is zero in its top byte as well.
    EXPECT_EQ(PixelAt(&surface, 4, 3), 0u);
    EXPECT_EQ(PixelAt(&surface, 25, 14), 0u);
    EXPECT_TRUE(m_pipeline->FindLayer(m_game)->GetDirtyList().IsEmpty());
    EXPECT_TRUE(m_pipeline->FindLayer(m_menu)->GetDirtyList().IsEmpty());
}

TEST_F(MoviePlayer, AFrameIsWrittenOnlyWhileTheTargetIsLocked)
{
    CCoreDXSurface surface;
    ASSERT_TRUE(surface.Initialize(20, 12, &FORMAT_555));
    CCoreVideoParams params = Params(CORE_VIDEO_LAYER_TOP, CORE_VIDEO_BINK, 1);
    params.target = &surface;
    for (const uint32_t type : {CORE_VIDEO_BINK, CORE_VIDEO_SMACKER})
    {
        CCapturedDebugOutput output;
        params.playerType = type;
        CCoreVideo video;
        ASSERT_EQ(video.Create(&params), 0);
        ASSERT_EQ(video.GetPlayer()->Open(Movie({RED, GREEN}).c_str()), 0);
        video.Play();
        // Someone else holds the surface: the frame waits for the next tick.
        ASSERT_NE(surface.Lock(nullptr, 0), nullptr);
        // A tick that cannot lock the surface returns -1 and must not use up the frame: the next
        // tick returns 0 and still shows the first one. The lock count has to be back at 0 after
        // both, or the surface would stay blocked for later users.
        EXPECT_EQ(video.GetPlayer()->Tick(), -1);
        surface.Unlock(nullptr);
        EXPECT_EQ(surface.GetBusyCount(), 0u);
        EXPECT_EQ(PixelAt(&surface, 0, 0), 0u);
        EXPECT_EQ(video.GetPlayer()->Tick(), 0);
        EXPECT_EQ(PixelAt(&surface, 0, 0), RED_555);
        EXPECT_EQ(surface.GetBusyCount(), 0u) << "given back after the copy";
        // The surface is shared by both kinds, so it is cleared for the second round, which again
        // expects a black pixel before its first frame.
        surface.EraseSurface(nullptr, 0);
    }
}

TEST_F(MoviePlayer, AMovieThatCannotBeOpenedCountsAsEnded)
{
    CRecordedMessageBoxes boxes;
    CoreDestroyLog();
    CCoreVideo video;
    const CCoreVideoParams params = Params(CORE_VIDEO_LAYER_TOP);
    ASSERT_EQ(video.Create(&params), 0);
    CCoreVideoObjAbstract* player = video.GetPlayer();
    ASSERT_EQ(player->Open(Movie({RED, GREEN, BLUE}).c_str()), 0);
    video.Play();
    UpdateVideoPlayers();
    ASSERT_EQ(player->GetPlayState(), CORE_VIDEO_PLAYING);

    // A playing player is given a file cut in half. Open returns 2 and the earlier movie is gone
    // as well: the width is 0 and the state is paused, so code waiting for the end of the movie
    // goes on.
    std::vector<uint8_t> damaged = SolidMovie({RED, GREEN}, 20, 12);
    damaged.resize(damaged.size() / 2);
    const std::string path = m_folder.File("damaged.bik");
    WriteBytes(path, damaged);
    EXPECT_EQ(player->Open(path.c_str()), 2);
    EXPECT_EQ(player->GetPlayState(), CORE_VIDEO_PAUSED);
    EXPECT_EQ(player->Tick(), int32_t(CORE_VIDEO_PAUSED));
    EXPECT_EQ(video.GetWidth(), 0u);
    video.Play();
    EXPECT_EQ(player->GetPlayState(), CORE_VIDEO_PAUSED) << "nothing to play";
    m_clock.Advance(100);
    UpdateVideoPlayers();
    // The single box comes from Open; the tick, the Play without a movie and the update after it
    // add none.
    ASSERT_EQ(boxes.m_boxes.size(), 1u);
    EXPECT_EQ(boxes.m_boxes[0].caption, "-CCoreVideoObjAbstract::Error");
    EXPECT_EQ(boxes.m_boxes[0].text, "a damaged movie header :: On File " + path);

    CCoreVideo smacker;
    CCoreVideoParams smackerParams = Params(CORE_VIDEO_LAYER_TOP, CORE_VIDEO_SMACKER);
    ASSERT_EQ(smacker.Create(&smackerParams), 0);
    EXPECT_EQ(smacker.GetPlayer()->Open(m_folder.File("missing.smk").c_str()), 2);
    // The Smacker message leaves out the path, unlike the one above.
    EXPECT_EQ(boxes.m_boxes.back().text, "Failed to Open the smacker file.");
    EXPECT_EQ(smacker.GetPlayer()->Tick(), int32_t(CORE_VIDEO_PAUSED));
}

TEST_F(MoviePlayer, CopyFormatsFollowTheCodeAndTheTarget)
{
    struct SCase
    {
        uint32_t type;
        uint32_t code;
        const CCorePixelFormat* target;
        uint32_t format;
    };
    // The code picks the depth, and for code 1 the masks of the target decide between 5-5-5 and
    // 5-6-5. For code 7 the Bink player copies 24 bits, while the Smacker player falls back to 8.
    const SCase cases[] = {
        {CORE_VIDEO_BINK, 0, &FORMAT_32, CORE_BINK_COPY_8},
        {CORE_VIDEO_BINK, 1, &FORMAT_565, CORE_BINK_COPY_565},
        {CORE_VIDEO_BINK, 1, &FORMAT_555, CORE_BINK_COPY_555},
        {CORE_VIDEO_BINK, 7, &FORMAT_32, CORE_BINK_COPY_24},
        {CORE_VIDEO_BINK, 8, &FORMAT_32, CORE_BINK_COPY_32},
        {CORE_VIDEO_SMACKER, 0, &FORMAT_32, CORE_SMACKER_COPY_8},
        {CORE_VIDEO_SMACKER, 1, &FORMAT_555, CORE_SMACKER_COPY_555},
        {CORE_VIDEO_SMACKER, 1, &FORMAT_565, CORE_SMACKER_COPY_565},
        {CORE_VIDEO_SMACKER, 7, &FORMAT_32, CORE_SMACKER_COPY_8},
    };
    for (const SCase& c : cases)
    {
        CCoreDXSurface surface;
        ASSERT_TRUE(surface.Initialize(8, 8, c.target));
        CCoreVideoParams params = Params(CORE_VIDEO_LAYER_TOP, c.type, c.code);
        params.target = &surface;
        CCoreVideo video;
        ASSERT_EQ(video.Create(&params), 0);
        // The casts hold because the kind passed to Create decides the class of the player.
        const uint32_t format =
            c.type == CORE_VIDEO_BINK
                ? static_cast<CCoreVideoBinkObj*>(video.GetPlayer())->GetCopyFormat()
                : static_cast<CCoreVideoSmackerObj*>(video.GetPlayer())->GetCopyFormat();
        EXPECT_EQ(format, c.format) << "kind " << c.type << ", code " << c.code;
    }
    // A 565 picture carries the colour in 565.
    CCoreDXSurface surface;
    ASSERT_TRUE(surface.Initialize(20, 12, &FORMAT_565));
    CCoreVideoParams params = Params(CORE_VIDEO_LAYER_TOP, CORE_VIDEO_BINK, 1);
    params.target = &surface;
    CCoreVideo video;
    ASSERT_EQ(video.Create(&params), 0);
    ASSERT_EQ(video.GetPlayer()->Open(Movie({0xF08040}).c_str()), 0);
    video.Play();
    UpdateVideoPlayers();
    // Red gives 30 << 11, green 32 << 5 and blue 8, together 0xF408.
    EXPECT_EQ(PixelAt(&surface, 3, 3), (0xF0u >> 3) << 11 | (0x80u >> 2) << 5 | 0x40 >> 3);
}

TEST_F(MoviePlayer, RegistrationAndDefaults)
{
    // Never registered, so removing it must leave the count alone, both with an empty list and
    // with two other players in it.
    CCoreVideoBinkObj never;
    UnregisterVideoPlayer(&never);
    EXPECT_EQ(GetVideoPlayerCount(), 0u);
    CCoreVideo one, two;
    CCoreVideoParams defaults = Params(CORE_VIDEO_LAYER_TOP);
    SetVideoDefaults(&defaults);
    ASSERT_EQ(one.Create(nullptr), 0) << "null takes the defaults";
    EXPECT_NE(dynamic_cast<CCoreVideoBinkObj*>(one.GetPlayer()), nullptr);
    ASSERT_EQ(two.Create(nullptr), 0);
    EXPECT_EQ(GetVideoPlayerCount(), 2u);
    UnregisterVideoPlayer(&never);
    EXPECT_EQ(GetVideoPlayerCount(), 2u);
    // A kind that is neither keeps the player; with none, there is nothing to make.
    CCoreVideoParams other = defaults;
    other.playerType = 9;
    // The result for an unknown kind depends on what the video already holds: 0 if there is a
    // player, which stays the same object, and -1 if there is none.
    CCoreVideoObjAbstract* kept = one.GetPlayer();
    EXPECT_EQ(one.Create(&other), 0);
    EXPECT_EQ(one.GetPlayer(), kept);
    CCoreVideo empty;
    EXPECT_EQ(empty.Create(&other), -1);
    // Only the list is emptied; both videos still hold their players.
    SetVideoDefaults(&defaults);
    EXPECT_EQ(GetVideoPlayerCount(), 0u) << "new defaults forget the players";
    {
        CCoreVideoManager manager;
    }
    EXPECT_EQ(GetVideoDefaults().playerType, 0u);
}

TEST_F(MoviePlayer, TheMoviesSoundPlaysOnTheSoundEnginesOutput)
{
    // The test takes samples from the mixer by hand, so the output mode is set before the engine
    // starts. The inner block ends the engine's life before the mode is set back.
    PlatSoundUseManualOutput(true);
    {
        CCoreSoundEngine engine;
        ASSERT_EQ(engine.Init(44100, 16, 2, 4, 0, 1), CORE_SOUND_OK);
        CCoreVideoParams params = Params(CORE_VIDEO_LAYER_TOP);
        params.soundEngine = &engine;
        CCoreVideo video;
        ASSERT_EQ(video.Create(&params), 0);
        auto* player = static_cast<CCoreVideoBinkObj*>(video.GetPlayer());
        ASSERT_EQ(player->Open(Movie({RED, GREEN}, 20, 12, ConstantWave(44100, 1000)).c_str()), 0);
        ASSERT_TRUE(player->GetMovie()->HasSound());
        // Mixes one stereo frame and returns its left sample. The wave is constant, so the value
        // does not depend on how far the mixing has advanced.
        const auto mix = [&engine]
        {
            std::vector<int16_t> out(2);
            engine.GetDigitalDriver()->Mixer().Mix(out.data(), 1);
            return out[0];
        };
        EXPECT_EQ(mix(), 0) << "silent until played";
        video.Play();
        EXPECT_EQ(mix(), 1000);
        // Turning the sound off sets the output to 0, but a later SetVolume is heard again at
        // once: 5000 is half of full volume, so 1000 becomes 500. Turning the sound on returns to
        // the full 1000 and not to the volume set before.
        player->SetSoundOn(0);
        EXPECT_EQ(mix(), 0);
        player->SetVolume(5000);
        EXPECT_EQ(mix(), 500);
        player->SetSoundOn(1);
        EXPECT_EQ(mix(), 1000);
        video.Pause();
        EXPECT_EQ(mix(), 0) << "the sound follows the picture";
        video.Destroy();
        CCoreVideoParams smacker = params;
        // This engine has not had Init called, so it has no output to offer and the Smacker player
        // refuses it with -1.
        CCoreSoundEngine silent;
        smacker.soundEngine = &silent;
        CCoreVideoSmackerObj player2;
        EXPECT_EQ(player2.Initialize(&smacker), -1) << "Smacker needs the engine's output";
    }
    PlatSoundUseManualOutput(false);
}
