#pragma once

#include "plat/PlatFile.h"
#include "plat/PlatSoundMixer.h"
#include "plat/PlatWave.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The sound library the engine's sound engine and movie players stand on: a digital output with
// sample handles (a WAVE image in memory each) and streams (a WAVE file each), mixed by our own
// mixer onto an SDL audio device. All calls are made on the user-interface thread; end
// callbacks run there too, from PlatSoundServe.

// The PCM format asked of a digital output.
struct CPlatWaveFormat
{
    uint16_t formatTag = PLAT_WAVE_FORMAT_PCM;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

constexpr int32_t PLAT_SOUND_OK = 0;
constexpr int32_t PLAT_SOUND_ERROR = 1;
constexpr int32_t PLAT_SOUND_NO_DEVICE = 2;

// Preferences: 1 the number of sample handles; 15 whether the plain wave output is used (1)
// instead of the direct one (0). Others are kept as set.
constexpr uint32_t PLAT_SOUND_PREF_SAMPLE_HANDLES = 1;
constexpr uint32_t PLAT_SOUND_PREF_USE_WAVE_OUT = 15;
constexpr uint32_t PLAT_SOUND_PREFERENCES = 64;

constexpr uint32_t PLAT_SOUND_CONFIGURATION_SIZE = 128;

class CPlatAudioDevice;
class CPlatSample;
class CPlatStream;
using PlatSampleCallback = void (*)(CPlatSample* sample);
using PlatStreamCallback = void (*)(CPlatStream* stream);

// One open digital output.
class CPlatSoundDriver
{
public:
    explicit CPlatSoundDriver(const CPlatWaveFormat& format);
    CPlatSoundDriver(const CPlatSoundDriver&) = delete;
    CPlatSoundDriver& operator=(const CPlatSoundDriver&) = delete;
    ~CPlatSoundDriver();

    const CPlatWaveFormat& Format() const { return m_format; }
    // A text of at most 127 characters that says what plays the sound.
    const char* Configuration() const { return m_description.c_str(); }
    CPlatSoundMixer& Mixer() { return m_mixer; }

    CPlatSample* AllocateSampleHandle();
    void ReleaseSampleHandle(CPlatSample* sample);
    // The WAVE file of that name ("\" or "/", found ignoring case), or null. The buffer size is
    // not needed: the file is mapped and played from memory.
    CPlatStream* OpenStream(const char* name, uint32_t bufferSize);
    void CloseStream(CPlatStream* stream);

    void Serve() { m_mixer.Serve(); }

    // Starts a device pulling from the mixer; without one the caller pulls (manual output).
    bool OpenDevice();
    void SetConfiguration(const std::string& text);

private:
    CPlatWaveFormat m_format;
    CPlatSoundMixer m_mixer;
    std::string m_description;
    std::vector<std::unique_ptr<CPlatSample>> m_samples;
    std::vector<std::unique_ptr<CPlatStream>> m_streams;
    // Last, so that the device stops pulling before anything it pulls from goes.
    std::unique_ptr<CPlatAudioDevice> m_device;
};

// A sample handle: plays one WAVE image that stays the caller's.
class CPlatSample
{
public:
    explicit CPlatSample(CPlatSoundMixer& mixer);
    CPlatSample(const CPlatSample&) = delete;
    CPlatSample& operator=(const CPlatSample&) = delete;
    ~CPlatSample();

    // Back to the defaults: no data, done, full volume, centred, played once, no callback.
    void Init();
    // Refuses an image that is not a playable WAVE image.
    bool SetFile(const void* image, uint32_t size);
    uint32_t Status() { return m_mixer.Status(m_voice); }
    void Start() { m_mixer.Start(m_voice); }
    // Stop keeps the place; Resume goes on from it.
    void Stop() { m_mixer.Stop(m_voice); }
    void Resume() { m_mixer.Resume(m_voice); }
    void End() { m_mixer.End(m_voice); }
    void SetVolume(int32_t volume) { m_mixer.SetVolume(m_voice, volume); }
    int32_t Volume() { return m_mixer.Volume(m_voice); }
    void SetPan(int32_t pan) { m_mixer.SetPan(m_voice, pan); }
    void SetLoopCount(uint32_t count) { m_mixer.SetLoopCount(m_voice, count); }
    void SetPlaybackRate(uint32_t rate) { m_mixer.SetPlaybackRate(m_voice, rate); }
    uint32_t PlaybackRate() { return m_mixer.PlaybackRate(m_voice); }
    void RegisterEndCallback(PlatSampleCallback callback) { m_callback = callback; }
    void SetUserData(uintptr_t value) { m_user = value; }
    uintptr_t UserData() const { return m_user; }

private:
    static void Ended(CPlatSoundVoice* voice, uintptr_t user);

    CPlatSoundMixer& m_mixer;
    CPlatSoundVoice* m_voice;
    PlatSampleCallback m_callback = nullptr;
    uintptr_t m_user = 0;
};

// A stream: plays a WAVE file from start to end.
class CPlatStream
{
public:
    explicit CPlatStream(CPlatSoundMixer& mixer);
    CPlatStream(const CPlatStream&) = delete;
    CPlatStream& operator=(const CPlatStream&) = delete;
    ~CPlatStream();

    bool Open(const std::string& path);
    // The rate of the file's data, in frames a second.
    uint32_t DataRate() const { return m_info.rate; }
    void Start() { m_mixer.Start(m_voice); }
    // On: a playing stream stops where it is; off: a stopped one goes on.
    void Pause(bool on);
    uint32_t Status() { return m_mixer.Status(m_voice); }
    void SetVolume(int32_t volume) { m_mixer.SetVolume(m_voice, volume); }
    int32_t Volume() { return m_mixer.Volume(m_voice); }
    void SetPlaybackRate(uint32_t rate) { m_mixer.SetPlaybackRate(m_voice, rate); }
    void RegisterEndCallback(PlatStreamCallback callback) { m_callback = callback; }
    void SetUserData(uintptr_t value) { m_user = value; }
    uintptr_t UserData() const { return m_user; }

private:
    static void Ended(CPlatSoundVoice* voice, uintptr_t user);

    CPlatSoundMixer& m_mixer;
    CPlatSoundVoice* m_voice;
    CPlatMappedFile m_file;
    CPlatWaveInfo m_info;
    PlatStreamCallback m_callback = nullptr;
    uintptr_t m_user = 0;
};

// Startup sets every preference to 0; shutdown closes every digital output still open.
void PlatSoundStartup();
void PlatSoundShutdown();
void PlatSoundSetPreference(uint32_t number, int32_t value);
int32_t PlatSoundGetPreference(uint32_t number);

// Opens a digital output in the format (device -1: the system's default). The sound goes to
// the system's sound device, or, when none can be opened, to SDL's dummy driver, which plays it
// unheard; the debugger output says so.
int32_t PlatWaveOutOpen(CPlatSoundDriver** out, int32_t device, const CPlatWaveFormat* format);
void PlatWaveOutClose(CPlatSoundDriver* driver);
// The output that movies opened from now on play their sound on; null plays them silent.
// Closing that output or shutting the library down clears it, so that no movie opened later
// plays on an output that is gone.
void PlatSoundSetMovieOutput(CPlatSoundDriver* driver);
CPlatSoundDriver* PlatSoundMovieOutput();
// There is no MIDI synthesizer here: always PLAT_SOUND_NO_DEVICE.
int32_t PlatMidiOutOpen(int32_t device);

// Runs the end callbacks of every open output, on the calling thread; a callback must not close
// an output.
void PlatSoundServe();

// For tests. With manual output no device pulls the mixer: the test calls Mix itself. The next
// `count` opens fail. Every open records the format it was asked. A configuration text other
// than null replaces the real description.
void PlatSoundUseManualOutput(bool manual);
void PlatSoundSimulateOpenFailures(uint32_t count);
const std::vector<CPlatWaveFormat>& PlatSoundOpenAttempts();
void PlatSoundClearOpenAttempts();
void PlatSoundSimulateConfiguration(const char* text);
