/*
 * Synthesizes notes and noise bursts by adding them into a CSynthSound's float samples. AddNote
 * and AddNoise first grow the sound to hold the new part, then sum onto what is there, so parts
 * may overlap and come in any order of time. Sums may pass 1, so Normalize belongs after the last
 * part and before ToPcm16, which clips. Randomness comes from NextRandom with a state local to
 * each call, which keeps the result repeatable.
 */
#include "tools/soundsynth/SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double TWO_PI = 6.283185307179586;

// A small fixed generator, so every build makes the same sounds.
uint32_t NextRandom(uint32_t& state)
{
    // Unsigned wraparound is the modulus here. The low bits of such a generator repeat after short
    // periods, so callers shift the lowest eight away.
    state = state * 1664525u + 1013904223u;
    return state;
}

constexpr uint32_t SINE_STEPS = 4096;

// One period of a sine, with the first value again at the end for the interpolation.
const std::vector<float>& SineTable()
{
    static const std::vector<float> table = []
    {
        std::vector<float> t(SINE_STEPS + 1);
        for (uint32_t i = 0; i <= SINE_STEPS; ++i)
            t[i] = static_cast<float>(std::sin(TWO_PI * i / SINE_STEPS));
        return t;
    }();
    return table;
}

// Needs p in 0..1 without 1 itself: the index then stays at 4095 or below, and i + 1 reaches at
// most the table's extra last value.
double Sine(double p, const float* table)
{
    const double x = p * SINE_STEPS;
    const uint32_t i = static_cast<uint32_t>(x);
    const double f = x - i;
    return table[i] + (table[i + 1] - table[i]) * f;
}

// The phase counts periods and may exceed 1, as for the overtones. The triangle climbs from -1 at
// 0 to 1 at 0.5 and falls back; noise ignores the phase and draws a new value on each call.
double Wave(ESynthWave wave, double phase, uint32_t& noise, const float* table)
{
    // Phases are never negative, so truncation takes the whole periods off.
    const double p = phase - static_cast<double>(static_cast<uint64_t>(phase));
    switch (wave)
    {
    case ESynthWave::Sine:
        return Sine(p, table);
    case ESynthWave::Triangle:
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case ESynthWave::Square:
        return p < 0.5 ? 0.7 : -0.7;
    case ESynthWave::Saw:
        return 2.0 * p - 1.0;
    case ESynthWave::Noise:
        // The upper 24 bits run from 0 to 16777215, which this maps to -1 up to just below 1.
        return static_cast<double>(NextRandom(noise) >> 8) / 8388608.0 - 1.0;
    }
    return 0.0;
}

// Gives the gain at a time within the note. With attack 0.005, decay 0.1 and sustain 0.6, the
// level at 0.055 seconds is 1 - 0.4 * 0.05 / 0.1 = 0.8. The strict comparisons skip a stage of
// zero length, so it never divides by zero.
double Envelope(const CSynthTimbre& t, double time, double length)
{
    double level;
    if (time < t.attack)
        level = time / t.attack;
    else if (time < t.attack + t.decay)
        level = 1.0 - (1.0 - t.sustain) * (time - t.attack) / t.decay;
    else
        level = t.sustain;
    // The release scales whatever level the stages above give, so a note shorter than its attack
    // goes on rising under the fade.
    if (time > length)
        level *= std::max(0.0, 1.0 - (time - length) / t.release);
    return level;
}
} // namespace

CSynthSound::CSynthSound(uint32_t rate, double seconds) : rate(rate)
{
    EnsureLength(seconds);
}

void CSynthSound::EnsureLength(double seconds)
{
    // Rounding up keeps a part's last fraction of a sample inside the buffer. The sound never
    // shrinks, and new samples are silent.
    const size_t needed = static_cast<size_t>(std::ceil(seconds * rate));
    if (samples.size() < needed)
        samples.resize(needed, 0.0f);
}

void AddNote(CSynthSound& sound, double start, double length, double frequency,
             const CSynthTimbre& timbre, double amplitude, double endFrequency)
{
    const double total = length + timbre.release;
    sound.EnsureLength(start + total);
    const size_t first = static_cast<size_t>(start * sound.rate);
    const size_t count = static_cast<size_t>(total * sound.rate);
    const double glide = endFrequency > 0.0 ? endFrequency : frequency;
    uint32_t noise = static_cast<uint32_t>(frequency * 1000.0) | 1u;
    const float* table = SineTable().data();
    const double secondsPerSample = 1.0 / sound.rate;
    // A glide multiplies the frequency by the same ratio every sample until the note's end.
    const double glideStep =
        glide == frequency ? 1.0
                           : std::pow(glide / frequency, secondsPerSample / std::max(length, 1e-6));
    const double vibratoStep = timbre.vibratoRate * secondsPerSample;
    const size_t end = std::min(count, sound.samples.size() - first);
    // Taken only after EnsureLength, since growing the vector may move its samples.
    float* out = sound.samples.data() + first;
    double phase = 0.0;
    double vibratoPhase = 0.0;
    double f = frequency;
    for (size_t i = 0; i < end; ++i)
    {
        const double time = static_cast<double>(i) * secondsPerSample;
        double now = f;
        // The pitch stops moving at the note's end, so the release rings on the final frequency.
        if (time < length)
            f *= glideStep;
        if (timbre.vibratoDepth > 0.0)
        {
            vibratoPhase += vibratoStep;
            vibratoPhase -= static_cast<double>(static_cast<uint64_t>(vibratoPhase));
            // The depth is a fraction of the frequency: 0.01 swings 440 Hz between 435.6 and
            // 444.4. A depth up to 1 keeps the frequency, and so the phase, from going negative.
            now *= 1.0 + timbre.vibratoDepth * Sine(vibratoPhase, table);
        }
        // Summing the phase sample by sample, instead of multiplying frequency by time, lets glide
        // and vibrato bend the pitch without jumps in the wave.
        phase += now * secondsPerSample;
        phase -= static_cast<double>(static_cast<uint64_t>(phase));
        double value = Wave(timbre.wave, phase, noise, table);
        if (timbre.octave > 0.0)
            value += timbre.octave * Wave(timbre.wave, 2.0 * phase, noise, table);
        if (timbre.twelfth > 0.0)
            value += timbre.twelfth * Wave(timbre.wave, 3.0 * phase, noise, table);
        out[i] += static_cast<float>(amplitude * Envelope(timbre, time, length) * value);
    }
}

void AddNoise(CSynthSound& sound, double start, double length, double cutoff, double amplitude,
              uint32_t seed)
{
    sound.EnsureLength(start + length);
    const size_t first = static_cast<size_t>(start * sound.rate);
    const size_t count = static_cast<size_t>(length * sound.rate);
    // The share of the gap to the new value closed per sample: 7000 Hz at a rate of 16000 gives
    // about 0.94, and lower cutoffs give less and so smooth more.
    const double alpha = 1.0 - std::exp(-TWO_PI * cutoff / sound.rate);
    double filtered = 0.0;
    uint32_t state = seed | 1u;
    for (size_t i = 0; i < count && first + i < sound.samples.size(); ++i)
    {
        const double white = static_cast<double>(NextRandom(state) >> 8) / 8388608.0 - 1.0;
        filtered += alpha * (white - filtered);
        const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(count);
        sound.samples[first + i] += static_cast<float>(amplitude * fade * filtered);
    }
}

double NoteFrequency(int32_t note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void Normalize(CSynthSound& sound, double peak)
{
    float loudest = 0.0f;
    for (const float s : sound.samples)
        loudest = std::max(loudest, std::fabs(s));
    // A silent sound is left as it is, which also avoids dividing by zero.
    if (loudest > 1e-6f)
        for (float& s : sound.samples)
            s = static_cast<float>(s * peak / loudest);
    // A 200th of a second is 5 ms, or 80 samples at 16000. The very last sample is multiplied by
    // 0, so the sound ends without a click.
    const size_t fade = std::min<size_t>(sound.samples.size(), sound.rate / 200);
    for (size_t i = 0; i < fade; ++i)
        sound.samples[sound.samples.size() - 1 - i] *= static_cast<float>(i) / fade;
}

std::vector<int16_t> ToPcm16(const CSynthSound& sound)
{
    std::vector<int16_t> out(sound.samples.size());
    // Clamping before the conversion makes loud sums clip and not wrap around. -1 becomes -32767,
    // so -32768 never occurs.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] =
            static_cast<int16_t>(std::lround(std::clamp(sound.samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}
