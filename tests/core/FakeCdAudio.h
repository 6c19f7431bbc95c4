/*
 * Holds a scripted CD drive setup and the record of what was done with it. A test fills m_devices
 * and m_failures, runs the code under test against the installed provider, then reads m_log,
 * m_plays and the open flags. The destructor clears the provider, so only one instance should live
 * at a time.
 */
#pragma once

#include "plat/PlatCdAudio.h"

#include <map>
#include <string>
#include <vector>

// Scripted CD audio devices, installed while it lives. Device ids are 101, 102, ...
class CFakeCdAudio : public IPlatCdAudioProvider
{
public:
    struct STrack
    {
        uint32_t minutes;
        uint32_t seconds;
        bool audio;
    };
    // The defaults describe a closed device with a disc in it. Open and Close maintain the open
    // flag; a test may also preset it.
    struct SDevice
    {
        std::string name;
        std::string product;
        bool media = true;
        std::vector<STrack> tracks;
        bool open = false;
    };
    struct SPlay
    {
        uint32_t id;
        uint32_t from;
        uint32_t to;
        PlatWindowHandle window;
    };

    CFakeCdAudio() { PlatSetCdAudioProvider(this); }
    ~CFakeCdAudio() override { PlatSetCdAudioProvider(nullptr); }

    uint32_t DeviceCount(uint32_t* count) override;
    uint32_t DeviceName(uint32_t number, char* name, uint32_t size) override;
    uint32_t Open(const char* name, uint32_t* deviceId) override;
    uint32_t Close(uint32_t deviceId) override;
    uint32_t Product(uint32_t deviceId, char* text, uint32_t size) override;
    uint32_t MediaPresent(uint32_t deviceId, bool* present) override;
    uint32_t TrackCount(uint32_t deviceId, uint32_t* count) override;
    uint32_t TrackLength(uint32_t deviceId, uint32_t track, uint32_t* length) override;
    uint32_t TrackIsAudio(uint32_t deviceId, uint32_t track, bool* audio) override;
    uint32_t SetTimeFormatTmsf(uint32_t deviceId) override;
    uint32_t Play(uint32_t deviceId, uint32_t from, uint32_t to,
                  PlatWindowHandle notifyWindow) override;
    uint32_t Command(uint32_t deviceId, uint32_t command, uint32_t flags) override;
    void ErrorText(uint32_t error, char* text, uint32_t size) override;

    // The id follows from the position in m_devices: the third device, index 2, is 103. Inserting
    // or removing devices in the middle therefore changes the ids of those behind it.
    static uint32_t IdOf(size_t device) { return 101 + static_cast<uint32_t>(device); }
    // The track numbers of the plays so far.
    std::vector<uint32_t> PlayedTracks() const;
    // Lets a test confirm that the code under test closed what it opened.
    bool AnyOpen() const;

    std::vector<SDevice> m_devices;
    std::vector<SPlay> m_plays;
    // Operation names in call order, failures included; these same strings are the keys of
    // m_failures.
    std::vector<std::string> m_log;
    // An operation named here fails with its error number.
    std::map<std::string, uint32_t> m_failures;

private:
    // The open device of an id, or null.
    SDevice* Opened(uint32_t deviceId);
    // Logs the operation and returns its scripted error, or PLAT_CD_OK if none is set.
    uint32_t Step(const std::string& operation);
};
