#pragma once

// What the sound descriptions share (data/sound, data/movies): named timbres, pitches written as
// hertz or note names, and the steps that lay notes and noise into a sound.

#include "tools/description/Description.h"
#include "tools/soundsynth/SynthVoice.h"

#include <map>
#include <string>
#include <vector>

using CSynthTimbres = std::map<std::string, CSynthTimbre>;

// The keys of a "timbre NAME" section, and the repeatable steps of a section that makes a sound.
extern const std::vector<std::string> SYNTH_TIMBRE_KEYS;
extern const std::vector<std::string> SYNTH_STEP_KEYS;

// Every "timbre" section of a description, in file order (a timbre may start "like" an earlier
// one).
CSynthTimbres ReadSynthTimbres(const std::vector<CDescriptionSection>& sections);

ESynthWave ReadSynthWave(const CDescriptionLine& line, size_t index);

// Hertz, or a note name such as A4 (440 Hz), C#5 or Bb3.
double ReadSynthPitch(const CDescriptionLine& line, size_t index);
int32_t ReadSynthNote(const CDescriptionLine& line, size_t index);

// Lays the section's note, notes and noise steps into the sound, in their order; its other
// steps are left to the caller. With a frame length, a time may also be written "Nf", N frames.
void PlaySynthSteps(CSynthSound& sound, const CDescriptionSection& section,
                    const CSynthTimbres& timbres, double frameSeconds = 0);
