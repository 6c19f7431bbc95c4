/*
 * Runs an animated character that alternates between an idle sprite and one-shot clips on a stage
 * it does not own. Init loads the tables and sets the stage that the rest depend on; without a
 * stage nothing is drawn or played. Reactions only store a clip index through Queue, and
 * UpdateCharacter, called repeatedly, decides when that clip may replace the idle cycle. The
 * current set picks the clip column, the emotion ranges and the idle frames, so a set change drops
 * whatever was queued.
 */
#include "game/OrvexCharacter.h"

#include "core/CoreRegistry.h"
#include "plat/PlatClock.h"
#include "plat/PlatRegistryStore.h"

#include <algorithm>

COrvexCharacter::COrvexCharacter(bool soundOn, int32_t effectsVolume)
    : m_soundOn(soundOn), m_volume(std::clamp(effectsVolume, 0, 100))
{
    // A first clip of -1 marks an emotion without clips, so queueing can tell it from clip 0.
    std::fill(&m_ranges[0][0][0], &m_ranges[0][0][0] + sizeof m_ranges / sizeof(int32_t), -1);
    m_random.seed(PlatTickCount());
}

COrvexCharacter::~COrvexCharacter()
{
    if (m_stage)
        ShutdownCharacter();
}

void COrvexCharacter::Init(int32_t set, ICharacterStage* stage, const char* fileNamesPath,
                           const char* levelsPath, const char* registryKeyPath,
                           CPlatRegistryStore* store)
{
    // The store and key must be in place before IsCharacterOptionOn reads them, and the clamped
    // set before LoadIdleFrames uses it.
    m_store = store ? store : &CPlatRegistryStore::Machine();
    m_optionsKey = std::string(registryKeyPath ? registryKeyPath : "") + "\\Options";
    LoadCharacterFileNames(fileNamesPath);
    LoadEmotionLevels(levelsPath);
    m_stage = stage;
    m_set = std::clamp(set, 0, kSets - 1);
    if (!m_stage)
        return;
    m_stage->ShowLayer(false);
    m_stage->SetClipSound(m_soundOn, 100 * m_volume);
    if (IsCharacterOptionOn())
        LoadIdleFrames();
}

void COrvexCharacter::ShutdownCharacter()
{
    if (!m_stage)
        return;
    m_stage->CloseClip();
    m_stage->FreeIdleFrames();
    m_idleFrames = 0;
    m_stage = nullptr;
    for (auto& clip : m_clips)
        for (std::string& name : clip)
            name.clear();
}

// A missing key, a missing value and a zero value all read as off. The store is read at each call,
// so a changed option is noticed at the next one.
bool COrvexCharacter::IsCharacterOptionOn() const
{
    CCoreRegistry registry(m_store ? m_store : &CPlatRegistryStore::Machine());
    if (registry.Open(m_optionsKey.c_str(), false) != CORE_REGISTRY_OK)
        return false;
    uint32_t value = 0;
    const bool on = registry.GetDword("OrvexCharacter", &value) == CORE_REGISTRY_OK && value;
    registry.Close();
    return on;
}

void COrvexCharacter::SetSound(bool on, int32_t effectsVolume)
{
    m_soundOn = on;
    m_volume = std::clamp(effectsVolume, 0, 100);
}

void COrvexCharacter::LoadIdleFrames()
{
    if (!m_stage)
        return;
    m_stage->FreeIdleFrames();
    m_idleFrames = m_stage->LoadIdleFrames(m_set);
    m_drawnFrame = -1;
}

void COrvexCharacter::RestartSprite()
{
    m_spriteStopped = false;
    m_spriteStart = m_stage->Now();
    m_drawnFrame = -1;
    if (m_idleFrames > 0)
        m_stage->DrawIdleFrame(m_drawnFrame = 0);
}

// The sprite has shown its last frame for its full time (a stopped sprite rests there).
bool COrvexCharacter::SpriteDone()
{
    if (m_spriteStopped || m_idleFrames <= 0)
        return true;
    // At 75 ms a frame, 160 ms gives frame 2; with 10 frames the cycle is done at 750 ms. A late
    // update skips frames instead of slowing the cycle.
    const uint32_t frame = (m_stage->Now() - m_spriteStart) / kIdleFrameMs;
    if (frame >= static_cast<uint32_t>(m_idleFrames))
        return true;
    if (static_cast<int32_t>(frame) != m_drawnFrame)
    {
        m_drawnFrame = static_cast<int32_t>(frame);
        m_stage->DrawIdleFrame(m_drawnFrame);
    }
    return false;
}

void COrvexCharacter::OpenAndPlay(int32_t clip)
{
    m_stage->CloseClip();
    const std::string& name = m_clips[clip][m_set];
    if (!name.empty() && m_stage->OpenClip(name.c_str()))
        m_stage->PlayClipOnce();
}

void COrvexCharacter::UpdateCharacter()
{
    if (!m_stage)
        return;
    const int32_t level = 100 * m_volume;
    // A volume change while muted is not sent; it goes out when the sound comes back on, because
    // the on flag then differs.
    if (m_soundOn != m_appliedOn || (m_soundOn && level != m_appliedLevel))
    {
        m_stage->SetClipSound(m_soundOn, level);
        m_appliedOn = m_soundOn;
        m_appliedLevel = level;
    }
    if (!m_shown)
        return;
    const bool done = SpriteDone();
    const bool playing = m_stage->IsClipPlaying();
    // A queued clip waits while effects run, and the idle sprite gets another cycle in the
    // meantime.
    if (done && m_pending && !playing && m_stage->EffectsRunning())
    {
        RestartSprite();
        return;
    }
    if (playing || !done)
        return;
    m_stage->CloseClip();
    if (!m_pending)
    {
        RestartSprite();
        return;
    }
    // Marking the sprite stopped makes SpriteDone true during the clip, so the first update after
    // its end can restart the idle cycle or play the next clip.
    m_spriteStopped = true;
    OpenAndPlay(m_currentClip);
    m_pending = false;
}

void COrvexCharacter::SetCharacterEnabled(bool on, bool networkGame)
{
    if (!m_stage)
        return;
    // A network game forces the character off and skips the no-change exit, so the hiding below
    // runs even when it was already hidden.
    if (networkGame)
        on = false;
    else if (on == m_shown)
        return;
    if (!IsCharacterOptionOn())
    {
        m_stage->FreeIdleFrames();
        m_idleFrames = 0;
        m_shown = false;
        m_pending = false;
        m_stage->CloseClip();
        m_stage->ShowLayer(false);
        return;
    }
    if (m_idleFrames <= 0)
        LoadIdleFrames();
    m_shown = on;
    m_pending = false;
    if (on)
    {
        // The opening clip bypasses Queue: it starts at once and the observer is not told.
        const int32_t first = GetFirstClip(m_set, ORVEX_EMOTION_OPENING_SEQUENCE);
        if (first >= 0)
            OpenAndPlay(first);
        m_spriteStopped = true;
    }
    else
        m_stage->CloseClip();
    m_stage->ShowLayer(on);
}

void COrvexCharacter::SetBackgroundSet(int32_t set)
{
    m_set = std::clamp(set, 0, kSets - 1);
    if (!m_stage)
        return;
    m_stage->CloseClip();
    OpenAndPlay(0);
    m_spriteStopped = true;
    // A queued index belongs to the old set's ranges and could mean another emotion in the new
    // one.
    m_pending = false;
    LoadIdleFrames();
}

void COrvexCharacter::Queue(int32_t clip)
{
    if (!m_shown || clip < 0 || clip >= kClips)
        return;
    m_currentClip = clip;
    m_pending = true;
    if (m_observer)
        m_observer(m_clips[clip][m_set].c_str());
}

const char* COrvexCharacter::GetClipName(int32_t clip, int32_t set) const
{
    if (clip < 0 || clip >= kClips || set < 0 || set >= kSets)
        return "";
    return m_clips[clip][set].c_str();
}

int32_t COrvexCharacter::GetFirstClip(int32_t set, int32_t emotion) const
{
    if (set < 0 || set >= kSets || emotion < 0 || emotion >= ORVEX_EMOTION_COUNT)
        return -1;
    return m_ranges[set][emotion][0];
}

int32_t COrvexCharacter::GetLastClip(int32_t set, int32_t emotion) const
{
    if (set < 0 || set >= kSets || emotion < 0 || emotion >= ORVEX_EMOTION_COUNT)
        return -1;
    return m_ranges[set][emotion][1];
}

// Lines count from 1 and columns from 0; anything outside reads as 0.
int32_t COrvexCharacter::GetLevel(int32_t line, int32_t column) const
{
    if (line < 1 || line > 16 || column < 0 || column >= 5)
        return 0;
    return m_levels[line - 1][column];
}
