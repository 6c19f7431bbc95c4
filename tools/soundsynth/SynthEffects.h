#pragma once

#include "tools/soundsynth/SynthVoice.h"

#include <string>
#include <vector>

constexpr uint32_t SYNTH_EFFECT_RATE = 22050;

// A sound effect of the archive: its archive name and how it is made.
struct CSynthEffect
{
    std::string name;
    void (*make)(CSynthSound& sound);
};

// A line of "SoundEvents.dat": the game's event, the archive sound it plays, its volume percent.
struct CSynthSoundEvent
{
    std::string event;
    std::string wave;
    int32_t volume;
};

// The effects in archive order: the first 27 take ids 0 to 26, the rest follow the music.
const std::vector<CSynthEffect>& SynthEffects();
const std::vector<CSynthSoundEvent>& SynthSoundEvents();
