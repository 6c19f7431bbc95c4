/*
 * Adds up the playing voices into 16-bit frames, resampling each from its own rate to the output
 * rate by linear interpolation. Mix walks the voices and MixVoice advances each one's position; a
 * voice that runs out is marked done and queued in m_ended with its generation. Serve later
 * empties that queue and runs the callbacks whose generation still matches. One lock, m_lock,
 * guards the voices and the queue, since Mix and the control calls come from different threads.
 * Calls on a voice the mixer does not hold do nothing or return a neutral value.
 */
#include "plat/PlatSoundMixer.h"

#include <algorithm>
#include <cmath>

class CPlatSoundVoice
{
public:
    CPlatPcm m_pcm;
    // Source frames, 32.32 fixed point.
    uint64_t m_position = 0;
    uint32_t m_status = PLAT_SOUND_DONE;
    int32_t m_volume = PLAT_SOUND_FULL_VOLUME;
    int32_t m_pan = PLAT_SOUND_PAN_CENTRE;
    uint32_t m_loopCount = 1;
    uint32_t m_loopsDone = 0;
    uint32_t m_playbackRate = 0;
    PlatVoiceEndCallback m_callback = nullptr;
    uintptr_t m_user = 0;
    // Moves on whenever a pending end must no longer be reported.
    uint32_t m_generation = 0;
};

namespace
{
float ReadSample(const CPlatPcm& pcm, uint32_t frame, uint32_t channel)
{
    // A mono source has only channel 0, so asking for channel 1 yields the same sample and mono
    // plays on both sides.
    const uint32_t index = frame * pcm.channels + std::min<uint32_t>(channel, pcm.channels - 1u);
    // 8-bit samples are centred on 128 and scaled to the 16-bit range: 0 gives -32768, 128 gives 0
    // and 255 gives 32512.
    if (pcm.bits == 8)
        return static_cast<float>((int32_t{pcm.data[index]} - 128) * 256);
    // Built byte by byte, so neither the alignment of the data nor the host's byte order matters;
    // bytes FF FF give -1.
    const uint8_t* p = pcm.data + 2 * size_t{index};
    return static_cast<float>(static_cast<int16_t>(p[0] | p[1] << 8));
}
} // namespace

// A rate of 0 becomes 1 because MixVoice divides by it; a channel count other than 1 means stereo.
CPlatSoundMixer::CPlatSoundMixer(uint32_t outputRate, uint16_t outputChannels)
    : m_outputRate(outputRate ? outputRate : 1), m_outputChannels(outputChannels == 1 ? 1 : 2)
{
}

CPlatSoundMixer::~CPlatSoundMixer() = default;

// Compares addresses without following the pointer, so it can be asked about a voice already
// destroyed. The caller must hold m_lock.
bool CPlatSoundMixer::IsLive(const CPlatSoundVoice* voice) const
{
    return voice && std::any_of(m_voices.begin(), m_voices.end(),
                                [voice](const auto& live) { return live.get() == voice; });
}

CPlatSoundVoice* CPlatSoundMixer::CreateVoice()
{
    std::lock_guard hold(m_lock);
    m_voices.push_back(std::make_unique<CPlatSoundVoice>());
    return m_voices.back().get();
}

void CPlatSoundMixer::DestroyVoice(CPlatSoundVoice* voice)
{
    std::lock_guard hold(m_lock);
    std::erase_if(m_voices, [voice](const auto& live) { return live.get() == voice; });
}

void CPlatSoundMixer::ResetVoice(CPlatSoundVoice* voice)
{
    std::lock_guard hold(m_lock);
    if (!IsLive(voice))
        return;
    // A fresh voice starts at generation 0, which could match an end still queued, so the old
    // count is carried on and raised by one.
    const uint32_t generation = voice->m_generation + 1;
    *voice = CPlatSoundVoice();
    voice->m_generation = generation;
}

void CPlatSoundMixer::SetSource(CPlatSoundVoice* voice, const CPlatPcm& pcm)
{
    std::lock_guard hold(m_lock);
    if (!IsLive(voice))
        return;
    voice->m_pcm = pcm;
    voice->m_position = 0;
    voice->m_loopsDone = 0;
    voice->m_status = PLAT_SOUND_DONE;
    // Overwrites an earlier SetPlaybackRate, so a different rate has to be set after the source.
    voice->m_playbackRate = pcm.rate;
    ++voice->m_generation;
}

void CPlatSoundMixer::Start(CPlatSoundVoice* voice)
{
    std::lock_guard hold(m_lock);
    if (!IsLive(voice))
        return;
    voice->m_position = 0;
    voice->m_loopsDone = 0;
    voice->m_status = PLAT_SOUND_PLAYING;
    ++voice->m_generation;
}

void CPlatSoundMixer::Stop(CPlatSoundVoice* voice)
{
    std::lock_guard hold(m_lock);
    if (IsLive(voice) && voice->m_status == PLAT_SOUND_PLAYING)
        voice->m_status = PLAT_SOUND_STOPPED;
}

void CPlatSoundMixer::Resume(CPlatSoundVoice* voice)
{
    std::lock_guard hold(m_lock);
    if (IsLive(voice) && voice->m_status == PLAT_SOUND_STOPPED)
        voice->m_status = PLAT_SOUND_PLAYING;
}

void CPlatSoundMixer::End(CPlatSoundVoice* voice)
{
    std::lock_guard hold(m_lock);
    if (!IsLive(voice))
        return;
    voice->m_status = PLAT_SOUND_DONE;
    ++voice->m_generation;
}

uint32_t CPlatSoundMixer::Status(CPlatSoundVoice* voice)
{
    std::lock_guard hold(m_lock);
    return IsLive(voice) ? voice->m_status : PLAT_SOUND_DONE;
}

void CPlatSoundMixer::SetVolume(CPlatSoundVoice* voice, int32_t volume)
{
    std::lock_guard hold(m_lock);
    if (IsLive(voice))
        voice->m_volume = std::clamp(volume, 0, PLAT_SOUND_FULL_VOLUME);
}

int32_t CPlatSoundMixer::Volume(CPlatSoundVoice* voice)
{
    std::lock_guard hold(m_lock);
    return IsLive(voice) ? voice->m_volume : 0;
}

void CPlatSoundMixer::SetPan(CPlatSoundVoice* voice, int32_t pan)
{
    std::lock_guard hold(m_lock);
    if (IsLive(voice))
        voice->m_pan = std::clamp(pan, PLAT_SOUND_PAN_LEFT, PLAT_SOUND_PAN_RIGHT);
}

void CPlatSoundMixer::SetLoopCount(CPlatSoundVoice* voice, uint32_t count)
{
    std::lock_guard hold(m_lock);
    if (IsLive(voice))
        voice->m_loopCount = count;
}

void CPlatSoundMixer::SetPlaybackRate(CPlatSoundVoice* voice, uint32_t rate)
{
    std::lock_guard hold(m_lock);
    if (IsLive(voice))
        voice->m_playbackRate = rate;
}

uint32_t CPlatSoundMixer::PlaybackRate(CPlatSoundVoice* voice)
{
    std::lock_guard hold(m_lock);
    return IsLive(voice) ? voice->m_playbackRate : 0;
}

void CPlatSoundMixer::SetEndCallback(CPlatSoundVoice* voice, PlatVoiceEndCallback callback,
                                     uintptr_t user)
{
    std::lock_guard hold(m_lock);
    if (!IsLive(voice))
        return;
    voice->m_callback = callback;
    voice->m_user = user;
}

uint64_t CPlatSoundMixer::FramesPlayed(CPlatSoundVoice* voice)
{
    std::lock_guard hold(m_lock);
    if (!IsLive(voice))
        return 0;
    // The third play of 1000 frames, at frame 250, gives 2 * 1000 + 250 = 2250.
    return uint64_t{voice->m_loopsDone} * voice->m_pcm.frames + (voice->m_position >> 32);
}

void CPlatSoundMixer::MixVoice(CPlatSoundVoice& voice, float* accumulator, uint32_t frames)
{
    const CPlatPcm& pcm = voice.m_pcm;
    // With nothing to play, or at rate 0, where the position would never move, the voice ends at
    // once and still reports its end.
    if (!pcm.data || pcm.frames == 0 || voice.m_playbackRate == 0)
    {
        voice.m_status = PLAT_SOUND_DONE;
        m_ended.push_back({&voice, voice.m_generation});
        return;
    }
    // Source frames per output frame in 32.32 form: 22050 into 44100 gives 0x80000000, half a
    // frame.
    const uint64_t step = (uint64_t{voice.m_playbackRate} << 32) / m_outputRate;
    const float gain = static_cast<float>(voice.m_volume) / PLAT_SOUND_FULL_VOLUME;
    // Pan 75 gives the left side 25 / 50 = 0.5 and the right side min(1, 1.5) = 1.
    const float leftGain =
        gain * std::min(1.0f, static_cast<float>(PLAT_SOUND_PAN_RIGHT - voice.m_pan) /
                                  PLAT_SOUND_PAN_CENTRE);
    const float rightGain =
        gain * std::min(1.0f, static_cast<float>(voice.m_pan) / PLAT_SOUND_PAN_CENTRE);
    const uint64_t end = uint64_t{pcm.frames} << 32;
    for (uint32_t f = 0; f < frames; ++f)
    {
        const uint32_t index = static_cast<uint32_t>(voice.m_position >> 32);
        const float fraction = static_cast<float>(voice.m_position & 0xFFFFFFFFu) / 4294967296.0f;
        // With a loop count of 3, m_loopsDone values 0 and 1 wrap and 2 does not, so the data
        // plays three times.
        const bool wraps = voice.m_loopCount == 0 || voice.m_loopsDone + 1 < voice.m_loopCount;
        // Between the last frame and the next one: the start again when looping, else held.
        const uint32_t next = index + 1 < pcm.frames ? index + 1 : (wraps ? 0 : index);
        float sample[2];
        for (uint32_t c = 0; c < 2; ++c)
        {
            const float a = ReadSample(pcm, index, c);
            sample[c] = fraction == 0.0f ? a : a + (ReadSample(pcm, next, c) - a) * fraction;
        }
        if (m_outputChannels == 2)
        {
            accumulator[2 * f] += sample[0] * leftGain;
            accumulator[2 * f + 1] += sample[1] * rightGain;
        }
        else
            accumulator[f] += (sample[0] + sample[1]) * 0.5f * gain;
        voice.m_position += step;
        if (voice.m_position < end)
            continue;
        if (wraps)
        {
            ++voice.m_loopsDone;
            // Keeps the part of the step that went past the end, so that the loop does not drift
            // in time.
            voice.m_position -= end;
            continue;
        }
        // Parked exactly at the end, so FramesPlayed counts the full last play.
        voice.m_position = end;
        voice.m_status = PLAT_SOUND_DONE;
        m_ended.push_back({&voice, voice.m_generation});
        return;
    }
}

void CPlatSoundMixer::Mix(int16_t* out, uint32_t frames)
{
    std::lock_guard hold(m_lock);
    const size_t samples = size_t{frames} * m_outputChannels;
    m_accumulator.assign(samples, 0.0f);
    for (const auto& voice : m_voices)
        if (voice->m_status == PLAT_SOUND_PLAYING)
            MixVoice(*voice, m_accumulator.data(), frames);
    for (size_t i = 0; i < samples; ++i)
        out[i] =
            static_cast<int16_t>(std::clamp(std::nearbyint(m_accumulator[i]), -32768.0f, 32767.0f));
}

uint32_t CPlatSoundMixer::Serve()
{
    std::vector<CEnded> ended;
    {
        std::lock_guard hold(m_lock);
        // Taken out in one go; ends queued by Mix while the callbacks run wait for the next Serve.
        ended.swap(m_ended);
    }
    uint32_t ran = 0;
    for (const CEnded& end : ended)
    {
        PlatVoiceEndCallback callback;
        uintptr_t user;
        {
            std::lock_guard hold(m_lock);
            if (!IsLive(end.voice) || end.voice->m_generation != end.generation ||
                !end.voice->m_callback)
                continue;
            callback = end.voice->m_callback;
            user = end.voice->m_user;
        }
        // Called without the lock, since m_lock is not recursive and a callback that uses the
        // mixer again has to take it.
        callback(end.voice, user);
        ++ran;
    }
    return ran;
}
