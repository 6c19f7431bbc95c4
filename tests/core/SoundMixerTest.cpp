/*
 * Tests CPlatSoundMixer on its own, without an engine or an audio device. A test builds PCM bytes,
 * gives them to a voice, starts it and compares the frames that the Mix helper returns with values
 * worked out by hand. Reaching the end of the data only leaves an end pending; Serve then calls
 * the voice's callback, which writes into the fixture's record through g_ends. The later tests
 * rely on this split to check when, where and whether ends are reported.
 */
#include "plat/PlatSoundMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace
{
// 16-bit little-endian frames as the mixer reads them.
std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (const int16_t s : samples)
    {
        // Low byte first: -2000 is 0xF830 and becomes 0x30, 0xF8. The masks make this work for
        // negative samples too.
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return bytes;
}

CPlatPcm Pcm(const std::vector<uint8_t>& bytes, uint32_t rate, uint16_t channels, uint16_t bits)
{
    CPlatPcm pcm;
    // Only the address is stored, so the vector has to outlive the playing of it; a temporary must
    // not be passed here.
    pcm.data = bytes.data();
    pcm.rate = rate;
    pcm.channels = channels;
    pcm.bits = bits;
    // A frame holds one sample per channel: 8 bytes of 16-bit stereo are 8 / (2 * 16 / 8) = 2
    // frames.
    pcm.frames = static_cast<uint32_t>(bytes.size() / (channels * bits / 8));
    return pcm;
}

std::vector<int16_t> Mix(CPlatSoundMixer& mixer, uint32_t frames)
{
    // The filler 12345 makes a frame that the mixer left unwritten stand out, also where silence
    // is expected.
    std::vector<int16_t> out(frames * mixer.OutputChannels(), 12345);
    mixer.Mix(out.data(), frames);
    return out;
}

int16_t Rounded(double value)
{
    // In the default rounding mode halves go to the even neighbour: 7 * 0.5 = 3.5 gives 4 and -1 *
    // 0.5 gives 0. The mixer has to round the same way for the sample values below.
    return static_cast<int16_t>(std::nearbyint(value));
}

struct CEndRecord
{
    std::vector<std::thread::id> threads;
    std::vector<uintptr_t> users;
};

CEndRecord* g_ends = nullptr;

void RecordEnd(CPlatSoundVoice*, uintptr_t user)
{
    g_ends->threads.push_back(std::this_thread::get_id());
    g_ends->users.push_back(user);
}

class SoundMixer : public testing::Test
{
protected:
    void SetUp() override { g_ends = &m_ends; }
    void TearDown() override { g_ends = nullptr; }

    CEndRecord m_ends;
};
} // namespace

TEST_F(SoundMixer, VolumeAndPanScaleEverySample)
{
    struct SCase
    {
        int32_t volume;
        int32_t pan;
        double left;
        double right;
    };
    // Pan 50 leaves both sides at full volume, and moving away from it only lowers the opposite
    // side: the right by pan / 50 below the middle, the left by (100 - pan) / 50 above it. Volume
    // 40 at pan 75 gives 0.4 * 25 / 50 = 0.2 on the left and 0.4 on the right.
    const SCase cases[] = {
        {100, 50, 1.0, 1.0},  {50, 50, 0.5, 0.5},  {0, 50, 0.0, 0.0},  {100, 0, 1.0, 0.0},
        {100, 100, 0.0, 1.0}, {100, 25, 1.0, 0.5}, {40, 75, 0.2, 0.4}, {100, 60, 0.8, 1.0},
    };
    const std::vector<int16_t> source = {1000, -2000, 32767, -32768, 7, 0, -1, 20000};
    const std::vector<uint8_t> bytes = Bytes16(source);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        CPlatSoundMixer mixer(44100, 2);
        CPlatSoundVoice* voice = mixer.CreateVoice();
        mixer.SetSource(voice, Pcm(bytes, 44100, 1, 16));
        mixer.SetVolume(voice, c.volume);
        mixer.SetPan(voice, c.pan);
        mixer.Start(voice);
        // Two frames more than the source has, so that the silence after the end is covered as
        // well.
        const std::vector<int16_t> out = Mix(mixer, 10);
        for (size_t i = 0; i < source.size(); ++i)
        {
            EXPECT_EQ(out[2 * i], Rounded(source[i] * c.left)) << "left, frame " << i;
            EXPECT_EQ(out[2 * i + 1], Rounded(source[i] * c.right)) << "right, frame " << i;
        }
        for (size_t i = 2 * source.size(); i < out.size(); ++i)
            EXPECT_EQ(out[i], 0) << "silence after the end, sample " << i;
        EXPECT_EQ(mixer.Status(voice), PLAT_SOUND_DONE);
    }
}

TEST_F(SoundMixer, StereoEightBitAndSlowerSources)
{
    CPlatSoundMixer mixer(44100, 2);
    // 8-bit unsigned stereo: 128 is silence, each channel keeps its side.
    const std::vector<uint8_t> eight = {128, 255, 0, 129};
    CPlatSoundVoice* voice = mixer.CreateVoice();
    mixer.SetSource(voice, Pcm(eight, 44100, 2, 8));
    mixer.Start(voice);
    // A sample becomes (value - 128) * 256: 255 gives 32512, 0 gives -32768 and 129 gives 256. The
    // third frame lies past the data.
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{0, 32512, -32768, 256, 0, 0}));

    // Half the output rate: every other output frame lies halfway between two source frames.
    const std::vector<uint8_t> slow = Bytes16({0, 1000, -1000, 3000});
    mixer.SetSource(voice, Pcm(slow, 22050, 1, 16));
    mixer.Start(voice);
    const std::vector<int16_t> out = Mix(mixer, 9);
    // Four source frames last for eight output frames. The fourth value is the middle of 1000 and
    // -1000, and the eighth repeats 3000 because no frame follows to interpolate towards.
    const std::vector<int16_t> expected = {0, 500, 1000, 0, -1000, 1000, 3000, 3000, 0};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(out[2 * i], expected[i]) << "frame " << i;
        EXPECT_EQ(out[2 * i + 1], expected[i]) << "frame " << i;
    }

    // Twice the rate: every other source frame.
    mixer.SetSource(voice, Pcm(slow, 22050, 1, 16));
    // Replaces the 22050 of the source. At 88200 on a 44100 output the voice advances two source
    // frames at a time, so only 0 and -1000 are heard.
    mixer.SetPlaybackRate(voice, 88200);
    mixer.Start(voice);
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{0, 0, -1000, -1000, 0, 0}));
}

TEST_F(SoundMixer, MonoOutputAveragesTheChannels)
{
    CPlatSoundMixer mixer(44100, 1);
    const std::vector<uint8_t> bytes = Bytes16({1000, 3000, -400, 400});
    CPlatSoundVoice* voice = mixer.CreateVoice();
    mixer.SetSource(voice, Pcm(bytes, 44100, 2, 16));
    mixer.SetVolume(voice, 50);
    mixer.Start(voice);
    // (1000 + 3000) / 2 at half volume is 1000, and -400 and 400 cancel out. The last 0 is silence
    // after the end.
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{1000, 0, 0}));
}

TEST_F(SoundMixer, VoicesAddUpAndClip)
{
    CPlatSoundMixer mixer(44100, 2);
    const std::vector<uint8_t> loud = Bytes16({30000, -30000, 100});
    const std::vector<uint8_t> quiet = Bytes16({5000, -5000, 50});
    CPlatSoundVoice* a = mixer.CreateVoice();
    CPlatSoundVoice* b = mixer.CreateVoice();
    mixer.SetSource(a, Pcm(loud, 44100, 1, 16));
    mixer.SetSource(b, Pcm(quiet, 44100, 1, 16));
    mixer.Start(a);
    mixer.Start(b);
    // The sums 35000 and -35000 are held at the 16-bit limits. Wrapping instead would turn 35000
    // into -30536, a loud click of the opposite sign.
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{32767, 32767, -32768, -32768, 150, 150}));
}

TEST_F(SoundMixer, LoopsPlayTheDataAgainWithoutAGapAndEndOnce)
{
    CPlatSoundMixer mixer(44100, 1);
    const std::vector<uint8_t> bytes = Bytes16({1, 2, 3, 4});
    CPlatSoundVoice* voice = mixer.CreateVoice();
    mixer.SetSource(voice, Pcm(bytes, 44100, 1, 16));
    mixer.SetLoopCount(voice, 3);
    mixer.SetEndCallback(voice, RecordEnd, 7);
    mixer.Start(voice);
    const std::vector<int16_t> out = Mix(mixer, 14);
    EXPECT_EQ(out, (std::vector<int16_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 0, 0}));
    // Three passes of four frames; the two silent frames after the end are not counted.
    EXPECT_EQ(mixer.FramesPlayed(voice), 12u);
    EXPECT_TRUE(m_ends.users.empty()) << "an end is reported by Serve, not by Mix";
    EXPECT_EQ(mixer.Serve(), 1u);
    EXPECT_EQ(m_ends.users, std::vector<uintptr_t>{7});
    EXPECT_EQ(mixer.Serve(), 0u) << "each end is reported once";

    // Loop count 0 plays for ever.
    mixer.SetLoopCount(voice, 0);
    mixer.Start(voice);
    // Frame 4000 comes after 1000 whole passes, so it has to be the first sample again.
    const std::vector<int16_t> forever = Mix(mixer, 4001);
    EXPECT_EQ(forever[4000], 1);
    EXPECT_EQ(mixer.Status(voice), PLAT_SOUND_PLAYING);
    EXPECT_EQ(mixer.Serve(), 0u);
}

TEST_F(SoundMixer, StopKeepsThePlaceAndEndForgetsTheCallback)
{
    CPlatSoundMixer mixer(44100, 1);
    const std::vector<uint8_t> bytes = Bytes16({10, 20, 30, 40, 50});
    CPlatSoundVoice* voice = mixer.CreateVoice();
    mixer.SetSource(voice, Pcm(bytes, 44100, 1, 16));
    mixer.SetEndCallback(voice, RecordEnd, 1);
    mixer.Start(voice);
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{10, 20}));
    mixer.Stop(voice);
    EXPECT_EQ(mixer.Status(voice), PLAT_SOUND_STOPPED);
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{0, 0}));
    mixer.Resume(voice);
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{30, 40}));
    mixer.End(voice);
    EXPECT_EQ(mixer.Status(voice), PLAT_SOUND_DONE);
    mixer.Resume(voice);
    EXPECT_EQ(mixer.Status(voice), PLAT_SOUND_DONE) << "only a stopped voice resumes";
    // The last frame, 50, was never played. End finishes the voice where it is and leaves nothing
    // for Serve to report, unlike data that runs out.
    EXPECT_EQ(mixer.Serve(), 0u) << "an ended voice did not come to its end";
}

TEST_F(SoundMixer, EndsThatNoLongerApplyAreNotReported)
{
    CPlatSoundMixer mixer(44100, 1);
    const std::vector<uint8_t> bytes = Bytes16({1, 2});
    CPlatSoundVoice* restarted = mixer.CreateVoice();
    CPlatSoundVoice* destroyed = mixer.CreateVoice();
    CPlatSoundVoice* reset = mixer.CreateVoice();
    for (CPlatSoundVoice* voice : {restarted, destroyed, reset})
    {
        mixer.SetSource(voice, Pcm(bytes, 44100, 1, 16));
        mixer.SetEndCallback(voice, RecordEnd, 0);
        mixer.Start(voice);
    }
    // Runs all three voices past their two frames, so that each has an end pending when it is
    // restarted, destroyed or reset. Each of these must withdraw that end before Serve sees it.
    Mix(mixer, 4);
    mixer.Start(restarted);
    mixer.DestroyVoice(destroyed);
    mixer.ResetVoice(reset);
    EXPECT_EQ(mixer.Serve(), 0u);
    EXPECT_TRUE(m_ends.users.empty());
    EXPECT_EQ(mixer.Status(restarted), PLAT_SOUND_PLAYING);
}

TEST_F(SoundMixer, EndCallbacksRunOnTheServingThreadOnly)
{
    CPlatSoundMixer mixer(44100, 2);
    const std::vector<uint8_t> bytes = Bytes16({1, 2, 3});
    std::vector<CPlatSoundVoice*> voices;
    for (uintptr_t i = 0; i < 4; ++i)
    {
        voices.push_back(mixer.CreateVoice());
        mixer.SetSource(voices.back(), Pcm(bytes, 44100, 1, 16));
        mixer.SetEndCallback(voices.back(), RecordEnd, i);
        mixer.Start(voices.back());
    }
    // The audio thread mixes past every end; nothing is called there.
    std::thread audio(
        [&mixer]
        {
            std::vector<int16_t> out(2 * 64);
            for (int i = 0; i < 8; ++i)
                mixer.Mix(out.data(), 64);
        });
    // The join orders the audio thread's work before the reads below, so m_ends needs no lock.
    audio.join();
    EXPECT_TRUE(m_ends.threads.empty());
    EXPECT_EQ(mixer.Serve(), 4u);
    ASSERT_EQ(m_ends.threads.size(), 4u);
    for (const std::thread::id id : m_ends.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    // Ends that are pending together are reported in the order in which the voices were created
    // and started.
    EXPECT_EQ(m_ends.users, (std::vector<uintptr_t>{0, 1, 2, 3}));
}

TEST_F(SoundMixer, AVoiceWithoutDataEndsAtOnce)
{
    CPlatSoundMixer mixer(44100, 2);
    CPlatSoundVoice* voice = mixer.CreateVoice();
    mixer.SetEndCallback(voice, RecordEnd, 9);
    mixer.Start(voice);
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_EQ(mixer.Status(voice), PLAT_SOUND_DONE);
    // A voice that never had a source still counts as having come to its end, so code waiting for
    // the callback is not left hanging.
    EXPECT_EQ(mixer.Serve(), 1u);
}
