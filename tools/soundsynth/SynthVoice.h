#pragma once

#include <cstdint>
#include <vector>

// A mono sound being made: samples in -1..1 at a rate.
struct CSynthSound
{
    explicit CSynthSound(uint32_t rate, double seconds = 0.0);
    void EnsureLength(double seconds);

    uint32_t rate;
    std::vector<float> samples;
};

enum class ESynthWave
{
    Sine,
    Triangle,
    Square,
    Saw,
    Noise,
};

// How a note sounds: a wave with some of its octave and fifth above, an envelope (attack,
// decay to the sustain level, release after the note's length, all in seconds), a pitch glide
// to endFrequency over the note, and vibrato.
struct CSynthTimbre
{
    ESynthWave wave = ESynthWave::Sine;
    double octave = 0.0;
    double twelfth = 0.0;
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.6;
    double release = 0.1;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;
};

// Adds a note starting at `start` seconds, lasting `length` seconds before its release.
// endFrequency 0 keeps the pitch.
void AddNote(CSynthSound& sound, double start, double length, double frequency,
             const CSynthTimbre& timbre, double amplitude, double endFrequency = 0.0);

// A burst of noise through a one-pole low-pass (cutoff in Hz), with a linear fade-out.
void AddNoise(CSynthSound& sound, double start, double length, double cutoff, double amplitude,
              uint32_t seed);

// The frequency of a MIDI note number (69 = A 440 Hz).
double NoteFrequency(int32_t note);

// Scales the loudest sample to peak (when louder than silence) and fades the last milliseconds.
void Normalize(CSynthSound& sound, double peak);

std::vector<int16_t> ToPcm16(const CSynthSound& sound);
