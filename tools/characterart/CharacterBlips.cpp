/*
 * Turns the description's "blip" sections into 8-bit wave images. The constructor plays each
 * section once as a check and keeps the section, not the sound; Make plays it again at the same
 * rate.
 */
#include "tools/characterart/CharacterBlips.h"

#include "tools/soundsynth/SynthVoice.h"
#include "tools/soundsynth/SynthWave.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t RATE = 11025;
const char* const NO_BLIP = "none";
} // namespace

CCharacterBlips::CCharacterBlips(const std::vector<CDescriptionSection>& sections)
    : m_timbres(ReadSynthTimbres(sections))
{
    for (const CDescriptionSection& section : sections)
    {
        if (section.Kind() != "blip")
            continue;
        if (section.Name() == NO_BLIP)
            section.Fail("'none' is the silent blip");
        if (m_blips.count(section.Name()))
            section.Fail("the blip '" + section.Name() + "' is given twice");
        // Laid out once here, so that a fault names its line before anything is drawn.
        CSynthSound sound(RATE);
        PlaySynthSteps(sound, section, m_timbres);
        m_blips.emplace(section.Name(), section);
    }
}

bool CCharacterBlips::Has(const std::string& name) const
{
    return name == NO_BLIP || m_blips.count(name) != 0;
}

// The silent blip gives an empty result. A name that Has rejects makes at() throw
// std::out_of_range.
std::vector<uint8_t> CCharacterBlips::Make(const std::string& name) const
{
    if (name == NO_BLIP)
        return {};
    CSynthSound sound(RATE);
    PlaySynthSteps(sound, m_blips.at(name), m_timbres);
    Normalize(sound, 0.8);
    std::vector<uint8_t> samples;
    samples.reserve(sound.samples.size());
    // Silence is 128, so 0.8 becomes 230 and -0.8 becomes 26. Without the clamp a sample of 1.1
    // would give 268 and wrap to 12.
    for (const float sample : sound.samples)
        samples.push_back(uint8_t(std::lround(128 + 127 * std::clamp(sample, -1.0f, 1.0f))));
    return MakeWaveImage8(samples, RATE, 1);
}
