#pragma once

#include <cstdint>

// The application's audio values: the music and effects volumes in percent and the two mute
// flags, loaded and saved by the music player and read by the sound events and the
// character; active is false while the window is in the background.
struct CAudioSettings
{
    int32_t m_musicVolume = 100;
    int32_t m_effectsVolume = 100;
    uint8_t m_musicMuted = 0;
    uint8_t m_effectsMuted = 0;
    bool m_active = true;
};
