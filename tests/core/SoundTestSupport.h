#pragma once

#include "tests/support/FileBytes.h"
#include "tools/soundsynth/SynthArchive.h"

#include <cstdint>
#include <string>
#include <vector>

// A mono 16-bit WAVE image of `frames` frames that all hold `value`.
std::vector<uint8_t> ConstantWave(uint32_t frames, int16_t value, uint32_t rate = 44100);
// A WAVE image of exactly `bytes` bytes (header included), of silence.
std::vector<uint8_t> WaveOfSize(uint32_t bytes);

CSynthArchiveEntry SampleEntry(const std::string& name, std::vector<uint8_t> wave);
CSynthArchiveEntry StreamEntry(const std::string& name, uint32_t location);

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
