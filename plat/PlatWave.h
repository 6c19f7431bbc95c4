#pragma once

#include <cstddef>
#include <cstdint>

// What the header of a RIFF WAVE image says, with the sample data it points at.
struct CPlatWaveInfo
{
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    uint16_t blockAlign = 0;
    const uint8_t* data = nullptr;
    uint32_t dataBytes = 0;
};

constexpr uint16_t PLAT_WAVE_FORMAT_PCM = 1;

// Reads a WAVE image the mixer can play: PCM, 8-bit unsigned or 16-bit signed, mono or stereo.
// Anything else, and any chunk that runs past the image, is refused.
bool PlatReadWaveInfo(const void* image, size_t size, CPlatWaveInfo* out);
