/*
 * Computes a CRC-32 one byte at a time, using a table of 256 entries built at compile time.
 */
#include "core/CoreCrc32.h"

#include <array>

static constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        // Entry 128 shifts down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[i] = value;
    }
    return table;
}

static constexpr std::array<uint32_t, 256> s_crcTable = MakeCrcTable();

uint32_t ComputeCrc32(const uint8_t* bytes, size_t length, uint32_t initial)
{
    uint32_t crc = initial;
    for (size_t i = 0; i < length; ++i)
        crc = s_crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
