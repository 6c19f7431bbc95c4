/*
 * Plays a movie held whole in memory: Open reads the file, and Parse checks the header, the frame
 * index and the rectangles, unpacking their pixels once as a test. Playback runs on a frame
 * counter and a start time: Wait says whether the current frame is still ahead of its time,
 * DoFrame draws it into a picture of 4 bytes a pixel, NextFrame moves on, and CopyToBuffer
 * converts the picture for a surface. Frames must be drawn in order, so Goto rebuilds the picture
 * from the first one.
 */
#include "plat/PlatMovie.h"

#include "plat/PlatClock.h"
#include "plat/PlatFile.h"
#include "plat/PlatSoundLibrary.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace
{

uint32_t Read32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool Within(uint64_t offset, uint64_t size, size_t total)
{
    // Subtracting instead of adding keeps offset + size from overflowing; the first test keeps
    // total - offset from wrapping below zero.
    return offset <= total && size <= total - offset;
}

uint32_t Pack(uint32_t blue, uint32_t green, uint32_t red, EPlatMovieCopyFormat format)
{
    switch (format)
    {
    case PLAT_MOVIE_COPY_8:
        // Three bits of red, three of green, two of blue: pure red gives 0xE0, pure blue 0x03.
        return (red & 0xE0) | (green & 0xE0) >> 3 | blue >> 6;
    case PLAT_MOVIE_COPY_555:
        return (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3;
    case PLAT_MOVIE_COPY_565:
        return (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3;
    case PLAT_MOVIE_COPY_24:
        return red << 16 | green << 8 | blue;
    case PLAT_MOVIE_COPY_32:
        // Opaque, should the surface keep an alpha channel.
        return 0xFF000000u | red << 16 | green << 8 | blue;
    }
    return 0;
}

uint32_t BytesOf(EPlatMovieCopyFormat format)
{
    switch (format)
    {
    case PLAT_MOVIE_COPY_8:
        return 1;
    case PLAT_MOVIE_COPY_555:
    case PLAT_MOVIE_COPY_565:
        return 2;
    case PLAT_MOVIE_COPY_24:
        return 3;
    case PLAT_MOVIE_COPY_32:
        return 4;
    }
    return 4;
}
} // namespace

void PlatMovieSetSoundOutput(CPlatSoundDriver* driver)
{
    PlatSoundSetMovieOutput(driver);
}

CPlatSoundDriver* PlatMovieSoundOutput()
{
    return PlatSoundMovieOutput();
}

CPlatMovie::~CPlatMovie()
{
    // m_driver is set together with m_sample; the driver must still exist when the movie goes.
    if (m_sample)
        m_driver->ReleaseSampleHandle(m_sample);
}

std::unique_ptr<CPlatMovie> CPlatMovie::Open(const std::string& path, std::string* error)
{
    std::unique_ptr<CPlatMovie> movie(new CPlatMovie());
    std::string found = PlatNativePath(path);
    if (!PlatFindPath(found) || !PlatReadWholeFile(found, movie->m_file))
    {
        *error = "the file cannot be read";
        return nullptr;
    }
    if (!movie->Parse(error))
        return nullptr;
    movie->m_picture.assign(size_t{movie->m_width} * movie->m_height * 4, 0);
    return movie;
}

bool CPlatMovie::Parse(std::string* error)
{
    const uint8_t* file = m_file.data();
    const size_t size = m_file.size();
    if (size < PLAT_MOVIE_HEADER_BYTES || std::memcmp(file, "LXMV", 4) != 0)
    {
        *error = "not a movie";
        return false;
    }
    if (Read16(file + 4) != PLAT_MOVIE_VERSION || Read16(file + 6) != PLAT_MOVIE_HEADER_BYTES)
    {
        *error = "a movie of another version";
        return false;
    }
    m_width = Read32(file + 8);
    m_height = Read32(file + 12);
    m_frames = Read32(file + 16);
    m_microsecondsPerFrame = Read32(file + 20);
    const uint32_t soundOffset = Read32(file + 24);
    const uint32_t soundBytes = Read32(file + 28);
    const uint32_t indexOffset = Read32(file + 32);
    // An index entry is two 32-bit values, the frame's offset and its byte count, hence 8 bytes a
    // frame.
    if (m_width == 0 || m_height == 0 || m_width > PLAT_MOVIE_MAX_SIDE ||
        m_height > PLAT_MOVIE_MAX_SIDE || m_frames == 0 || m_microsecondsPerFrame == 0 ||
        !Within(indexOffset, uint64_t{m_frames} * 8, size) ||
        !Within(soundOffset, soundBytes, size))
    {
        *error = "a damaged movie header";
        return false;
    }
    // Checks the sound early; the sample is taken only after the frames have passed, so a damaged
    // movie claims none.
    if (soundBytes)
    {
        CPlatWaveInfo info;
        if (!PlatReadWaveInfo(file + soundOffset, soundBytes, &info))
        {
            *error = "a damaged movie sound";
            return false;
        }
    }
    m_frameRecords.resize(m_frames);
    for (uint32_t f = 0; f < m_frames; ++f)
    {
        const uint32_t offset = Read32(file + indexOffset + 8 * size_t{f});
        const uint32_t bytes = Read32(file + indexOffset + 8 * size_t{f} + 4);
        if (!Within(offset, bytes, size) || bytes < 4)
        {
            *error = "a frame lies outside the file";
            return false;
        }
        const uint32_t count = Read32(file + offset);
        uint64_t at = uint64_t{offset} + 4;
        const uint64_t end = uint64_t{offset} + bytes;
        // A rectangle needs a 12-byte head after the 4-byte count, so a 28-byte frame can hold two
        // at most. This bounds the loop before a head is read.
        if (count > (bytes - 4) / 12)
        {
            *error = "a damaged frame";
            return false;
        }
        for (uint32_t r = 0; r < count; ++r)
        {
            if (at + 12 > end)
            {
                *error = "a damaged frame";
                return false;
            }
            const uint8_t* p = file + at;
            const uint32_t x = Read16(p), y = Read16(p + 2), w = Read16(p + 4), h = Read16(p + 6);
            const uint32_t compressed = Read32(p + 8);
            at += 12;
            if (w == 0 || h == 0 || x + w > m_width || y + h > m_height || at + compressed > end)
            {
                *error = "a damaged frame";
                return false;
            }
            CRectRecord record{{int32_t(x), int32_t(y), int32_t(x + w), int32_t(y + h)},
                               static_cast<uint32_t>(at),
                               compressed};
            // The pixels are not kept: unpacking here makes damage show at opening rather than in
            // the middle of a play.
            if (!Decode(record))
            {
                *error = "a frame's pixels are damaged";
                return false;
            }
            m_frameRecords[f].rects.push_back(record);
            at += compressed;
        }
    }
    if (soundBytes)
    {
        if (CPlatSoundDriver* driver = PlatSoundMovieOutput())
        {
            m_sample = driver->AllocateSampleHandle();
            m_driver = driver;
            m_sample->Init();
            m_sample->SetFile(file + soundOffset, soundBytes);
        }
    }
    return true;
}

bool CPlatMovie::Decode(const CRectRecord& record)
{
    const size_t expected = size_t(record.rect.right - record.rect.left) *
                            size_t(record.rect.bottom - record.rect.top) * 4;
    // The scratch buffer holds one rectangle's rows without gaps, until the next Decode. Success
    // needs exactly width x height x 4 bytes; a shorter stream fails.
    m_scratch.resize(expected);
    uLongf produced = static_cast<uLongf>(expected);
    return uncompress(m_scratch.data(), &produced, m_file.data() + record.offset, record.bytes) ==
               Z_OK &&
           produced == expected;
}

bool CPlatMovie::Wait() const
{
    // A play that goes on may have its next frame still ahead of the time its count starts.
    if (static_cast<int32_t>(PlatTickCount() - m_start) < 0)
        return true;
    const uint64_t elapsed = uint64_t{PlatTickCount() - m_start} * 1000;
    // At 66,667 microseconds a frame, the third frame after the base is due at 200,001, so 200 ms
    // still waits and 201 ms does not.
    return elapsed < uint64_t{m_current - m_baseFrame} * m_microsecondsPerFrame;
}

void CPlatMovie::DoFrame()
{
    m_rects.clear();
    if (m_current >= m_frames)
        return;
    const uint32_t width = m_width;
    for (const CRectRecord& record : m_frameRecords[m_current].rects)
    {
        // Checked when the file was opened.
        if (!Decode(record))
            continue;
        const uint32_t w = uint32_t(record.rect.right - record.rect.left);
        for (int32_t y = record.rect.top; y < record.rect.bottom; ++y)
            std::memcpy(m_picture.data() + (size_t(y) * width + size_t(record.rect.left)) * 4,
                        m_scratch.data() + size_t(y - record.rect.top) * w * 4, size_t(w) * 4);
        // After Goto the whole picture is reported once, since the frames drawn unseen changed
        // areas the caller was not told of.
        if (!m_fullNext)
            m_rects.push_back(record.rect);
    }
    if (m_fullNext)
        m_rects.push_back({0, 0, int32_t(m_width), int32_t(m_height)});
    m_fullNext = false;
}

void CPlatMovie::NextFrame()
{
    // Stays on the last frame instead of running past it.
    if (m_current + 1 < m_frames)
        ++m_current;
}

void CPlatMovie::Goto(uint32_t frame, bool now)
{
    // Callers count frames from 1, the code from 0: 0 and 1 both give the first frame, and too
    // large a number the last.
    const uint32_t target = std::clamp<uint32_t>(frame, 1, m_frames) - 1;
    // When the movie goes on, the new frame takes the place of the one after the frame shown
    // (rounded up to the next millisecond).
    const uint64_t after = uint64_t{m_current + 1 - m_baseFrame} * m_microsecondsPerFrame;
    // Worked out before m_start, m_baseFrame and m_current change. At 66,667 microseconds a frame,
    // with base 0 and frame 0 shown, it gives m_start + 67.
    const uint32_t due =
        now ? PlatTickCount() : m_start + static_cast<uint32_t>((after + 999) / 1000);
    std::fill(m_picture.begin(), m_picture.end(), 0);
    // Frames are changes to the one before: the ones before the target are decoded unseen.
    for (m_current = 0; m_current < target; ++m_current)
        DoFrame();
    // The target itself is not drawn yet: the next DoFrame does that, and Wait holds it back until
    // due.
    m_start = due;
    m_baseFrame = target;
    // Set after the loop because DoFrame clears it.
    m_fullNext = true;
    if (m_sample)
        m_sample->Start();
}

void CPlatMovie::CopyToBuffer(uint8_t* pixels, uint32_t pitch, uint32_t height, int32_t left,
                              int32_t top, EPlatMovieCopyFormat format) const
{
    const uint32_t bytes = BytesOf(format);
    // The pitch sets how many pixels a row can take: 2560 bytes at 2 a pixel is 1280. With left at
    // -10, copying begins at the picture's column 10, which lands in column 0.
    const int64_t columns = pitch / bytes;
    const int64_t firstX = std::max<int64_t>(0, -int64_t{left});
    const int64_t lastX = std::min<int64_t>(m_width, columns - left);
    const int64_t firstY = std::max<int64_t>(0, -int64_t{top});
    const int64_t lastY = std::min<int64_t>(m_height, int64_t{height} - top);
    for (int64_t y = firstY; y < lastY; ++y)
    {
        const uint8_t* from = m_picture.data() + size_t(y) * m_width * 4;
        uint8_t* to = pixels + size_t(y + top) * pitch;
        for (int64_t x = firstX; x < lastX; ++x)
        {
            const uint8_t* p = from + size_t(x) * 4;
            const uint32_t value = Pack(p[0], p[1], p[2], format);
            uint8_t* out = to + size_t(x + left) * bytes;
            // Low byte first: pure red in 565 is 0xF800 and is written as 00 F8.
            for (uint32_t b = 0; b < bytes; ++b)
                out[b] = static_cast<uint8_t>(value >> (8 * b));
        }
    }
}

void CPlatMovie::SetVolume(int32_t level)
{
    // The level comes in hundredths of the sample's unit: 5000 gives 50 before the cap, and
    // negative levels end at 0.
    if (m_sample)
        m_sample->SetVolume(std::clamp(level / 100, 0, PLAT_SOUND_FULL_VOLUME));
}

int32_t CPlatMovie::Volume() const
{
    return m_sample ? m_sample->Volume() : 0;
}

void CPlatMovie::PauseSound(bool pause)
{
    if (!m_sample)
        return;
    // Only the sound stops. m_start is left alone, so the clock that Wait reads runs on during the
    // pause.
    if (pause)
        m_sample->Stop();
    else
        m_sample->Resume();
}
