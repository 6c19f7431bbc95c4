/*
 * Plays a Bink movie by copying decoded frames into the locked target surface and marking the
 * changed rectangles on the target layer. Initialize picks the copy format and drops an open
 * movie, Open loads the file and fits an own layer to it, and Play starts from frame 1. From then
 * on Tick drives UpdateFrame until the last frame is shown and the repeats are used up.
 */
#include "core/CoreVideoBinkObj.h"

#include "core/CoreFormat.h"
#include "core/CoreSoundEngine.h"
#include "core/CoreSurface.h"

namespace
{
EPlatMovieCopyFormat PlatFormat(uint32_t bink)
{
    switch (bink)
    {
    case CORE_BINK_COPY_8:
        return PLAT_MOVIE_COPY_8;
    case CORE_BINK_COPY_565:
        return PLAT_MOVIE_COPY_565;
    case CORE_BINK_COPY_555:
        return PLAT_MOVIE_COPY_555;
    case CORE_BINK_COPY_24:
        return PLAT_MOVIE_COPY_24;
    default:
        return PLAT_MOVIE_COPY_32;
    }
}

bool Is565(const CCoreSurface* surface)
{
    return CoreIs16BitFormat(surface->GetRequestedFormat(), 0xF800, 0x07E0, 0x001F);
}
} // namespace

CCoreVideoBinkObj::~CCoreVideoBinkObj()
{
    m_movie.reset();
}

int32_t CCoreVideoBinkObj::Initialize(const CCoreVideoParams* params)
{
    // The base call comes first because it fills m_params and m_target, which the choice below
    // reads.
    CCoreVideoObjAbstract::Initialize(params);
    switch (m_params.pixelFormatCode)
    {
    case 0:
        m_copyFormat = CORE_BINK_COPY_8;
        break;
    case 1:
        // Both 16-bit layouts share code 1, so the target's own masks decide; without a target the
        // 555 form is taken.
        m_copyFormat = m_target && Is565(m_target) ? CORE_BINK_COPY_565 : CORE_BINK_COPY_555;
        break;
    case 7:
        m_copyFormat = CORE_BINK_COPY_24;
        break;
    default:
        m_copyFormat = CORE_BINK_COPY_32;
        break;
    }
    if (m_params.soundEngine)
        PlatMovieSetSoundOutput(m_params.soundEngine->GetDigitalDriver());
    m_movie.reset();
    return 0;
}

int32_t CCoreVideoBinkObj::Open(const char* file)
{
    Close();
    m_playState = CORE_VIDEO_PAUSED;
    m_movie = file ? CPlatMovie::Open(file, &m_lastError) : nullptr;
    if (!m_movie)
    {
        if (!file)
            m_lastError = "no file was named";
        char text[512];
        CoreFormat(text, sizeof text, "%s :: On File %s", m_lastError.c_str(), file ? file : "");
        Error(text, __FILE__, __LINE__);
        return 2;
    }
    FitOwnLayer(m_movie->Width(), m_movie->Height());
    return 0;
}

void CCoreVideoBinkObj::Close()
{
    if (!m_movie)
        return;
    // Pausing also changes the play state, so Tick no longer reaches UpdateFrame once the movie is
    // gone.
    Pause();
    m_movie.reset();
}

bool CCoreVideoBinkObj::CopyFrame()
{
    // The frame is written while the target is locked.
    uint8_t* pixels = m_target ? m_target->Lock(nullptr, 0) : nullptr;
    if (!pixels)
        return false;
    int32_t left, top;
    CopyPosition(&left, &top);
    m_movie->CopyToBuffer(pixels, m_target->GetPitch(), m_target->GetHeight(), left, top,
                          PlatFormat(m_copyFormat));
    m_target->Unlock(nullptr);
    return true;
}

int32_t CCoreVideoBinkObj::UpdateFrame()
{
    if (!m_movie)
        return -1;
    if (m_movie->Wait())
        return 0;
    m_movie->DoFrame();
    // A failed copy returns before NextFrame, so the movie is not moved on from this frame.
    if (!CopyFrame())
        return -1;
    // Every frame's changes are marked, the last one's too, so that it reaches the screen.
    for (const CPlatRect& rect : m_movie->Rects())
        InvalidateMovieRect(rect.left, rect.top, rect.right, rect.bottom);
    if (m_movie->FrameNumber() >= m_movie->Frames())
    {
        // A repeat count of 2 shows the movie three times: the first two ends lower the count to 1
        // and then 0, and the third end pauses.
        if (m_repeatCount)
        {
            --m_repeatCount;
            m_movie->Goto(1, false);
        }
        else
            Pause();
        return 0;
    }
    m_movie->NextFrame();
    return 0;
}

int32_t CCoreVideoBinkObj::Redraw()
{
    if (!m_movie || !CopyFrame())
        return -1;
    InvalidateMovieRect(0, 0, int32_t(m_movie->Width()), int32_t(m_movie->Height()));
    return 0;
}

void CCoreVideoBinkObj::Play()
{
    if (!m_movie)
        return;
    m_playState = CORE_VIDEO_PLAYING;
    // A paused movie starts over here; it does not resume where it stopped.
    m_movie->Goto(1, true);
}

void CCoreVideoBinkObj::Pause()
{
    CCoreVideoObjAbstract::Pause();
    if (m_movie)
        m_movie->PauseSound(true);
}

void CCoreVideoBinkObj::Stop()
{
    CCoreVideoObjAbstract::Stop();
    if (m_movie)
        m_movie->PauseSound(true);
}

int32_t CCoreVideoBinkObj::ReportError(int32_t code)
{
    if (code == 1)
        Error(m_lastError.empty() ? "The movie player failed to start." : m_lastError.c_str(),
              __FILE__, __LINE__);
    return code - 1;
}

// A level set earlier is not remembered, so switching the sound off and on again ends at 100000.
void CCoreVideoBinkObj::SetSoundOn(uint8_t on)
{
    SetVolume(on ? 100000 : 0);
}

// The level is not stored, so a call with no movie open has no lasting effect.
void CCoreVideoBinkObj::SetVolume(int32_t level)
{
    if (m_movie)
        m_movie->SetVolume(level);
}
