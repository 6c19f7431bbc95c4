#pragma once

#include "plat/PlatSoundMixer.h"

#include <cstdint>
#include <memory>
#include <string>

// The system's sound output, pulling 16-bit frames from a mixer on SDL's audio thread.
class CPlatAudioDevice
{
public:
    CPlatAudioDevice(const CPlatAudioDevice&) = delete;
    CPlatAudioDevice& operator=(const CPlatAudioDevice&) = delete;
    ~CPlatAudioDevice();

    // The default device at the mixer's rate and channels; when there is none, SDL's dummy
    // driver, which pulls at the same pace and plays nothing (the debugger output says so).
    // Null when not even that opens.
    static std::unique_ptr<CPlatAudioDevice> Open(CPlatSoundMixer* mixer);

    const std::string& DriverName() const { return m_driverName; }

private:
    CPlatAudioDevice() = default;
    static void Fill(void* user, uint8_t* stream, int length);

    uint32_t m_device = 0;
    CPlatSoundMixer* m_mixer = nullptr;
    std::string m_driverName;
};
