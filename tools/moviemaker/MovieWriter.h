#pragma once

#include <cstdint>
#include <vector>

// Writes our movie format (see plat/PlatMovie.h): each frame after the first keeps only the
// rectangles that changed from the frame before, deflated.
class CMovieWriter
{
public:
    CMovieWriter(uint32_t width, uint32_t height, uint32_t microsecondsPerFrame);

    // width x height pixels, 0xRRGGBB each, rows top-down. Throws std::invalid_argument when the
    // size is wrong.
    void AddFrame(const std::vector<uint32_t>& pixels);
    // A WAVE image played with the movie.
    void SetSound(std::vector<uint8_t> wave) { m_sound = std::move(wave); }
    // The changed rectangles of the last frame added.
    uint32_t LastFrameRectangles() const { return m_lastRectangles; }

    std::vector<uint8_t> Finish() const;

private:
    struct CRect
    {
        uint32_t x, y, w, h;
    };
    std::vector<CRect> ChangedRects(const std::vector<uint32_t>& pixels) const;
    std::vector<uint8_t> EncodeFrame(const std::vector<uint32_t>& pixels,
                                     const std::vector<CRect>& rects) const;

    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_microsecondsPerFrame;
    std::vector<uint32_t> m_previous;
    std::vector<std::vector<uint8_t>> m_frames;
    std::vector<uint8_t> m_sound;
    uint32_t m_lastRectangles = 0;
};
