/*
 * Checks the fixed-size byte record that carries a game setup. One sample setup with three seats
 * of different kinds is encoded and read back at literal offsets, then decoded and encoded again,
 * then damaged in several places to see DecodeGameSetup refuse it. Because the offsets are plain
 * numbers, a field that moves in the encoder fails here even when the decoder moves with it.
 */
#include "wordgame/GameSetup.h"
#include "wordgame/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
CGameSetup SampleSetup()
{
    CGameSetup setup;
    setup.m_mode = 15;
    setup.m_lesson = 3;
    setup.m_playerCount = 3;
    setup.m_firstLocalHuman = 0;
    const char* names[] = {"Ada", "Orvex", "Bo"};
    const uint32_t kinds[] = {PT_HUMAN, PT_AI, PT_REMOTE};
    for (int seat = 0; seat < 3; ++seat)
    {
        CGameSetupSeat& entry = setup.m_seats[seat];
        entry.m_kind = kinds[seat];
        std::strcpy(entry.m_name, names[seat]);
        entry.m_tileCount = 7;
        entry.m_strength = seat == 1 ? 1650 : 0;
        entry.m_node = 100u + static_cast<uint32_t>(seat);
        entry.m_statistics[0] = 412;
        entry.m_statistics[3] = -1;
    }
    setup.m_localNode = 100;
    setup.m_hostNode = 100;
    std::strcpy(setup.m_letterSet, "abcdefgh");
    setup.m_autoChallenge = 1;
    setup.m_loseTurnOnFailedChallenge = 1;
    setup.m_timePenalties = 0;
    return setup;
}
} // namespace

TEST(GameSetup, EncodesEveryFieldAtItsOffset)
{
    static const char kWords[] = "quiz\0\0\0\0\0\0\0\0\0\0\0\0";
    CGameSetup setup = SampleSetup();
    setup.m_customWords = kWords;
    setup.m_ownsWordList = 1;
    uint8_t bytes[kGameSetupWireSize];
    EncodeGameSetup(setup, bytes);

    EXPECT_EQ(GetLe32(bytes + 0), 15u);
    EXPECT_EQ(GetLe32(bytes + 4), 3u);
    EXPECT_EQ(GetLe32(bytes + 8), 3u);
    EXPECT_EQ(GetLe32(bytes + 16), 0u);
    // The head takes 20 bytes and a seat 64, so seat 1 starts at 84 and the four seats end at 276,
    // where the node numbers follow.
    const uint8_t* second = bytes + 20 + 64;
    EXPECT_EQ(GetLe32(second + 0), PT_AI);
    EXPECT_STREQ(reinterpret_cast<const char*>(second + 4), "Orvex");
    EXPECT_EQ(GetLe32(second + 36), 7u);
    EXPECT_EQ(GetLe32(second + 40), 1650u);
    EXPECT_EQ(GetLe32(second + 44), 101u);
    EXPECT_EQ(GetLe32(second + 48), 412u);
    // The statistics start at 48 within the seat, so entry 3 is at 48 + 3 * 4 = 60. Its -1 reads
    // back unsigned as all bits set.
    EXPECT_EQ(GetLe32(second + 60), 0xFFFFFFFFu);
    EXPECT_EQ(GetLe32(bytes + 276), 100u);
    EXPECT_EQ(GetLe32(bytes + 280), 100u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 284), "abcdefgh");
    // The word list is this machine's alone: four zero bytes, and nothing to free there.
    EXPECT_EQ(GetLe32(bytes + 296), 0u);
    // The ownership flag goes out as 0 although the setup holds 1, to agree with the zeroed list
    // before it.
    EXPECT_EQ(bytes[300], 0);
    EXPECT_EQ(bytes[301], 1);
    EXPECT_EQ(bytes[302], 1);
    EXPECT_EQ(bytes[303], 0);
}

TEST(GameSetup, DecodesWhatItEncodedWithoutTheWordList)
{
    static const char kWords[] = "quiz\0\0\0\0\0\0\0\0\0\0\0\0";
    CGameSetup setup = SampleSetup();
    setup.m_customWords = kWords;
    uint8_t bytes[kGameSetupWireSize];
    EncodeGameSetup(setup, bytes);

    CGameSetup decoded;
    ASSERT_TRUE(DecodeGameSetup(bytes, sizeof bytes, decoded));
    EXPECT_EQ(decoded.m_customWords, nullptr);
    uint8_t again[kGameSetupWireSize];
    // A second encoding compares the fields all at once. The word list cannot spoil the match,
    // since it is written as zeros both times.
    EncodeGameSetup(decoded, again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);
    EXPECT_EQ(decoded.m_seats[2].m_kind, PT_REMOTE);
    EXPECT_EQ(decoded.m_seats[0].m_statistics[3], -1);
}

TEST(GameSetup, RefusesDamagedRecordsAndKeepsTheSetup)
{
    uint8_t good[kGameSetupWireSize];
    EncodeGameSetup(SampleSetup(), good);
    struct Damage
    {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    const Damage damages[] = {
        {"five players", 8, 5},
        {"unknown seat kind", 20 + 64 * 3, 9},
    };
    for (const Damage& damage : damages)
    {
        uint8_t bytes[kGameSetupWireSize];
        std::memcpy(bytes, good, sizeof bytes);
        // The numbers are little-endian and small, so the low byte alone turns the player count 3
        // into 5. Offset 20 + 192 is the kind of seat 3, which lies beyond the three players:
        // unused seats are checked too.
        bytes[damage.offset] = damage.value;
        CGameSetup setup;
        // The sample's lesson is 3, so 42 surviving shows that nothing was written before the
        // damage was found.
        setup.m_lesson = 42;
        EXPECT_FALSE(DecodeGameSetup(bytes, sizeof bytes, setup)) << damage.what;
        EXPECT_EQ(setup.m_lesson, 42u) << damage.what;
    }
    uint8_t unterminated[kGameSetupWireSize];
    std::memcpy(unterminated, good, sizeof unterminated);
    // Fills all 32 bytes of seat 0's name, leaving no zero to end the string.
    std::memset(unterminated + 20 + 4, 'x', 32);
    CGameSetup setup;
    EXPECT_FALSE(DecodeGameSetup(unterminated, sizeof unterminated, setup));
    // The good bytes must come back first, or the bad name would cause the refusal and the letter
    // set would go untested.
    std::memcpy(unterminated, good, sizeof unterminated);
    std::memset(unterminated + 284, 'y', 12);
    EXPECT_FALSE(DecodeGameSetup(unterminated, sizeof unterminated, setup));
    EXPECT_FALSE(DecodeGameSetup(good, sizeof good - 1, setup));
    EXPECT_FALSE(DecodeGameSetup(nullptr, sizeof good, setup));
}
