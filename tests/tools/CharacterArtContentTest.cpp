// The opponent character's files in the program folder, read as the game reads them: the clip
// list has every emotion of every set with the clips the reactions address, every clip it names
// opens in the movie player and hands over to the idle loop without a jump, the idle frames fit
// the clips' window, and the reaction table has its sixteen lines.

#include "core/CoreDirectDraw.h"
#include "core/CoreGraphic.h"
#include "core/CoreResourceFile.h"
#include "core/CoreVideoBinkObj.h"
#include "core/CoreVideoParams.h"
#include "guisys/GuiSysTextReaders.h"
#include "plat/PlatWave.h"
#include "tools/characterart/CharacterFigure.h"
#include "tools/gra/GraDrawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::string g_program = LEXAVANT_PROGRAM_DIR;

// A file that cannot be opened is recorded as a failure and gives an empty list. The fatal ASSERT
// macros cannot be used in a function that returns a value, so the null check is repeated.
std::vector<std::string> ConfigLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path << ": the program folder is made before the tests";
    if (!file)
        return lines;
    char buffer[256];
    while (ReadConfigLine(buffer, sizeof buffer, file))
        lines.push_back(buffer);
    std::fclose(file);
    return lines;
}

// One background's clips in file order. The emotions hold indexes into that list, which start
// again at 0 in each set. The map orders its tags by name, so the tag that came first in the file
// is kept separately.
struct CClipSet
{
    std::vector<std::string> clips;
    std::map<std::string, std::vector<size_t>> emotions; // clip indexes by tag
    std::string firstTag;
};

// The clip list by the character loader's rules: tag lines start an emotion, NEXT_BACKGROUND
// the next set, END_OF_FILE ends it; anything else is a clip of the current emotion.
std::vector<CClipSet> ReadClipList()
{
    // Starts with one set because NEXT_BACKGROUND stands between sets: six of them make seven
    // sets.
    std::vector<CClipSet> sets(1);
    std::string tag;
    for (const std::string& line : ConfigLines(g_program + "/Data/OrvexFileNames.dat"))
    {
        if (line == "END_OF_FILE")
            return sets;
        if (line == "NEXT_BACKGROUND")
        {
            sets.emplace_back();
            // Without this, a clip placed before the new set's first tag would pass unnoticed
            // under the last emotion of the set before.
            tag.clear();
        }
        else if (line.rfind("ORVEX_EMOTION_", 0) == 0)
        {
            // A tag line by itself adds nothing to the map. An emotion without clips is therefore
            // absent from it, and the lookup by tag fails.
            tag = line;
            if (sets.back().firstTag.empty())
                sets.back().firstTag = tag;
        }
        else
        {
            EXPECT_FALSE(tag.empty()) << line << " comes before any emotion of its set";
            // The index is taken before the clip is added, so the size is the new clip's own
            // index, 0 for the first.
            sets.back().emotions[tag].push_back(sets.back().clips.size());
            sets.back().clips.push_back(line);
        }
    }
    // Reached only when the lines run out before the end marker.
    ADD_FAILURE() << "the clip list has no END_OF_FILE";
    return sets;
}

// Reads four bytes, lowest first: 40 42 0F 00 in hexadecimal gives 1000000. The step through
// uint8_t keeps a char above 7F from being sign-extended into the higher bytes. The caller must
// have four bytes from the given place on.
uint32_t Get32(const std::vector<char>& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

class CharacterArtContent : public ::testing::Test
{
protected:
    CPlatDisplay m_display;

    void SetUp() override { g_pDirectDraw = &m_display; }
    // Runs after the test body has returned, so the graphics local to it are already gone when the
    // display is taken away.
    void TearDown() override { g_pDirectDraw = nullptr; }

    // The set's idle frames as the character loads them: every graphic entry in file order.
    static std::vector<std::unique_ptr<CCoreGraphic>> IdleFrames(int32_t set)
    {
        const std::string path =
            g_program + "/Graphics/OrvexCharacterIdle" + std::to_string(set) + ".gra";
        std::vector<std::unique_ptr<CCoreGraphic>> frames;
        CCoreResourceFile file;
        EXPECT_TRUE(file.Open(path.c_str())) << path;
        uint32_t count = 0;
        // The index array is released with CoreFree, not delete[]. The count starts at 0, so the
        // loop does nothing unless the call sets it.
        std::unique_ptr<uint32_t[], void (*)(void*)> indices(
            file.GetResourceIndices(int32_t(CORE_RESOURCE_GRA2), &count), CoreFree);
        for (uint32_t i = 0; i < count; ++i)
        {
            auto frame = std::make_unique<CCoreGraphic>();
            EXPECT_TRUE(frame->LoadFromResource(&file, int32_t(indices[i]))) << path << " " << i;
            frames.push_back(std::move(frame));
        }
        return frames;
    }
};
} // namespace

TEST_F(CharacterArtContent, EverySetHasEachEmotionWithTheClipsItsReactionsAddress)
{
    const struct
    {
        const char* tag;
        size_t exactly; // 0: at least one
    } emotions[] = {
        {"ORVEX_EMOTION_IDLE", 0},     {"ORVEX_EMOTION_ENCOURAGING", 10},
        {"ORVEX_EMOTION_SPEED_UP", 0}, {"ORVEX_EMOTION_MOCKING", 0},
        {"ORVEX_EMOTION_SCORING", 13}, {"ORVEX_EMOTION_VICTORY", 0},
        {"ORVEX_EMOTION_DEFEAT", 0},   {"ORVEX_EMOTION_OPENING_SEQUENCE", 0},
        {"ORVEX_EMOTION_LETTER", 26},  {"ORVEX_EMOTION_ANGRY", 0},
    };
    const std::vector<CClipSet> sets = ReadClipList();
    ASSERT_EQ(sets.size(), 7u) << "one set per background";
    for (size_t s = 0; s < sets.size(); ++s)
    {
        SCOPED_TRACE("set " + std::to_string(s));
        const CClipSet& set = sets[s];
        EXPECT_LE(set.clips.size(), 100u);
        // Clip 0 plays when the background changes.
        EXPECT_EQ(set.firstTag, "ORVEX_EMOTION_IDLE");
        // An equal count together with a successful lookup of each tag below means that the set
        // has no emotion outside the table.
        EXPECT_EQ(set.emotions.size(), std::size(emotions));
        for (const auto& emotion : emotions)
        {
            const auto found = set.emotions.find(emotion.tag);
            ASSERT_NE(found, set.emotions.end()) << emotion.tag;
            const std::vector<size_t>& range = found->second;
            if (emotion.exactly)
                EXPECT_EQ(range.size(), emotion.exactly) << emotion.tag;
            else
                EXPECT_GE(range.size(), 1u) << emotion.tag;
            // A range is first to last clip: the clips of an emotion follow one another.
            EXPECT_EQ(range.back() - range.front() + 1, range.size()) << emotion.tag;
        }
    }
}

// Plays each clip to its last frame and compares that, inside the idle window, with the first idle
// frame of the same set. On the way it checks the clip's size, its length and its sound.
TEST_F(CharacterArtContent, EveryClipOpensInTheMoviePlayerAndEndsOnTheIdleLoop)
{
    const std::vector<CClipSet> sets = ReadClipList();
    for (size_t s = 0; s < sets.size(); ++s)
    {
        const auto idle = IdleFrames(int32_t(s));
        ASSERT_FALSE(idle.empty());
        // The idle loop's first frame where the game draws it in the movie's layer.
        CCoreGraphic expected;
        ASSERT_TRUE(expected.Create(0, 0, CHARACTER_WIDTH, CHARACTER_HEIGHT, &g_graArgb32,
                                    CORE_SURFACE_DIRECTDRAW));
        ASSERT_TRUE(idle[0]->Draw(expected.GetSurface(), CORE_GRAPHIC_UNSET, 0, nullptr, 1));
        // The pixels are compared with every clip of the set, so the surface stays locked until
        // the clip loop is over.
        const uint8_t* want = expected.GetSurface()->Lock(nullptr, 0);
        const uint32_t wantPitch = expected.GetSurface()->GetPitch();
        for (const std::string& clip : sets[s].clips)
        {
            SCOPED_TRACE(clip);
            const std::string path = g_program + "/Movies/" + clip;
            ASSERT_TRUE(std::filesystem::exists(path));
            // Declared before the player, so it is destroyed after it and the surface outlasts the
            // player that was given it.
            CCoreGraphic target;
            ASSERT_TRUE(target.Create(0, 0, CHARACTER_WIDTH, CHARACTER_HEIGHT, &g_graArgb32,
                                      CORE_SURFACE_DIRECTDRAW));
            CCoreVideoParams params;
            params.playerType = CORE_VIDEO_BINK;
            params.pixelFormatCode = 7;
            params.target = target.GetSurface();
            CCoreVideoBinkObj player;
            player.Initialize(&params);
            ASSERT_EQ(player.Open(path.c_str()), 0);
            EXPECT_EQ(player.GetWidth(), uint32_t(CHARACTER_WIDTH));
            EXPECT_EQ(player.GetHeight(), uint32_t(CHARACTER_HEIGHT));

            std::ifstream in(path, std::ios::binary);
            std::vector<char> bytes(32);
            in.read(bytes.data(), 32);
            // The product is the length in microseconds: 20 times 50000 is exactly one second, and
            // 30 times 66667 is 2000010, the longest that passes. Widening the first factor keeps
            // the product from wrapping at 32 bits.
            const uint64_t length = uint64_t(Get32(bytes, 16)) * Get32(bytes, 20);
            EXPECT_GE(length, 1000000u) << "at least a second";
            EXPECT_LE(length, 2000010u) << "at most two seconds";
            // A blip, when there is one, ends with its clip.
            std::vector<char> sound(Get32(bytes, 28));
            // The number at byte 24 is the sound's place in the file, the one at byte 28 its size.
            // A size of 0 means a silent clip, which passes through the else branch below.
            in.seekg(Get32(bytes, 24));
            in.read(sound.data(), std::streamsize(sound.size()));
            CPlatWaveInfo wave;
            // Block size times rate is bytes per second, so 22050 bytes at 2 * 22050 last 500000
            // microseconds. Bytes that are not a WAVE image also reach the else branch, and fail
            // there because they are not empty.
            if (!sound.empty() && PlatReadWaveInfo(sound.data(), sound.size(), &wave))
                EXPECT_LE(uint64_t(wave.dataBytes) * 1000000 / (wave.blockAlign * wave.rate),
                          length);
            else
                EXPECT_TRUE(sound.empty()) << "the sound is no WAVE image";

            CPlatMovie* movie = player.GetMovie();
            // NextFrame is left out after the last frame, so the movie still stands on it when it
            // is copied: three frames take three DoFrame calls and two NextFrame calls.
            for (uint32_t frame = 0; frame < movie->Frames(); ++frame)
            {
                movie->DoFrame();
                if (frame + 1 < movie->Frames())
                    movie->NextFrame();
            }
            // This buffer has no padding between rows, whereas the expected surface has its own
            // pitch, so the two pictures are indexed differently below.
            std::vector<uint8_t> last(size_t(CHARACTER_WIDTH) * CHARACTER_HEIGHT * 4);
            movie->CopyToBuffer(last.data(), CHARACTER_WIDTH * 4, CHARACTER_HEIGHT, 0, 0,
                                PLAT_MOVIE_COPY_32);
            // Counts colour bytes, not pixels, so one pixel can add up to three. The fourth byte,
            // alpha, is left out, and so is everything outside the idle window.
            int32_t differing = 0;
            for (int32_t y = CHARACTER_IDLE_Y; y < CHARACTER_IDLE_Y + CHARACTER_IDLE_HEIGHT; ++y)
                for (int32_t x = CHARACTER_IDLE_X; x < CHARACTER_IDLE_X + CHARACTER_IDLE_WIDTH; ++x)
                    for (int32_t c = 0; c < 3; ++c)
                        differing += last[(size_t(y) * CHARACTER_WIDTH + x) * 4 + c] !=
                                     want[size_t(y) * wantPitch + size_t(x) * 4 + c];
            EXPECT_EQ(differing, 0) << "the last frame is the idle loop's first";
        }
        expected.GetSurface()->Unlock(nullptr);
    }
}

TEST_F(CharacterArtContent, IdleFramesFitTheClipsWindow)
{
    // The idle files are numbered from 0, one for each of the seven sets in the clip list.
    for (int32_t set = 0; set < 7; ++set)
    {
        SCOPED_TRACE("set " + std::to_string(set));
        const auto frames = IdleFrames(set);
        EXPECT_GE(frames.size(), 8u);
        for (const auto& frame : frames)
        {
            // Drawn at (6, 9) of the movie's layer, which has the clips' size.
            EXPECT_LE(CHARACTER_IDLE_X + frame->GetHeader().width, CHARACTER_WIDTH);
            EXPECT_LE(CHARACTER_IDLE_Y + frame->GetHeader().height, CHARACTER_HEIGHT);
        }
    }
}

TEST_F(CharacterArtContent, TheReactionTableHasItsSixteenLines)
{
    const std::vector<std::string> lines = ConfigLines(g_program + "/Data/OrvexEmotionLevels.dat");
    ASSERT_EQ(lines.size(), 16u);
    std::vector<std::vector<int32_t>> values;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::istringstream fields(lines[i]);
        std::vector<int32_t> numbers;
        // Stops at the end of the line or at the first thing that is no number. Only the former
        // sets eof, so "50 20 x" gives two numbers and then fails the check below.
        for (int32_t n = 0; fields >> n;)
            numbers.push_back(n);
        EXPECT_TRUE(fields.eof()) << "line " << i + 1 << ": " << lines[i];
        EXPECT_EQ(numbers.size(), i < 15 ? 5u : 4u) << "line " << i + 1;
        values.push_back(numbers);
    }
    EXPECT_LT(values[5][0], values[6][0]) << "angry below, mocking above";
    for (size_t line = 7; line < 15; ++line)
        for (const int32_t chance : values[line])
        {
            EXPECT_GE(chance, 0) << "line " << line + 1;
            EXPECT_LE(chance, 100) << "line " << line + 1;
        }
    // Compares the three neighbouring pairs of the last line's four numbers. Equal neighbours
    // fail: 10, 20, 20, 30 does not rise at the third.
    for (size_t level = 1; level < 4; ++level)
        EXPECT_LT(values[15][level - 1], values[15][level]) << "thresholds rise";
}
