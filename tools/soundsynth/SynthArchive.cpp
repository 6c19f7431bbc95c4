/*
 * Lays out a sound archive in memory: header, a table of fixed-size entries, then the sample
 * images. The table's full size is reserved first, so images can be appended while their sizes and
 * offsets are filled in behind them.
 */
#include "tools/soundsynth/SynthArchive.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace
{
// Stores the lowest byte first whatever the machine's byte order; the four bytes must already
// exist in the vector.
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
} // namespace

std::vector<uint8_t> MakeSoundArchive(const std::vector<CSynthArchiveEntry>& entries)
{
    constexpr size_t headerBytes = 32, entryBytes = 272, nameBytes = 256;
    std::vector<uint8_t> out(headerBytes + entryBytes * entries.size(), 0);
    std::memcpy(out.data(), "LXVKS sounds\0\0\1\0", 16);
    Set32(out, 16, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const CSynthArchiveEntry& entry = entries[i];
        // A name of at most 255 bytes leaves at least one zero after it in the zero-filled field.
        if (entry.name.size() >= nameBytes)
            throw std::runtime_error("sound name too long: " + entry.name);
        const size_t at = headerBytes + entryBytes * i;
        std::string lower = entry.name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::memcpy(out.data() + at, lower.data(), lower.size());
        Set32(out, at + 256, entry.kind);
        Set32(out, at + 260, entry.location);
        // Streams carry no image, so their size and offset stay zero.
        if (entry.kind == 0)
        {
            Set32(out, at + 264, static_cast<uint32_t>(entry.wave.size()));
            // The offset is taken before the insertion. With two samples the first image starts at
            // 32 + 2 * 272 = 576; if it has 1000 bytes, the second starts at 1576.
            Set32(out, at + 268, static_cast<uint32_t>(out.size()));
            out.insert(out.end(), entry.wave.begin(), entry.wave.end());
        }
    }
    return out;
}
