#pragma once

#include "core/CoreCDLists.h"
#include "core/CoreWindow.h"

#include <cstdint>

// Result codes; ReportError writes each one's text to the debugger output.
enum ECoreCDResult : uint32_t
{
    CORE_CD_OK = 0,
    CORE_CD_NOT_INITIALISED = 1,
    CORE_CD_NO_DEVICES = 2,
    CORE_CD_OUT_OF_MEMORY = 3,
    CORE_CD_SYSTEM_INFO = 4,
    CORE_CD_OPEN = 5,
    CORE_CD_CLOSE = 6,
    CORE_CD_READ_INFO = 7,
    CORE_CD_TRACK_INFO = 8,
    CORE_CD_SET_INFO = 9,
    CORE_CD_PLAY = 10,
    CORE_CD_PAUSE = 11,
    CORE_CD_INVALID_DEVICE = 12,
    CORE_CD_INVALID_PARAMETER = 13,
    CORE_CD_INVALID_TRACK = 14,
    CORE_CD_INVALID_PLAY_LIST_INDEX = 15,
    CORE_CD_NO_PLAYABLE_TRACK = 16,
    CORE_CD_NOT_AUDIO = 17,
};

// Play modes.
constexpr uint32_t CORE_CD_IDLE = 0;
constexpr uint32_t CORE_CD_SHUFFLE_TRACKS = 2;
constexpr uint32_t CORE_CD_PLAY_LIST = 3;
constexpr uint32_t CORE_CD_SHUFFLE_PLAY_LIST = 4;

// Plays the audio tracks of the CD audio devices: a track, a device's play list in order or
// shuffled, and the next track when a play ends. Everything on the user-interface thread.
class CCoreCD
{
public:
    CCoreCD() = default;
    CCoreCD(const CCoreCD&) = delete;
    CCoreCD& operator=(const CCoreCD&) = delete;
    ~CCoreCD();

    uint32_t Init();
    uint32_t ReadTracks(uint32_t device);
    uint32_t PlayTrack(uint32_t device, uint32_t track);
    // Index -1 plays the first entry not yet played.
    uint32_t PlayFromPlayList(uint32_t device, int32_t index);
    uint32_t PlayShuffled(uint32_t device, bool fromPlayList);
    uint32_t SendCommand(uint32_t device, uint32_t command, uint32_t flags, uintptr_t parameters);
    bool OnNotify(CoreWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void CloseAll();
    uint32_t ReportError(uint32_t code);

    // Called by InitCDAudio only.
    void Reset(CoreWindowHandle notifyWindow);
    void StopAndCloseDevices();
    void SetInitialised(bool initialised) { m_initialised = initialised ? 1 : 0; }

    bool IsInitialised() const { return m_initialised != 0; }
    uint32_t GetPlayMode() const { return m_playMode; }
    CCoreCDDeviceList& GetDevices() { return m_devices; }
    CCoreCDDevice* FindDevice(uint32_t device);
    CCoreCDTrackList* GetTrackList(uint32_t device);
    CCoreCDPlayList* GetPlayList(uint32_t device);

private:
    // Writes the provider's text for a failed command, then the code's text.
    uint32_t CommandFailed(uint32_t error, uint32_t code);
    uint32_t OpenDevice(CCoreCDDevice* device);
    uint32_t CloseDevice(CCoreCDDevice* device);
    uint32_t AddDevice(uint32_t number, const char* name, const char* product);
    uint32_t ReadMediaPresent(CCoreCDDevice* device);

    uint8_t m_initialised = 0;
    CCoreCDDeviceList m_devices;
    CoreWindowHandle m_notifyWindow = nullptr;
    uint32_t m_playMode = CORE_CD_IDLE;
    // The number of the device this object holds open, 0 when none.
    uint32_t m_deviceOpen = 0;
};

extern CCoreCD g_CDAudio;

uint32_t InitCDAudio(CoreWindowHandle window);
bool CDAudioNotify(CoreWindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
