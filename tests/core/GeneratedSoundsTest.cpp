/*
 * Runs the sound engine on the program folder's real archive and event table. The first half
 * parses the event file line by line, looks up each wave by name, plays it and mixes a little of
 * it; the second half starts the music ids one after another and inspects their records. Manual
 * output is switched on before the engine exists and off only after the inner scope has destroyed
 * it.
 */
#include "core/CoreSoundEngine.h"

#include "tests/core/CoreTestSupport.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace
{
const std::string g_program = LEXAVANT_PROGRAM_DIR;

// The path is both input and output: it arrives as a bare file name and is replaced by the full
// path only on success, so "a.mp3" becomes the program folder plus "/Music/a.mp3". Codes other
// than 4 are refused.
bool FindInProgramMusic(char* path, int32_t code)
{
    if (code != 4)
        return false;
    const std::string full = g_program + "/Music/" + path;
    // The limit of 260 includes the terminator, so at most 259 characters are accepted; the copy
    // below then takes size + 1 bytes.
    if (full.size() >= 260 || !std::ifstream(full))
        return false;
    std::memcpy(path, full.c_str(), full.size() + 1);
    return true;
}
} // namespace

// The program folder's archive as the game uses it: every sound event's sound is there, and
// the playlist's ids are music streams whose files are in "Music".
TEST(GeneratedSounds, TheArchiveHoldsTheGamesEventsAndPlaylist)
{
    PlatSoundUseManualOutput(true);
    {
        CCoreSoundEngine engine;
        ASSERT_EQ(engine.Init(44100, 16, 2, 16, 0, 1), CORE_SOUND_OK);
        ASSERT_EQ(engine.LoadSoundList((g_program + "\\Sounds\\Lexavant.vks").c_str(), nullptr),
                  CORE_SOUND_OK);
        engine.SetFindFunction(FindInProgramMusic);
        engine.LoadSoundNames();

        std::ifstream events(g_program + "/Data/SoundEvents.dat");
        ASSERT_TRUE(events) << "the program folder is made before the tests";
        std::string line;
        int32_t count = 0;
        bool ended = false;
        while (std::getline(events, line))
        {
            if (line.empty() || line[0] == '#')
                continue;
            if (line == "END_OF_FILE")
            {
                ended = true;
                break;
            }
            std::istringstream fields(line);
            std::string event, wave;
            // A line without a usable volume leaves -1 or 0 here, and both fail the check below.
            int32_t volume = -1;
            fields >> event >> wave >> volume;
            const int32_t id = engine.FindSound(wave.c_str());
            EXPECT_GE(id, 0) << event << " plays " << wave;
            // Ids 27 to 36 are the ten streams played further down; an event landing there would
            // start music instead of an effect.
            EXPECT_TRUE(id < 27 || id > 36) << event << " must not take a music id";
            EXPECT_GT(volume, 0) << event;
            uint32_t handle = 0;
            EXPECT_EQ(engine.PlayWithCallback(static_cast<uint32_t>(id), &handle, 0.0f, 0, 0),
                      CORE_SOUND_OK)
                << wave;
            std::vector<int16_t> out(2 * 44100);
            // Mixes 44100 / 10 = 4410 frames, a tenth of a second, well within the buffer's room
            // for one second of stereo.
            engine.GetDigitalDriver()->Mixer().Mix(out.data(), 44100 / 10);
            ++count;
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(count, 32) << "22 game events and ten quick sounds";

        for (uint32_t id : {30u, 31u, 29u, 32u, 36u, 28u, 33u, 27u, 35u, 34u})
        {
            uint32_t handle = 0;
            EXPECT_EQ(engine.PlayWithCallback(id, &handle, 1.0f, 0, 0), CORE_SOUND_OK) << id;
            const CCoreSoundRecord* record = engine.FindRecord(handle);
            // Must be fatal, since the next lines read through the pointer.
            ASSERT_NE(record, nullptr) << id;
            EXPECT_EQ(record->m_isStream, 1u) << id;
            EXPECT_EQ(record->m_playbackRate, 16000u) << id;
            engine.Stop(handle);
        }
    }
    PlatSoundUseManualOutput(false);
}
