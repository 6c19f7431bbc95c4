/*
 * Turns the text of sound descriptions into timbres, pitches and calls that add sound.
 * ReadSynthTimbres builds the map of timbres first; PlaySynthSteps then walks a section's steps
 * and sends each to Note, Notes or Noise, which check the field count, read the fields and call
 * AddNote or AddNoise. A fault in a line goes to that line's Fail, and the code after such a check
 * counts on Fail not returning.
 */
#include "tools/soundsynth/SynthScore.h"

#include <algorithm>
#include <cctype>

const std::vector<std::string> SYNTH_TIMBRE_KEYS = {
    "like",  "wave",    "octave",  "twelfth",      "attack",
    "decay", "sustain", "release", "vibrato-rate", "vibrato-depth",
};
// The star belongs to the declaration only: PlaySynthSteps compares the step keys without it.
const std::vector<std::string> SYNTH_STEP_KEYS = {"*note", "*notes", "*noise"};

namespace
{
constexpr double LONGEST_SECONDS = 600.0;
constexpr double HIGHEST_HERTZ = 20000.0;

// Starts from the defaults or from a full copy of the "like" timbre, then overwrites just the
// fields whose keys are present. "like" must therefore be handled before the other keys.
CSynthTimbre ReadTimbre(const CDescriptionSection& section, const CSynthTimbres& earlier)
{
    CSynthTimbre timbre;
    if (section.Has("like"))
    {
        const auto found = earlier.find(section.Text("like"));
        if (found == earlier.end())
            section.Line("like").Fail("'like' names no earlier timbre");
        timbre = found->second;
    }
    // Leaves the field alone when the key is absent, so the inherited or default value stands.
    const auto number = [&](const char* key, double& field, double high)
    {
        if (section.Has(key))
            field = section.Number(key, 0, high);
    };
    number("octave", timbre.octave, 1);
    number("twelfth", timbre.twelfth, 1);
    number("attack", timbre.attack, LONGEST_SECONDS);
    number("decay", timbre.decay, LONGEST_SECONDS);
    number("sustain", timbre.sustain, 1);
    number("release", timbre.release, LONGEST_SECONDS);
    number("vibrato-rate", timbre.vibratoRate, 100);
    number("vibrato-depth", timbre.vibratoDepth, 1);
    if (section.Has("wave"))
        timbre.wave = ReadSynthWave(section.Line("wave"), 0);
    return timbre;
}

const CSynthTimbre& Timbre(const CDescriptionLine& line, size_t index, const CSynthTimbres& timbres)
{
    const auto found = timbres.find(line.Text(index));
    if (found == timbres.end())
        line.Fail("no timbre '" + line.Text(index) + "'");
    return found->second;
}

// What a step reads its timbres and times from.
struct CStepContext
{
    // Held by reference, so the timbres must outlive the context.
    const CSynthTimbres& timbres;
    // 0 means there are no frames, and Seconds then reads a time such as "12f" as a plain number.
    double frameSeconds;
};

// Seconds, or "Nf": N frames of a movie.
double Seconds(const CDescriptionLine& line, size_t index, const CStepContext& context)
{
    const std::string& text = line.Text(index);
    if (context.frameSeconds == 0 || text.empty() || text.back() != 'f')
        return line.Number(index, 0, LONGEST_SECONDS);
    const std::string frames = text.substr(0, text.size() - 1);
    // Digits alone are let through, so signs and fractions of a frame fail, and six of them at
    // most keep std::stoi within int. The frame count is bounded by this and not by
    // LONGEST_SECONDS.
    const bool digits =
        !frames.empty() && frames.size() <= 6 &&
        std::all_of(frames.begin(), frames.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (!digits)
        line.Fail("bad time '" + text + "' (seconds, or frames as 12f)");
    // At 0.04 seconds a frame, "12f" gives 0.48 seconds.
    return std::stoi(frames) * context.frameSeconds;
}

void Note(CSynthSound& sound, const CDescriptionLine& line, const CStepContext& context)
{
    if (line.Count() != 5 && line.Count() != 6)
        line.Fail("note START LENGTH PITCH TIMBRE AMPLITUDE [END-PITCH]");
    // Without a sixth field the end pitch is 0, which AddNote takes as no glide.
    AddNote(sound, Seconds(line, 0, context), Seconds(line, 1, context), ReadSynthPitch(line, 2),
            Timbre(line, 3, context.timbres), line.Number(4, 0, 1),
            line.Count() == 6 ? ReadSynthPitch(line, 5) : 0.0);
}

void Notes(CSynthSound& sound, const CDescriptionLine& line, const CStepContext& context)
{
    if (line.Count() < 6)
        line.Fail("notes START STEP LENGTH TIMBRE AMPLITUDE PITCH...");
    const double start = Seconds(line, 0, context), step = Seconds(line, 1, context),
                 length = Seconds(line, 2, context);
    const CSynthTimbre& timbre = Timbre(line, 3, context.timbres);
    const double amplitude = line.Number(4, 0, 1);
    // Pitches begin at field 5, so i - 5 counts them from zero: start 1 and step 0.25 put three
    // pitches at 1, 1.25 and 1.5 seconds. A length greater than the step makes the notes overlap,
    // and AddNote sums them.
    for (size_t i = 5; i < line.Count(); ++i)
        AddNote(sound, start + step * static_cast<double>(i - 5), length, ReadSynthPitch(line, i),
                timbre, amplitude);
}

void Noise(CSynthSound& sound, const CDescriptionLine& line, const CStepContext& context)
{
    if (line.Count() != 5)
        line.Fail("noise START LENGTH CUTOFF AMPLITUDE SEED");
    AddNoise(sound, Seconds(line, 0, context), Seconds(line, 1, context),
             line.Number(2, 1, HIGHEST_HERTZ), line.Number(3, 0, 1),
             static_cast<uint32_t>(line.Number(4, 0, 4294967295.0)));
}
} // namespace

CSynthTimbres ReadSynthTimbres(const std::vector<CDescriptionSection>& sections)
{
    CSynthTimbres timbres;
    // Sections are read in file order and ReadTimbre sees only the map so far, which is what
    // limits "like" to earlier timbres. A repeated name replaces the earlier entry.
    for (const CDescriptionSection& section : sections)
        if (section.Kind() == "timbre")
            timbres[section.Name()] = ReadTimbre(section, timbres);
    return timbres;
}

ESynthWave ReadSynthWave(const CDescriptionLine& line, size_t index)
{
    static const std::map<std::string, ESynthWave> waves = {
        {"sine", ESynthWave::Sine},     {"triangle", ESynthWave::Triangle},
        {"square", ESynthWave::Square}, {"saw", ESynthWave::Saw},
        {"noise", ESynthWave::Noise},
    };
    const auto found = waves.find(line.Text(index));
    if (found == waves.end())
        line.Fail("unknown wave '" + line.Text(index) + "'");
    return found->second;
}

int32_t ReadSynthNote(const CDescriptionLine& line, size_t index)
{
    // Octaves change at C, so A and B are the highest letters of their octave, at 9 and 11
    // semitones.
    static const int32_t letters[] = {9, 11, 0, 2, 4, 5, 7}; // A to G above C
    const std::string& text = line.Text(index);
    size_t at = 0;
    // An empty text yields '\0', which the letter check below turns into a fault before it can
    // index the table.
    const char letter = at < text.size() ? text[at++] : '\0';
    if (letter < 'A' || letter > 'G')
        line.Fail("bad note '" + text + "' (a letter A to G, '#' or 'b', an octave)");
    int32_t note = letters[letter - 'A'];
    // Only a lower-case 'b' after the letter is a flat; the note B itself is a capital.
    if (at < text.size() && (text[at] == '#' || text[at] == 'b'))
        note += text[at++] == '#' ? 1 : -1;
    // Exactly one character may remain and it must be a digit, so "A10" and "A4x" both fail.
    const bool octaveShaped =
        at + 1 == text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
    if (!octaveShaped)
        line.Fail("bad note '" + text + "' (a letter A to G, '#' or 'b', an octave 0 to 9)");
    // MIDI numbers octave 0 from 12, hence the + 1: A4 is 9 + 12 * 5 = 69, and Bb3 is 11 - 1 + 12
    // * 4 = 58.
    return note + 12 * (text[at] - '0' + 1);
}

double ReadSynthPitch(const CDescriptionLine& line, size_t index)
{
    const std::string& text = line.Text(index);
    // The first character decides: a letter means a note name, anything else is read as hertz from
    // 1 to HIGHEST_HERTZ.
    if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0])))
        return NoteFrequency(ReadSynthNote(line, index));
    return line.Number(index, 1, HIGHEST_HERTZ);
}

void PlaySynthSteps(CSynthSound& sound, const CDescriptionSection& section,
                    const CSynthTimbres& timbres, double frameSeconds)
{
    const CStepContext context{timbres, frameSeconds};
    for (const CDescriptionLine& step : section.Steps())
    {
        if (step.Key() == "note")
            Note(sound, step, context);
        else if (step.Key() == "notes")
            Notes(sound, step, context);
        else if (step.Key() == "noise")
            Noise(sound, step, context);
    }
}
