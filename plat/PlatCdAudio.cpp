/*
 * Holds the one pointer through which CD audio is reached, and a built-in provider for when none
 * is installed. That provider counts zero devices and answers the other status calls with
 * PLAT_CD_ERROR_NO_DEVICE, leaving their output arguments untouched. PlatSetCdAudioProvider swaps
 * the pointer without taking ownership.
 */
#include "plat/PlatCdAudio.h"

#include <cstdio>

namespace
{
// No disc drive: every device look-up finds nothing.
class CNoCdAudio : public IPlatCdAudioProvider
{
public:
    // Succeeds with a count of zero, so a caller that loops over the devices ends without meeting
    // an error.
    uint32_t DeviceCount(uint32_t* count) override
    {
        *count = 0;
        return PLAT_CD_OK;
    }
    uint32_t DeviceName(uint32_t, char*, uint32_t) override { return PLAT_CD_ERROR_NO_DEVICE; }
    uint32_t Open(const char*, uint32_t*) override { return PLAT_CD_ERROR_NO_DEVICE; }
    uint32_t Close(uint32_t) override { return PLAT_CD_ERROR_NO_DEVICE; }
    uint32_t Product(uint32_t, char*, uint32_t) override { return PLAT_CD_ERROR_NO_DEVICE; }
    uint32_t MediaPresent(uint32_t, bool*) override { return PLAT_CD_ERROR_NO_DEVICE; }
    uint32_t TrackCount(uint32_t, uint32_t*) override { return PLAT_CD_ERROR_NO_DEVICE; }
    uint32_t TrackLength(uint32_t, uint32_t, uint32_t*) override { return PLAT_CD_ERROR_NO_DEVICE; }
    uint32_t TrackIsAudio(uint32_t, uint32_t, bool*) override { return PLAT_CD_ERROR_NO_DEVICE; }
    uint32_t SetTimeFormatTmsf(uint32_t) override { return PLAT_CD_ERROR_NO_DEVICE; }
    uint32_t Play(uint32_t, uint32_t, uint32_t, PlatWindowHandle) override
    {
        return PLAT_CD_ERROR_NO_DEVICE;
    }
    uint32_t Command(uint32_t, uint32_t, uint32_t) override { return PLAT_CD_ERROR_NO_DEVICE; }
    void ErrorText(uint32_t error, char* text, uint32_t size) override
    {
        // A size of 0 leaves no room even for the end mark; otherwise snprintf cuts the text to
        // fit and ends it.
        if (size)
            std::snprintf(text, size, "CD audio error %u: there is no CD audio device.",
                          static_cast<unsigned>(error));
    }
};

CNoCdAudio g_none;
IPlatCdAudioProvider* g_provider = &g_none;
} // namespace

IPlatCdAudioProvider* PlatCdAudioProvider()
{
    return g_provider;
}

void PlatSetCdAudioProvider(IPlatCdAudioProvider* provider)
{
    g_provider = provider ? provider : &g_none;
}
