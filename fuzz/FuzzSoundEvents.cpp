// "SoundEvents.dat": the named sound events, read through an engine that knows every sound
// name, and each event the file names played.

#include "fuzz/FuzzSupport.h"
#include "game/SoundEventHandler.h"
#include "tests/game/FakeSoundPort.h"

#include <cstdio>
#include <string>

namespace
{
// Knows every name: a sound's index is its name's length.
class CAnySoundPort : public CFakeSoundPort
{
public:
    int32_t FindSound(const char* name) override
    {
        return m_namesLoaded ? int32_t(std::string(name).size()) : -1;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzWriteInput("SoundEvents.dat", data, size);
    CAnySoundPort port;
    const CAudioSettings audio;
    CSoundEventHandler events;
    events.Initialize(path.c_str(), &port, &audio, "Software\\Fuzz");
    // Every first word of a line, as a name an event may have.
    const std::string text(reinterpret_cast<const char*>(data), size);
    char name[128];
    for (size_t at = 0; at < text.size() && port.m_played.size() < 64;)
    {
        const size_t end = std::min(text.find('\n', at), text.size());
        if (std::sscanf(text.substr(at, end - at).c_str(), "%127s", name) == 1)
            events.PlaySoundEvent(name);
        at = end + 1;
    }
    for (const auto& played : port.m_played)
        FuzzCheck(played.m_id < 128, "an event plays a sound the engine did not name");
    events.ReleaseEvents();
    FuzzClearScratch();
    return 0;
}
