// The program folder's sound events as the game plays them: every event the game names, and the
// ten quick sounds, are in "SoundEvents.dat", each plays a sample of the archive, and every
// sample of the archive can be heard and ends within three seconds.

#include "core/CoreSoundArchive.h"
#include "guisys/GuiSysTextReaders.h"
#include "plat/PlatWave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::string g_program = LEXAVANT_PROGRAM_DIR;

// The character is taken as unsigned because tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Event name to wave name, the later line winning, up to END_OF_FILE.
std::map<std::string, std::string> SoundEvents()
{
    std::map<std::string, std::string> events;
    std::FILE* file = std::fopen((g_program + "/Data/SoundEvents.dat").c_str(), "rb");
    // An EXPECT with a return of its own, since the ASSERT macros can be used only in functions
    // that return void.
    EXPECT_NE(file, nullptr) << "the program folder is made before the tests";
    if (!file)
        return events;
    char line[512];
    // Tells the two ways out of the loop apart: the end marker sets it, running out of lines does
    // not.
    bool ended = false;
    while (!ended && ReadConfigLine(line, sizeof line, file))
    {
        // Made a string first, as comparing the array with the literal would compare addresses.
        ended = std::string(line) == "END_OF_FILE";
        std::istringstream fields(line);
        std::string event, wave;
        int32_t volume = -1;
        // The volume is not kept, but a line without a readable one is reported. The marker itself
        // also fails the test for three fields, which is why the other branch accepts it.
        if (!ended && fields >> event >> wave >> volume)
            events[event] = wave;
        else
            EXPECT_TRUE(ended) << line;
    }
    std::fclose(file);
    EXPECT_TRUE(ended) << "no END_OF_FILE";
    return events;
}

// The zeros fail the lower limits of the test, so a sample whose header gives no rate or no data
// is reported there too.
struct CSample
{
    double seconds = 0;
    double rms = 0; // of full scale
};

// Every sample of the archive by its (lower case) name.
std::map<std::string, CSample> Samples()
{
    std::map<std::string, CSample> samples;
    CCoreSoundArchive archive;
    EXPECT_TRUE(archive.Open((g_program + "/Sounds/Lexavant.vks").c_str()));
    // Stays 0 if the archive cannot be read; the map is then empty and each event's wave is
    // reported as missing.
    uint32_t count = 0;
    EXPECT_TRUE(archive.ReadEntryCount(&count));
    for (uint32_t i = 0; i < count; ++i)
    {
        CCoreSoundArchiveEntry entry{};
        EXPECT_TRUE(archive.ReadEntry(i, &entry)) << i;
        if (entry.kind != CORE_SOUND_KIND_SAMPLE)
            continue;
        // ReadData is given no length, so the buffer must already have the entry's full size.
        std::vector<uint8_t> image(entry.size);
        EXPECT_TRUE(archive.ReadData(entry, image.data())) << entry.name;
        CPlatWaveInfo wave;
        EXPECT_TRUE(PlatReadWaveInfo(image.data(), image.size(), &wave)) << entry.name;
        CSample sample;
        // A frame holds one value for each channel: 88200 bytes in blocks of 4 are 22050 frames,
        // one second at a rate of 22050. A block size of zero would divide by zero.
        const uint32_t frames = wave.blockAlign ? wave.dataBytes / wave.blockAlign : 0;
        sample.seconds = wave.rate ? double(frames) / wave.rate : 0;
        double sum = 0;
        // Counts the values of all channels together, so the loudness is that of the whole sample.
        const uint32_t values = wave.bits == 16 ? wave.dataBytes / 2 : wave.dataBytes;
        for (uint32_t v = 0; v < values; ++v)
        {
            // Sixteen-bit values are signed, low byte first: bytes 00 80 make 0x8000, which the
            // cast turns into -32768, or -1.0. Eight-bit values are unsigned around 128, so 0 is
            // -1.0 and 128 is silence.
            const double x = wave.bits == 16
                                 ? int16_t(wave.data[2 * v] | wave.data[2 * v + 1] << 8) / 32768.0
                                 : (wave.data[v] - 128) / 128.0;
            sum += x * x;
        }
        sample.rms = values ? std::sqrt(sum / values) : 0;
        // Keyed in lower case because the event file may spell a name in another case; the test
        // lowers its side too.
        samples[Lower(entry.name)] = sample;
    }
    return samples;
}
} // namespace

TEST(SoundEffectContent, EveryEventPlaysAnAudibleShortSample)
{
    std::vector<std::string> names = {
        "GameBarButton",     "PopupButton",         "EffectVolumeChange",
        "NormalButton",      "PlaceTileOnBoard",    "PickupTileFromBoard",
        "TypingOnBoard",     "PlaceTileOnRack",     "PickupTileFromRack",
        "ExchangeThisTile",  "ShuffleTiles",        "OrvexGetMove",
        "OrvexGetChallenge", "OrvexStartNewGame",   "OrvexWordPlayed",
        "OrvexDoubleLetter", "OrvexTripleLetter",   "OrvexDoubleWord",
        "OrvexTripleWord",   "OrvexBingoFireWorks", "OrvexWordChallengedSuccessful",
        "OrvexEndOfGame",
    };
    for (int32_t quick = 0; quick < 10; ++quick)
        names.push_back("QuickSound" + std::to_string(quick));
    const auto events = SoundEvents();
    const auto samples = Samples();
    for (const std::string& name : names)
    {
        const auto event = events.find(name);
        // Must stop the test here, since the next check reads through the iterator.
        ASSERT_NE(event, events.end()) << name << " is not in SoundEvents.dat";
        EXPECT_EQ(samples.count(Lower(event->second)), 1u)
            << name << " plays " << event->second << ", no sample of the archive";
    }
    // Goes over the archive and not the events, so a sample that no event plays is held to the
    // limits as well.
    for (const auto& [name, sample] : samples)
    {
        EXPECT_GT(sample.seconds, 0.01) << name;
        EXPECT_LT(sample.seconds, 3.0) << name;
        // Two hundredths of full scale is about -34 dB; a full-scale sine has 0.71.
        EXPECT_GT(sample.rms, 0.02) << name << " is too quiet to hear";
    }
}
