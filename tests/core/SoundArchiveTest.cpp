/*
 * Checks how the sound engine and the WAVE header reader treat damaged input. Both tests build one
 * good byte image in memory, copy it for each case and let the case's damage function spoil the
 * copy. The archive test writes the copy to a temporary file and loads it through a fresh engine,
 * while the WAVE test hands the bytes straight to PlatReadWaveInfo. The byte positions in the
 * cases follow the layout that MakeSoundArchive and ConstantWave produce, so a change there moves
 * them.
 */
#include "core/CoreSoundEngine.h"

#include "plat/PlatWave.h"

#include "tests/core/CoreTestSupport.h"
#include "tests/core/SoundTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
constexpr size_t ENTRY = 32; // the first entry
// With two entries the table ends at byte 32 + 2 * 272 = 576.
constexpr size_t ENTRY_BYTES = 272;

class SoundArchive : public testing::Test
{
protected:
    void SetUp() override { PlatSoundUseManualOutput(true); }
    void TearDown() override { PlatSoundUseManualOutput(false); }

    CTemporaryFolder m_folder;
};
} // namespace

TEST_F(SoundArchive, DamagedArchivesAreRefusedWithoutReadingOutOfBounds)
{
    const std::vector<uint8_t> good = MakeSoundArchive(
        {SampleEntry("one", ConstantWave(20, 100)), SampleEntry("two", ConstantWave(20, 200))});
    struct SCase
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        int32_t playFirst; // what playing entry 0 gives
        // A 1 means that only "two" is found, still at index 1: a bad first entry is passed over
        // without renumbering the next.
        size_t namesRead;
    };
    // An image is 44 header bytes plus 20 two-byte frames, 84 in all, and size - 2 * 84 is where
    // the first one starts. Five entries would need 32 + 5 * 272 = 1392 bytes. 0x0F0F0F10 entries
    // of 272 bytes come to 2^36 + 256, which is just 256 in 32 bits and would pass a 32-bit size
    // check.
    const SCase cases[] = {
        {"as made", [](std::vector<uint8_t>&) {}, CORE_SOUND_OK, 2},
        {"more entries than the file holds", [](auto& b) { Put32(b, 16, 5); }, CORE_SOUND_NO_ENTRY,
         0},
        {"an entry count that wraps the table's size", [](auto& b) { Put32(b, 16, 0x0F0F0F10); },
         CORE_SOUND_NO_ENTRY, 0},
        {"data past the end of the file", [](auto& b) { Put32(b, ENTRY + 264, 0x7FFFFFF0); },
         CORE_SOUND_NO_ENTRY, 1},
        {"an offset and size that wrap",
         [](auto& b)
         {
             // 0x200 + 0xFFFFFF00 is 0x100 in 32 bits, a place inside the file, so a check on the
             // wrapped sum would pass.
             Put32(b, ENTRY + 264, 0x200);
             Put32(b, ENTRY + 268, 0xFFFFFF00);
         },
         CORE_SOUND_NO_ENTRY, 1},
        {"a name without its end", [](auto& b) { std::fill_n(b.begin() + ENTRY, 256, 'x'); },
         CORE_SOUND_NO_ENTRY, 1},
        {"a damaged WAVE image", [](auto& b) { b[b.size() - 2 * 84 + 2] = 'X'; },
         CORE_SOUND_WAVE_REFUSED, 2},
        {"a file cut inside the header", [](auto& b) { b.resize(20); }, CORE_SOUND_NO_ENTRY, 0},
        {"a file cut inside the table", [](auto& b) { b.resize(ENTRY + ENTRY_BYTES + 100); },
         CORE_SOUND_NO_ENTRY, 0},
        {"an empty file", [](auto& b) { b.clear(); }, CORE_SOUND_NO_ENTRY, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        WriteBytes(m_folder.File("damaged.vks"), bytes);
        CCapturedDebugOutput output;
        CCoreSoundEngine engine;
        ASSERT_EQ(engine.Init(44100, 16, 2, 4, 0, 1), CORE_SOUND_OK);
        ASSERT_EQ(engine.LoadSoundList(m_folder.File("damaged.vks").c_str(), nullptr),
                  CORE_SOUND_OK);
        uint32_t handle = 0;
        EXPECT_EQ(engine.PlayWithCallback(0, &handle, 1.0f, 0, 0), c.playFirst);
        EXPECT_EQ(engine.Play(0),
                  c.playFirst == CORE_SOUND_WAVE_REFUSED ? CORE_SOUND_OK : c.playFirst)
            << "loading without playing does not look into the image";
        engine.LoadSoundNames();
        EXPECT_EQ(engine.FindSound("two") == 1, c.namesRead >= 1);
        EXPECT_EQ(engine.FindSound("one") == 0, c.namesRead == 2);
    }
}

TEST(SoundWave, PlayableImagesAreReadAndOthersRefused)
{
    const std::vector<uint8_t> good = ConstantWave(3, 5, 22050);
    CPlatWaveInfo info;
    ASSERT_TRUE(PlatReadWaveInfo(good.data(), good.size(), &info));
    EXPECT_EQ(info.rate, 22050u);
    EXPECT_EQ(info.channels, 1u);
    EXPECT_EQ(info.bits, 16u);
    EXPECT_EQ(info.dataBytes, 6u);
    // The result points into the caller's buffer, just after the 44 header bytes, so it is valid
    // only as long as that buffer.
    EXPECT_EQ(info.data, good.data() + 44);

    struct SCase
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The size 0xFFFFFFF8 plus the 8 bytes of a chunk header is 0 in 32 bits, which would keep a
    // reader on the same chunk. Size 7 is one more than the 6 data bytes present, and a cut at 36
    // leaves the format chunk whole with nothing after it.
    const SCase cases[] = {
        {"not RIFF", [](auto& b) { b[0] = 'X'; }},
        {"not WAVE", [](auto& b) { b[8] = 'X'; }},
        {"a float format", [](auto& b) { b[20] = 3; }},
        {"24 bits", [](auto& b) { b[34] = 24; }},
        {"three channels", [](auto& b) { b[22] = 3; }},
        {"a wrong block size", [](auto& b) { b[32] = 4; }},
        {"a rate of 0", [](auto& b) { Put32(b, 24, 0); }},
        {"a short format chunk", [](auto& b) { Put32(b, 16, 12); }},
        {"a data chunk past the end", [](auto& b) { Put32(b, 40, 7); }},
        {"a chunk size that wraps", [](auto& b) { Put32(b, 16, 0xFFFFFFF8); }},
        {"no data chunk", [](auto& b) { b.resize(36); }},
        {"cut inside the header", [](auto& b) { b.resize(10); }},
    };
    for (const SCase& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_FALSE(PlatReadWaveInfo(bytes.data(), bytes.size(), &info)) << c.what;
    }
    EXPECT_FALSE(PlatReadWaveInfo(nullptr, 100, &info));
}
