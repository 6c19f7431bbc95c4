/*
 * Plays one Smacker movie into a target surface through CPlatMovie. Initialize settles the copy
 * format and the sound output, Open loads the file and leaves it paused, and Play starts it from
 * frame 1. UpdateFrame is then called repeatedly: it decodes a frame when one is due, copies it
 * through CopyFrame, marks the movie's area for redrawing and steps on. m_movie is null whenever
 * no file is open, and the methods that play or draw test it first.
 */
#include "core/CoreVideoSmackerObj.h"

#include "core/CoreDebug.h"
#include "core/CoreSoundEngine.h"
#include "core/CoreSurface.h"

#include <string>

namespace
{
// Codes other than the two 16-bit ones fall back to the 8-bit copy.
EPlatMovieCopyFormat PlatFormat(uint32_t smacker)
{
    switch (smacker)
    {
    case CORE_SMACKER_COPY_555:
        return PLAT_MOVIE_COPY_555;
    case CORE_SMACKER_COPY_565:
        return PLAT_MOVIE_COPY_565;
    default:
        return PLAT_MOVIE_COPY_8;
    }
}

// The masks give five bits to each colour, with bit 15 unused.
bool Is555(const CCoreSurface* surface)
{
    return CoreIs16BitFormat(surface->GetRequestedFormat(), 0x7C00, 0x03E0, 0x001F);
}
} // namespace

CCoreVideoSmackerObj::~CCoreVideoSmackerObj()
{
    m_movie.reset();
}

int32_t CCoreVideoSmackerObj::Initialize(const CCoreVideoParams* params)
{
    // The base class runs first, because m_params and m_target are read right after it and nothing
    // here fills them.
    CCoreVideoObjAbstract::Initialize(params);
    if (m_params.pixelFormatCode == 1)
        m_copyFormat = m_target && Is555(m_target) ? CORE_SMACKER_COPY_555 : CORE_SMACKER_COPY_565;
    else
        m_copyFormat = CORE_SMACKER_COPY_8;
    if (m_params.soundEngine)
    {
        CPlatSoundDriver* driver = m_params.soundEngine->GetDigitalDriver();
        if (!driver)
        {
            Error("Failed to Initialize Smacker Sound Engine - SmackSoundUseMSS()", __FILE__,
                  __LINE__);
            return -1;
        }
        PlatMovieSetSoundOutput(driver);
    }
    m_movie.reset();
    return 0;
}

int32_t CCoreVideoSmackerObj::Open(const char* file)
{
    // The old movie goes even if the new file then fails to open.
    Close();
    m_playState = CORE_VIDEO_PAUSED;
    std::string error;
    m_movie = file ? CPlatMovie::Open(file, &error) : nullptr;
    if (!m_movie)
    {
        Error("Failed to Open the smacker file.", __FILE__, __LINE__);
        return 2;
    }
    FitOwnLayer(m_movie->Width(), m_movie->Height());
    return 0;
}

void CCoreVideoSmackerObj::Close()
{
    // Sound is silenced while the movie still exists to take the call.
    if (m_movie)
        m_movie->PauseSound(true);
    m_movie.reset();
}

// Callers must have checked m_movie. With decode false the frame decoded last is copied again,
// which is what Redraw needs. If the lock fails nothing is decoded, so the movie does not lose a
// frame.
bool CCoreVideoSmackerObj::CopyFrame(bool decode)
{
    uint8_t* pixels = m_target ? m_target->Lock(nullptr, 0) : nullptr;
    if (!pixels)
        return false;
    // Decoded and written while the target is locked, so the pixels are never written to a
    // surface that was given back.
    if (decode)
        m_movie->DoFrame();
    int32_t left, top;
    CopyPosition(&left, &top);
    m_movie->CopyToBuffer(pixels, m_target->GetPitch(), m_target->GetHeight(), left, top,
                          PlatFormat(m_copyFormat));
    m_target->Unlock(nullptr);
    return true;
}

void CCoreVideoSmackerObj::InvalidateArea() const
{
    InvalidateMovieRect(0, 0, int32_t(m_movie->Width()), int32_t(m_movie->Height()));
}

int32_t CCoreVideoSmackerObj::UpdateFrame()
{
    if (!m_movie)
        return -1;
    // The next frame is not due yet, which is no error.
    if (m_movie->Wait())
        return 0;
    if (!CopyFrame(true))
        return -1;
    // The last frame is marked as well, so that it reaches the screen.
    InvalidateArea();
    // Frames count from 1, so a movie of 100 frames ends once frame 100 has been copied.
    if (m_movie->FrameNumber() >= m_movie->Frames())
    {
        // m_repeatCount holds the replays still to come: with 2, the movie is shown three times in
        // all before it pauses.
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

int32_t CCoreVideoSmackerObj::Redraw()
{
    if (!m_movie || !CopyFrame(false))
        return -1;
    InvalidateArea();
    return 0;
}

// Goes back to frame 1 each time, so playing after Pause restarts the movie rather than resuming
// it.
void CCoreVideoSmackerObj::Play()
{
    CoreDebugPrint("Entering CCoreVideoSmackerObj::Play");
    if (m_movie)
    {
        m_playState = CORE_VIDEO_PLAYING;
        m_movie->Goto(1, true);
    }
    CoreDebugPrint("Exiting CCoreVideoSmackerObj::Play");
}

void CCoreVideoSmackerObj::Pause()
{
    if (!m_movie)
        return;
    m_playState = CORE_VIDEO_PAUSED;
    m_movie->PauseSound(true);
}

// Differs from Pause only in the state it leaves; the movie stays open and can be played again.
void CCoreVideoSmackerObj::Stop()
{
    if (!m_movie)
        return;
    m_playState = CORE_VIDEO_STOPPED;
    m_movie->PauseSound(true);
}

int32_t CCoreVideoSmackerObj::ReportError(int32_t code)
{
    if (code == 1)
        Error("Smacker failed to initialize properly", __FILE__, __LINE__);
    return code - 1;
}
