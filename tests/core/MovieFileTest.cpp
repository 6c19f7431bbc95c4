/*
 * Writes small movies, reads them back through CPlatMovie and checks stored rectangles, frame
 * timing, pixel conversion and the refusal of damaged files. The bytes always pass through a real
 * file in a temporary folder. Reading follows one order: Goto picks a frame, Wait tells whether it
 * is still too early, DoFrame decodes it, and NextFrame moves on. Rects describes the frame
 * decoded last, while CopyToBuffer gives the whole picture built up so far. Time comes from a fake
 * clock, so due times can be checked to the millisecond.
 */
#include "plat/PlatClock.h"
#include "plat/PlatMovie.h"

#include "tests/core/MovieTestSupport.h"
#include "tests/core/SoundTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/moviemaker/MovieWriter.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
// Reads a little-endian number; at + 3 must lie inside the vector, since nothing is checked here.
// The bytes are widened before the shift because a byte of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

// Where frame f's first rectangle header starts.
size_t FrameAt(const std::vector<uint8_t>& movie, uint32_t f)
{
    // Byte 32 of the header holds the offset of the index, whose entries take 8 bytes: the frame's
    // offset, then its size. The entry of frame 2 thus starts 16 bytes into the index.
    return Read32(movie, Read32(movie, 32) + 8 * size_t{f});
}

bool SameRect(const CPlatRect& a, const CPlatRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class MovieFile : public testing::Test
{
protected:
    // The clock is installed by pointer and belongs to the fixture, so TearDown must remove it
    // before the fixture is destroyed.
    void SetUp() override { PlatSetClock(&m_clock); }
    void TearDown() override { PlatSetClock(nullptr); }

    // Uses one file name for every call, so a new call replaces the previous bytes. On failure the
    // result is null and the reason is in error.
    std::unique_ptr<CPlatMovie> OpenBytes(const std::vector<uint8_t>& bytes, std::string* error)
    {
        WriteBytes(m_folder.File("movie.bik"), bytes);
        return CPlatMovie::Open(m_folder.File("movie.bik"), error);
    }

    CTemporaryFolder m_folder;
    CPlatFakeClock m_clock{1000};
};
} // namespace

TEST_F(MovieFile, FramesKeepOnlyTheirChangedRectangles)
{
    // Durations are in microseconds, so 50000 is 50 ms a frame.
    CMovieWriter writer(40, 20, 50000);
    std::vector<uint32_t> picture(40 * 20, 0x102030);
    writer.AddFrame(picture);
    EXPECT_EQ(writer.LastFrameRectangles(), 1u);
    // Two separate changes: one pixel at (3, 2) and a block at (30..39, 17..19).
    picture[2 * 40 + 3] = 0xFFFFFF;
    for (uint32_t y = 17; y < 20; ++y)
        for (uint32_t x = 30; x < 40; ++x)
            picture[y * 40 + x] = 0x00FF00;
    writer.AddFrame(picture);
    EXPECT_EQ(writer.LastFrameRectangles(), 2u);
    writer.AddFrame(picture);
    EXPECT_EQ(writer.LastFrameRectangles(), 0u) << "an unchanged frame holds nothing";
    std::string error;
    auto movie = OpenBytes(writer.Finish(), &error);
    ASSERT_TRUE(movie) << error;
    EXPECT_EQ(movie->Width(), 40u);
    EXPECT_EQ(movie->Height(), 20u);
    EXPECT_EQ(movie->Frames(), 3u);
    EXPECT_FALSE(movie->HasSound());

    movie->Goto(1, true);
    movie->DoFrame();
    ASSERT_EQ(movie->Rects().size(), 1u);
    EXPECT_TRUE(SameRect(movie->Rects()[0], {0, 0, 40, 20}));
    movie->NextFrame();
    EXPECT_EQ(movie->FrameNumber(), 2u);
    movie->DoFrame();
    ASSERT_EQ(movie->Rects().size(), 2u);
    // Changes are kept in blocks of 16 pixels. The pixel at (3, 2) costs the whole first block;
    // the area at 30..39, 17..19 touches two neighbouring blocks, which are joined into one
    // rectangle and cut at the picture's edge, 40 by 20. Right and bottom are exclusive.
    EXPECT_TRUE(SameRect(movie->Rects()[0], {0, 0, 16, 16}));
    EXPECT_TRUE(SameRect(movie->Rects()[1], {16, 16, 40, 20}));
    movie->NextFrame();
    movie->DoFrame();
    EXPECT_TRUE(movie->Rects().empty());

    std::vector<uint8_t> out(40 * 20 * 4);
    // Frame 3 stored nothing, yet the copy must show the changes of frame 2 on top of frame 1. The
    // pitch is 40 * 3 = 120 bytes; the vector is sized for 4 bytes a pixel, which leaves room for
    // reading 4 bytes at a 3-byte pixel.
    movie->CopyToBuffer(out.data(), 120, 20, 0, 0, PLAT_MOVIE_COPY_24);
    EXPECT_EQ(out[(2 * 40 + 3) * 3], 0xFF);
    EXPECT_EQ(Read32(out, (18 * 40 + 35) * 3) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Read32(out, 0) & 0xFFFFFF, 0x102030u);
}

TEST_F(MovieFile, FramesFallDueOneDurationApart)
{
    std::string error;
    auto movie = OpenBytes(SolidMovie({1, 2, 3}, 4, 4, 66667), &error);
    ASSERT_TRUE(movie) << error;
    // With true the timing starts afresh and the frame is due now; with false, as used further
    // down, the running schedule is kept.
    movie->Goto(1, true);
    EXPECT_FALSE(movie->Wait()) << "the first frame is due at once";
    movie->DoFrame();
    movie->NextFrame();
    // Wait returns true while it is too early. Frame 2 is due at 66.667 ms, so 66 is too early and
    // 67 is not.
    m_clock.Advance(66);
    EXPECT_TRUE(movie->Wait());
    m_clock.Advance(1);
    EXPECT_FALSE(movie->Wait());
    movie->DoFrame();
    movie->NextFrame();
    m_clock.Advance(66);
    EXPECT_TRUE(movie->Wait()) << "frame 3 is due 133.334 ms after frame 1";
    m_clock.Advance(1);
    EXPECT_FALSE(movie->Wait());
    movie->DoFrame();
    // Going on from the last frame keeps the pace: frame 1 again one duration later.
    movie->Goto(1, false);
    EXPECT_TRUE(movie->Wait());
    // The clock stands at 134 ms. The repeated frame is due at 3 * 66.667 = 200.001 ms, so 200 is
    // still too early and 201 is enough.
    m_clock.Advance(66);
    EXPECT_TRUE(movie->Wait());
    m_clock.Advance(1);
    EXPECT_FALSE(movie->Wait());
}

TEST_F(MovieFile, CopiesConvertAndClipToTheBuffer)
{
    std::string error;
    auto movie = OpenBytes(SolidMovie({0xF08040}, 3, 2), &error);
    ASSERT_TRUE(movie) << error;
    movie->Goto(1, true);
    movie->DoFrame();
    struct SCase
    {
        EPlatMovieCopyFormat format;
        uint32_t bytes;
        uint32_t value;
    };
    // The source is red F0, green 80, blue 40, and each channel keeps its upper bits. In 3-3-2
    // that gives E0 | 10 | 01 = F1, in 5-5-5 it is 7A08 and in 5-6-5 it is F408. The 32-bit format
    // fills the top byte with FF.
    const SCase cases[] = {
        {PLAT_MOVIE_COPY_8, 1, 0xE0 | 0x80 >> 3 | 0x40 >> 6},
        {PLAT_MOVIE_COPY_555, 2, (0xF0u >> 3) << 10 | (0x80u >> 3) << 5 | 0x40 >> 3},
        {PLAT_MOVIE_COPY_565, 2, (0xF0u >> 3) << 11 | (0x80u >> 2) << 5 | 0x40 >> 3},
        {PLAT_MOVIE_COPY_24, 3, 0xF08040},
        {PLAT_MOVIE_COPY_32, 4, 0xFFF08040},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.format);
        // A buffer of 4 rows with a padded pitch; the picture goes to (2, 1).
        const uint32_t pitch = 7 * c.bytes + 3;
        std::vector<uint8_t> buffer(pitch * 4, 0xAA);
        movie->CopyToBuffer(buffer.data(), pitch, 4, 2, 1, c.format);
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 7; ++x)
            {
                uint32_t value = 0;
                for (uint32_t b = 0; b < c.bytes; ++b)
                    value |= uint32_t{buffer[y * pitch + x * c.bytes + b]} << (8 * b);
                const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
                uint32_t untouched = 0;
                for (uint32_t b = 0; b < c.bytes; ++b)
                    untouched |= 0xAAu << (8 * b);
                EXPECT_EQ(value, inside ? c.value : untouched) << x << ", " << y;
            }
        for (uint32_t i = 7 * c.bytes; i < pitch; ++i)
            EXPECT_EQ(buffer[i], 0xAA) << "the padding stays";
        // Hanging over every edge writes only what lies inside.
        std::vector<uint8_t> small(2 * c.bytes * 1, 0);
        // The buffer is one row of two pixels without a spare byte. At (-2, -1) only the picture's
        // last pixel falls inside, at (1, 0) only its first, and at (5, 3) none.
        movie->CopyToBuffer(small.data(), 2 * c.bytes, 1, -2, -1, c.format);
        movie->CopyToBuffer(small.data(), 2 * c.bytes, 1, 1, 0, c.format);
        movie->CopyToBuffer(small.data(), 2 * c.bytes, 1, 5, 3, c.format);
    }
}

TEST_F(MovieFile, TruncatedOrDamagedFilesFailToOpen)
{
    const std::vector<uint8_t> good =
        SolidMovie({0x111111, 0x222222, 0x333333}, 20, 10, 100000, ConstantWave(100, 5));
    // The damages rely on the layout: width at byte 8, frame count at 16, frame time at 20, sound
    // offset and size at 24 and 28, index offset at 32. Within a frame the rectangle count comes
    // first, then a 12-byte header with the left edge at +4, the width at +8 and the packed size
    // at +12, then the packed bytes.
    struct SCase
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Offsets are looked up before the damage is written, while the bytes are still good. A size
    // of 0xFFFFFFFF added to an offset in 32 bits gives the offset minus 1, which a simple end
    // check would accept. A left edge of 1 is enough to push a full-width rectangle over the
    // border.
    const SCase cases[] = {
        {"an empty file", [](auto& b) { b.clear(); }},
        {"cut inside the header", [](auto& b) { b.resize(30); }},
        {"cut after the header", [](auto& b) { b.resize(64); }},
        {"cut inside the first frame", [](auto& b) { b.resize(FrameAt(b, 0) + 20); }},
        {"cut inside the index", [](auto& b) { b.resize(b.size() - 3); }},
        {"another mark", [](auto& b) { b[0] = 'X'; }},
        {"another version", [](auto& b) { b[4] = 2; }},
        {"no width", [](auto& b) { Put32(b, 8, 0); }},
        {"too wide", [](auto& b) { Put32(b, 8, 5000); }},
        {"no frames", [](auto& b) { Put32(b, 16, 0); }},
        {"more frames than the index holds", [](auto& b) { Put32(b, 16, 1000000); }},
        {"no frame time", [](auto& b) { Put32(b, 20, 0); }},
        {"an index outside the file", [](auto& b) { Put32(b, 32, 0xFFFFFFF0); }},
        {"a frame outside the file", [](auto& b) { Put32(b, Read32(b, 32) + 8, 0xFFFFFF00); }},
        {"a frame size that wraps", [](auto& b) { Put32(b, Read32(b, 32) + 12, 0xFFFFFFFF); }},
        {"too many rectangles", [](auto& b) { Put32(b, FrameAt(b, 1), 0x10000000); }},
        {"a rectangle outside the picture", [](auto& b) { b[FrameAt(b, 0) + 4] = 1; }},
        {"an empty rectangle", [](auto& b) { b[FrameAt(b, 0) + 8] = 0; }},
        {"packed bytes past the frame", [](auto& b) { Put32(b, FrameAt(b, 0) + 12, 0x7FFFFFFF); }},
        {"damaged packed pixels", [](auto& b) { b[FrameAt(b, 1) + 4 + 12 + 6] ^= 0x5A; }},
        {"a sound outside the file", [](auto& b) { Put32(b, 28, 0x7FFFFFFF); }},
        {"a damaged sound", [](auto& b) { b[Read32(b, 24)] = 'X'; }},
    };
    std::string error;
    // The undamaged bytes must open first; otherwise the failures below would prove nothing about
    // the damage.
    ASSERT_TRUE(OpenBytes(good, &error)) << error;
    for (const SCase& c : cases)
    {
        // Each case starts from a fresh copy and an empty message, so neither damage nor an error
        // text carries over from the case before.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        error.clear();
        EXPECT_FALSE(OpenBytes(bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_FALSE(CPlatMovie::Open(m_folder.File("missing.bik"), &error));
}
