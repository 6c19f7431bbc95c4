#pragma once

#include <cstddef>
#include <cstdint>

// The engine's 64-bit hash, used for position checksums and word-table keys. Chained uses
// pass the low 32 bits of one result as the next seed.
uint64_t Hash64(const void* bytes, size_t length, uint32_t seed);
