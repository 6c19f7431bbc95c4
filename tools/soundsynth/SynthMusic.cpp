#include "tools/soundsynth/SynthMusic.h"

#include <algorithm>
#include <array>
#include <map>

namespace
{
uint32_t Next(uint32_t& state)
{
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
}

// The MIDI note of a scale degree (any integer) above the root.
int32_t Degree(const CSynthPiece& style, int32_t degree)
{
    const int32_t octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return style.root + 12 * octave + style.scale[static_cast<size_t>(degree - 7 * octave)];
}

// The timbres a piece is played with, the tune's with the piece's own wave.
struct CPieceTimbres
{
    const CSynthTimbre& pad;
    const CSynthTimbre& bass;
    CSynthTimbre tune;
    const CSynthTimbre& kick;
};

// Chords, bass and drums of one bar on a chord, from the start of the sound.
CSynthSound Accompaniment(const CSynthPiece& style, const CPieceTimbres& timbres, double beat,
                          int32_t chord)
{
    CSynthSound sound(SYNTH_MUSIC_RATE);
    uint32_t random = style.seed + static_cast<uint32_t>(chord) * 7919u;
    const double bar = 4 * beat;
    for (int32_t k = 0; k < 3; ++k)
        AddNote(sound, 0, bar * 0.95, NoteFrequency(Degree(style, chord + 2 * k)), timbres.pad,
                0.07);
    const double bassFrequency = NoteFrequency(Degree(style, chord) - 24);
    AddNote(sound, 0, beat * 1.5, bassFrequency, timbres.bass, 0.22);
    AddNote(sound, 2 * beat, beat * 1.2, bassFrequency, timbres.bass, 0.18);
    if (Next(random) % 2)
        AddNote(sound, 3.5 * beat, beat * 0.4, NoteFrequency(Degree(style, chord + 4) - 24),
                timbres.bass, 0.14);
    if (style.drums)
        for (int32_t b = 0; b < 4; ++b)
        {
            if (b % 2 == 0)
                AddNote(sound, b * beat, 0.08, 110, timbres.kick, 0.35, 45);
            AddNoise(sound, (b + 0.5) * beat, 0.05, 7000, 0.06, Next(random));
        }
    return sound;
}

void Mix(CSynthSound& into, const CSynthSound& part, double start)
{
    const size_t first = static_cast<size_t>(start * into.rate);
    into.EnsureLength(start + static_cast<double>(part.samples.size()) / part.rate);
    for (size_t i = 0; i < part.samples.size() && first + i < into.samples.size(); ++i)
        into.samples[first + i] += part.samples[i];
}

// A walk over the scale that lands on the chord on the bar's strong beats.
void AddTune(CSynthSound& sound, const CSynthPiece& style, const CSynthTimbre& tune, double start,
             double beat, int32_t chord, uint32_t& random)
{
    int32_t degree = chord + 7 + 2 * static_cast<int32_t>(Next(random) % 3);
    for (int32_t step = 0; step < 8;)
    {
        const int32_t halves = (Next(random) % 3 == 0) ? 2 : 1;
        if (Next(random) % 7 != 0)
        {
            const int32_t note = Degree(style, degree) + 12;
            AddNote(sound, start + step * beat / 2, halves * beat / 2 * 0.9, NoteFrequency(note),
                    tune, 0.13);
        }
        step += halves;
        const int32_t move = static_cast<int32_t>(Next(random) % 5) - 2;
        degree += move;
        if (step % 4 == 0)
            degree = chord + 7 + 2 * ((degree - chord) % 3 == 0 ? 0 : 1);
        degree = std::max(chord + 4, std::min(chord + 12, degree));
    }
}
} // namespace

CSynthSound MakeMusicPiece(const CSynthMusic& music, const CSynthPiece& style)
{
    CPieceTimbres timbres{music.timbres.at("pad"), music.timbres.at("bass"),
                          music.timbres.at("tune"), music.timbres.at("kick")};
    timbres.tune.wave = style.tune;
    const double beat = 60.0 / style.tempo;
    CSynthSound sound(SYNTH_MUSIC_RATE);
    uint32_t random = style.seed;
    // Each chord's accompaniment is made once and laid down wherever the chord comes.
    std::map<int32_t, CSynthSound> accompaniment;
    const auto bar = [&](double at, int32_t chord, bool withTune)
    {
        auto found = accompaniment.find(chord);
        if (found == accompaniment.end())
            found = accompaniment.emplace(chord, Accompaniment(style, timbres, beat, chord)).first;
        Mix(sound, found->second, at);
        if (withTune)
            AddTune(sound, style, timbres.tune, at, beat, chord, random);
    };
    const double barLength = 4 * beat;
    double at = 0.0;
    // Two bars of the verse's chords alone, then verse, bridge, verse: the playlist goes on to
    // the next piece, so a piece need not be long.
    for (size_t i = 0; i < 2; ++i, at += barLength)
        bar(at, style.verse[i], false);
    const std::array<const std::array<int32_t, 4>*, 3> form = {&style.verse, &style.bridge,
                                                               &style.verse};
    for (const auto* chords : form)
        for (const int32_t chord : *chords)
        {
            bar(at, chord, true);
            at += barLength;
        }
    for (int32_t k = 0; k < 3; ++k)
        AddNote(sound, at, 2 * barLength, NoteFrequency(Degree(style, 2 * k)), timbres.pad, 0.09);
    AddNote(sound, at, 2 * barLength, NoteFrequency(style.root - 24), timbres.bass, 0.2);
    Normalize(sound, 0.8);
    return sound;
}
