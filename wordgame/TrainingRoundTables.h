#pragma once

#include <cstddef>
#include <cstdint>

// A pattern of the prefix or suffix rounds and its drawing weight.
struct CWeightedPattern
{
    const char* m_text;
    uint32_t m_weight;
};

// The tables in drawing order.
const CWeightedPattern* PrefixPatterns(size_t* count);
const CWeightedPattern* SuffixPatterns(size_t* count);
