#pragma once

#include "tools/soundsynth/SynthVoice.h"

#include <string>
#include <vector>

constexpr uint32_t SYNTH_MUSIC_RATE = 22050;
constexpr uint32_t SYNTH_FIRST_MUSIC_ID = 27;
constexpr uint32_t SYNTH_MUSIC_PIECES = 10;

// The file of music piece i (0 to 9), which the archive's entry SYNTH_FIRST_MUSIC_ID + i names.
std::string SynthMusicFile(uint32_t piece);

// Piece i: chords, bass, a tune and light drums, 40 to 60 seconds, ending on its home chord.
CSynthSound MakeMusicPiece(uint32_t piece);
