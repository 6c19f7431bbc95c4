/*
 * Answers CD audio calls from the device list that a test fills in, without touching hardware.
 * Calls that name an open device are resolved through Opened, and most operations then pass
 * through Step, which logs them and returns the scripted failure, if there is one. Calls rejected
 * for a bad id, track number or missing disc return before Step and so leave no trace in the log.
 * Open and Close change a device's state only after Step succeeds.
 */
#include "tests/core/FakeCdAudio.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t NOT_OPEN = 263;
constexpr uint32_t NO_SUCH_DEVICE = 266;
constexpr uint32_t NO_MEDIA = 278;
constexpr uint32_t BAD_TRACK = 290;

void Copy(char* out, uint32_t size, const std::string& text)
{
    std::snprintf(out, size, "%s", text.c_str());
}
} // namespace

// Logs before looking up the failure, so a failing operation appears in the log too. The failure
// stays in the map and strikes again on later calls until the test removes it. Callers test the
// result as a condition, which relies on PLAT_CD_OK being zero.
uint32_t CFakeCdAudio::Step(const std::string& operation)
{
    m_log.push_back(operation);
    const auto failure = m_failures.find(operation);
    return failure == m_failures.end() ? PLAT_CD_OK : failure->second;
}

CFakeCdAudio::SDevice* CFakeCdAudio::Opened(uint32_t deviceId)
{
    // The subtraction is unsigned: id 102 gives index 1, but id 100 wraps to 4294967295, so ids
    // below the first are also refused explicitly.
    const size_t index = deviceId - IdOf(0);
    return deviceId >= IdOf(0) && index < m_devices.size() && m_devices[index].open
               ? &m_devices[index]
               : nullptr;
}

uint32_t CFakeCdAudio::DeviceCount(uint32_t* count)
{
    *count = static_cast<uint32_t>(m_devices.size());
    return Step("count");
}

uint32_t CFakeCdAudio::DeviceName(uint32_t number, char* name, uint32_t size)
{
    // Device numbers start at 1, so number 1 is m_devices[0] and 0 is an error.
    if (number == 0 || number > m_devices.size())
        return NO_SUCH_DEVICE;
    Copy(name, size, m_devices[number - 1].name);
    return Step("name");
}

uint32_t CFakeCdAudio::Open(const char* name, uint32_t* deviceId)
{
    // A scripted failure comes before the name search. An unknown name is therefore logged as an
    // "open" as well, though it returns NO_SUCH_DEVICE.
    if (const uint32_t error = Step("open"))
        return error;
    for (size_t i = 0; i < m_devices.size(); ++i)
        if (m_devices[i].name == name)
        {
            m_devices[i].open = true;
            *deviceId = IdOf(i);
            return PLAT_CD_OK;
        }
    return NO_SUCH_DEVICE;
}

uint32_t CFakeCdAudio::Close(uint32_t deviceId)
{
    SDevice* device = Opened(deviceId);
    if (!device)
        return NOT_OPEN;
    // A scripted failure leaves the device open, so AnyOpen still reports it.
    if (const uint32_t error = Step("close"))
        return error;
    device->open = false;
    return PLAT_CD_OK;
}

uint32_t CFakeCdAudio::Product(uint32_t deviceId, char* text, uint32_t size)
{
    SDevice* device = Opened(deviceId);
    if (!device)
        return NOT_OPEN;
    Copy(text, size, device->product);
    return Step("product");
}

uint32_t CFakeCdAudio::MediaPresent(uint32_t deviceId, bool* present)
{
    SDevice* device = Opened(deviceId);
    if (!device)
        return NOT_OPEN;
    *present = device->media;
    return Step("media");
}

uint32_t CFakeCdAudio::TrackCount(uint32_t deviceId, uint32_t* count)
{
    SDevice* device = Opened(deviceId);
    if (!device)
        return NOT_OPEN;
    if (!device->media)
        return NO_MEDIA;
    *count = static_cast<uint32_t>(device->tracks.size());
    return Step("tracks");
}

uint32_t CFakeCdAudio::TrackLength(uint32_t deviceId, uint32_t track, uint32_t* length)
{
    SDevice* device = Opened(deviceId);
    if (!device)
        return NOT_OPEN;
    if (track == 0 || track > device->tracks.size())
        return BAD_TRACK;
    // Minutes go in the low byte and seconds in the next: 3 minutes 25 seconds gives 3 | 25 << 8 =
    // 0x1903. Minutes must stay below 256 or they would run into the seconds.
    const STrack& t = device->tracks[track - 1];
    *length = t.minutes | t.seconds << 8;
    return Step("length");
}

uint32_t CFakeCdAudio::TrackIsAudio(uint32_t deviceId, uint32_t track, bool* audio)
{
    SDevice* device = Opened(deviceId);
    if (!device)
        return NOT_OPEN;
    if (track == 0 || track > device->tracks.size())
        return BAD_TRACK;
    *audio = device->tracks[track - 1].audio;
    return Step("type");
}

uint32_t CFakeCdAudio::SetTimeFormatTmsf(uint32_t deviceId)
{
    return Opened(deviceId) ? Step("tmsf") : NOT_OPEN;
}

uint32_t CFakeCdAudio::Play(uint32_t deviceId, uint32_t from, uint32_t to,
                            PlatWindowHandle notifyWindow)
{
    if (!Opened(deviceId))
        return NOT_OPEN;
    if (const uint32_t error = Step("play"))
        return error;
    // Reached only by successful plays; a failed one is in the log but not here.
    m_plays.push_back({deviceId, from, to, notifyWindow});
    return PLAT_CD_OK;
}

uint32_t CFakeCdAudio::Command(uint32_t deviceId, uint32_t command, uint32_t flags)
{
    if (!Opened(deviceId))
        return NOT_OPEN;
    // The wait flag becomes part of the name, so a stop with PLAT_CD_WAIT is logged, and must be
    // scripted to fail, as "stop wait" and not "stop".
    return Step((command == PLAT_CD_COMMAND_STOP ? "stop" : "command") +
                std::string((flags & PLAT_CD_WAIT) ? " wait" : ""));
}

void CFakeCdAudio::ErrorText(uint32_t error, char* text, uint32_t size)
{
    Copy(text, size, "fake CD error " + std::to_string(error));
}

std::vector<uint32_t> CFakeCdAudio::PlayedTracks() const
{
    std::vector<uint32_t> tracks;
    // The low byte of a TMSF position is the track: 0x0105, track 5 at minute 1, yields 5.
    for (const SPlay& play : m_plays)
        tracks.push_back(play.from & 0xFF);
    return tracks;
}

bool CFakeCdAudio::AnyOpen() const
{
    for (const SDevice& device : m_devices)
        if (device.open)
            return true;
    return false;
}
