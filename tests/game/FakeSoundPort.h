#pragma once

#include "game/SoundPort.h"

#include <map>
#include <string>
#include <vector>

// A sound engine that records what it is asked: the archive is a table of names, every play
// gets a fresh handle, and EndTrack serves a sound's end as the engine's frame service would.
class CFakeSoundPort : public ISoundPort
{
public:
    struct CPlayed
    {
        uint32_t m_id;
        float m_volume;
        uint32_t m_handle;
    };

    std::map<std::string, int32_t> m_names;
    std::vector<uint32_t> m_prepared;
    std::vector<CPlayed> m_played;
    std::vector<uint32_t> m_stopped;
    std::vector<uint32_t> m_paused;
    std::vector<uint32_t> m_resumed;
    std::map<uint32_t, CoreSoundEndCallback> m_callbacks;
    bool m_namesLoaded = false;

    void LoadSoundNames() override { m_namesLoaded = true; }
    void FreeSoundNames() override { m_namesLoaded = false; }
    int32_t FindSound(const char* name) override
    {
        auto found = m_names.find(name);
        return m_namesLoaded && found != m_names.end() ? found->second : -1;
    }
    int32_t Prepare(uint32_t id) override
    {
        m_prepared.push_back(id);
        return 0;
    }
    uint32_t Play(uint32_t id, float volume, CoreSoundEndCallback callback) override
    {
        const uint32_t handle = static_cast<uint32_t>(m_played.size()) + 1;
        m_played.push_back({id, volume, handle});
        m_callbacks[handle] = callback;
        return handle;
    }
    void Pause(uint32_t handle) override { m_paused.push_back(handle); }
    void Resume(uint32_t handle) override { m_resumed.push_back(handle); }
    void Stop(uint32_t handle) override { m_stopped.push_back(handle); }
    void SetVolume(uint32_t, float) override {}

    // Ends the last sound played, calling its end callback.
    void EndLast()
    {
        const CPlayed last = m_played.back();
        if (CoreSoundEndCallback callback = m_callbacks[last.m_handle])
            callback(last.m_id, last.m_handle);
    }
    std::vector<uint32_t> PlayedIds() const
    {
        std::vector<uint32_t> ids;
        for (const CPlayed& played : m_played)
            ids.push_back(played.m_id);
        return ids;
    }
};
