#pragma once

// The game's music pieces as data/sound/music.txt describes them, and how a piece is played.

#include "tools/soundsynth/SynthScore.h"

#include <array>
#include <string>
#include <vector>

// Pads, bass and a tune, the drums' noise below 7 kHz: 16 kHz keeps what is heard at less size.
constexpr uint32_t SYNTH_MUSIC_RATE = 16000;
constexpr uint32_t SYNTH_FIRST_MUSIC_ID = 27;
constexpr uint32_t SYNTH_MUSIC_PIECES = 10;

struct CSynthPiece
{
    std::string file;
    double tempo = 0;
    int32_t root = 0; // MIDI note of the home key
    std::array<int32_t, 7> scale{};
    std::array<int32_t, 4> verse{}; // chord roots as scale degrees
    std::array<int32_t, 4> bridge{};
    ESynthWave tune = ESynthWave::Sine;
    bool drums = false;
    uint32_t seed = 0;
};

struct CSynthMusic
{
    CSynthTimbres timbres; // holds pad, bass, tune and kick
    std::vector<CSynthPiece> pieces;
};

// The pieces in playlist order, exactly SYNTH_MUSIC_PIECES of them; the archive's entry
// SYNTH_FIRST_MUSIC_ID + i names piece i. Throws "FILE:LINE: ..." on a fault.
CSynthMusic ReadSynthMusic(const std::string& path);

// Chords, bass, a tune and light drums, 40 to 60 seconds, ending on the home chord.
CSynthSound MakeMusicPiece(const CSynthMusic& music, const CSynthPiece& piece);
