/*
 * Exercises CCoreSoundEngine from opening the output to playing, caching and ending sounds. Most
 * tests write a synthetic archive with MakeArchive, get a started engine from Engine() and pull
 * its output with Mix, so time advances only by the frames a test asks for. Mixed values show
 * which sounds play and how loud, while the cache and its records show what is kept. End callbacks
 * and find functions are plain functions that report into the fixture's vectors through globals.
 * An end shows up there only after both Mix and Serve have run.
 */
#include "core/CoreSoundEngine.h"

#include "tests/core/CoreTestSupport.h"
#include "tests/core/SoundTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace
{
struct SEnd
{
    uint32_t id;
    uint32_t handle;
};

// The callbacks receive no context pointer, so they reach the running test's members through
// these. They are set in SetUp and null again after TearDown.
std::vector<SEnd>* g_ends = nullptr;
std::string* g_musicFolder = nullptr;
std::vector<int32_t>* g_findCodes = nullptr;

void RecordEnd(uint32_t id, uint32_t handle)
{
    g_ends->push_back({id, handle});
}

// Finds a file by name in the test's music folder, as the game's finder does in "Music".
bool FindInMusicFolder(char* path, int32_t code)
{
    g_findCodes->push_back(code);
    const std::string full = *g_musicFolder + "/" + path;
    // The found path goes back into the caller's buffer, which is taken to hold 260 bytes: at most
    // 259 characters and the closing zero. Opening the file is the test that it exists.
    if (full.size() >= 260 || !std::ifstream(full))
        return false;
    std::memcpy(path, full.c_str(), full.size() + 1);
    return true;
}

bool FindNothing(char*, int32_t code)
{
    g_findCodes->push_back(code);
    return false;
}

// 3 * MIB / 2 is exactly 1.5 MiB because the multiplication comes first; 3 / 2 * MIB would give 1
// MiB.
constexpr uint32_t MIB = 1024 * 1024;

class SoundEngine : public testing::Test
{
protected:
    void SetUp() override
    {
        PlatSoundUseManualOutput(true);
        // Attempts are recorded outside the fixture, so tests that count them need the list
        // emptied first.
        PlatSoundClearOpenAttempts();
        m_musicFolder = m_folder.Path();
        g_ends = &m_ends;
        g_musicFolder = &m_musicFolder;
        g_findCodes = &m_findCodes;
    }
    void TearDown() override
    {
        // The engine goes first, while the manual output and the globals used by its callbacks are
        // still in place. The simulated failures and configuration also live outside the fixture
        // and would otherwise reach the next test.
        m_engine.reset();
        PlatSoundUseManualOutput(false);
        PlatSoundSimulateOpenFailures(0);
        PlatSoundSimulateConfiguration(nullptr);
        g_ends = nullptr;
        g_musicFolder = nullptr;
        g_findCodes = nullptr;
    }

    std::string ArchivePath() const { return m_folder.File("Lexavant.vks"); }

    void MakeArchive(const std::vector<CSynthArchiveEntry>& entries)
    {
        WriteBytes(ArchivePath(), MakeSoundArchive(entries));
    }

    // An initialised engine on the test's archive, pulled by the test.
    CCoreSoundEngine& Engine(uint16_t handles = 16)
    {
        // MakeArchive has to run before this, or there is no file to load. The checks are EXPECT
        // because ASSERT works only in functions returning void.
        m_engine.reset(new CCoreSoundEngine());
        EXPECT_EQ(m_engine->Init(44100, 16, 2, handles, 0, 1), CORE_SOUND_OK);
        EXPECT_EQ(m_engine->LoadSoundList(ArchivePath().c_str(), nullptr), CORE_SOUND_OK);
        return *m_engine;
    }

    // Frames of the engine's output, left and right interleaved.
    std::vector<int16_t> Mix(uint32_t frames)
    {
        std::vector<int16_t> out(2 * frames);
        // Dereferences m_engine, so Engine() must have been called. Each call moves the playing
        // sounds on by the given number of frames, and later expectations depend on the sum of
        // earlier calls.
        m_engine->GetDigitalDriver()->Mixer().Mix(out.data(), frames);
        return out;
    }

    CTemporaryFolder m_folder;
    std::string m_musicFolder;
    std::unique_ptr<CCoreSoundEngine> m_engine;
    std::vector<SEnd> m_ends;
    std::vector<int32_t> m_findCodes;
};
} // namespace

TEST_F(SoundEngine, InitOpensTheOutputOnceWithItsHandles)
{
    CCoreSoundEngine engine;
    EXPECT_EQ(g_pSoundEngine, &engine);
    EXPECT_EQ(engine.Init(44100, 16, 2, 16, 0, 1), CORE_SOUND_OK);
    // A second Init is refused rather than reopening the output; only Shutdown makes Init possible
    // again, as the end of the test shows.
    EXPECT_EQ(engine.Init(44100, 16, 2, 16, 0, 1), CORE_SOUND_ALREADY_INITIALISED);
    ASSERT_NE(engine.GetDigitalDriver(), nullptr);
    const CPlatWaveFormat& format = engine.GetDigitalDriver()->Format();
    EXPECT_EQ(format.samplesPerSecond, 44100u);
    EXPECT_EQ(format.bitsPerSample, 16u);
    EXPECT_EQ(format.channels, 2u);
    EXPECT_EQ(format.averageBytesPerSecond, 176400u);
    EXPECT_EQ(format.blockAlign, 4u);
    // The fourth argument of Init reaches the sound library as a preference, which bounds how many
    // samples can play at once.
    EXPECT_EQ(PlatSoundGetPreference(PLAT_SOUND_PREF_SAMPLE_HANDLES), 16);
    engine.Shutdown();
    EXPECT_FALSE(engine.IsInitialised());
    EXPECT_EQ(engine.Init(44100, 16, 2, 16, 0, 1), CORE_SOUND_OK)
        << "a shut-down engine starts again";
}

TEST_F(SoundEngine, WithoutAMidiSynthesizerMidiIsRefused)
{
    CCoreSoundEngine engine;
    // Only the fifth argument differs from the successful call in the test above, so it is the one
    // that asks for MIDI. The refusal leaves no digital output open either.
    EXPECT_EQ(engine.Init(44100, 16, 2, 16, 1, 1), CORE_SOUND_NO_MIDI_OUTPUT);
    EXPECT_FALSE(engine.IsInitialised());
    EXPECT_EQ(engine.GetDigitalDriver(), nullptr);
}

TEST_F(SoundEngine, AFailedOpenRetriesInTheFallbackFormats)
{
    struct SFormat
    {
        uint32_t rate;
        uint16_t bits;
        uint16_t channels;
    };
    struct SCase
    {
        SFormat asked;
        // How many opens in a row are made to fail, counted from the first attempt of the case.
        uint32_t failures;
        int32_t status;
        std::vector<SFormat> tried;
    };
    // A request at 44100 Hz has no fallback and fails after one attempt. The others get exactly
    // one retry, at 44100 Hz and 8 bits: 16-bit stereo stays stereo, 8-bit stereo becomes mono and
    // 8-bit mono becomes stereo. So one failure is survived at 11025 Hz and two are not.
    const SCase cases[] = {
        {{11025, 16, 2}, 1, CORE_SOUND_OK, {{11025, 16, 2}, {44100, 8, 2}}},
        {{11025, 16, 2}, 2, CORE_SOUND_NO_DIGITAL_OUTPUT, {{11025, 16, 2}, {44100, 8, 2}}},
        {{44100, 16, 2}, 1, CORE_SOUND_NO_DIGITAL_OUTPUT, {{44100, 16, 2}}},
        {{11025, 8, 2}, 2, CORE_SOUND_NO_DIGITAL_OUTPUT, {{11025, 8, 2}, {44100, 8, 1}}},
        {{11025, 8, 1}, 1, CORE_SOUND_OK, {{11025, 8, 1}, {44100, 8, 2}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.asked.rate << " Hz, " << c.asked.bits << " bits, " << c.asked.channels
                     << " channels, " << c.failures << " failures");
        // Without this the list would still hold the attempts of earlier cases and the size check
        // below would fail.
        PlatSoundClearOpenAttempts();
        PlatSoundSimulateOpenFailures(c.failures);
        CCoreSoundEngine engine;
        EXPECT_EQ(engine.Init(c.asked.rate, c.asked.bits, c.asked.channels, 4, 0, 1), c.status);
        EXPECT_EQ(engine.IsInitialised(), c.status == CORE_SOUND_OK);
        const auto& tried = PlatSoundOpenAttempts();
        // ASSERT, because the loop indexes c.tried with the positions of tried.
        ASSERT_EQ(tried.size(), c.tried.size());
        for (size_t i = 0; i < tried.size(); ++i)
        {
            EXPECT_EQ(tried[i].samplesPerSecond, c.tried[i].rate) << "attempt " << i;
            EXPECT_EQ(tried[i].bitsPerSample, c.tried[i].bits) << "attempt " << i;
            EXPECT_EQ(tried[i].channels, c.tried[i].channels) << "attempt " << i;
        }
    }
    EXPECT_EQ(PlatSoundGetPreference(PLAT_SOUND_PREF_USE_WAVE_OUT), 1)
        << "the last case gave up the direct output";
}

TEST_F(SoundEngine, AnEmulatedDirectOutputIsReopenedAsPlainWaveOutput)
{
    PlatSoundSimulateConfiguration("Emulated output");
    CCoreSoundEngine engine;
    EXPECT_EQ(engine.Init(44100, 16, 2, 4, 0, 1), CORE_SOUND_OK);
    // One opening that reports the emulated configuration and one reopening after the preference
    // has changed. The engine does not go on trying beyond that.
    EXPECT_EQ(PlatSoundOpenAttempts().size(), 2u);
    EXPECT_EQ(PlatSoundGetPreference(PLAT_SOUND_PREF_USE_WAVE_OUT), 1);
}

TEST_F(SoundEngine, TheArchiveIsFoundDirectlyOrThroughTheFindFunction)
{
    MakeArchive({SampleEntry("click", ConstantWave(10, 1))});
    CCoreSoundEngine engine;
    EXPECT_EQ(engine.LoadSoundList("no-such-archive.vks", nullptr), CORE_SOUND_ARCHIVE_NOT_OPENED);
    EXPECT_EQ(engine.LoadSoundList("no-such-archive.vks", FindNothing),
              CORE_SOUND_ARCHIVE_NOT_OPENED);
    // One code from two failed loads: without a find function nothing is looked up, and with one
    // the archive is asked for under code 0. The braces make a vector holding a single 0, not an
    // empty one.
    EXPECT_EQ(m_findCodes, std::vector<int32_t>{0});
    // The function passed to LoadSoundList stays with the engine even though the load failed, and
    // is the one used later for streams.
    EXPECT_EQ(engine.GetFindFunction(), &FindNothing);
    EXPECT_EQ(engine.Play(0), CORE_SOUND_NO_ENTRY) << "no archive is open";
    // The bare name does not exist in the working directory, so this passes only because the
    // finder replaces it with the full path.
    EXPECT_EQ(engine.LoadSoundList("Lexavant.vks", FindInMusicFolder), CORE_SOUND_OK);
    // Paths may use "\" and any case.
    const std::string windowsPath = m_folder.Path() + "\\LEXAVANT.VKS";
    EXPECT_EQ(engine.LoadSoundList(windowsPath.c_str(), nullptr), CORE_SOUND_OK);
}

TEST_F(SoundEngine, NamesAreFoundIgnoringTheCaseOfTheQuery)
{
    MakeArchive({SampleEntry("Tick", ConstantWave(10, 1)),
                 SampleEntry("click", ConstantWave(10, 1)), StreamEntry("song01.wav", 13)});
    CCoreSoundEngine& engine = Engine();
    EXPECT_EQ(engine.FindSound("click"), -1) << "names are read by LoadSoundNames";
    engine.LoadSoundNames();
    EXPECT_EQ(engine.FindSound("Click"), 1);
    EXPECT_EQ(engine.FindSound("TICK"), 0) << "the archive keeps names in lower case";
    EXPECT_EQ(engine.FindSound("song01.wav"), 2);
    // A prefix is no match, and a query of 400 characters, longer than the 256-byte name field of
    // an entry, simply finds nothing.
    EXPECT_EQ(engine.FindSound("clic"), -1);
    EXPECT_EQ(engine.FindSound(std::string(400, 'c').c_str()), -1);
    engine.FreeSoundNames();
    EXPECT_EQ(engine.FindSound("click"), -1);
}

TEST_F(SoundEngine, ASampleIsPlayedAtItsVolumeAndCachedWithItsHandleNumber)
{
    MakeArchive(
        {SampleEntry("a", ConstantWave(100, 1000)), SampleEntry("b", ConstantWave(100, 2000))});
    CCoreSoundEngine& engine = Engine();
    uint32_t first = 0, second = 0, again = 0;
    EXPECT_EQ(engine.PlayWithCallback(0, &first, 0.5f, 0, 0), CORE_SOUND_OK);
    // Rounding or keeping the fraction of 0.555 would show below: 2000 x 0.555 is 1110 and the sum
    // would be 1610 instead of 1600.
    EXPECT_EQ(engine.PlayWithCallback(1, &second, 0.555f, 0, 0), CORE_SOUND_OK);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    // 1000 x 0.5 and 2000 x 0.55: the volume is truncated to whole percent.
    const std::vector<int16_t> out = Mix(2);
    EXPECT_EQ(out, (std::vector<int16_t>{1600, 1600, 1600, 1600}));
    EXPECT_EQ(engine.PlayWithCallback(0, &again, 1.0f, 0, 0), CORE_SOUND_OK);
    EXPECT_EQ(again, first) << "a cached sound keeps its play-handle number";
    // The head of the cache is the most recently used record and m_tag is the sound's id. Sound 1
    // was at the head until the replay moved sound 0 there.
    EXPECT_EQ(engine.GetCache()->GetHead()->m_tag, 0u) << "the replayed sound is the most recent";
    EXPECT_EQ(engine.GetCache()->GetCount(), 2);
    // The total counts whole images with their headers: 44 + 100 * 2 = 244 bytes each, 488
    // together.
    EXPECT_EQ(engine.GetCacheTotal(), 2 * ConstantWave(100, 0).size());
}

TEST_F(SoundEngine, RefusalsOfPlay)
{
    MakeArchive({SampleEntry("a", ConstantWave(10, 1)),
                 SampleEntry("broken", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'})});
    CCoreSoundEngine unstarted;
    uint32_t handle = 0;
    EXPECT_EQ(unstarted.PlayWithCallback(0, &handle, 1.0f, 0, 0), CORE_SOUND_NOT_INITIALISED);
    EXPECT_EQ(unstarted.Pause(1), CORE_SOUND_NOT_INITIALISED);
    EXPECT_EQ(unstarted.SetVolume(1, 1.0f), CORE_SOUND_NOT_INITIALISED);
    // Play loads without starting and needs no output.
    EXPECT_EQ(unstarted.LoadSoundList(ArchivePath().c_str(), nullptr), CORE_SOUND_OK);
    EXPECT_EQ(unstarted.Play(0), CORE_SOUND_OK);
    EXPECT_EQ(unstarted.GetCache()->GetCount(), 1);

    CCoreSoundEngine& engine = Engine();
    // 2 is the first id past the two entries, and 0xFFFFFFFF is what FindSound's -1 becomes as an
    // id. 0x0F0F0F0F * 272 + 32 is 2^36 + 16, so an entry offset computed in 32 bits would wrap to
    // 16 and seem to lie inside the file.
    for (const uint32_t id : {2u, 1000u, 0x0F0F0F0Fu, 0xFFFFFFFFu})
    {
        EXPECT_EQ(engine.PlayWithCallback(id, &handle, 1.0f, 0, 0), CORE_SOUND_NO_ENTRY) << id;
        EXPECT_EQ(engine.Play(id), CORE_SOUND_NO_ENTRY) << id;
    }
    // The image is examined when it is to be played, so bytes that are no WAVE get this far and
    // are then dropped.
    EXPECT_EQ(engine.PlayWithCallback(1, &handle, 1.0f, 0, 0), CORE_SOUND_WAVE_REFUSED);
    EXPECT_EQ(engine.GetCache()->GetCount(), 0) << "a refused sound is not cached";
    {
        // The cache is empty at this point, so playing sound 0 has to load it and needs memory.
        // The block ends the simulated failure before the checks that follow.
        CAllocationFailure failure(0);
        EXPECT_EQ(engine.PlayWithCallback(0, &handle, 1.0f, 0, 0), CORE_SOUND_OUT_OF_MEMORY);
    }
    EXPECT_EQ(engine.Pause(99), CORE_SOUND_PAUSE_NOT_FOUND);
    EXPECT_EQ(engine.Resume(99), CORE_SOUND_RESUME_NOT_FOUND);
    EXPECT_EQ(engine.Stop(99), CORE_SOUND_STOP_NOT_FOUND);
    // Unlike Pause, Resume and Stop, which each have their own code for an unknown handle,
    // SetVolume ignores one and reports success.
    EXPECT_EQ(engine.SetVolume(99, 1.0f), CORE_SOUND_OK);
}

TEST_F(SoundEngine, WithEveryHandlePlayingAnotherSampleDoesNotPlay)
{
    std::vector<CSynthArchiveEntry> entries;
    for (int i = 0; i < 17; ++i)
        entries.push_back(SampleEntry("s" + std::to_string(i), ConstantWave(1000, 10)));
    MakeArchive(entries);
    CCoreSoundEngine& engine = Engine();
    uint32_t handle = 0;
    for (uint32_t i = 0; i < 16; ++i)
        ASSERT_EQ(engine.PlayWithCallback(i, &handle, 1.0f, 0, 0), CORE_SOUND_OK) << i;
    // Sixteen sounds hold the 16 handles that Engine() asks for by default. The caller's variable
    // is overwritten with CORE_SOUND_NO_HANDLE, so it does not keep the number of the sound
    // started before, and the refused sound stays out of the cache.
    EXPECT_EQ(engine.PlayWithCallback(16, &handle, 1.0f, 0, 0), CORE_SOUND_NO_FREE_HANDLE);
    EXPECT_EQ(handle, CORE_SOUND_NO_HANDLE);
    EXPECT_EQ(engine.GetCache()->GetCount(), 16);
    // A cached sound restarted with every handle busy is refused the same way.
    EXPECT_EQ(engine.PlayWithCallback(3, &handle, 1.0f, 0, 0), CORE_SOUND_NO_FREE_HANDLE);
    EXPECT_EQ(handle, CORE_SOUND_NO_HANDLE);
    // Plays all 16 sounds to their last frame. Serve is not called, so a finished sample gives up
    // its handle without its end having been reported.
    Mix(1000);
    EXPECT_EQ(engine.PlayWithCallback(16, &handle, 1.0f, 0, 0), CORE_SOUND_OK)
        << "handles that finished are free again";
}

TEST_F(SoundEngine, TheCacheEvictsTheLeastRecentlyUsedSamples)
{
    MakeArchive({SampleEntry("large", WaveOfSize(3 * MIB / 2)),
                 SampleEntry("medium", WaveOfSize(MIB)), SampleEntry("huge", WaveOfSize(3 * MIB))});
    CCoreSoundEngine& engine = Engine();
    // Play loads into the cache without starting anything, so eviction is seen here apart from
    // playback.
    EXPECT_EQ(engine.Play(0), CORE_SOUND_OK);
    EXPECT_EQ(engine.GetCacheTotal(), 3 * MIB / 2);
    // 1.5 + 1 = 2.5 MiB is over the limit, so the older sound goes before the new one is counted
    // and 1 MiB remains.
    EXPECT_EQ(engine.Play(1), CORE_SOUND_OK);
    EXPECT_EQ(engine.GetCacheTotal(), MIB);
    ASSERT_EQ(engine.GetCache()->GetCount(), 1);
    EXPECT_EQ(engine.GetCache()->GetHead()->m_tag, 1u);
    // Emptying the cache cannot make 3 MiB fit, yet the sound is kept. The limit decides what is
    // evicted, not what may be loaded.
    EXPECT_EQ(engine.Play(2), CORE_SOUND_OK);
    EXPECT_EQ(engine.GetCacheTotal(), 3 * MIB) << "a single sound above the limit is still cached";
    ASSERT_EQ(engine.GetCache()->GetCount(), 1);
    EXPECT_EQ(engine.GetCache()->GetHead()->m_tag, 2u);
}

TEST_F(SoundEngine, MakingRoomNeverClosesTheMusic)
{
    WriteBytes(m_folder.File("song01.wav"), ConstantWave(44100, 300));
    MakeArchive({StreamEntry("song01.wav", 13), SampleEntry("large", WaveOfSize(3 * MIB / 2)),
                 SampleEntry("medium", WaveOfSize(MIB))});
    CCoreSoundEngine& engine = Engine();
    engine.SetFindFunction(FindInMusicFolder);
    uint32_t music = 0, handle = 0;
    ASSERT_EQ(engine.PlayWithCallbackData(0, RecordEnd, &music, 1.0f, 0, 0), CORE_SOUND_OK);
    EXPECT_EQ(m_findCodes, std::vector<int32_t>{4}) << "location 13 is looked up with code 4";
    // Both samples play at volume 0, so the mix below contains the music alone. The first one is
    // still playing when the second one evicts it.
    EXPECT_EQ(engine.PlayWithCallback(1, &handle, 0.0f, 0, 0), CORE_SOUND_OK);
    EXPECT_EQ(engine.PlayWithCallback(2, &handle, 0.0f, 0, 0), CORE_SOUND_OK);
    // Only the medium sample is counted; the stream has a record in the cache but adds nothing to
    // the total.
    EXPECT_EQ(engine.GetCacheTotal(), MIB);
    ASSERT_NE(engine.FindRecord(music), nullptr);
    EXPECT_EQ(engine.GetCache()->GetCount(), 2);
    // The tail is where eviction would look first. The stream has been there since the samples
    // were played, so making room has to step over it.
    EXPECT_EQ(engine.GetCache()->GetTail()->m_tag, 0u) << "the stream stays, least recent or not";
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{300, 300}));
    EXPECT_EQ(engine.FindRecord(music)->m_stream->Status(), PLAT_SOUND_PLAYING);
}

TEST_F(SoundEngine, AnOldHandleNeverTouchesTheSoundThatReusedItsChannel)
{
    MakeArchive({SampleEntry("short", ConstantWave(10, 1000)),
                 SampleEntry("long", ConstantWave(1000, 2000))});
    // With a single channel the second sound must take over the one that the first has left.
    CCoreSoundEngine& engine = Engine(1);
    uint32_t old = 0, current = 0;
    ASSERT_EQ(engine.PlayWithCallback(0, &old, 1.0f, 0, 0), CORE_SOUND_OK);
    Mix(20);
    ASSERT_EQ(engine.PlayWithCallback(1, &current, 1.0f, 0, 0), CORE_SOUND_OK);
    // The old sound's record is still cached, so its handle is known and the calls succeed rather
    // than report that nothing was found. They must notice that the channel now belongs to another
    // sound and leave it alone.
    EXPECT_EQ(engine.Pause(old), CORE_SOUND_OK);
    EXPECT_EQ(engine.Stop(old), CORE_SOUND_OK);
    EXPECT_EQ(engine.SetVolume(old, 0.1f), CORE_SOUND_OK);
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{2000, 2000})) << "the new sound plays on untouched";
    // Its own handle does reach it.
    EXPECT_EQ(engine.SetVolume(current, 0.5f), CORE_SOUND_OK);
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{1000, 1000}));
    EXPECT_EQ(engine.Pause(current), CORE_SOUND_OK);
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{0, 0}));
}

TEST_F(SoundEngine, PauseResumeAndStopOfSamplesAndStreams)
{
    WriteBytes(m_folder.File("song01.wav"), ConstantWave(100, 300));
    MakeArchive({SampleEntry("a", ConstantWave(100, 1000)), StreamEntry("song01.wav", 13)});
    CCoreSoundEngine& engine = Engine();
    engine.SetFindFunction(FindInMusicFolder);
    uint32_t sample = 0, stream = 0;
    ASSERT_EQ(engine.PlayWithCallback(0, &sample, 1.0f, 0, 0), CORE_SOUND_OK);
    ASSERT_EQ(engine.PlayWithCallback(1, &stream, 1.0f, 0, 0), CORE_SOUND_OK);
    // 1000 from the sample plus 300 from the stream, both at full volume, so later sums tell which
    // of the two is heard.
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{1300, 1300}));
    EXPECT_EQ(engine.Pause(sample), CORE_SOUND_OK);
    EXPECT_EQ(engine.Pause(stream), CORE_SOUND_OK);
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(engine.Resume(sample), CORE_SOUND_OK);
    EXPECT_EQ(engine.Resume(stream), CORE_SOUND_OK);
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{1300, 1300}));
    // Stop ends a sample but only pauses a stream, which Resume continues.
    EXPECT_EQ(engine.Stop(sample), CORE_SOUND_OK);
    EXPECT_EQ(engine.Stop(stream), CORE_SOUND_OK);
    // Resuming the stopped sample succeeds but has no effect: the next mix holds 300 from the
    // stream and nothing from the sample.
    EXPECT_EQ(engine.Resume(sample), CORE_SOUND_OK);
    EXPECT_EQ(engine.Resume(stream), CORE_SOUND_OK);
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{300, 300}));
    EXPECT_EQ(engine.FindRecord(stream)->m_stream->Status(), PLAT_SOUND_PLAYING);
}

TEST_F(SoundEngine, EndCallbacksComeFromServeAndMayChainTheNextSong)
{
    WriteBytes(m_folder.File("song01.wav"), ConstantWave(10, 300));
    WriteBytes(m_folder.File("song02.wav"), ConstantWave(10, 600));
    MakeArchive({SampleEntry("a", ConstantWave(10, 1000)), StreamEntry("song01.wav", 13),
                 StreamEntry("song02.wav", 13)});
    CCoreSoundEngine& engine = Engine();
    engine.SetFindFunction(FindInMusicFolder);
    uint32_t sample = 0, song = 0;
    ASSERT_EQ(engine.PlayWithCallbackData(0, RecordEnd, &sample, 1.0f, 0, 0), CORE_SOUND_OK);
    ASSERT_EQ(engine.PlayWithCallbackData(1, RecordEnd, &song, 1.0f, 0, 0), CORE_SOUND_OK);
    Mix(20);
    // Both sounds are 10 frames long and 20 have been mixed, so both ends are pending here and
    // still unreported.
    EXPECT_TRUE(m_ends.empty());
    engine.Serve();
    ASSERT_EQ(m_ends.size(), 2u);
    // The sums, 0 + 1 for the ids, leave the order in which the two ends arrive open.
    EXPECT_EQ(m_ends[0].id + m_ends[1].id, 1u);
    EXPECT_EQ(m_ends[0].handle + m_ends[1].handle, sample + song);

    // The music player's way: each song's end starts the next.
    static CCoreSoundEngine* s_engine;
    static uint32_t s_next;
    // Assigned apart from the declarations, because a static's initialiser runs only once and a
    // repeated run of the test would keep a pointer to the previous engine.
    s_engine = &engine;
    s_next = 2;
    const CoreSoundEndCallback chain = [](uint32_t id, uint32_t handle)
    {
        RecordEnd(id, handle);
        // s_next goes from 2 to 3 here, so the chain starts one song and then stops. The song
        // starts from inside Serve, which must allow new sounds while it reports ends, and the
        // null handle pointer says that the caller does not want the number.
        if (s_next <= 2)
            s_engine->PlayWithCallbackData(s_next++, RecordEnd, nullptr, 1.0f, 0, 0);
    };
    m_ends.clear();
    ASSERT_EQ(engine.PlayWithCallbackData(1, chain, &song, 1.0f, 0, 0), CORE_SOUND_OK);
    // Exactly the length of song01, so its end is pending and the first frame after Serve belongs
    // to song02.
    Mix(10);
    engine.Serve();
    ASSERT_EQ(m_ends.size(), 1u);
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{600, 600})) << "the next song plays";
    Mix(20);
    engine.Serve();
    ASSERT_EQ(m_ends.size(), 2u);
    // The second song was started with RecordEnd itself, so its end is recorded without chaining
    // further.
    EXPECT_EQ(m_ends[1].id, 2u);
}

TEST_F(SoundEngine, StreamsThatCannotBeFoundOrHaveAnUnknownLocation)
{
    MakeArchive({StreamEntry("song01.wav", 3), StreamEntry("missing.wav", 13),
                 StreamEntry("missing.wav", 1), StreamEntry("missing.wav", 2),
                 StreamEntry("missing.wav", 4)});
    CCoreSoundEngine& engine = Engine();
    uint32_t handle = 0;
    // Reported as a success although nothing is loaded or started; callers cannot tell this case
    // by the status.
    EXPECT_EQ(engine.PlayWithCallback(0, &handle, 1.0f, 0, 0), CORE_SOUND_OK);
    EXPECT_EQ(engine.GetCache()->GetCount(), 0) << "location 3 plays nothing";
    EXPECT_EQ(engine.PlayWithCallback(1, &handle, 1.0f, 0, 0), CORE_SOUND_STREAM_NOT_OPENED)
        << "without a find function";
    engine.SetFindFunction(FindNothing);
    for (uint32_t id = 1; id <= 4; ++id)
        EXPECT_EQ(engine.PlayWithCallback(id, &handle, 1.0f, 0, 0), CORE_SOUND_STREAM_NOT_OPENED);
    // Ids 1 to 4 have locations 13, 1, 2 and 4, which are looked up with codes 4, 1, 2 and 3. The
    // earlier call without a find function left no code.
    EXPECT_EQ(m_findCodes, (std::vector<int32_t>{4, 1, 2, 3}));
    EXPECT_EQ(engine.GetCache()->GetCount(), 0);
}
