/*
 * Plays a fixed list of movies through one video player and then moves on to the main menu. Enter
 * creates the player, starts the first movie and hides the other layers; Process polls each frame
 * for the end of the movie or a wish to skip. A missing player or a movie that fails to open is
 * treated as ended, so the same path in Process carries the sequence on.
 */
#include "screens/OpeningMoviesState.h"

#include "core/CoreApplication.h"
#include "core/CoreFilePaths.h"
#include "core/CoreScreen.h"
#include "core/CoreStateMachine.h"
#include "core/CoreVideo.h"
#include "core/DrawingPipeline.h"
#include "game/Lexavant2Application.h"
#include "guisys/GuiSysLifeCycle.h"
#include "plat/PlatClock.h"
#include "screens/InterfaceStateIds.h"
#include "screens/ScreenServices.h"

#include <cstdio>

namespace
{
constexpr const char* kMovies[] = {"corvix.bik", "VKLGO.bik", "LXVTOpen.bik"};
constexpr int32_t kLastMovie = 2;
constexpr uint32_t kSkipLockMs = 1000;

CCoreScreen* Screen()
{
    CCoreApplication* application = ScreenCoreApplication();
    return application ? application->GetScreen() : nullptr;
}

CDrawingPipeline* Pipeline()
{
    CCoreScreen* screen = Screen();
    return screen ? screen->GetPipeline() : nullptr;
}
} // namespace

CInterfaceOpeningMoviesState::CInterfaceOpeningMoviesState() : CCoreState(INTERFACE_OPENING_MOVIES)
{
}

CInterfaceOpeningMoviesState::~CInterfaceOpeningMoviesState()
{
    DestroyPlayer();
}

// Called at the end of the sequence and again from the destructor; clearing the pointer makes the
// second call do nothing.
void CInterfaceOpeningMoviesState::DestroyPlayer()
{
    if (!m_pMoviePlayer)
        return;
    m_pMoviePlayer->Destroy();
    delete m_pMoviePlayer;
    m_pMoviePlayer = nullptr;
}

// The movies play into a layer of their own above the game's, whose layers are hidden
// meanwhile: the screen shows the composed layers, and the window system's focus changes switch
// the layered drawing back on, so it stays on.
void CInterfaceOpeningMoviesState::Enter(CCoreStateTransition*)
{
    CLexavant2_Application* application = ScreenApplication();
    CCoreApplication* shell = ScreenCoreApplication();
    m_pMoviePlayer = new CCoreVideo();
    if (m_pMoviePlayer)
    {
        CCoreVideoParams params;
        params.placementMode = CORE_VIDEO_LAYER_TOP;
        params.soundEngine = shell ? shell->GetSoundEngine() : nullptr;
        params.playerType = CORE_VIDEO_BINK;
        params.screen = Screen();
        params.pixelFormatCode = 1;
        m_pMoviePlayer->Create(&params);
    }
    m_movieIndex = 0;
    StartMovie();
    SetMenuLayersActive(false);
    CDrawingPipeline* pipeline = Pipeline();
    // A negative game layer number is taken as no layer.
    if (pipeline && application && application->GetGameLayer() >= 0)
        pipeline->SetLayerActive(uint32_t(application->GetGameLayer()), 0);
}

// A movie that cannot be opened counts as ended, so the sequence goes on past it.
void CInterfaceOpeningMoviesState::StartMovie()
{
    CCoreVideoObjAbstract* player = m_pMoviePlayer ? m_pMoviePlayer->GetPlayer() : nullptr;
    if (!player)
        return;
    char name[CORE_MAX_PATH];
    // FindDataFile works on the buffer it is given, so the name is copied out of the constant
    // table first.
    std::snprintf(name, sizeof name, "%s", kMovies[m_movieIndex]);
    FindDataFile(name, CORE_FOLDER_MOVIES);
    if (player->Open(name) != 0)
    {
        // Pausing is what makes MovieEnded report this movie as over.
        player->Pause();
        return;
    }
    if (CCoreScreen* screen = Screen())
    {
        const CCoreRect& area = screen->GetDisplayRect();
        // Centres the movie in the display area: 640 pixels on an 800 pixel screen start 80 from
        // its left edge. The casts to signed keep a movie wider than the screen right, giving a
        // negative offset instead of a huge one.
        const int32_t x =
            (int32_t(screen->GetWidth()) - int32_t(m_pMoviePlayer->GetWidth())) / 2 + area.left;
        const int32_t y =
            (int32_t(screen->GetHeight()) - int32_t(m_pMoviePlayer->GetHeight())) / 2 + area.top;
        player->SetPosition(x, y);
        // The position given to the player does not replace moving the layer: a player with a
        // layer of its own has that moved as well.
        if (CDrawingPipeline* pipeline = Pipeline(); pipeline && player->OwnsLayer())
            pipeline->MoveLayer(player->GetParams().layerId, int16_t(x), int16_t(y));
    }
    player->SetRepeatCount(0);
    m_pMoviePlayer->Play();
}

bool CInterfaceOpeningMoviesState::MovieEnded() const
{
    CCoreVideoObjAbstract* player = m_pMoviePlayer ? m_pMoviePlayer->GetPlayer() : nullptr;
    return !player || player->GetPlayState() == CORE_VIDEO_PAUSED;
}

bool CInterfaceOpeningMoviesState::SkipAsked() const
{
    return KeyWentDown() != 0 || LeftButtonReleased() || RightButtonReleased() ||
           MiddleButtonReleased();
}

void CInterfaceOpeningMoviesState::Process(CCoreStateMachine* machine)
{
    const uint32_t now = PlatTickCount();
    if (!m_lockStarted)
    {
        m_lockStarted = true;
        m_lockStart = now;
    }
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x300 it
    // is 1024. The lock also holds back the step past a movie that failed at once. The null test
    // stops further calls after the last movie, so the game objects are not created again.
    if (now - m_lockStart <= kSkipLockMs || !m_pMoviePlayer)
        return;
    const bool ended = MovieEnded();
    if (!ended && !SkipAsked())
        return;
    // Skipping pretends the last movie was playing, so the code below goes to the main menu rather
    // than to the next movie.
    if (!ended)
        m_movieIndex = kLastMovie;
    // The old movie is closed before StartMovie opens the next one in the same player.
    if (CCoreVideoObjAbstract* player = m_pMoviePlayer->GetPlayer())
        player->Close();
    if (m_movieIndex < kLastMovie)
    {
        ++m_movieIndex;
        StartMovie();
        return;
    }
    // Done before the main menu is requested, so the objects exist by the time that screen is
    // entered.
    if (CLexavant2_Application* application = ScreenApplication())
        application->CreateGameObjects();
    machine->RequestTransition(INTERFACE_MAIN_MENU, CORE_TRANSITION_CHANGE);
    DestroyPlayer();
}

void CInterfaceOpeningMoviesState::Exit(CCoreStateMachine*)
{
    SetMenuLayersActive(true);
}
