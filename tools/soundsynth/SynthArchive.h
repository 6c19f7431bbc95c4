#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of a sound archive: a sample with its WAVE image (kind 0), or a stream that names
// the file to play, with its location code (13: the "Music" folder).
struct CSynthArchiveEntry
{
    std::string name;
    uint32_t kind = 0;
    uint32_t location = 0;
    std::vector<uint8_t> wave;
};

// The archive "Lexavant.vks": a 32-byte header (our mark and version, the entry count at
// byte 16), 272-byte entries, then the samples' images in entry order. Names are stored in
// lower case, as the engine looks them up. Throws std::runtime_error on a name too long.
std::vector<uint8_t> MakeSoundArchive(const std::vector<CSynthArchiveEntry>& entries);
