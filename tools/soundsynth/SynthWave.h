#pragma once

#include <cstdint>
#include <vector>

// A RIFF WAVE image of 16-bit PCM frames (interleaved when there are two channels).
std::vector<uint8_t> MakeWaveImage(const std::vector<int16_t>& samples, uint32_t rate,
                                   uint16_t channels);
// The same of 8-bit unsigned PCM.
std::vector<uint8_t> MakeWaveImage8(const std::vector<uint8_t>& samples, uint32_t rate,
                                    uint16_t channels);
