/*
 * Builds small WAVE images and archive entries in memory for tests, and patches 32-bit values into
 * byte images.
 */
#include "tests/core/SoundTestSupport.h"

#include "tools/soundsynth/SynthWave.h"

std::vector<uint8_t> ConstantWave(uint32_t frames, int16_t value, uint32_t rate)
{
    return MakeWaveImage(std::vector<int16_t>(frames, value), rate, 1);
}

// `bytes` must be even and at least 44, because the subtraction is unsigned; 144 gives 50 frames.
std::vector<uint8_t> WaveOfSize(uint32_t bytes)
{
    // 44 bytes of header; the data is a whole number of 16-bit frames.
    return MakeWaveImage(std::vector<int16_t>((bytes - 44) / 2, 0), 22050, 1);
}

CSynthArchiveEntry SampleEntry(const std::string& name, std::vector<uint8_t> wave)
{
    CSynthArchiveEntry entry;
    entry.name = name;
    entry.wave = std::move(wave);
    return entry;
}

CSynthArchiveEntry StreamEntry(const std::string& name, uint32_t location)
{
    CSynthArchiveEntry entry;
    entry.name = name;
    entry.kind = 1;
    entry.location = location;
    return entry;
}

// Writes low byte first over existing bytes; the vector is not grown, so `at + 3` must lie inside
// it.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
