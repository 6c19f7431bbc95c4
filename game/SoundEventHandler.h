#pragma once

#include "game/AudioSettings.h"
#include "game/SoundPort.h"

#include <cstdint>

class CPlatRegistryStore;

// The game's named sound events: "SoundEvents.dat" maps each event name to a sound of the
// archive and a volume; events play at the application's effects volume unless the effects
// are off, muted or the window is in the background. Names are case-sensitive; when a name
// is listed twice the later line wins.
class CSoundEventHandler
{
public:
    CSoundEventHandler() = default;
    CSoundEventHandler(const CSoundEventHandler&) = delete;
    CSoundEventHandler& operator=(const CSoundEventHandler&) = delete;
    ~CSoundEventHandler();

    // Reads the events of the file at path through the port, then "SoundEffectsOn" under
    // the key's "\Options" (store null: the machine's registry).
    void Initialize(const char* path, ISoundPort* port, const CAudioSettings* audio,
                    const char* registryKeyPath, CPlatRegistryStore* store = nullptr);
    void PlaySoundEvent(const char* name, CoreSoundEndCallback endCallback = nullptr);
    void PlaySoundEventAtFullVolume(const char* name);
    void ReleaseEvents();

    bool IsEnabled() const { return m_enabled != 0; }
    // Sees every event played (the demo prints them); null stops it.
    void SetPlayObserver(void (*observer)(const char* name)) { m_observer = observer; }

private:
    struct CSoundEvent
    {
        char* m_name;
        uint32_t m_soundIndex;
        float m_volume;
        CSoundEvent* m_next;
    };

    void ReadEvents(const char* path);
    void AddSoundEvent(const char* event, const char* wave, int32_t volume);
    void ReadEnabled(const char* registryKeyPath, CPlatRegistryStore* store);
    const CSoundEvent* Find(const char* name) const;

    CSoundEvent* m_events = nullptr;
    uint8_t m_enabled = 0;
    ISoundPort* m_port = nullptr;
    const CAudioSettings* m_audio = nullptr;
    void (*m_observer)(const char* name) = nullptr;
};
