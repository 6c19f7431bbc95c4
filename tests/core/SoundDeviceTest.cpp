/*
 * Runs the sound library on an SDL audio output instead of one pulled by the test. The tests
 * choose SDL's driver through the environment, start the library, open an output and play a short
 * wave with PlayToTheEnd, which polls PlatSoundServe until RecordEnd has run. RecordEnd leaves its
 * thread and a count in two globals. They need no lock as long as ends arrive on the serving
 * thread, which is also the one that reads them.
 */
#include "plat/PlatClock.h"
#include "plat/PlatSoundLibrary.h"

#include "tests/core/CoreTestSupport.h"
#include "tests/core/SoundTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{
std::thread::id g_endThread;
int g_endCount = 0;

void RecordEnd(CPlatSample*)
{
    g_endThread = std::this_thread::get_id();
    ++g_endCount;
}

CPlatWaveFormat Stereo44100()
{
    CPlatWaveFormat format;
    format.channels = 2;
    format.samplesPerSecond = 44100;
    format.bitsPerSample = 16;
    format.blockAlign = 4;
    // 44100 frames a second of 4 bytes each, a frame being 2 channels of 2 bytes.
    format.averageBytesPerSecond = 176400;
    return format;
}

// Plays 10 ms on the output and serves it until the end arrives (at most five seconds).
void PlayToTheEnd(CPlatSoundDriver* driver)
{
    const std::vector<uint8_t> wave = ConstantWave(441, 1000);
    CPlatSample* sample = driver->AllocateSampleHandle();
    sample->Init();
    ASSERT_TRUE(sample->SetFile(wave.data(), static_cast<uint32_t>(wave.size())));
    sample->RegisterEndCallback(RecordEnd);
    // Cleared before Start, so that an end counted afterwards belongs to this sample.
    g_endCount = 0;
    sample->Start();
    const uint32_t start = PlatTickCount();
    // The unsigned difference stays right when the tick count wraps past zero.
    while (g_endCount == 0 && PlatTickCount() - start < 5000)
    {
        PlatSoundServe();
        PlatSleep(5);
    }
    EXPECT_EQ(g_endCount, 1);
    EXPECT_EQ(g_endThread, std::this_thread::get_id()) << "ends are reported on the serving thread";
    driver->ReleaseSampleHandle(sample);
}

// The SDL audio driver of the test, put back afterwards.
class CAudioDriverSetting
{
public:
    explicit CAudioDriverSetting(const char* driver)
    {
        // The value is copied because setenv may invalidate the pointer that getenv returned.
        // m_had tells a variable that was unset from one that was empty, so that the destructor
        // can restore either state.
        const char* old = std::getenv("SDL_AUDIODRIVER");
        m_had = old != nullptr;
        m_old = old ? old : "";
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~CAudioDriverSetting()
    {
        if (m_had)
            setenv("SDL_AUDIODRIVER", m_old.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    bool m_had;
    std::string m_old;
};
} // namespace

TEST(SoundDevice, SdlPullsTheMixerOnItsOwnThread)
{
    // Made before the startup so that SDL finds the variable set and, being declared first, undone
    // only after PlatSoundShutdown.
    CAudioDriverSetting setting("dummy");
    PlatSoundStartup();
    CPlatSoundDriver* driver = nullptr;
    const CPlatWaveFormat format = Stereo44100();
    ASSERT_EQ(PlatWaveOutOpen(&driver, -1, &format), PLAT_SOUND_OK);
    EXPECT_EQ(std::string(driver->Configuration()), "SDL audio output: dummy");
    PlayToTheEnd(driver);
    PlatWaveOutClose(driver);
    PlatSoundShutdown();
}

TEST(SoundDevice, WithoutADeviceTheSoundGoesToTheDummyDriver)
{
    CCapturedDebugOutput output;
    CAudioDriverSetting setting("no-such-sound-system");
    PlatSoundStartup();
    CPlatSoundDriver* driver = nullptr;
    const CPlatWaveFormat format = Stereo44100();
    ASSERT_EQ(PlatWaveOutOpen(&driver, -1, &format), PLAT_SOUND_OK);
    EXPECT_EQ(std::string(driver->Configuration()), "SDL audio output: dummy");
    EXPECT_NE(output.m_text.find("dummy driver"), std::string::npos) << output.m_text;
    PlayToTheEnd(driver);
    PlatSoundShutdown();
}
