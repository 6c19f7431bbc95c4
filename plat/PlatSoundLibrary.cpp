/*
 * Keeps the open digital outputs in one process-wide state and gives each its own mixer, samples
 * and streams. PlatWaveOutOpen checks the format, builds a driver, attaches a device unless output
 * is manual, and hands out a pointer to an object the library still owns. Samples and streams turn
 * WAVE data into a CPlatPcm view and drive one mixer voice each. When a voice runs out,
 * PlatSoundServe reaches the mixer's Serve, which calls the static Ended functions, and these pass
 * the event to the registered callback. Closing an output destroys its samples and streams with
 * it.
 */
#include "plat/PlatSoundLibrary.h"

#include "plat/PlatAudioDevice.h"

#include <algorithm>

namespace
{
struct CLibrary
{
    int32_t m_preferences[PLAT_SOUND_PREFERENCES] = {};
    std::vector<std::unique_ptr<CPlatSoundDriver>> m_drivers;
    bool m_manualOutput = false;
    uint32_t m_failOpens = 0;
    std::vector<CPlatWaveFormat> m_attempts;
    std::string m_simulatedConfiguration;
    bool m_simulateConfiguration = false;
    CPlatSoundDriver* m_movieOutput = nullptr;
};

CLibrary& Library()
{
    static CLibrary library;
    return library;
}

CPlatPcm PcmOf(const CPlatWaveInfo& info)
{
    CPlatPcm pcm;
    pcm.data = info.data;
    // Whole frames only: 1003 bytes at 4 bytes a frame give 250, and a block size of 0 gives no
    // frames instead of a division by zero.
    pcm.frames = info.blockAlign ? info.dataBytes / info.blockAlign : 0;
    pcm.rate = info.rate;
    pcm.channels = info.channels;
    pcm.bits = info.bits;
    return pcm;
}
} // namespace

CPlatSoundDriver::CPlatSoundDriver(const CPlatWaveFormat& format)
    : m_format(format), m_mixer(format.samplesPerSecond, format.channels),
      m_description("Manual output")
{
}

// Defined here, where CPlatAudioDevice is a complete type: the header only declares it, and a
// unique_ptr cannot destroy an incomplete type.
CPlatSoundDriver::~CPlatSoundDriver()
{
    m_device.reset();
}

bool CPlatSoundDriver::OpenDevice()
{
    m_device = CPlatAudioDevice::Open(&m_mixer);
    if (!m_device)
        return false;
    SetConfiguration("SDL audio output: " + m_device->DriverName());
    return true;
}

void CPlatSoundDriver::SetConfiguration(const std::string& text)
{
    m_description = text.substr(0, PLAT_SOUND_CONFIGURATION_SIZE - 1);
}

CPlatSample* CPlatSoundDriver::AllocateSampleHandle()
{
    m_samples.push_back(std::make_unique<CPlatSample>(m_mixer));
    return m_samples.back().get();
}

// Destroys the handle and its voice; a pointer this driver does not own matches nothing and is
// ignored.
void CPlatSoundDriver::ReleaseSampleHandle(CPlatSample* sample)
{
    std::erase_if(m_samples, [sample](const auto& owned) { return owned.get() == sample; });
}

CPlatStream* CPlatSoundDriver::OpenStream(const char* name, uint32_t)
{
    if (!name || !*name)
        return nullptr;
    std::string path = PlatNativePath(name);
    if (!PlatFindPath(path))
        return nullptr;
    // Only a stream that opened is kept, so a failed open leaves nothing in the list to close.
    auto stream = std::make_unique<CPlatStream>(m_mixer);
    if (!stream->Open(path))
        return nullptr;
    m_streams.push_back(std::move(stream));
    return m_streams.back().get();
}

void CPlatSoundDriver::CloseStream(CPlatStream* stream)
{
    std::erase_if(m_streams, [stream](const auto& owned) { return owned.get() == stream; });
}

CPlatSample::CPlatSample(CPlatSoundMixer& mixer) : m_mixer(mixer), m_voice(mixer.CreateVoice())
{
    m_mixer.SetEndCallback(m_voice, &CPlatSample::Ended, reinterpret_cast<uintptr_t>(this));
}

CPlatSample::~CPlatSample()
{
    m_mixer.DestroyVoice(m_voice);
}

void CPlatSample::Init()
{
    m_mixer.ResetVoice(m_voice);
    // ResetVoice has also wiped the mixer's end callback, so the link to Ended must be set again,
    // or callbacks registered on this sample later would not run.
    m_mixer.SetEndCallback(m_voice, &CPlatSample::Ended, reinterpret_cast<uintptr_t>(this));
    m_callback = nullptr;
}

bool CPlatSample::SetFile(const void* image, uint32_t size)
{
    CPlatWaveInfo info;
    if (!PlatReadWaveInfo(image, size, &info))
        return false;
    // The voice gets a pointer into the image, not a copy, so the image must stay in place while
    // the voice can play it. A refused image leaves the old source as it was.
    m_mixer.SetSource(m_voice, PcmOf(info));
    return true;
}

void CPlatSample::Ended(CPlatSoundVoice*, uintptr_t user)
{
    auto* self = reinterpret_cast<CPlatSample*>(user);
    // The callback is the last use of self, so it may release this very sample.
    if (self->m_callback)
        self->m_callback(self);
}

CPlatStream::CPlatStream(CPlatSoundMixer& mixer) : m_mixer(mixer), m_voice(mixer.CreateVoice())
{
    m_mixer.SetEndCallback(m_voice, &CPlatStream::Ended, reinterpret_cast<uintptr_t>(this));
}

CPlatStream::~CPlatStream()
{
    // The voice goes before the mapping it plays from.
    m_mixer.DestroyVoice(m_voice);
}

bool CPlatStream::Open(const std::string& path)
{
    if (!m_file.Open(path) || !PlatReadWaveInfo(m_file.Data(), m_file.Size(), &m_info))
        return false;
    m_mixer.SetSource(m_voice, PcmOf(m_info));
    return true;
}

void CPlatStream::Pause(bool on)
{
    // Resume acts only on a stopped voice, so turning the pause off does not start a stream that
    // has not been started or has finished.
    if (on)
        m_mixer.Stop(m_voice);
    else
        m_mixer.Resume(m_voice);
}

void CPlatStream::Ended(CPlatSoundVoice*, uintptr_t user)
{
    auto* self = reinterpret_cast<CPlatStream*>(user);
    if (self->m_callback)
        self->m_callback(self);
}

void PlatSoundStartup()
{
    std::fill(std::begin(Library().m_preferences), std::end(Library().m_preferences), 0);
}

void PlatSoundShutdown()
{
    CLibrary& library = Library();
    library.m_movieOutput = nullptr;
    library.m_drivers.clear();
}

void PlatSoundSetPreference(uint32_t number, int32_t value)
{
    if (number < PLAT_SOUND_PREFERENCES)
        Library().m_preferences[number] = value;
}

int32_t PlatSoundGetPreference(uint32_t number)
{
    return number < PLAT_SOUND_PREFERENCES ? Library().m_preferences[number] : 0;
}

int32_t PlatWaveOutOpen(CPlatSoundDriver** out, int32_t, const CPlatWaveFormat* format)
{
    *out = nullptr;
    CLibrary& library = Library();
    // Recorded before any check, so refused opens and simulated failures are listed too.
    library.m_attempts.push_back(*format);
    if (library.m_failOpens > 0)
    {
        --library.m_failOpens;
        return PLAT_SOUND_ERROR;
    }
    if (format->formatTag != PLAT_WAVE_FORMAT_PCM ||
        (format->channels != 1 && format->channels != 2) ||
        (format->bitsPerSample != 8 && format->bitsPerSample != 16) ||
        format->samplesPerSecond < 4000 || format->samplesPerSecond > 192000)
        return PLAT_SOUND_ERROR;
    auto driver = std::make_unique<CPlatSoundDriver>(*format);
    if (!library.m_manualOutput && !driver->OpenDevice())
        return PLAT_SOUND_ERROR;
    // Comes after OpenDevice, which writes its own description and would overwrite this one.
    if (library.m_simulateConfiguration)
        driver->SetConfiguration(library.m_simulatedConfiguration);
    library.m_drivers.push_back(std::move(driver));
    *out = library.m_drivers.back().get();
    return PLAT_SOUND_OK;
}

void PlatWaveOutClose(CPlatSoundDriver* driver)
{
    if (Library().m_movieOutput == driver)
        Library().m_movieOutput = nullptr;
    std::erase_if(Library().m_drivers, [driver](const auto& open) { return open.get() == driver; });
}

void PlatSoundSetMovieOutput(CPlatSoundDriver* driver)
{
    Library().m_movieOutput = driver;
}

CPlatSoundDriver* PlatSoundMovieOutput()
{
    return Library().m_movieOutput;
}

int32_t PlatMidiOutOpen(int32_t)
{
    return PLAT_SOUND_NO_DEVICE;
}

void PlatSoundServe()
{
    // Walks the list itself, so callbacks must leave m_drivers unchanged, neither opening nor
    // closing an output.
    for (const auto& driver : Library().m_drivers)
        driver->Serve();
}

void PlatSoundUseManualOutput(bool manual)
{
    Library().m_manualOutput = manual;
}

void PlatSoundSimulateOpenFailures(uint32_t count)
{
    Library().m_failOpens = count;
}

const std::vector<CPlatWaveFormat>& PlatSoundOpenAttempts()
{
    return Library().m_attempts;
}

void PlatSoundClearOpenAttempts()
{
    Library().m_attempts.clear();
}

void PlatSoundSimulateConfiguration(const char* text)
{
    CLibrary& library = Library();
    library.m_simulateConfiguration = text != nullptr;
    library.m_simulatedConfiguration = text ? text : "";
}
