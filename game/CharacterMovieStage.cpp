/*
 * Shows the character either as a movie clip or as idle frames, both in the one layer that the
 * movie player owns. OpenClip must succeed before PlayClipOnce has an effect, and LoadIdleFrames
 * must come before DrawIdleFrame. Two pieces of state tie the calls together: m_open tells whether
 * a clip is open, and m_drawn is the index of the idle frame now in the layer, or -1.
 */
#include "game/CharacterMovieStage.h"

#include "core/CoreFilePaths.h"
#include "core/CoreGraphic.h"
#include "core/CoreScreen.h"
#include "core/CoreVideoBinkObj.h"
#include "core/CoreVideoParams.h"
#include "core/DrawingPipeline.h"
#include "game/PlaySurfaceFiles.h"

#include <cstdio>
#include <cstring>

namespace
{
// The corner places the layer on the screen, while the idle offset counts from the layer's own
// origin, so an idle frame lands at screen position (667, 32).
constexpr int32_t kCornerX = 661;
constexpr int32_t kCornerY = 23;
constexpr int16_t kIdleX = 6;
constexpr int16_t kIdleY = 9;
constexpr uint32_t kPixelFormat = 7;
} // namespace

CCharacterMovieStage::CCharacterMovieStage(CCoreScreen* screen, int32_t gameLayer,
                                           CCoreSoundEngine* sound, std::function<uint32_t()> now,
                                           std::function<bool()> effectsRunning)
    : m_screen(screen), m_movie(std::make_unique<CCoreVideoBinkObj>()), m_now(std::move(now)),
      m_effectsRunning(std::move(effectsRunning))
{
    CCoreVideoParams params;
    params.placementMode = CORE_VIDEO_LAYER_ABOVE;
    params.layerId = static_cast<uint32_t>(gameLayer);
    params.soundEngine = sound;
    params.playerType = CORE_VIDEO_BINK;
    params.screen = screen;
    params.x = kCornerX;
    params.y = kCornerY;
    params.pixelFormatCode = kPixelFormat;
    m_movie->Initialize(&params);
}

CCharacterMovieStage::~CCharacterMovieStage()
{
    CloseClip();
    m_movie->Shutdown();
}

int32_t CCharacterMovieStage::GetLayer() const
{
    // Initialize was given the game layer as layerId, so the id counts as the stage's own only
    // once the player owns a layer. Otherwise drawing and hiding would hit the game layer.
    return m_movie->OwnsLayer() ? static_cast<int32_t>(m_movie->GetParams().layerId) : -1;
}

uint32_t CCharacterMovieStage::Now()
{
    // Calling an empty std::function throws, so a missing clock reads as 0.
    return m_now ? m_now() : 0;
}

bool CCharacterMovieStage::EffectsRunning()
{
    return m_effectsRunning && m_effectsRunning();
}

bool CCharacterMovieStage::OpenClip(const char* fileName)
{
    CloseClip();
    char path[CORE_MAX_PATH];
    // snprintf returns the length the whole name needs, so a result of at least the buffer size
    // means the name was cut, and it is refused.
    if (std::snprintf(path, sizeof path, "%s", fileName) >= static_cast<int32_t>(sizeof path) ||
        !FindDataFile(path, CORE_FOLDER_MOVIES))
        return false;
    m_open = m_movie->Open(path) == 0;
    // The clip shares the layer with the idle frames, so the last one is forgotten and the next
    // DrawIdleFrame erases nothing.
    m_drawn = -1;
    return m_open;
}

void CCharacterMovieStage::PlayClipOnce()
{
    if (!m_open)
        return;
    m_movie->SetRepeatCount(0);
    m_movie->Play();
}

bool CCharacterMovieStage::IsClipPlaying()
{
    return m_open && m_movie->GetPlayState() == CORE_VIDEO_PLAYING;
}

void CCharacterMovieStage::CloseClip()
{
    if (!m_open)
        return;
    m_movie->Close();
    m_open = false;
}

void CCharacterMovieStage::SetClipSound(bool on, int32_t level)
{
    m_movie->SetSoundOn(on ? 1 : 0);
    if (on)
        m_movie->SetVolume(level);
}

void CCharacterMovieStage::ShowLayer(bool shown)
{
    CDrawingPipeline* pipeline = m_screen ? m_screen->GetPipeline() : nullptr;
    if (pipeline && GetLayer() >= 0)
        pipeline->SetLayerActive(static_cast<uint32_t>(GetLayer()), shown ? 1 : 0);
}

int32_t CCharacterMovieStage::LoadIdleFrames(int32_t set)
{
    // The old set goes first, so a file that cannot be opened leaves no frames and the result 0.
    FreeIdleFrames();
    char name[40];
    // The longest result is 18 letters, 11 characters for the number and 4 for the extension, 33
    // in all, which fits in 40 with the terminator.
    std::snprintf(name, sizeof name, "OrvexCharacterIdle%d.gra", set);
    CCoreResourceFile file;
    if (!OpenGraphicsFile(&file, name))
        return 0;
    m_frames = LoadGraphicEntries(&file);
    file.Close();
    return static_cast<int32_t>(m_frames.size());
}

void CCharacterMovieStage::FreeIdleFrames()
{
    m_frames.clear();
    // The index pointed into the cleared list and must not be used on the next set.
    m_drawn = -1;
}

void CCharacterMovieStage::EraseDrawnFrame()
{
    CDrawingPipeline* pipeline = m_screen ? m_screen->GetPipeline() : nullptr;
    if (!pipeline || m_drawn < 0 || m_drawn >= static_cast<int32_t>(m_frames.size()))
        return;
    CCoreRect rect;
    // Uses the same offset as DrawIdleFrame, so the rectangle covers just what that frame painted.
    CDrawingPipeline::GetGraphicRect(m_frames[m_drawn].get(), &rect, kIdleX, kIdleY);
    pipeline->EraseRect(static_cast<uint32_t>(GetLayer()), &rect, nullptr);
}

void CCharacterMovieStage::DrawIdleFrame(int32_t frame)
{
    CDrawingPipeline* pipeline = m_screen ? m_screen->GetPipeline() : nullptr;
    if (!pipeline || GetLayer() < 0 || frame < 0 || frame >= static_cast<int32_t>(m_frames.size()))
        return;
    // The old frame is erased while m_drawn still names it; a smaller or partly transparent new
    // frame would otherwise leave remnants of it visible.
    EraseDrawnFrame();
    pipeline->DrawGraphic(static_cast<uint32_t>(GetLayer()), m_frames[frame].get(), kIdleX, kIdleY,
                          nullptr);
    m_drawn = frame;
}
