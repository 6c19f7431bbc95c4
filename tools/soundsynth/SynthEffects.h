#pragma once

// The archive's sound effects as data/sound/effects.txt describes them.

#include "tools/soundsynth/SynthVoice.h"

#include <string>
#include <vector>

constexpr uint32_t SYNTH_EFFECT_RATE = 22050;

// A sound effect of the archive: its archive name, the game's sound event that plays it with its
// volume percent (a line of "SoundEvents.dat"), and the sound, not yet normalized.
struct CSynthEffect
{
    std::string name;
    std::string event;
    int32_t volume = 0;
    CSynthSound sound{SYNTH_EFFECT_RATE};
};

// The effects in archive order; throws "FILE:LINE: ..." on a fault.
std::vector<CSynthEffect> ReadSynthEffects(const std::string& path);
