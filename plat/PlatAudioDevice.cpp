#include "plat/PlatAudioDevice.h"

#include "plat/PlatDebugOutput.h"

#include <SDL.h>

#include <string>

namespace
{
constexpr Uint16 FRAMES_PER_BUFFER = 1024;

// Opens the audio subsystem and a device on it; on failure the subsystem is closed again.
SDL_AudioDeviceID OpenOnCurrentDriver(SDL_AudioSpec* wanted, std::string* error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        *error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec obtained;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, wanted, &obtained, 0);
    if (device == 0)
    {
        *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}
} // namespace

CPlatAudioDevice::~CPlatAudioDevice()
{
    if (m_device == 0)
        return;
    // Closing waits for a running callback, so the mixer is not pulled after this.
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void CPlatAudioDevice::Fill(void* user, uint8_t* stream, int length)
{
    auto* self = static_cast<CPlatAudioDevice*>(user);
    const uint32_t frameBytes = 2u * self->m_mixer->OutputChannels();
    self->m_mixer->Mix(reinterpret_cast<int16_t*>(stream),
                       static_cast<uint32_t>(length) / frameBytes);
}

std::unique_ptr<CPlatAudioDevice> CPlatAudioDevice::Open(CPlatSoundMixer* mixer)
{
    std::unique_ptr<CPlatAudioDevice> self(new CPlatAudioDevice());
    self->m_mixer = mixer;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(mixer->OutputRate());
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(mixer->OutputChannels());
    wanted.samples = FRAMES_PER_BUFFER;
    wanted.callback = &CPlatAudioDevice::Fill;
    wanted.userdata = self.get();
    std::string error;
    self->m_device = OpenOnCurrentDriver(&wanted, &error);
    if (self->m_device == 0)
    {
        // A machine without sound still runs the game: the dummy driver takes the sound at
        // the pace of a real device and drops it.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError;
        self->m_device = OpenOnCurrentDriver(&wanted, &dummyError);
        // The next output tries the system's driver again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (self->m_device == 0)
        {
            PlatDebugOutput(
                ("No sound output could be opened: " + error + "; " + dummyError + "\n").c_str());
            return nullptr;
        }
        PlatDebugOutput(("No sound device could be opened (" + error +
                         "): the sound goes to SDL's dummy driver and is not heard.\n")
                            .c_str());
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    self->m_driverName = driver ? driver : "unknown";
    SDL_PauseAudioDevice(self->m_device, 0);
    return self;
}
