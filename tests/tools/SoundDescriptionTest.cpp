// The synthesizer's descriptions: the committed ones give the archive its effects and the
// playlist its pieces, note names sound at their pitch, and each fault names the file and line.

#include "tests/support/TemporaryFolder.h"
#include "tools/soundsynth/SynthEffects.h"
#include "tools/soundsynth/SynthMusic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace
{
// The macro must be a string literal, as it is joined to the next one at compile time.
const std::string g_sounds = LEXAVANT_SOURCE_DIR "/data/sound";

// A file that cannot be opened gives an empty text, which ExpectFaults then reports because it
// does not find the place to change.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int32_t LineOf(const std::string& text, const std::string& what)
{
    const size_t at = text.find(what);
    return at == std::string::npos
               ? -1
               : int32_t(std::count(text.begin(), text.begin() + ptrdiff_t(at), '\n')) + 1;
}

struct CFaultCase
{
    const char* from;
    const char* to;
    const char* message;
    // Needed when the replacement spans two lines and the fault is on the second, as with the
    // doubled vibrato-rate: looking up the whole replacement would give the line of the first.
    const char* lineOf = nullptr; // the text of the line the fault names, when not `to`
};

// Each case changes one place of the committed description; the fault must name its line.
void ExpectFaults(const std::string& file, const std::vector<CFaultCase>& cases,
                  const std::function<void(const std::string&)>& read)
{
    // Read once and copied for each case, so that the changes do not add up.
    const std::string good = ReadText(g_sounds + "/" + file);
    for (const CFaultCase& c : cases)
    {
        SCOPED_TRACE(c.to);
        std::string text = good;
        // Only the first match is changed. If the committed description no longer holds the text,
        // the assertion leaves this function and the remaining cases are not run.
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        CTemporaryFolder folder;
        folder.Write(file, text);
        std::string fault;
        try
        {
            read(folder.File(file));
        }
        catch (const std::runtime_error& error)
        {
            fault = error.what();
        }
        EXPECT_NE(fault.find(c.message), std::string::npos) << fault;
        // The line is looked up in the changed text, so the committed file can grow without new
        // numbers here. The text looked up must not occur earlier in the file, or the wrong line
        // is expected.
        const std::string where =
            file + ":" + std::to_string(LineOf(text, c.lineOf ? c.lineOf : c.to)) + ":";
        EXPECT_EQ(fault.rfind(where, 0), 0u) << fault;
    }
}
} // namespace

TEST(SoundDescription, TheCommittedDescriptionsMakeTheArchiveAndThePlaylist)
{
    const std::vector<CSynthEffect> effects = ReadSynthEffects(g_sounds + "/effects.txt");
    // The same count as the events SoundEffectContentTest looks up: 22 by name and ten quick
    // sounds.
    ASSERT_EQ(effects.size(), 32u);
    EXPECT_EQ(effects[0].name, "gamebar_button.wav");
    EXPECT_EQ(effects[0].event, "GameBarButton");
    EXPECT_EQ(effects[0].volume, 80);
    EXPECT_EQ(effects[31].event, "QuickSound9");
    for (const CSynthEffect& effect : effects)
        EXPECT_FALSE(effect.sound.samples.empty()) << effect.name;
    const CSynthMusic music = ReadSynthMusic(g_sounds + "/music.txt");
    ASSERT_EQ(music.pieces.size(), size_t(SYNTH_MUSIC_PIECES));
    EXPECT_EQ(music.pieces[0].file, "song01.wav");
    EXPECT_EQ(music.pieces[9].root, 61);    // C#4
    // The third note of the scale lies three semitones above the root, where the major steps 0 2 4
    // 5 7 9 11 have four.
    EXPECT_EQ(music.pieces[1].scale[2], 3); // dorian
    EXPECT_TRUE(music.pieces[1].drums);
}

TEST(SoundDescription, NoteNamesSoundAtTheirPitch)
{
    // A number is 12 * (octave + 1) plus the semitones above C: A4 is 60 + 9 = 69 and G9 is 120 +
    // 7 = 127, the top of the MIDI range. Cb4 is 60 - 1 = 59, the same as B3, so a flat may cross
    // below the octave its name gives.
    const struct
    {
        const char* note;
        int32_t midi;
    } cases[] = {{"A4", 69}, {"C4", 60},  {"C#4", 61}, {"Db4", 61},
                 {"B3", 59}, {"Cb4", 59}, {"C0", 12},  {"G9", 127}};
    for (const auto& c : cases)
    {
        const CDescriptionLine line("t.txt", 1, "note", {c.note});
        EXPECT_EQ(ReadSynthNote(line, 0), c.midi) << c.note;
        EXPECT_DOUBLE_EQ(ReadSynthPitch(line, 0), NoteFrequency(c.midi)) << c.note;
    }
    // A plain number is taken as the frequency itself, not as a note number.
    EXPECT_DOUBLE_EQ(ReadSynthPitch(CDescriptionLine("t.txt", 1, "note", {"440"}), 0), 440.0);
    // H is no note letter, C and C# lack an octave, C10 would be 132 and so past 127, and a4 is in
    // lower case. 0 and 25000 are read as frequencies and refused.
    for (const char* bad : {"H4", "C", "C10", "C#", "a4", "0", "25000"})
        EXPECT_THROW(ReadSynthPitch(CDescriptionLine("t.txt", 1, "note", {bad}), 0),
                     std::runtime_error)
            << bad;
}

TEST(SoundDescription, EffectFaultsNameTheFileAndLine)
{
    // The value 1.6 is a well-formed number, so "bad number" also covers values out of range. A
    // missing field is answered with the pattern of the whole line, which is why those messages
    // list field names.
    ExpectFaults(
        "effects.txt",
        {
            {"  note 0 0.06 880 bell 0.7", "  note 0 0.06 880 gong 0.7", "no timbre 'gong'"},
            {"  note 0 0.06 880 bell 0.7", "  note 0 0.06 H4 bell 0.7", "bad note 'H4'"},
            {"  note 0 0.06 880 bell 0.7", "  note 0 0.06 880 bell", "note START LENGTH"},
            {"  noise 0 0.02 3000 0.6 5", "  noise 0 0.02 3000 1.6 5", "bad number '1.6'"},
            {"  event NormalButton 70", "  event NormalButton", "event NAME VOLUME"},
            {"  event NormalButton 70", "  tempo 70", "unknown key 'tempo'"},
            {"  like reed", "  like oboe", "'like' names no earlier timbre"},
            {"  vibrato-rate 9", "  vibrato-rate 9\n  vibrato-rate 8", "given twice",
             "vibrato-rate 8"},
            {"  wave saw", "  wave pulse", "unknown wave 'pulse'"},
        },
        [](const std::string& path) { ReadSynthEffects(path); });
}

TEST(SoundDescription, MusicFaultsNameTheFileAndLine)
{
    // The last case moves one step from 11 to 12, a full octave above the root, which is the first
    // value refused. 4.5 shows that a verse takes no fractions although its count of four is
    // right.
    ExpectFaults("music.txt",
                 {
                     {"  key C4 major", "  key C4 lydian", "no scale 'lydian'"},
                     {"  key C4 major", "  key C4", "key NOTE SCALE"},
                     {"  verse 0 5 3 4", "  verse 0 5 3", "'verse' takes 4 numbers"},
                     {"  verse 0 5 3 4", "  verse 0 5 3 4.5", "whole numbers"},
                     {"  drums no", "  drums maybe", "'drums' is yes or no"},
                     {"  steps 0 2 4 5 7 9 11", "  steps 0 2 4 5 7 9 12", "bad number '12'"},
                 },
                 [](const std::string& path) { ReadSynthMusic(path); });
}
