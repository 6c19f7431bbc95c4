#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// Sample data a voice plays: interleaved frames of 8-bit unsigned or 16-bit signed
// little-endian samples, one or two channels. The mixer does not own it.
struct CPlatPcm
{
    const uint8_t* data = nullptr;
    uint32_t frames = 0;
    uint32_t rate = 0;
    uint16_t channels = 1;
    uint16_t bits = 16;
};

// Voice states, with the values the sound engine tells apart.
constexpr uint32_t PLAT_SOUND_DONE = 2;
constexpr uint32_t PLAT_SOUND_PLAYING = 4;
constexpr uint32_t PLAT_SOUND_STOPPED = 8;

constexpr int32_t PLAT_SOUND_FULL_VOLUME = 100;
constexpr int32_t PLAT_SOUND_PAN_LEFT = 0;
constexpr int32_t PLAT_SOUND_PAN_CENTRE = 50;
constexpr int32_t PLAT_SOUND_PAN_RIGHT = 100;

class CPlatSoundVoice;
using PlatVoiceEndCallback = void (*)(CPlatSoundVoice* voice, uintptr_t user);

// Mixes any number of voices into interleaved 16-bit frames at one output rate. Mix runs on
// the audio thread; everything else on the user-interface thread. A voice that comes to its
// end only records the fact: its end callback runs later, from Serve, on the thread that calls
// Serve, and not at all when the voice was restarted, ended or destroyed in between.
class CPlatSoundMixer
{
public:
    CPlatSoundMixer(uint32_t outputRate, uint16_t outputChannels);
    CPlatSoundMixer(const CPlatSoundMixer&) = delete;
    CPlatSoundMixer& operator=(const CPlatSoundMixer&) = delete;
    ~CPlatSoundMixer();

    // A new voice has no data, is done, at full volume, centred, plays once.
    CPlatSoundVoice* CreateVoice();
    void DestroyVoice(CPlatSoundVoice* voice);
    // Back to the state of a new voice.
    void ResetVoice(CPlatSoundVoice* voice);

    // The voice becomes done, at the start of the data, at the data's own rate.
    void SetSource(CPlatSoundVoice* voice, const CPlatPcm& pcm);
    // Plays from the start.
    void Start(CPlatSoundVoice* voice);
    // A playing voice stops where it is; Resume continues from there.
    void Stop(CPlatSoundVoice* voice);
    void Resume(CPlatSoundVoice* voice);
    // Done at once, without its end callback.
    void End(CPlatSoundVoice* voice);
    uint32_t Status(CPlatSoundVoice* voice);

    // 0 silent to 100 full; linear.
    void SetVolume(CPlatSoundVoice* voice, int32_t volume);
    int32_t Volume(CPlatSoundVoice* voice);
    // 0 left, 50 centre, 100 right: the far side fades out, the near side stays full.
    void SetPan(CPlatSoundVoice* voice, int32_t pan);
    // Plays of the data before the voice is done; 0 plays for ever.
    void SetLoopCount(CPlatSoundVoice* voice, uint32_t count);
    // Source frames a second.
    void SetPlaybackRate(CPlatSoundVoice* voice, uint32_t rate);
    uint32_t PlaybackRate(CPlatSoundVoice* voice);
    void SetEndCallback(CPlatSoundVoice* voice, PlatVoiceEndCallback callback, uintptr_t user);
    // Source frames played since the last start, counting loops.
    uint64_t FramesPlayed(CPlatSoundVoice* voice);

    // Fills frames x output channels samples.
    void Mix(int16_t* out, uint32_t frames);
    // Runs the end callbacks of voices that ended since the last call; how many ran.
    uint32_t Serve();

    uint32_t OutputRate() const { return m_outputRate; }
    uint16_t OutputChannels() const { return m_outputChannels; }

private:
    struct CEnded
    {
        CPlatSoundVoice* voice;
        uint32_t generation;
    };

    bool IsLive(const CPlatSoundVoice* voice) const;
    void MixVoice(CPlatSoundVoice& voice, float* accumulator, uint32_t frames);

    const uint32_t m_outputRate;
    const uint16_t m_outputChannels;
    std::mutex m_lock;
    std::vector<std::unique_ptr<CPlatSoundVoice>> m_voices;
    std::vector<CEnded> m_ended;
    std::vector<float> m_accumulator;
};
