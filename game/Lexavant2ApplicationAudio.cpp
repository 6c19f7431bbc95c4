// The application's sound objects and character: the sound events and the music player made
// in the second start-up stage, the character after the tuning values, each taken down at
// shutdown in its place of the order.

#include "core/CoreFilePaths.h"
#include "core/CoreScreen.h"
#include "game/Background.h"
#include "game/CharacterMovieStage.h"
#include "game/Lexavant2Application.h"
#include "game/LexavantBoard.h"
#include "game/OrvexCharacter.h"
#include "game/SongPlayer.h"
#include "game/SoundEventHandler.h"
#include "game/SoundPort.h"

#include <new>

namespace
{
// The data folder's file of that name, its full path in path; false when it is not there.
bool DataFile(const char* name, char (&path)[CORE_MAX_PATH])
{
    // The search works in place: the bare name goes into the buffer and the full path replaces it.
    std::snprintf(path, sizeof path, "%s", name);
    return FindDataFile(path, CORE_FOLDER_DATA);
}
} // namespace

bool CLexavant2_Application::CreateSoundObjects()
{
    // Without a sound engine the port stays null, and the sound events and the song player are
    // both initialized with that null port.
    if (m_pSoundEngine)
        m_pSoundPort = std::make_unique<CCoreSoundPort>(m_pSoundEngine);
    const char* key = m_settings.m_registryKeyPath.GetAnsi();
    m_pSoundEvents = new (std::nothrow) CSoundEventHandler();
    // The comma operator lets one statement report the failure and return false.
    if (!m_pSoundEvents)
        return Fail("CLexavant2_Application::Initialize FAILED to create the Sound Event Handler"),
               false;
    char path[CORE_MAX_PATH];
    // The result is not used: a missing file does not end start-up at this point, and the path is
    // handed on either way.
    DataFile("SoundEvents.dat", path);
    m_pSoundEvents->Initialize(path, m_pSoundPort.get(), &m_audio, key);
    // The callback looks up m_pSoundEvents at each call without a null check, so it must be
    // removed before that object is deleted.
    m_playSurface.m_playSound = [this](const char* name) { m_pSoundEvents->PlaySoundEvent(name); };
    m_pSongPlayer = new (std::nothrow) CSongPlayer();
    if (!m_pSongPlayer)
        return Fail("CLexavant2_Application::Initialize FAILED failed to create the Song Player"),
               false;
    if (!m_pSongPlayer->Initialize(m_pSoundPort.get(), &m_audio, key))
        return Fail("CLexavant2_Application::Initialize FAILED failed to initialize the Song "
                    "Player"),
               false;
    return true;
}

bool CLexavant2_Application::CreateCharacter()
{
    // The constructor takes "effects on", the reverse of the stored mute flag.
    m_pCharacter =
        new (std::nothrow) COrvexCharacter(!m_audio.m_effectsMuted, m_audio.m_effectsVolume);
    if (!m_pCharacter)
        return Fail("CLexavant2_Application::Initialize FAILED to create the Orvex Character"),
               false;
    CPlaySurface& surface = m_playSurface;
    // The stage keeps callbacks into the play surface, a member of the application, so they stay
    // valid after this function returns. A missing board counts as not animating.
    m_pCharacterStage = std::make_unique<CCharacterMovieStage>(
        m_pScreen, m_gameLayer, m_pSoundEngine, [&surface] { return surface.Now(); },
        [&surface] { return surface.m_board && surface.m_board->GetAnimationCount() > 0; });
    int32_t set = 0;
    if (surface.m_background)
    {
        const int32_t saved = surface.m_background->ReadSavedIndex();
        // The background on show wins, then the saved one, then 0: a current index of -1 with 3
        // saved gives 3, and -1 for both gives 0.
        set = surface.m_background->GetIndex() >= 0 ? surface.m_background->GetIndex()
                                                    : (saved >= 0 ? saved : 0);
        // From here a change of background reaches the character through m_pCharacter, which must
        // exist as long as this callback is set.
        surface.m_background->SetOnChange([this](int32_t index)
                                          { m_pCharacter->SetBackgroundSet(index); });
    }
    char names[CORE_MAX_PATH];
    char levels[CORE_MAX_PATH];
    DataFile("OrvexFileNames.dat", names);
    DataFile("OrvexEmotionLevels.dat", levels);
    m_pCharacter->Init(set, m_pCharacterStage.get(), names, levels,
                       m_settings.m_registryKeyPath.GetAnsi());
    // The surface learns of the character only after Init has run.
    surface.m_character = m_pCharacter;
    return true;
}

void CLexavant2_Application::DestroyCharacter()
{
    // The surface's pointer and the background's callback go first, so neither can lead to a
    // character that is being deleted.
    m_playSurface.m_character = nullptr;
    if (m_playSurface.m_background)
        m_playSurface.m_background->SetOnChange(nullptr);
    if (m_pCharacter)
        m_pCharacter->ShutdownCharacter();
    delete m_pCharacter;
    m_pCharacter = nullptr;
    // The character was given a plain pointer to the stage in Init, so the stage goes after it.
    m_pCharacterStage.reset();
}

void CLexavant2_Application::DestroySoundObjects()
{
    // Cleared before the sound events are deleted, because the callback would use them.
    m_playSurface.m_playSound = nullptr;
    if (m_pSoundEvents)
        m_pSoundEvents->ReleaseEvents();
    delete m_pSoundEvents;
    m_pSoundEvents = nullptr;
    if (m_pSongPlayer)
        m_pSongPlayer->Shutdown();
    delete m_pSongPlayer;
    m_pSongPlayer = nullptr;
    // The sound events and the song player were both given this port as a plain pointer, so it is
    // released last. After a start-up that failed halfway, the null checks let the same steps run
    // over what was made.
    m_pSoundPort.reset();
}
