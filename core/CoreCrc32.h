#pragma once

#include <cstddef>
#include <cstdint>

// The reflected CRC-32 of IEEE 802.3 (polynomial 0xEDB88320). The running value starts at
// initial and is complemented at the end; with 0xFFFFFFFF this is the common CRC-32.
uint32_t ComputeCrc32(const uint8_t* bytes, size_t length, uint32_t initial);
