#pragma once

#include "plat/PlatRect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPlatSample;
class CPlatSoundDriver;

// Our movie file, the one format behind both of the engine's movie players (little-endian):
//   0  "LXMV"              4  u16 version 1, u16 header bytes 64
//   8  u32 width          12  u32 height        16  u32 frame count
//   20 u32 microseconds a frame
//   24 u32 offset and 28 u32 size of the sound (a WAVE image; 0 size: silent)
//   32 u32 offset of the frame index: a {u32 offset, u32 size} pair for every frame
//   36..63 zero
// A frame is a u32 count of changed rectangles, each {u16 x, u16 y, u16 width, u16 height,
// u32 compressed bytes} followed by its pixels deflated with zlib: rows top-down, 4 bytes a
// pixel (blue, green, red, unused). The first frame covers the whole picture.
constexpr uint32_t PLAT_MOVIE_HEADER_BYTES = 64;
constexpr uint32_t PLAT_MOVIE_VERSION = 1;
constexpr uint32_t PLAT_MOVIE_MAX_SIDE = 4096;

// The pixel layouts CopyToBuffer writes. 8-bit pixels are 3-3-2 colour indexes.
enum EPlatMovieCopyFormat : uint32_t
{
    PLAT_MOVIE_COPY_8 = 0,
    PLAT_MOVIE_COPY_555 = 1,
    PLAT_MOVIE_COPY_565 = 2,
    PLAT_MOVIE_COPY_24 = 3,
    PLAT_MOVIE_COPY_32 = 4,
};

// The sound output new movies play their sound on; null plays them silent. It is handed to the
// sound library, which forgets it when that output closes. The output must outlive the movies
// opened while it is set.
void PlatMovieSetSoundOutput(CPlatSoundDriver* driver);
CPlatSoundDriver* PlatMovieSoundOutput();

// An open movie: frames are decoded in order onto the movie's own picture, which is copied
// into the caller's pixels. Times come from PlatTickCount.
class CPlatMovie
{
public:
    CPlatMovie(const CPlatMovie&) = delete;
    CPlatMovie& operator=(const CPlatMovie&) = delete;
    ~CPlatMovie();

    // The whole file is read and checked, every frame decompressed once: a truncated or damaged
    // file gives null and the reason.
    static std::unique_ptr<CPlatMovie> Open(const std::string& path, std::string* error);

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    uint32_t Frames() const { return m_frames; }
    // The number of the frame DoFrame decodes (from 1).
    uint32_t FrameNumber() const { return m_current + 1; }

    // True while the current frame is not yet due.
    bool Wait() const;
    // Decodes the current frame onto the picture; Rects then lists what it changed.
    void DoFrame();
    void NextFrame();
    // Makes frame (from 1) the current one and starts the sound from its beginning. Now: the
    // frame is due at once; otherwise one frame's time after the frame shown last.
    void Goto(uint32_t frame, bool now);
    const std::vector<CPlatRect>& Rects() const { return m_rects; }

    // Writes the picture with its top left at (left, top) of a buffer of `height` rows of
    // `pitch` bytes, clipped to the buffer.
    void CopyToBuffer(uint8_t* pixels, uint32_t pitch, uint32_t height, int32_t left, int32_t top,
                      EPlatMovieCopyFormat format) const;

    bool HasSound() const { return m_sample != nullptr; }
    // 0 silent, 10000 and above full.
    void SetVolume(int32_t level);
    int32_t Volume() const;
    void PauseSound(bool pause);

private:
    struct CRectRecord
    {
        CPlatRect rect;
        uint32_t offset;
        uint32_t bytes;
    };
    struct CFrameRecord
    {
        std::vector<CRectRecord> rects;
    };

    CPlatMovie() = default;
    bool Parse(std::string* error);
    bool Decode(const CRectRecord& record);

    std::vector<uint8_t> m_file;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_frames = 0;
    uint32_t m_microsecondsPerFrame = 0;
    std::vector<CFrameRecord> m_frameRecords;
    std::vector<uint8_t> m_picture;
    std::vector<uint8_t> m_scratch;
    std::vector<CPlatRect> m_rects;
    uint32_t m_current = 0;
    // Frame m_baseFrame (from 0) was due at m_start; each later one a frame's time after it.
    uint32_t m_start = 0;
    uint32_t m_baseFrame = 0;
    bool m_fullNext = true;
    CPlatSoundDriver* m_driver = nullptr;
    CPlatSample* m_sample = nullptr;
};
