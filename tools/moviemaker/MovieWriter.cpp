/*
 * Builds a movie file in memory from full frames. AddFrame has ChangedRects compare the pixels
 * with m_previous, has EncodeFrame deflate the rectangles found, and stores the resulting bytes.
 * Finish then lays out a 64-byte header, the frames, the sound if there is one, and a closing
 * table of frame offsets and sizes. Frames must be added in playing order, since each one is only
 * meaningful on top of the one before. Finish needs at least one frame and changes nothing in the
 * writer.
 */
#include "tools/moviemaker/MovieWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace
{
// Changes are found in squares of this side and joined into rectangles.
constexpr uint32_t BLOCK = 16;

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    // Low byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    // Only the low 16 bits are kept; the constructor's limit of 4096 keeps rectangle values within
    // them.
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Set32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    // Overwrites bytes in place, so the buffer must already reach at + 4.
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
} // namespace

CMovieWriter::CMovieWriter(uint32_t width, uint32_t height, uint32_t microsecondsPerFrame)
    : m_width(width), m_height(height), m_microsecondsPerFrame(microsecondsPerFrame)
{
    if (width == 0 || height == 0 || width > 4096 || height > 4096 || microsecondsPerFrame == 0)
        throw std::invalid_argument("a movie of that size or speed cannot be written");
}

std::vector<CMovieWriter::CRect>
CMovieWriter::ChangedRects(const std::vector<uint32_t>& pixels) const
{
    // True only for the first frame, as the constructor refuses an empty size. It is stored whole,
    // so playing can start from nothing.
    if (m_previous.empty())
        return {{0, 0, m_width, m_height}};
    // Rounded up so that a partial block at the right edge counts: a width of 100 gives 7 columns,
    // the last only 4 pixels wide.
    const uint32_t columns = (m_width + BLOCK - 1) / BLOCK;
    std::vector<CRect> rects;
    // Per row of blocks, runs of changed blocks; a run that continues one of the row above
    // with the same columns grows it downwards.
    std::vector<size_t> open;
    for (uint32_t by = 0; by * BLOCK < m_height; ++by)
    {
        const uint32_t top = by * BLOCK;
        const uint32_t h = std::min(BLOCK, m_height - top);
        std::vector<bool> changed(columns, false);
        for (uint32_t bx = 0; bx < columns; ++bx)
        {
            const uint32_t left = bx * BLOCK;
            const uint32_t w = std::min(BLOCK, m_width - left);
            // Stops at the first row of the block that differs.
            for (uint32_t y = top; y < top + h && !changed[bx]; ++y)
                changed[bx] =
                    std::memcmp(&pixels[size_t(y) * m_width + left],
                                &m_previous[size_t(y) * m_width + left], size_t(w) * 4) != 0;
        }
        // Rectangles that reach the bottom of this row of blocks, kept as indices because rects
        // may move its elements as it grows.
        std::vector<size_t> nowOpen;
        for (uint32_t bx = 0; bx < columns;)
        {
            if (!changed[bx])
            {
                ++bx;
                continue;
            }
            uint32_t end = bx;
            while (end < columns && changed[end])
                ++end;
            const uint32_t x = bx * BLOCK;
            // Cut at the picture's edge: for a width of 100, a run over columns 5 and 6 has x 80
            // and w 20.
            const uint32_t w = std::min(end * BLOCK, m_width) - x;
            // An index equal to rects.size() stands for no match found.
            size_t grown = rects.size();
            for (const size_t index : open)
                if (rects[index].x == x && rects[index].w == w)
                    grown = index;
            if (grown < rects.size())
                rects[grown].h += h;
            else
            {
                grown = rects.size();
                rects.push_back({x, top, w, h});
            }
            nowOpen.push_back(grown);
            bx = end;
        }
        // Only runs of the row directly above can be continued; after a row without changes the
        // same columns start a new rectangle.
        open = std::move(nowOpen);
    }
    return rects;
}

std::vector<uint8_t> CMovieWriter::EncodeFrame(const std::vector<uint32_t>& pixels,
                                               const std::vector<CRect>& rects) const
{
    std::vector<uint8_t> out;
    // A frame equal to the one before has no rectangles and takes just these four bytes.
    Put32(out, static_cast<uint32_t>(rects.size()));
    std::vector<uint8_t> raw;
    for (const CRect& r : rects)
    {
        raw.resize(size_t(r.w) * r.h * 4);
        uint8_t* to = raw.data();
        for (uint32_t y = r.y; y < r.y + r.h; ++y)
            for (uint32_t x = r.x; x < r.x + r.w; ++x, to += 4)
            {
                // Stored as blue, green, red, 0, so 0x3A2A1A becomes 1A 2A 3A 00.
                const uint32_t p = pixels[size_t(y) * m_width + x];
                to[0] = static_cast<uint8_t>(p);
                to[1] = static_cast<uint8_t>(p >> 8);
                to[2] = static_cast<uint8_t>(p >> 16);
                to[3] = 0;
            }
        // compressBound gives the room needed in the worst case. compress2 reads packed as that
        // room and replaces it with the real length, so only that many bytes are copied out below.
        uLongf packed = compressBound(static_cast<uLong>(raw.size()));
        std::vector<uint8_t> deflated(packed);
        if (compress2(deflated.data(), &packed, raw.data(), static_cast<uLong>(raw.size()), 6) !=
            Z_OK)
            throw std::runtime_error("cannot deflate a movie frame");
        // Each rectangle has 12 bytes ahead of its data: four 16-bit values and the 32-bit packed
        // length, which tells where the next one begins.
        Put16(out, r.x);
        Put16(out, r.y);
        Put16(out, r.w);
        Put16(out, r.h);
        Put32(out, static_cast<uint32_t>(packed));
        out.insert(out.end(), deflated.begin(), deflated.begin() + static_cast<ptrdiff_t>(packed));
    }
    return out;
}

void CMovieWriter::AddFrame(const std::vector<uint32_t>& pixels)
{
    if (pixels.size() != size_t(m_width) * m_height)
        throw std::invalid_argument("a movie frame of the wrong size");
    // The comparison has to come before m_previous is replaced. If encoding throws, m_previous
    // still matches the last frame stored.
    const std::vector<CRect> rects = ChangedRects(pixels);
    m_frames.push_back(EncodeFrame(pixels, rects));
    m_lastRectangles = static_cast<uint32_t>(rects.size());
    m_previous = pixels;
}

std::vector<uint8_t> CMovieWriter::Finish() const
{
    if (m_frames.empty())
        throw std::runtime_error("a movie needs a frame");
    // Header bytes not set below stay 0, among them the sound's offset and size when there is no
    // sound.
    std::vector<uint8_t> out(64, 0);
    std::memcpy(out.data(), "LXMV", 4);
    out[4] = 1;
    out[6] = 64;
    Set32(out, 8, m_width);
    Set32(out, 12, m_height);
    Set32(out, 16, static_cast<uint32_t>(m_frames.size()));
    Set32(out, 20, m_microsecondsPerFrame);
    std::vector<uint32_t> offsets;
    for (const auto& frame : m_frames)
    {
        // Offsets count from the start of the file, so the first frame is at 64.
        offsets.push_back(static_cast<uint32_t>(out.size()));
        out.insert(out.end(), frame.begin(), frame.end());
    }
    if (!m_sound.empty())
    {
        Set32(out, 24, static_cast<uint32_t>(out.size()));
        Set32(out, 28, static_cast<uint32_t>(m_sound.size()));
        out.insert(out.end(), m_sound.begin(), m_sound.end());
    }
    // The table's place is known only now, after everything else has been appended. It holds 8
    // bytes for each frame, in playing order.
    Set32(out, 32, static_cast<uint32_t>(out.size()));
    for (size_t i = 0; i < m_frames.size(); ++i)
    {
        Put32(out, offsets[i]);
        Put32(out, static_cast<uint32_t>(m_frames[i].size()));
    }
    return out;
}
