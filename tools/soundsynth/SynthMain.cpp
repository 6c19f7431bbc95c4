// soundsynth SOUND_FOLDER PROGRAM_FOLDER: makes the game's sounds from the folder's effects.txt
// and music.txt. Writes "Sounds/Lexavant.vks" (the effects,
// and the music pieces as streams at the ids the game's playlist uses), the pieces themselves in
// "Music", and "Data/SoundEvents.dat", which names the effect of every sound event.
#include "tools/soundsynth/SynthArchive.h"
#include "tools/soundsynth/SynthEffects.h"
#include "tools/soundsynth/SynthFiles.h"
#include "tools/soundsynth/SynthMusic.h"
#include "tools/soundsynth/SynthWave.h"

#include <cstdio>
#include <exception>
#include <string>

namespace
{
// Music streams are found through the game's file finder in the "Music" folder.
constexpr uint32_t MUSIC_LOCATION = 13;
constexpr uint32_t STREAM_KIND = 1;
constexpr size_t EFFECTS_BEFORE_MUSIC = SYNTH_FIRST_MUSIC_ID;

CSynthArchiveEntry Effect(const CSynthEffect& effect)
{
    CSynthSound sound = effect.sound;
    Normalize(sound, 0.85);
    CSynthArchiveEntry entry;
    entry.name = effect.name;
    entry.wave = MakeWaveImage(ToPcm16(sound), SYNTH_EFFECT_RATE, 1);
    return entry;
}

std::string SoundEventsText(const std::vector<CSynthEffect>& effects)
{
    std::string text = "# Sound events: event name, sound of Lexavant.vks, volume percent.\n";
    for (const CSynthEffect& effect : effects)
        text += effect.event + " " + effect.name + " " + std::to_string(effect.volume) + "\n";
    return text + "END_OF_FILE\n";
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: soundsynth SOUND_FOLDER PROGRAM_FOLDER\n");
        return 2;
    }
    try
    {
        const std::string sources = argv[1];
        const std::string folder = argv[2];
        const std::vector<CSynthEffect> effects = ReadSynthEffects(sources + "/effects.txt");
        const CSynthMusic music = ReadSynthMusic(sources + "/music.txt");
        std::vector<CSynthArchiveEntry> entries;
        for (size_t i = 0; i < effects.size() && i < EFFECTS_BEFORE_MUSIC; ++i)
            entries.push_back(Effect(effects[i]));
        for (const CSynthPiece& piece : music.pieces)
        {
            WriteOutputFile(
                folder + "/Music/" + piece.file,
                MakeWaveImage(ToPcm16(MakeMusicPiece(music, piece)), SYNTH_MUSIC_RATE, 1));
            CSynthArchiveEntry entry;
            entry.name = piece.file;
            entry.kind = STREAM_KIND;
            entry.location = MUSIC_LOCATION;
            entries.push_back(entry);
        }
        for (size_t i = EFFECTS_BEFORE_MUSIC; i < effects.size(); ++i)
            entries.push_back(Effect(effects[i]));
        WriteOutputFile(folder + "/Sounds/Lexavant.vks", MakeSoundArchive(entries));
        const std::string events = SoundEventsText(effects);
        WriteOutputFile(folder + "/Data/SoundEvents.dat",
                        std::vector<uint8_t>(events.begin(), events.end()));
        std::printf("soundsynth: %zu sounds, %u music pieces\n", entries.size(),
                    SYNTH_MUSIC_PIECES);
        return 0;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "soundsynth: %s\n", error.what());
        return 1;
    }
}
