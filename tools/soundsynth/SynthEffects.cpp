/*
 * Reads the description file into sections, collects the timbres from them, then plays each effect
 * section's steps into a sound, keeping the effects in file order.
 */
#include "tools/soundsynth/SynthEffects.h"

#include "tools/soundsynth/SynthScore.h"

std::vector<CSynthEffect> ReadSynthEffects(const std::string& path)
{
    // A copy of the step keys is extended, so "event" is accepted in effect sections without
    // changing the shared list.
    std::vector<std::string> effectKeys = SYNTH_STEP_KEYS;
    effectKeys.push_back("event");
    const std::vector<CDescriptionSection> sections =
        ReadDescription(path, {{"timbre", SYNTH_TIMBRE_KEYS}, {"effect", effectKeys}});
    // Timbres are gathered from all sections before any effect is played, as the steps need them.
    const CSynthTimbres timbres = ReadSynthTimbres(sections);
    std::vector<CSynthEffect> effects;
    for (const CDescriptionSection& section : sections)
    {
        if (section.Kind() != "effect")
            continue;
        CSynthEffect effect;
        effect.name = section.Name();
        const CDescriptionLine& event = section.Line("event");
        if (event.Count() != 2)
            event.Fail("event NAME VOLUME");
        effect.event = event.Text(0);
        effect.volume = static_cast<int32_t>(event.Number(1, 0, 100));
        PlaySynthSteps(effect.sound, section, timbres);
        // An effect without samples is refused here, before it can reach the archive.
        if (effect.sound.samples.empty())
            section.Fail("the effect makes no sound");
        effects.push_back(std::move(effect));
    }
    return effects;
}
