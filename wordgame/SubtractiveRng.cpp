#include "wordgame/SubtractiveRng.h"

namespace
{
// Any fixed, well-mixed table serves; this one must never change, or every recorded seed
// (saved games, tests, matches) would deal differently.
constexpr uint32_t kSeedTable[55] = {
    0x592D2A6B, 0x703A5AA4, 0xB294FCA6, 0xA6C30CE2, 0x1F0AAA0B, 0x33357C19, 0x2F3818AB, 0xB0F03399,
    0x89D7477A, 0x3B9D275D, 0xE70BF1CC, 0x2306816B, 0x32EFE924, 0xD6E2366B, 0xC5DBB978, 0x7F4FDCC3,
    0xCFB0944F, 0xFB4DC05A, 0x92D80AFE, 0x48CBAC1A, 0x4623642E, 0xE5DE4430, 0xB3BD0A90, 0x70B9DA05,
    0xE719257D, 0x82BB0E86, 0x066E8E44, 0x1CB1C20E, 0x6DB34A65, 0xD3BC67C6, 0x30CEECE6, 0x9EFA0AA1,
    0x2CCA41BA, 0x4085A1C6, 0x850BEA7B, 0xE8CBB4C1, 0xDF9F6AF2, 0x933E0DD1, 0x1FE2FAD4, 0xFBA38D4F,
    0x99F40D69, 0x91207D62, 0x3EE3F056, 0xACCAF98F, 0x23E55740, 0x47E585BC, 0x1ED5351F, 0x23E53530,
    0x32CFE72B, 0x51C34D79, 0x97588769, 0x6C6586A1, 0xC5277E9F, 0xD768FC0B, 0x187D0C61,
};
} // namespace

void CSubtractiveRng::Seed(uint32_t seed)
{
    m_i = 0;
    m_j = 31;
    for (uint32_t k = 0; k < 55; ++k)
        m_table[k] = kSeedTable[k] ^ (k * seed);
}

uint32_t CSubtractiveRng::Next()
{
    m_i = (m_i + 1) % 55;
    m_j = (m_j + 1) % 55;
    m_table[m_i] -= m_table[m_j];
    return m_table[m_i];
}
