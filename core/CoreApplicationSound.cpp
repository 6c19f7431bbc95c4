// The sound engine with its sound archive, CD audio and the movie players, as the application
// starts, serves and stops them.

#include "core/CoreApplication.h"

#include "core/CoreCD.h"
#include "core/CoreFilePaths.h"
#include "core/CoreFormat.h"
#include "core/CoreScreen.h"
#include "core/CoreSoundEngine.h"
#include "core/CoreVideoManager.h"

namespace
{
constexpr uint32_t SOUND_RATE = 44100;
constexpr uint16_t SOUND_BITS = 16;
constexpr uint16_t SOUND_CHANNELS = 2;
constexpr uint16_t SOUND_HANDLES = 16;
} // namespace

// On failure the engine object stays in m_pSoundEngine; nothing is released here, that is left to
// StopSoundEngine.
bool CCoreApplication::StartSoundEngine()
{
    m_pSoundEngine = new CCoreSoundEngine();
    if (!m_pSoundEngine)
    {
        ErrorBox("Failed to create the sound engine.", __FILE__, __LINE__);
        return false;
    }
    if (m_pSoundEngine->Init(SOUND_RATE, SOUND_BITS, SOUND_CHANNELS, SOUND_HANDLES, 0, 1) !=
        CORE_SOUND_OK)
    {
        ErrorBox("Failed to initialize sound engine.", __FILE__, __LINE__);
        return false;
    }
    CCoreString path;
    // GetFolder has to fill path first, since the backslash and the archive's name are appended to
    // it. Initialize creates m_pFilePaths before the services start.
    if (m_pFilePaths)
        m_pFilePaths->GetFolder(&path, CORE_FOLDER_SOUNDS, false);
    path += "\\";
    path += m_settings.m_soundArchive;
    if (m_pSoundEngine->LoadSoundList(path.GetAnsi(), nullptr) != CORE_SOUND_OK)
    {
        char text[400];
        CoreFormat(text, sizeof text, "Failed to find sound file %S", path.GetText());
        ErrorBox(text, __FILE__, __LINE__);
        return false;
    }
    return true;
}

// Failure is not fatal: the flag is cleared and start-up goes on without CD audio.
void CCoreApplication::StartCDAudio()
{
    if (InitCDAudio(m_mainWindow) != CORE_CD_OK)
        m_settings.m_cdAudio = 0;
}

// Hands the current sound engine and screen pointers to the players as defaults, so both must have
// been started before this runs.
void CCoreApplication::StartMoviePlayers()
{
    m_pVideoManager = new CCoreVideoManager();
    CCoreVideoParams defaults;
    defaults.placementMode = CORE_VIDEO_EXISTING_LAYER;
    defaults.layerId = 0;
    defaults.soundEngine = m_pSoundEngine;
    defaults.playerType = CORE_VIDEO_BINK;
    defaults.screen = m_pScreen;
    SetVideoDefaults(&defaults);
}

// Clearing the pointer turns UpdateMovies into a no-op afterwards.
void CCoreApplication::StopMoviePlayers()
{
    delete m_pVideoManager;
    m_pVideoManager = nullptr;
}

// The sound list is freed while the engine is still up, then the engine is shut down, then
// deleted. With no engine the call does nothing, so it may be repeated.
void CCoreApplication::StopSoundEngine()
{
    if (!m_pSoundEngine)
        return;
    m_pSoundEngine->FreeSoundList();
    m_pSoundEngine->Shutdown();
    delete m_pSoundEngine;
    m_pSoundEngine = nullptr;
}

void CCoreApplication::ServeSound()
{
    if (m_pSoundEngine)
        m_pSoundEngine->Serve();
}

void CCoreApplication::UpdateMovies()
{
    // UpdateVideoPlayers takes no manager; the pointer only tells whether the players were
    // started.
    if (m_pVideoManager)
        UpdateVideoPlayers();
}

uint32_t CCoreApplication::NotifyCDAudio(CoreWindowHandle window, uint32_t message,
                                         uintptr_t wParam, intptr_t lParam)
{
    return CDAudioNotify(window, message, wParam, lParam) ? 1 : 0;
}
