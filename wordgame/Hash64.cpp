/*
 * Hashes a byte range four bits at a time: the low bits of the running value pick a table entry,
 * which is added with the next byte to the rest shifted down.
 */
#include "wordgame/Hash64.h"

namespace
{
constexpr uint64_t kHashTable[16] = {
    0x02EF9CD487099341ull, 0x17DB417ED5CEF0F6ull, 0x2B76533D29E3C6EAull, 0x376784E75CC9D113ull,
    0x47E3A10437539B8Aull, 0x583283085553E1FDull, 0x6495248AB305EE8Full, 0x72B9D1ED571B84B8ull,
    0x81E609E5214FC6F0ull, 0x9D862BA5A482B723ull, 0xAF7711EAE210B999ull, 0xB49CCB9483380ADCull,
    0xC1D58B895AF5F73Aull, 0xDAF46D6374011C6Aull, 0xE6814D04B2584C63ull, 0xF8E9D8DA88A760E7ull,
};
} // namespace

// An empty range returns the seed unchanged.
uint64_t Hash64(const void* bytes, size_t length, uint32_t seed)
{
    const auto* data = static_cast<const uint8_t*>(bytes);
    uint64_t hash = seed;
    for (size_t index = 0; index < length; ++index)
        hash = (hash >> 4) + kHashTable[hash & 15] + data[index];
    return hash;
}
