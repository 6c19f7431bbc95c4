/*
 * Builds a complete WAVE file in memory: a 44-byte header followed by the PCM data. Both public
 * functions end in Image, the 16-bit one after laying its samples out as bytes. Numbers are
 * written low byte first by shifting, so the result does not depend on the host's byte order.
 */
#include "tools/soundsynth/SynthWave.h"

#include <cstring>

namespace
{
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    // Copies exactly four characters without the terminator, so shorter names need padding, as
    // "fmt " has.
    out.insert(out.end(), tag, tag + 4);
}

std::vector<uint8_t> Image(const uint8_t* data, uint32_t bytes, uint32_t rate, uint16_t channels,
                           uint16_t bits)
{
    const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
    // RIFF chunks are padded to an even size. For 5 data bytes the RIFF size counts 6, while the
    // data chunk still states 5.
    const uint32_t padded = bytes + (bytes & 1);
    std::vector<uint8_t> out;
    out.reserve(44);
    PutTag(out, "RIFF");
    // 36 is the rest of the header after this field: 44 bytes less the tag and the size itself.
    Put32(out, 36 + padded);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    // Format 1 is uncompressed PCM.
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bits);
    PutTag(out, "data");
    Put32(out, bytes);
    // Sized once and copied into, which GCC's overflow warnings follow better than an insert.
    const size_t header = out.size();
    out.resize(header + padded, 0);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (bytes)
        std::memcpy(out.data() + header, data, bytes);
    return out;
}
} // namespace

std::vector<uint8_t> MakeWaveImage(const std::vector<int16_t>& samples, uint32_t rate,
                                   uint16_t channels)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (const int16_t sample : samples)
        Put16(bytes, static_cast<uint16_t>(sample));
    return Image(bytes.data(), static_cast<uint32_t>(bytes.size()), rate, channels, 16);
}

std::vector<uint8_t> MakeWaveImage8(const std::vector<uint8_t>& samples, uint32_t rate,
                                    uint16_t channels)
{
    return Image(samples.data(), static_cast<uint32_t>(samples.size()), rate, channels, 8);
}
