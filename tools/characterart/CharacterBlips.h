#pragma once

// The short sounds the character's clips play: the description's "blip" sections, made with the
// synthesizer's voices and small enough to ride along in every clip (8-bit, 11,025 samples a
// second, under a second).

#include "tools/description/Description.h"
#include "tools/soundsynth/SynthScore.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCharacterBlips
{
public:
    // Reads the timbres and blips among the sections; throws "FILE:LINE: ..." on a fault.
    explicit CCharacterBlips(const std::vector<CDescriptionSection>& sections);

    // A blip section's name, or "none".
    bool Has(const std::string& name) const;
    // The blip's WAVE image; empty for "none".
    std::vector<uint8_t> Make(const std::string& name) const;

private:
    CSynthTimbres m_timbres;
    std::map<std::string, CDescriptionSection> m_blips;
};
