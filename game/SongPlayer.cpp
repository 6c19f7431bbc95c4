/*
 * Plays a list of music tracks one at a time through a sound port and keeps the player's choices
 * in a registry store. Initialize must come first, since it supplies the port, the audio settings
 * and the key that the other methods use. When a track ends, the port calls the static TrackEnded,
 * which finds the player through a global pointer and moves it on with Next. The handle in
 * m_playing ties an end to the track it belongs to.
 */
#include "game/SongPlayer.h"

#include "core/CoreRegistry.h"
#include "plat/PlatClock.h"
#include "plat/PlatRegistryStore.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int32_t kMusicIds[CSongPlayer::kPlaylistSize] = {30, 31, 29, 32, 36, 28, 33, 27, 35, 34};
// The player the end of a track goes to.
CSongPlayer* g_activeSongPlayer = nullptr;

int32_t ClampPercent(uint32_t value)
{
    // Limited while still unsigned: a stored 4294967295 becomes 100, where a cast first would make
    // it -1.
    return static_cast<int32_t>(std::min<uint32_t>(value, 100));
}

void SongValueName(char* name, size_t size, int32_t position)
{
    std::snprintf(name, size, "Song%d", position);
}
} // namespace

CSongPlayer::~CSongPlayer()
{
    // A track end that arrives later then finds no player instead of a destroyed one. Another
    // player that has since become active is left in place.
    if (g_activeSongPlayer == this)
        g_activeSongPlayer = nullptr;
}

int32_t CSongPlayer::MusicId(int32_t position)
{
    return position >= 0 && position < kPlaylistSize ? kMusicIds[position] : -1;
}

int32_t CSongPlayer::GetEnabledCount() const
{
    // Counts flags equal to 1, so whatever sets m_enabled must store exactly 0 or 1.
    return static_cast<int32_t>(std::count(m_enabled, m_enabled + kPlaylistSize, 1));
}

bool CSongPlayer::Initialize(ISoundPort* port, CAudioSettings* audio, const char* registryKeyPath,
                             CPlatRegistryStore* store)
{
    m_port = port;
    m_audio = audio;
    m_store = store ? store : &CPlatRegistryStore::Machine();
    m_optionsKey = std::string(registryKeyPath ? registryKeyPath : "") + "\\Options";
    // Needs m_audio, m_store and m_optionsKey, all set above.
    if (!LoadPreferences())
        return false;
    m_current = 0;
    m_playing = CORE_SOUND_NO_HANDLE;
    if (m_port)
    {
        // Readied only: the music begins with Play.
        m_trackCount = kPlaylistSize;
        for (int32_t id : kMusicIds)
            m_port->Prepare(static_cast<uint32_t>(id));
    }
    // Saving also stops the earlier player's music and clears its m_initialized, so a later
    // Shutdown of that player returns false.
    if (g_activeSongPlayer && g_activeSongPlayer != this && g_activeSongPlayer->m_initialized)
        g_activeSongPlayer->SavePreferences();
    g_activeSongPlayer = this;
    m_random.seed(PlatTickCount());
    // Draw takes a remainder by m_trackCount, which must not be zero. It may land on a disabled
    // track; Play then moves on from it.
    if (m_randomOrder && m_trackCount > 0)
        m_current = Draw();
    // Set last, because LoadPreferences may go through SavePreferences, which clears it.
    m_initialized = 1;
    return true;
}

bool CSongPlayer::LoadPreferences()
{
    CCoreRegistry registry(m_store);
    // If the key cannot be opened, the current values are written out instead, and Initialize
    // fails if that fails too.
    if (registry.Open(m_optionsKey.c_str(), false) != CORE_REGISTRY_OK)
        return SavePreferences();
    uint8_t flag = 0;
    uint32_t value = 0;
    // Here and below, a value that cannot be read leaves the present setting as it was.
    if (registry.GetBool("MusicMuted", &flag) == CORE_REGISTRY_OK)
        m_audio->m_musicMuted = flag ? 1 : 0;
    if (registry.GetBool("EffectsMuted", &flag) == CORE_REGISTRY_OK)
        m_audio->m_effectsMuted = flag ? 1 : 0;
    if (registry.GetDword("MusicVolume", &value) == CORE_REGISTRY_OK)
        m_audio->m_musicVolume = ClampPercent(value);
    if (registry.GetDword("EffectsVolume", &value) == CORE_REGISTRY_OK)
        m_audio->m_effectsVolume = ClampPercent(value);
    if (registry.GetBool("RandomPlayOrder", &flag) == CORE_REGISTRY_OK)
        m_randomOrder = flag ? 1 : 0;
    for (int32_t position = 0; position < kPlaylistSize; ++position)
    {
        char name[16];
        SongValueName(name, sizeof name, position);
        if (registry.GetBool(name, &flag) == CORE_REGISTRY_OK)
            m_enabled[position] = flag ? 1 : 0;
    }
    registry.Close();
    return true;
}

bool CSongPlayer::SavePreferences()
{
    // Saving ends playback, so this is a closing step and not one to call in the middle of a
    // track.
    Stop();
    CCoreRegistry registry(m_store ? m_store : &CPlatRegistryStore::Machine());
    const bool opened = registry.Open(m_optionsKey.c_str(), true) == CORE_REGISTRY_OK;
    if (opened)
    {
        for (int32_t position = 0; position < kPlaylistSize; ++position)
        {
            char name[16];
            SongValueName(name, sizeof name, position);
            registry.SetBool(name, m_enabled[position]);
        }
        registry.SetDword("MusicVolume", static_cast<uint32_t>(m_audio->m_musicVolume));
        registry.SetDword("EffectsVolume", static_cast<uint32_t>(m_audio->m_effectsVolume));
        registry.SetBool("MusicMuted", m_audio->m_musicMuted);
        registry.SetBool("EffectsMuted", m_audio->m_effectsMuted);
        registry.SetBool("RandomPlayOrder", m_randomOrder);
        registry.Close();
    }
    // Cleared even when the key could not be opened; the result alone tells whether the values
    // were written.
    m_initialized = 0;
    return opened;
}

int32_t CSongPlayer::Draw()
{
    return static_cast<int32_t>(m_random() % static_cast<uint32_t>(m_trackCount));
}

void CSongPlayer::PlayCurrent()
{
    // The old track is stopped before its handle is overwritten, as nothing could stop it
    // afterwards.
    Stop();
    const float volume = static_cast<float>(m_audio->m_musicVolume) / 100.0f;
    m_playing = m_port->Play(static_cast<uint32_t>(kMusicIds[m_current]), volume, &TrackEnded);
}

void CSongPlayer::Play()
{
    if (!m_port || m_trackCount == 0 || m_audio->m_musicMuted || GetEnabledCount() == 0)
        return;
    // Ends because at least one track is enabled, as checked above. The current track is tried
    // first, so Play keeps it if it is enabled, while Next in list order steps off it before
    // looking.
    while (!m_enabled[m_current])
        m_current = (m_current + 1) % m_trackCount;
    PlayCurrent();
}

void CSongPlayer::Next()
{
    if (!m_port || m_trackCount == 0 || m_audio->m_musicMuted)
        return;
    // Counted from the flags each time, so that no count can fall out of step with them.
    const int32_t enabled = GetEnabledCount();
    if (enabled == 0)
        return;
    // With one track enabled, it is found directly and starts again. With more, the random order
    // may draw the same track twice running, and the list order wraps from the last position to
    // the first.
    if (enabled == 1)
        m_current =
            static_cast<int32_t>(std::find(m_enabled, m_enabled + kPlaylistSize, 1) - m_enabled);
    else if (m_randomOrder)
        do
            m_current = Draw();
        while (!m_enabled[m_current]);
    else
        do
            m_current = (m_current + 1) % m_trackCount;
        while (!m_enabled[m_current]);
    PlayCurrent();
}

void CSongPlayer::Stop()
{
    // Cleared first: an end served while stopping is not taken for the track's own end.
    const uint32_t playing = m_playing;
    m_playing = CORE_SOUND_NO_HANDLE;
    if (m_port && playing != CORE_SOUND_NO_HANDLE)
        m_port->Stop(playing);
}

void CSongPlayer::Pause(bool flag)
{
    m_paused = flag ? 1 : 0;
    if (!m_port || m_playing == CORE_SOUND_NO_HANDLE)
        return;
    if (flag)
        m_port->Pause(m_playing);
    else
        m_port->Resume(m_playing);
}

void CSongPlayer::SetVolume(int32_t percent)
{
    // Changes only the track now playing and not the stored setting: 150 is limited to 100 and
    // sent as 1.0. The next track starts from m_musicVolume.
    if (m_port && m_playing != CORE_SOUND_NO_HANDLE)
        m_port->SetVolume(m_playing, static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f);
}

bool CSongPlayer::IsSongEnabled(int32_t musicId) const
{
    const int32_t* entry = std::find(kMusicIds, kMusicIds + kPlaylistSize, musicId);
    // The distance from the start of kMusicIds is the track's position, which is also its index in
    // m_enabled. An id not in the list counts as disabled.
    return entry != kMusicIds + kPlaylistSize && m_enabled[entry - kMusicIds];
}

void CSongPlayer::SetSongEnabled(int32_t musicId, bool flag)
{
    const int32_t* entry = std::find(kMusicIds, kMusicIds + kPlaylistSize, musicId);
    if (entry == kMusicIds + kPlaylistSize)
        return;
    const int32_t position = static_cast<int32_t>(entry - kMusicIds);
    m_enabled[position] = flag ? 1 : 0;
    if (!flag && position == m_current)
    {
        // Stopped explicitly because Next returns early when music is muted or no track is left
        // enabled, and the disabled track would then play on.
        Stop();
        Next();
    }
}

bool CSongPlayer::Shutdown()
{
    // After a first Shutdown this returns false, since SavePreferences has cleared the flag.
    if (!m_initialized)
        return false;
    SavePreferences();
    return true;
}

void CSongPlayer::TrackEnded(uint32_t, uint32_t handle)
{
    CSongPlayer* player = g_activeSongPlayer;
    // An end reported for a track already stopped or replaced does not match and is ignored, so it
    // cannot skip the track now playing.
    if (player && player->m_playing == handle)
    {
        // Cleared before Next, so that its Stop does not ask the port to stop a handle that has
        // already ended.
        player->m_playing = CORE_SOUND_NO_HANDLE;
        player->Next();
    }
}
