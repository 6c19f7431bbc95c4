#pragma once

#include "plat/PlatMessages.h"

#include <cstdint>

// CD audio as the engine drives it: devices with a name and a product text, discs with a table
// of audio and data tracks, and play from one place to another with a notification to a window
// when the play ends. There is no disc drive here: the provider installed by default reports
// none, and tests install a scripted one.

// Results: 0 done, anything else an error whose text ErrorText gives.
constexpr uint32_t PLAT_CD_OK = 0;
constexpr uint32_t PLAT_CD_ERROR_NO_DEVICE = 1;

// The window message of a notification; wParam is one of the codes below, lParam the device id.
constexpr uint32_t PLAT_MM_MCINOTIFY = 953;
constexpr uint32_t PLAT_CD_NOTIFY_SUCCESSFUL = 1;
constexpr uint32_t PLAT_CD_NOTIFY_SUPERSEDED = 2;
constexpr uint32_t PLAT_CD_NOTIFY_ABORTED = 4;
constexpr uint32_t PLAT_CD_NOTIFY_FAILURE = 8;

// Commands of IPlatCdAudioProvider::Command and its flag.
constexpr uint32_t PLAT_CD_COMMAND_STOP = 0x0808;
constexpr uint32_t PLAT_CD_COMMAND_PAUSE = 0x0809;
constexpr uint32_t PLAT_CD_WAIT = 0x00000002;

// A place on a disc: track in the low byte, then minutes, seconds and frames.
constexpr uint32_t PlatCdTmsf(uint32_t track, uint32_t minutes, uint32_t seconds, uint32_t frames)
{
    return (track & 0xFF) | (minutes & 0xFF) << 8 | (seconds & 0xFF) << 16 | (frames & 0xFF) << 24;
}

class IPlatCdAudioProvider
{
public:
    virtual ~IPlatCdAudioProvider() = default;

    virtual uint32_t DeviceCount(uint32_t* count) = 0;
    // Devices are numbered from 1.
    virtual uint32_t DeviceName(uint32_t number, char* name, uint32_t size) = 0;
    virtual uint32_t Open(const char* name, uint32_t* deviceId) = 0;
    virtual uint32_t Close(uint32_t deviceId) = 0;
    virtual uint32_t Product(uint32_t deviceId, char* text, uint32_t size) = 0;
    virtual uint32_t MediaPresent(uint32_t deviceId, bool* present) = 0;
    virtual uint32_t TrackCount(uint32_t deviceId, uint32_t* count) = 0;
    // Minutes in the low byte, seconds in the next.
    virtual uint32_t TrackLength(uint32_t deviceId, uint32_t track, uint32_t* length) = 0;
    virtual uint32_t TrackIsAudio(uint32_t deviceId, uint32_t track, bool* audio) = 0;
    virtual uint32_t SetTimeFormatTmsf(uint32_t deviceId) = 0;
    // From and to are places made by PlatCdTmsf. With a window, the end of the play is
    // notified to it with PLAT_MM_MCINOTIFY.
    virtual uint32_t Play(uint32_t deviceId, uint32_t from, uint32_t to,
                          PlatWindowHandle notifyWindow) = 0;
    virtual uint32_t Command(uint32_t deviceId, uint32_t command, uint32_t flags) = 0;
    virtual void ErrorText(uint32_t error, char* text, uint32_t size) = 0;
};

// The provider in use: by default one that finds no CD audio device.
IPlatCdAudioProvider* PlatCdAudioProvider();
// Replaces it, for tests; null restores the default. The provider must outlive its use.
void PlatSetCdAudioProvider(IPlatCdAudioProvider* provider);
