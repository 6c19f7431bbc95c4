#pragma once

#include "game/AudioSettings.h"
#include "game/SoundPort.h"

#include <cstdint>
#include <random>
#include <string>

class CPlatRegistryStore;

// The background music: a fixed playlist of ten tracks of the sound archive, played one after
// another in list order or at random, skipping the tracks the user switched off. It owns the
// audio preferences under the application key's "\Options": the tracks' flags, the music and
// effects volumes, the mute flags and the play order. The end of a track, served on the
// user-interface thread by the engine's per-frame service, starts the next one.
class CSongPlayer
{
public:
    static constexpr int32_t kPlaylistSize = 10;

    CSongPlayer() = default;
    CSongPlayer(const CSongPlayer&) = delete;
    CSongPlayer& operator=(const CSongPlayer&) = delete;
    ~CSongPlayer();

    // Loads the preferences into audio and this player (store null: the machine's registry),
    // checks and readies every track without playing it, and becomes the active player. False
    // when its options can be neither read nor written.
    bool Initialize(ISoundPort* port, CAudioSettings* audio, const char* registryKeyPath,
                    CPlatRegistryStore* store = nullptr);
    void Play();
    void Next();
    void Stop();
    void Pause(bool flag);
    void SetVolume(int32_t percent);
    bool IsSongEnabled(int32_t musicId) const;
    void SetSongEnabled(int32_t musicId, bool flag);
    bool Shutdown();
    // False when the options key cannot be written.
    bool SavePreferences();

    void SetRandomOrder(bool flag) { m_randomOrder = flag ? 1 : 0; }
    bool IsRandomOrder() const { return m_randomOrder != 0; }
    // Restarts the random order's draws from seed (tests and demos).
    void SeedRandom(uint32_t seed) { m_random.seed(seed); }
    int32_t GetCurrent() const { return m_current; }
    uint32_t GetPlaying() const { return m_playing; }
    int32_t GetEnabledCount() const;
    static int32_t MusicId(int32_t position);

private:
    bool LoadPreferences();
    void PlayCurrent();
    int32_t Draw();
    static void TrackEnded(uint32_t id, uint32_t handle);

    int32_t m_current = -1;
    uint32_t m_playing = CORE_SOUND_NO_HANDLE;
    int32_t m_trackCount = 0;
    uint8_t m_randomOrder = 0;
    uint8_t m_initialized = 0;
    uint8_t m_paused = 0;
    uint8_t m_enabled[kPlaylistSize] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    ISoundPort* m_port = nullptr;
    CAudioSettings* m_audio = nullptr;
    std::string m_optionsKey;
    CPlatRegistryStore* m_store = nullptr;
    std::minstd_rand m_random;
};
