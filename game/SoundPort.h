#pragma once

#include "core/CoreSoundEngine.h"

#include <cstdint>

// What the game's sound users (sound events, music, the character's clips) ask of the sound
// engine, as one narrow interface, so that a recording or scripted engine can stand in for it
// in tests. CCoreSoundPort forwards to the engine itself.
class ISoundPort
{
public:
    virtual ~ISoundPort() = default;

    virtual void LoadSoundNames() = 0;
    virtual void FreeSoundNames() = 0;
    // The sound's id in the archive, or a negative value when the name is unknown.
    virtual int32_t FindSound(const char* name) = 0;
    // Checks the sound and readies it without playing it; 0 when it exists.
    virtual int32_t Prepare(uint32_t id) = 0;
    // Plays the sound at volume (0 to 1), the callback called on the user-interface thread
    // when it ends; the play handle, or CORE_SOUND_NO_HANDLE when nothing plays.
    virtual uint32_t Play(uint32_t id, float volume, CoreSoundEndCallback callback) = 0;
    virtual void Pause(uint32_t handle) = 0;
    virtual void Resume(uint32_t handle) = 0;
    virtual void Stop(uint32_t handle) = 0;
    virtual void SetVolume(uint32_t handle, float volume) = 0;
};

class CCoreSoundPort : public ISoundPort
{
public:
    explicit CCoreSoundPort(CCoreSoundEngine* engine) : m_engine(engine) {}

    void LoadSoundNames() override;
    void FreeSoundNames() override;
    int32_t FindSound(const char* name) override;
    int32_t Prepare(uint32_t id) override;
    uint32_t Play(uint32_t id, float volume, CoreSoundEndCallback callback) override;
    void Pause(uint32_t handle) override;
    void Resume(uint32_t handle) override;
    void Stop(uint32_t handle) override;
    void SetVolume(uint32_t handle, float volume) override;

private:
    CCoreSoundEngine* m_engine;
};
