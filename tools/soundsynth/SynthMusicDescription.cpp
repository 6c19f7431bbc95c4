/*
 * Reads the music description into a CSynthMusic, checking names, counts and whole numbers on the
 * way. ReadSynthMusic has ReadDescription split the file into sections, takes the timbres out of
 * them, then hands each piece section to ReadPiece together with all the sections, so a piece may
 * name a scale that stands anywhere in the file. Integers reads the fixed-length number lists of
 * the scales and chords.
 */
#include "tools/soundsynth/SynthMusic.h"

#include <stdexcept>

namespace
{
const std::vector<std::string> PIECE_KEYS = {"tempo", "key",   "verse", "bridge",
                                             "tune",  "drums", "seed"};

template <size_t N>
std::array<int32_t, N> Integers(const CDescriptionSection& section, const std::string& key,
                                int32_t low, int32_t high)
{
    if (section.Count(key) != N)
        section.Line(key).Fail("'" + key + "' takes " + std::to_string(N) + " numbers");
    std::array<int32_t, N> values{};
    for (size_t i = 0; i < N; ++i)
    {
        const double value = section.Number(key, low, high, i);
        // The cast drops the fraction, so 2.5 becomes 2 and no longer matches, while -3 passes.
        if (value != static_cast<int32_t>(value))
            section.Line(key).Fail("'" + key + "' takes whole numbers");
        values[i] = static_cast<int32_t>(value);
    }
    return values;
}

CSynthPiece ReadPiece(const CDescriptionSection& section,
                      const std::vector<CDescriptionSection>& sections)
{
    CSynthPiece piece;
    piece.file = section.Name();
    piece.tempo = section.Number("tempo", 30, 300);
    const CDescriptionLine& key = section.Line("key");
    if (key.Count() != 2)
        key.Fail("key NOTE SCALE");
    // A3 gives 57 here, the number Degree adds the scale's steps to.
    piece.root = ReadSynthNote(key, 0);
    const std::string& scale = key.Text(1);
    bool scaleFound = false;
    // The loop runs on after a match, so of two scales with one name the later one counts.
    for (const CDescriptionSection& other : sections)
        if (other.Kind() == "scale" && other.Name() == scale)
        {
            piece.scale = Integers<7>(other, "steps", 0, 11);
            scaleFound = true;
        }
    if (!scaleFound)
        key.Fail("no scale '" + scale + "'");
    // Negative degrees lie below the root: Degree takes -1 as the scale's last step, one octave
    // down.
    piece.verse = Integers<4>(section, "verse", -14, 14);
    piece.bridge = Integers<4>(section, "bridge", -14, 14);
    piece.tune = ReadSynthWave(section.Line("tune"), 0);
    const std::string drums = section.Text("drums");
    if (drums != "yes" && drums != "no")
        section.Line("drums").Fail("'drums' is yes or no");
    piece.drums = drums == "yes";
    // The upper bound is the largest uint32_t, which a double holds exactly, so the cast keeps
    // every whole seed.
    piece.seed = static_cast<uint32_t>(section.Number("seed", 0, 4294967295.0));
    return piece;
}
} // namespace

CSynthMusic ReadSynthMusic(const std::string& path)
{
    const std::vector<CDescriptionSection> sections = ReadDescription(
        path, {{"timbre", SYNTH_TIMBRE_KEYS}, {"scale", {"steps"}}, {"piece", PIECE_KEYS}});
    CSynthMusic music;
    music.timbres = ReadSynthTimbres(sections);
    // MakeMusicPiece fetches these four with at(), whose exception would not name the file.
    for (const char* timbre : {"pad", "bass", "tune", "kick"})
        if (!music.timbres.count(timbre))
            throw std::runtime_error(path + ": no timbre '" + timbre + "'");
    for (const CDescriptionSection& section : sections)
        if (section.Kind() == "piece")
            music.pieces.push_back(ReadPiece(section, sections));
    if (music.pieces.size() != SYNTH_MUSIC_PIECES)
        throw std::runtime_error(path + ": " + std::to_string(music.pieces.size()) +
                                 " pieces, the game plays " + std::to_string(SYNTH_MUSIC_PIECES));
    return music;
}
