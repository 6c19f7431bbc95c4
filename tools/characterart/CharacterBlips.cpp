#include "tools/characterart/CharacterBlips.h"

#include "tools/soundsynth/SynthVoice.h"
#include "tools/soundsynth/SynthWave.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace
{
constexpr uint32_t RATE = 11025;

CSynthTimbre Bell()
{
    CSynthTimbre t;
    t.octave = 0.3;
    t.twelfth = 0.1;
    t.attack = 0.003;
    t.decay = 0.15;
    t.sustain = 0.2;
    t.release = 0.2;
    return t;
}

CSynthTimbre Knock()
{
    CSynthTimbre t;
    t.octave = 0.2;
    t.attack = 0.001;
    t.decay = 0.05;
    t.sustain = 0.0;
    t.release = 0.03;
    return t;
}

CSynthTimbre Reed()
{
    CSynthTimbre t;
    t.wave = ESynthWave::Square;
    t.octave = 0.15;
    t.attack = 0.01;
    t.decay = 0.06;
    t.sustain = 0.5;
    t.release = 0.06;
    return t;
}

CSynthTimbre Brass()
{
    CSynthTimbre t;
    t.wave = ESynthWave::Saw;
    t.attack = 0.02;
    t.decay = 0.08;
    t.sustain = 0.7;
    t.release = 0.1;
    t.vibratoRate = 6;
    t.vibratoDepth = 0.008;
    return t;
}

void Notes(CSynthSound& s, std::initializer_list<int32_t> notes, double step, double length,
           const CSynthTimbre& timbre, double amplitude, double start = 0.05)
{
    double at = start;
    for (const int32_t note : notes)
    {
        AddNote(s, at, length, NoteFrequency(note), timbre, amplitude);
        at += step;
    }
}

using CBlipMaker = std::function<void(CSynthSound&)>;

const std::map<std::string, CBlipMaker>& Blips()
{
    static const std::map<std::string, CBlipMaker> blips = {
        {"none", nullptr},
        {"chirp",
         [](CSynthSound& s) {
             Notes(s, {79, 84}, 0.08, 0.06, Bell(), 0.6);
         }},
        {"ding", [](CSynthSound& s) { Notes(s, {88}, 0, 0.12, Bell(), 0.7); }},
        {"pop", [](CSynthSound& s) { AddNote(s, 0.05, 0.05, 500, Knock(), 0.8, 1100); }},
        {"boing",
         [](CSynthSound& s)
         {
             CSynthTimbre t = Knock();
             t.decay = 0.25;
             t.sustain = 0.3;
             t.vibratoRate = 14;
             t.vibratoDepth = 0.05;
             AddNote(s, 0.05, 0.3, 220, t, 0.7, 440);
         }},
        {"giggle",
         [](CSynthSound& s) {
             Notes(s, {81, 79, 81, 77}, 0.07, 0.05, Reed(), 0.35);
         }},
        {"fanfare",
         [](CSynthSound& s) {
             Notes(s, {72, 76, 79, 84}, 0.09, 0.1, Brass(), 0.3);
         }},
        {"sigh",
         [](CSynthSound& s)
         {
             CSynthTimbre t;
             t.wave = ESynthWave::Triangle;
             t.attack = 0.05;
             t.sustain = 0.7;
             t.release = 0.15;
             AddNote(s, 0.05, 0.45, NoteFrequency(67), t, 0.5, NoteFrequency(58));
         }},
        {"grumble",
         [](CSynthSound& s)
         {
             CSynthTimbre t = Brass();
             t.vibratoRate = 11;
             t.vibratoDepth = 0.04;
             AddNote(s, 0.05, 0.4, NoteFrequency(43), t, 0.45, NoteFrequency(40));
         }},
        {"hmm",
         [](CSynthSound& s) {
             Notes(s, {60, 64}, 0.16, 0.13, Reed(), 0.3);
         }},
        {"tada",
         [](CSynthSound& s)
         {
             Notes(s, {72}, 0, 0.08, Brass(), 0.3);
             for (const int32_t note : {72, 76, 79, 84})
                 AddNote(s, 0.17, 0.35, NoteFrequency(note), Brass(), 0.18);
         }},
        {"sparkle",
         [](CSynthSound& s) {
             Notes(s, {84, 88, 91, 96, 100}, 0.045, 0.05, Bell(), 0.45);
         }},
        {"tick",
         [](CSynthSound& s) {
             Notes(s, {91, 91, 91, 91}, 0.12, 0.01, Knock(), 0.6);
         }},
    };
    return blips;
}
} // namespace

bool IsCharacterBlip(const std::string& name)
{
    return Blips().count(name) != 0;
}

std::vector<uint8_t> MakeCharacterBlip(const std::string& name)
{
    const CBlipMaker& make = Blips().at(name);
    if (!make)
        return {};
    CSynthSound sound(RATE);
    make(sound);
    Normalize(sound, 0.8);
    std::vector<uint8_t> samples;
    samples.reserve(sound.samples.size());
    for (const float sample : sound.samples)
        samples.push_back(uint8_t(std::lround(128 + 127 * std::clamp(sample, -1.0f, 1.0f))));
    return MakeWaveImage8(samples, RATE, 1);
}
