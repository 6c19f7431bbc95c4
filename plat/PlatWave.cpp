/*
 * Parses a RIFF WAVE image in place. It walks the chunks until the sample data turns up, then
 * accepts the format only if its fields agree with one another. No sample is copied: the resulting
 * data pointer leads into the image, which must outlive its use, and *out is written only on
 * success.
 */
#include "plat/PlatWave.h"

#include <cstring>

namespace
{
uint32_t Read32(const uint8_t* p)
{
    // Little-endian: the bytes 44 AC 00 00 read as 0xAC44, or 44100.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
} // namespace

bool PlatReadWaveInfo(const void* image, size_t size, CPlatWaveInfo* out)
{
    const auto* bytes = static_cast<const uint8_t*>(image);
    if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    CPlatWaveInfo info;
    bool haveFormat = false;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= size && !haveData)
    {
        const uint8_t* chunk = bytes + at;
        const uint32_t chunkSize = Read32(chunk + 4);
        // The loop condition ensures at + 8 <= size, so this subtraction cannot wrap, whereas
        // adding a huge chunkSize might.
        if (chunkSize > size - at - 8)
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (chunkSize < 16)
                return false;
            info.formatTag = Read16(chunk + 8);
            info.channels = Read16(chunk + 10);
            info.rate = Read32(chunk + 12);
            info.blockAlign = Read16(chunk + 20);
            info.bits = Read16(chunk + 22);
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return false;
            info.data = chunk + 8;
            info.dataBytes = chunkSize;
            haveData = true;
        }
        // Chunks are padded to an even length.
        at += 8 + size_t{chunkSize} + (chunkSize & 1);
    }
    if (!haveData || info.formatTag != PLAT_WAVE_FORMAT_PCM ||
        (info.channels != 1 && info.channels != 2) || (info.bits != 8 && info.bits != 16) ||
        info.rate == 0 || info.rate > 384000 || info.blockAlign != info.channels * info.bits / 8)
        return false;
    // Drops a partial last frame: 1003 bytes with a blockAlign of 4 become 1000.
    info.dataBytes -= info.dataBytes % info.blockAlign;
    *out = info;
    return true;
}
